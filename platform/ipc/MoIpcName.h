#pragma once
// Names of the local link. A name stands for two files in the link's
// private folder: "<stem>.lock", whose lock is held by the live process
// that registered the name, and, for a service, "<stem>.sock", the socket
// it listens on. A lock dies with its process, so the name of a process
// that crashed reads as free.

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>

// Where and with whom a process talks over the link.
struct MoIpcLink {
    std::string folder;                   // the private folder; empty: no link
    uid_t peerUid = 0;                    // the only user a peer may run as
    std::chrono::milliseconds timeLimit{500};  // all the sending of one call
};

// This user's link: moIpcLinkFolder(), the real user id, half a second.
MoIpcLink moIpcDefaultLink();

// The file stem of a name: 16 hexadecimal digits of a 64-bit FNV-1a hash,
// since names may hold blanks and socket paths must stay short.
std::string moIpcNameStem(std::string_view name);
// "<folder>/<stem><suffix>".
std::string moIpcNamePath(const std::string& folder, std::string_view name, const char* suffix);

// A name held by this process until the object goes.
class MoIpcRegistration {
public:
    // Takes the name; null when another live holder has it or its lock file
    // cannot be opened. The lock file is opened close-on-exec, so a child
    // program never inherits the name.
    static std::unique_ptr<MoIpcRegistration> acquire(const std::string& folder, std::string_view name);
    ~MoIpcRegistration();
    MoIpcRegistration(const MoIpcRegistration&) = delete;
    MoIpcRegistration& operator=(const MoIpcRegistration&) = delete;

private:
    explicit MoIpcRegistration(int fd) : fd_(fd) {}
    int fd_;
};

// True while a live process holds the name. Only looks: the name is not
// taken, not even for a moment.
bool moIpcIsRegistered(const std::string& folder, std::string_view name);
