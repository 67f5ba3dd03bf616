#include "tests/platform/net/MoLoopbackServer.h"

#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using boost::system::error_code;

namespace {

// The program's output is discarded, so the exception carries the command line to show which step
// failed.
void run(const std::string& command) {
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) throw std::runtime_error("failed: " + command);
}

class PeerImpl : public MoLoopbackServer::Peer {
public:
    PeerImpl(tcp::socket socket, const std::string& certificate, std::vector<std::string>& requests,
             std::mutex& lock)
        : socket_(std::move(socket)), requests_(requests), lock_(lock) {
        if (!certificate.empty()) startTls(certificate);
    }

    // Reads one byte at a time so that nothing behind the empty line is consumed. A handler may
    // call startTls next, and the client's first TLS bytes must still be in the socket. If the
    // client leaves early, the unfinished head, possibly empty, is recorded and returned.
    std::string readHead() override {
        std::string head;
        char c = 0;
        // The size test comes first because size() - 4 would wrap around on a shorter head.
        while (head.size() < 4 || head.compare(head.size() - 4, 4, "\r\n\r\n") != 0) {
            error_code ec;
            const std::size_t n = tls_ ? asio::read(*tls_, asio::buffer(&c, 1), ec)
                                       : asio::read(socket_, asio::buffer(&c, 1), ec);
            if (ec || n == 0) break;
            head += c;
        }
        // Taken after the blocking reads, so that requests() never waits for a slow client.
        std::lock_guard<std::mutex> guard(lock_);
        requests_.push_back(head);
        return head;
    }

    bool write(const std::string& bytes) override {
        error_code ec;
        if (tls_)
            asio::write(*tls_, asio::buffer(bytes), ec);
        else
            asio::write(socket_, asio::buffer(bytes), ec);
        return !ec;
    }

    bool startTls(const std::string& certificate) override {
        const MoTestPki& pki = MoTestPki::get();
        context_ = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_server);
        context_->use_certificate_chain_file(pki.certFile(certificate));
        context_->use_private_key_file(pki.keyFile(certificate), asio::ssl::context::pem);
        // The stream refers to socket_ and does not own it, so TLS can begin on a connection that
        // has already carried plain text.
        tls_ = std::make_unique<asio::ssl::stream<tcp::socket&>>(socket_, *context_);
        error_code ec;
        tls_->handshake(asio::ssl::stream_base::server, ec);
        return !ec;
    }

    void finish() {
        // Errors are ignored at each step, since the client may already have closed its end.
        error_code ec;
        if (tls_) tls_->shutdown(ec);
        socket_.shutdown(tcp::socket::shutdown_both, ec);
        socket_.close(ec);
    }

private:
    tcp::socket socket_;
    std::unique_ptr<asio::ssl::context> context_;
    // Declared after the socket and the context, so it is destroyed before both.
    std::unique_ptr<asio::ssl::stream<tcp::socket&>> tls_;
    std::vector<std::string>& requests_;
    std::mutex& lock_;
};

}  // namespace

const MoTestPki& MoTestPki::get() {
    // Initialised once, even with several threads calling. If a command fails, the exception
    // leaves it unmade and the next call tries again.
    static const MoTestPki pki = [] {
        MoTestPki made;
        const char* temp = std::getenv("TMPDIR");
        // The process id keeps test programs running at the same time out of each other's folders.
        made.folder = std::string(temp ? temp : "/tmp") + "/pki-" + std::to_string(::getpid());
        std::filesystem::create_directories(made.folder);
        const std::string d = made.folder;
        const std::string key = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        made.caFile = d + "/ca.pem";
        run("openssl req -x509 " + key + " -keyout " + d + "/ca.key -out " + made.caFile +
            " -days 2 -subj /CN=MoTestCA");
        auto sign = [&](const std::string& name, const std::string& names) {
            run("openssl req " + key + " -keyout " + d + "/" + name + ".key -out " + d + "/" + name +
                ".csr -subj /CN=" + name);
            // The temporary stream closes at the end of the statement, so the file is complete
            // when openssl reads it.
            std::ofstream(d + "/" + name + ".ext") << "subjectAltName=" << names << "\n";
            run("openssl x509 -req -in " + d + "/" + name + ".csr -CA " + made.caFile + " -CAkey " + d +
                "/ca.key -CAcreateserial -days 2 -out " + d + "/" + name + ".pem -extfile " + d + "/" + name + ".ext");
        };
        sign("trusted", "DNS:updates.motiloom.example,IP:127.0.0.1");
        sign("otherHost", "DNS:other.motiloom.example");
        // Carries the same names as "trusted", so a client that refuses it does so for the missing
        // authority and not for the host.
        run("openssl req -x509 " + key + " -keyout " + d + "/selfSigned.key -out " + d +
            "/selfSigned.pem -days 2 -subj /CN=updates.motiloom.example -addext "
            "subjectAltName=DNS:updates.motiloom.example,IP:127.0.0.1");
        return made;
    }();
    // Destroyed before pki, at the end of the process.
    static const struct Cleanup {
        ~Cleanup() {
            std::error_code ec;
            std::filesystem::remove_all(pki.folder, ec);
        }
    } cleanup;
    return pki;
}

MoLoopbackServer::MoLoopbackServer(Handler handler, const std::string& certificate)
    : handler_(std::move(handler)), certificate_(certificate),
      acceptor_(context_, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
    // Makes the certificates here, before any client's time limit runs, and lets a failure reach
    // the test as an exception instead of ending the server thread.
    if (!certificate_.empty()) MoTestPki::get();
    port_ = acceptor_.local_endpoint().port();
    thread_ = std::thread([this] { serve(); });
}

MoLoopbackServer::~MoLoopbackServer() {
    // Must be set before the wake-up connection, or serve() would hand that connection to the
    // handler and block in accept again.
    stopping_ = true;
    // Wake the blocking accept with a connection of our own.
    error_code ec;
    tcp::socket waker(context_);
    waker.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port_), ec);
    // Waits for a handler that is still running, so a handler that sleeps delays the end of the
    // test.
    thread_.join();
}

std::vector<std::string> MoLoopbackServer::requests() const {
    std::lock_guard<std::mutex> guard(lock_);
    return requests_;
}

void MoLoopbackServer::serve() {
    while (!stopping_) {
        tcp::socket socket(context_);
        error_code ec;
        acceptor_.accept(socket, ec);
        // The flag is read again after accept because the connection may be the one made by the
        // destructor.
        if (ec || stopping_) break;
        PeerImpl peer(std::move(socket), certificate_, requests_, lock_);
        handler_(peer);
        peer.finish();
    }
}
