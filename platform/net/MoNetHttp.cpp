/*
 * Writes a request to an open connection and parses the reply through a buffered reader. Both
 * entry points send first, then let readHead collect the header block and pick out the status and
 * the body framing. Only the GET goes on to a body, and it must use the same Reader, whose buffer
 * may already hold the body's first bytes. A missing or unreadable head gives false, while a
 * failure inside the body leaves as an exception.
 */
#include "platform/net/MoNetHttp.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

std::string lower(std::string text) {
    // The cast matters: tolower is undefined for the negative values a signed char gives for bytes
    // above 127.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Bytes of the reply as they come; the first wait decides "no reply".
class Reader {
public:
    Reader(MoNetConnection& connection, MoNetConnection::Limit limit) : connection_(connection), limit_(limit) {}

    // False at the end of the stream.
    bool fill() {
        char chunk[16384];
        // The limit applies to each read separately, so it bounds the silence between two pieces
        // and not the duration of the whole reply.
        const std::size_t n = connection_.read(chunk, sizeof chunk, limit_);
        if (n == 0) return false;
        buffer_.append(chunk, n);
        return true;
    }

    // The header block up to and without its empty line; false when the
    // stream ended first. MoNetTimeout passes through.
    bool headerBlock(std::string& block) {
        for (;;) {
            const std::size_t end = buffer_.find("\r\n\r\n");
            if (end != std::string::npos) {
                if (end + 4 > kMoNetHeaderLimit) throw MoNetError("reply headers too long");
                // The first CR LF of the mark stays in the block, so that each header line, the
                // last included, ends with CR LF; parseHead relies on this when it searches for
                // line ends. Bytes after the mark remain buffered for the body.
                block = buffer_.substr(0, end + 2);
                buffer_.erase(0, end + 4);
                return true;
            }
            if (buffer_.size() > kMoNetHeaderLimit) throw MoNetError("reply headers too long");
            if (!fill()) return false;
        }
    }

    // A line of the chunked framing, without its CR LF.
    std::string line() {
        for (;;) {
            const std::size_t end = buffer_.find("\r\n");
            if (end != std::string::npos) {
                std::string text = buffer_.substr(0, end);
                buffer_.erase(0, end + 2);
                return text;
            }
            if (buffer_.size() > kMoNetHeaderLimit) throw MoNetError("chunk line too long");
            if (!fill()) throw MoNetError("reply ended inside a chunk line");
        }
    }

    // Moves exactly count bytes to the body and leaves any surplus buffered for the next call. The
    // count is not bounded here, so callers compare it with kMoNetBodyLimit first.
    void take(std::size_t count, std::string& body) {
        while (buffer_.size() < count)
            if (!fill()) throw MoNetError("reply ended inside its body");
        body.append(buffer_, 0, count);
        buffer_.erase(0, count);
    }

    void rest(std::string& body) {
        // The buffer is emptied into the body before the first read, because body bytes may have
        // arrived together with the headers.
        do {
            body += buffer_;
            buffer_.clear();
            if (body.size() > kMoNetBodyLimit) throw MoNetError("reply body too long");
        } while (fill());
    }

private:
    MoNetConnection& connection_;
    MoNetConnection::Limit limit_;
    std::string buffer_;
};

struct Head {
    int status = 0;
    bool chunked = false;
    bool hasLength = false;
    std::size_t length = 0;
};

bool parseHead(const std::string& block, Head& head) {
    std::size_t end = block.find("\r\n");
    const std::string statusLine = block.substr(0, end);
    // The minor version at index 7 is not checked, the space is index 8 and the status digits are
    // 9 to 11, hence the minimum of 12 characters. "HTTP/1.1 404 Not Found" gives 4 * 100 + 0 * 10
    // + 4 = 404.
    if (statusLine.compare(0, 7, "HTTP/1.") != 0 || statusLine.size() < 12 || statusLine[8] != ' ') return false;
    const char* digits = statusLine.data() + 9;
    if (!std::all_of(digits, digits + 3, [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return false;
    head.status = (digits[0] - '0') * 100 + (digits[1] - '0') * 10 + (digits[2] - '0');
    for (std::size_t start = end + 2; start < block.size(); start = end + 2) {
        end = block.find("\r\n", start);
        const std::string line = block.substr(start, end - start);
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0) return false;
        const std::string name = lower(line.substr(0, colon));
        const std::string value = trim(line.substr(colon + 1));
        if (name == "transfer-encoding" && lower(value).find("chunked") != std::string::npos) {
            head.chunked = true;
        } else if (name == "content-length") {
            std::size_t length = 0;
            const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
            // The whole value must be digits that fit: "12" gives 12, while "12, 12", "+5" or an
            // empty value makes the head unreadable.
            if (ec != std::errc() || ptr != value.data() + value.size()) return false;
            head.hasLength = true;
            head.length = length;
        }
    }
    return true;
}

void readChunked(Reader& reader, std::string& body) {
    for (;;) {
        const std::string sizeLine = reader.line();
        // A chunk extension after the semicolon is dropped: "1A;x=y" leaves "1A", which is 26
        // bytes.
        const std::string digits = trim(sizeLine.substr(0, sizeLine.find(';')));
        std::size_t size = 0;
        const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), size, 16);
        if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size())
            throw MoNetError("bad chunk size");
        // The size is tested alone first; with both terms at most the limit, the sum cannot wrap
        // around.
        if (size > kMoNetBodyLimit || body.size() + size > kMoNetBodyLimit) throw MoNetError("reply body too long");
        if (size == 0) break;
        reader.take(size, body);
        // The data is followed by its own CR LF, so the next line has to come out empty; anything
        // else means the framing is lost.
        if (!reader.line().empty()) throw MoNetError("chunk not ended by CR LF");
    }
    std::size_t trailers = 0;
    // After the zero chunk, trailer lines are read and discarded up to the empty line that ends
    // the reply.
    for (std::string line = reader.line(); !line.empty(); line = reader.line())
        if ((trailers += line.size()) > kMoNetHeaderLimit) throw MoNetError("reply trailers too long");
}

