/*
 * Opens a target with the installed opener or, without one, by starting xdg-open. Failures go
 * through one helper that tells the listener and returns false; an empty target is refused without
 * telling it.
 */
#include "platform/os/MoLaunch.h"

#include <mutex>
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

std::mutex& listenerMutex() {
    static std::mutex mutex;
    return mutex;
}

MoOpenFailureListener& failureListener() {
    static MoOpenFailureListener listener;
    return listener;
}

bool failed(const std::string& target) {
    MoOpenFailureListener listener;
    {
        std::lock_guard<std::mutex> lock(listenerMutex());
        // The listener is copied under the lock and called outside it, so it may replace itself
        // without a deadlock.
        listener = failureListener();
    }
    if (listener) listener(target);
    return false;
}
}  // namespace

bool moOpenWithDefaultHandler(const std::string& target) {
    if (target.empty()) return false;
    // A leading dash would be read as an option by the started program.
    if (target[0] == '-') return failed(target);
    if (installedOpener()) return installedOpener()(target) || failed(target);
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(target.c_str()), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return failed(target);
    // Waiting here reaps the child without blocking the caller. A failure found now reaches the
    // listener on this thread, after the function has returned true.
    std::thread([pid, target] {
        int status = 0;
        const bool reaped = ::waitpid(pid, &status, 0) == pid;
        if (!reaped || !WIFEXITED(status) || WEXITSTATUS(status) != 0) failed(target);
    }).detach();
    return true;
}

MoDefaultHandlerOpener moSetDefaultHandlerOpener(MoDefaultHandlerOpener opener) {
    return std::exchange(installedOpener(), std::move(opener));
}

MoOpenFailureListener moSetOpenFailureListener(MoOpenFailureListener listener) {
    std::lock_guard<std::mutex> lock(listenerMutex());
    return std::exchange(failureListener(), std::move(listener));
}
