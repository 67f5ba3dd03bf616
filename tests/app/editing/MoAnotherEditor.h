#pragma once
// A second editor of the same user: a child process that runs its part (a
// copy), then stays alive, as an editor whose copy is still current does,
// until this process has run its own part (a paste).

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

// True when the child ran its part and ended well; then afterwards has run.
inline bool MoWithAnotherEditor(const std::function<void()>& inChild, const std::function<void()>& afterwards) {
    int ready[2], done[2];
    if (::pipe(ready) != 0) return false;
    if (::pipe(done) != 0) return false;
    const pid_t child = ::fork();
    if (child == -1) return false;
    if (child == 0) {
        ::close(ready[0]);
        ::close(done[1]);
        inChild();
        const char byte = 1;
        const bool written = ::write(ready[1], &byte, 1) == 1;
        char ignored;
        while (::read(done[0], &ignored, 1) > 0) {}   // until the parent closes its end
        ::_exit(written ? 0 : 1);
    }
    ::close(ready[1]);
    ::close(done[0]);
    pollfd wait{ready[0], POLLIN, 0};
    char byte = 0;
    const bool ran = ::poll(&wait, 1, 20000) == 1 && ::read(ready[0], &byte, 1) == 1;
    if (ran) afterwards();
    ::close(done[1]);
    if (!ran) ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    return ran && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