// Reads the head; false when none came in time or it is unreadable.
bool readHead(Reader& reader, Head& head) {
    std::string block;
    try {
        if (!reader.headerBlock(block)) return false;
    } catch (const MoNetTimeout&) {
        return false;
    }
    return parseHead(block, head);
}

}  // namespace

bool moNetHttpGet(MoNetConnection& connection, const std::string& target, const std::string& host,
                  const MoNetHeaders& headers, MoNetConnection::Limit limit, MoNetReply& reply) {
    std::string request = "GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
    for (const auto& [name, value] : headers) request += name + ": " + value + "\r\n";
    request += "\r\n";
    connection.write(request, limit);
    Reader reader(connection, limit);
    Head head;
    if (!readHead(reader, head)) return false;
    std::string body;
    // The order decides the framing: a status without a body overrides both headers, and chunked
    // coding overrides Content-Length.
    if (head.status == 204 || head.status == 304 || head.status < 200) {
        // No body by definition.
    } else if (head.chunked) {
        readChunked(reader, body);
    } else if (head.hasLength) {
        if (head.length > kMoNetBodyLimit) throw MoNetError("reply body too long");
        reader.take(head.length, body);
    } else {
        reader.rest(body);
    }
    // The reply is filled only once the body is complete, so after false or an exception it keeps
    // its former content.
    reply.status = head.status;
    reply.body = std::move(body);
    return true;
}

bool moNetRawRequest(MoNetConnection& connection, const std::string& text, MoNetConnection::Limit limit,
                     int& status) {
    connection.write(text, limit);
    Reader reader(connection, limit);
    Head head;
    if (!readHead(reader, head)) return false;
    status = head.status;
    return true;
}
