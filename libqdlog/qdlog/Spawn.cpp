/*
 * Starts a program detached from the caller by way of a short-lived middle process. SpawnDetached
 * prepares a SpawnPlan and forks; the middle process spawns the program from that plan and exits
 * at once, so the program is orphaned and leaves the caller no child to reap. The caller waits for
 * the middle process alone, whose exit status brings back the spawn error, and returns an empty
 * text or the reason.
 */
#include "libqdlog/qdlog/Spawn.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qdlog {

namespace {

// Everything the middle process needs is made before the fork: a child of a
// process with threads may call nothing that allocates.
struct SpawnPlan {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    std::vector<std::string> arguments;
    // Points into the strings of arguments, which must not change once this is filled.
    std::vector<char*> argv;

    explicit SpawnPlan(const std::vector<std::string>& args) : arguments(args) {
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        // Actions run in the order added: 1 must be open before 2 becomes its copy.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_addclosefrom_np(&actions, 3);
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes, &none);
        sigset_t all;
        sigfillset(&all);
        sigdelset(&all, SIGKILL);
        sigdelset(&all, SIGSTOP);
        posix_spawnattr_setsigdefault(&attributes, &all);
    }
    ~SpawnPlan() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
};

}  // namespace

std::string SpawnDetached(const std::string& path, const std::vector<std::string>& arguments) {
    if (path.empty()) return "no program";
    SpawnPlan plan(arguments.empty() ? std::vector<std::string>{path} : arguments);
    pid_t middle = ::fork();
    if (middle < 0) return std::strerror(errno);
    if (middle == 0) {
        pid_t program = 0;
        // The error comes back as the result, not in errno: a missing path gives ENOENT (2), the
        // middle process exits with 2, and the caller turns that into text.
        int rc = ::posix_spawn(&program, path.c_str(), &plan.actions, &plan.attributes, plan.argv.data(), environ);
        ::_exit(rc & 0xFF);
    }
    int status = 0;
    pid_t done;
    do {
        done = ::waitpid(middle, &status, 0);
    } while (done < 0 && errno == EINTR);
    // ECHILD: the host ignores SIGCHLD and the system reaped the middle
    // process already; its outcome is unknown, not a failure.
    if (done < 0) return errno == ECHILD ? std::string() : std::string(std::strerror(errno));
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
    if (WIFEXITED(status)) return std::strerror(WEXITSTATUS(status));
    return "the launch was interrupted";
}

}  // namespace qdlog
