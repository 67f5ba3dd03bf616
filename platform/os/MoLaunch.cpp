#include "platform/os/MoLaunch.h"

#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <utility>

extern char** environ;

namespace {
MoDefaultHandlerOpener& installedOpener() {
    static MoDefaultHandlerOpener opener;
    return opener;
}
}  // namespace

bool moOpenWithDefaultHandler(const std::string& target) {
    if (target.empty() || target[0] == '-') return false;
    if (installedOpener()) return installedOpener()(target);
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(target.c_str()), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    std::thread([pid] {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }).detach();
    return true;
}

MoDefaultHandlerOpener moSetDefaultHandlerOpener(MoDefaultHandlerOpener opener) {
    return std::exchange(installedOpener(), std::move(opener));
}
