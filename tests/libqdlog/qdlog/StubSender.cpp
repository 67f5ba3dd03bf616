// Stands in for the sender program: writes each of its arguments as a line
// to the file $QDLOG_STUB_RECORD, then "run" when it got the sender's name
// of its "/AppID:" or "busy" when another holds it. A holder writes once it
// has seen the client's name (or waited 2 s for it) and keeps its own until
// the client's is gone (20 s at most).
#include "platform/ipc/MoIpcFolder.h"
#include "platform/ipc/MoIpcName.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

bool waitForClient(const std::string& folder, const std::string& name, bool registered, int seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (moIpcIsRegistered(folder, name) != registered) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const char* record = std::getenv("QDLOG_STUB_RECORD");
    if (!record) return 2;
    std::string appId;
    std::string text;
    for (int i = 0; i < argc; ++i) {
        std::string argument = argv[i];
        text += argument + "\n";
        if (argument.rfind("/AppID:", 0) == 0) appId = argument.substr(7);
    }
    std::string folder = moIpcLinkFolder();
    auto name = MoIpcRegistration::acquire(folder, appId);
    if (name) waitForClient(folder, appId + "_client", true, 2);
    text += name ? "run\n" : "busy\n";
    int fd = ::open(record, O_WRONLY | O_APPEND | O_CREAT, 0600);
    if (fd < 0) return 2;
    (void)!::write(fd, text.data(), text.size());
    ::close(fd);
    if (name) waitForClient(folder, appId + "_client", false, 20);
    return 0;
}
