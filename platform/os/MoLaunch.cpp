#include "platform/os/MoLaunch.h"

#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

bool moOpenWithDefaultHandler(const std::string& target) {
    if (target.empty() || target[0] == '-') return false;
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
