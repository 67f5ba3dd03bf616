#pragma once
// A server on 127.0.0.1 for the network tests: accepts connections one at a
// time on its own thread, reads each request head and lets the test's
// handler answer. Certificates come from MoTestPki, made with the openssl
// program when the tests run.

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A test certificate authority and server certificates signed by it (or by
// nobody), in a folder below the test's TMPDIR.
struct MoTestPki {
    std::string folder;
    std::string caFile;
    // Certificate and key files by name: "trusted" names
    // updates.motiloom.example and 127.0.0.1; "otherHost" names
    // other.motiloom.example; "selfSigned" names the right host but is
    // signed by itself.
    std::string certFile(const std::string& which) const { return folder + "/" + which + ".pem"; }
    std::string keyFile(const std::string& which) const { return folder + "/" + which + ".key"; }
    // Made once per process.
    static const MoTestPki& get();
};

class MoLoopbackServer {
public:
    // One accepted connection as the handler sees it.
    class Peer {
    public:
        virtual ~Peer() = default;
        // The request head read so far, up to and with its empty line.
        virtual std::string readHead() = 0;
        // False once the client has gone.
        virtual bool write(const std::string& bytes) = 0;
        // Runs TLS as the server of the given certificate over this
        // connection (the tunnel end of a proxy).
        virtual bool startTls(const std::string& certificate) = 0;
    };
    using Handler = std::function<void(Peer& peer)>;

    // certificate: empty for plain TCP, else a name of MoTestPki.
    MoLoopbackServer(Handler handler, const std::string& certificate = std::string());
    ~MoLoopbackServer();

    // A reply of the status with a Content-Length framed body.
    static std::string reply(const std::string& body, const std::string& status = "200 OK") {
        return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    }

    unsigned short port() const { return port_; }
    // The request heads received, in order.
    std::vector<std::string> requests() const;

private:
    void serve();

    Handler handler_;
    std::string certificate_;
    boost::asio::io_context context_;
    boost::asio::ip::tcp::acceptor acceptor_;
    unsigned short port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex lock_;
    std::vector<std::string> requests_;
    std::thread thread_;
};
