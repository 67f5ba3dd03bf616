/*
 * Splits an address into scheme, host, port and path, and turns the path of a file URL into a file
 * system path. Parsing first checks every character and escape of the text, and the later steps
 * rely on that, so moFileUrlPath expects parts that moParseUrl accepted. After a false result the
 * output may be partly filled and should not be used.
 */
#include "platform/os/MoUrl.h"

#include <cctype>
#include <cstring>

namespace {

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

int hexValue(char c) {
    // Expects a character isHex accepted. Digits sort before letters in ASCII, so one comparison
    // separates them: "7" gives 7, "F" gives 5 + 10 = 15.
    return c <= '9' ? c - '0' : (std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
}

// Unreserved, reserved and "%" (checked for its two digits separately).
bool isUrlCharacter(char c) {
    if (std::isalnum(static_cast<unsigned char>(c))) return true;
    // strchr also finds the terminating zero of the list, so a zero byte in the text has to be
    // excluded by hand.
    return std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr && c != '\0';
}

}  // namespace

bool moParseUrl(const std::string& text, MoUrlParts& parts) {
    parts = MoUrlParts();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) >= 0x80 || !isUrlCharacter(c)) return false;
        // Both digits must lie inside the text: "%4" at the end is refused. moFileUrlPath reads
        // two characters past each "%" because of this check.
        if (c == '%' && (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2]))) return false;
    }
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const char c = text[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    for (std::size_t i = 0; i < colon; ++i)
        parts.scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    std::string rest = text.substr(colon + 1);
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (rest.compare(0, 2, "//") == 0) {
        parts.hasAuthority = true;
        const std::size_t end = rest.find('/', 2);
        std::string authority = rest.substr(2, end == std::string::npos ? std::string::npos : end - 2);
        parts.path = end == std::string::npos ? std::string() : rest.substr(end);
        // The last "@" ends the user information: "u:p@h:80" leaves "h:80".
        const std::size_t at = authority.rfind('@');
        if (at != std::string::npos) authority.erase(0, at + 1);
        // A bracketed IPv6 address has colons of its own, so it is cut at "]" before a port is
        // looked for. The host keeps its brackets, as in "[::1]".
        if (!authority.empty() && authority[0] == '[') {
            const std::size_t close = authority.find(']');
            if (close == std::string::npos) return false;
            parts.host = authority.substr(0, close + 1);
            authority.erase(0, close + 1);
        } else {
            const std::size_t colon = authority.find(':');
            parts.host = authority.substr(0, colon);
            authority.erase(0, colon == std::string::npos ? authority.size() : colon);
        }
        // Whatever follows the host must be ":" and digits, so "[::1]x" is refused. A bare ":"
        // passes and leaves the port empty.
        if (!authority.empty()) {
            if (authority[0] != ':') return false;
            parts.port = authority.substr(1);
            for (const char c : parts.port)
                if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        }
    } else {
        parts.path = rest;
    }
    return true;
}

bool moFileUrlPath(const MoUrlParts& parts, std::string& path) {
    if (parts.scheme != "file" || (parts.host != "" && parts.host != "localhost") || parts.path.empty()) return false;
    path.clear();
    for (std::size_t i = 0; i < parts.path.size(); ++i) {
        if (parts.path[i] == '%') {
            // Each escape is decoded once to one byte: "%41" is 4 * 16 + 1 = 65, "A", and "%2541"
            // becomes "%41", which is not decoded again.
            const char c = static_cast<char>(hexValue(parts.path[i + 1]) * 16 + hexValue(parts.path[i + 2]));
            if (c == '\0') return false;
            path += c;
            i += 2;
        } else {
            path += parts.path[i];
        }
    }
    return true;
}
