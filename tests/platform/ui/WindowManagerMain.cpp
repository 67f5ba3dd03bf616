// Test main of the tests that need a window manager's frame: each test
// process runs on an X screen of its own (Xvfb, 1600 x 1000) with openbox
// on it, both ended with the process. Listing the tests starts neither.
#include "platform/ui/Forms.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <sys/prctl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// Starts a program that ends when this process does; its process id, or 0.
pid_t spawn(std::vector<std::string> args, int keepFd = -1) {
    const pid_t pid = fork();
    if (pid < 0) return 0;
    if (pid > 0) return pid;
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    for (int fd = 3; fd < 256; ++fd)
        if (fd != keepFd) close(fd);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

// The display number Xvfb chose, read from the pipe it writes it to.
std::string startServer() {
    int fds[2];
    if (pipe(fds) != 0) return {};
    if (!spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1600x1000x24", "-nolisten", "tcp", "-noreset"},
               fds[1]))
        return {};
    close(fds[1]);
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    return number.empty() ? std::string() : ":" + number;
}

// Whether the window manager frames a window mapped now: it may announce
// itself before it takes the windows mapped.
bool frames(xcb_connection_t* x) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const xcb_window_t probe = xcb_generate_id(x);
    xcb_create_window(x, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, 0, nullptr);
    xcb_map_window(x, probe);
    bool framed = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!framed && std::chrono::steady_clock::now() < deadline) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x, xcb_query_tree(x, probe), nullptr);
        framed = tree && tree->parent != screen->root;
        std::free(tree);
        if (!framed) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    xcb_destroy_window(x, probe);
    xcb_flush(x);
    return framed;
}

// The window manager's process id is left in MO_TEST_WM_PID: a test may
// hold it still to see what the program does on its own.
bool startWindowManager(const std::string& display) {
    const pid_t wm = spawn({"openbox", "--sm-disable"});
    if (!wm) return false;
    setenv("MO_TEST_WM_PID", std::to_string(wm).c_str(), 1);
    xcb_connection_t* x = xcb_connect(display.c_str(), nullptr);
    bool up = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!xcb_connection_has_error(x) && !(up = frames(x)) && std::chrono::steady_clock::now() < deadline) {
    }
    xcb_disconnect(x);
    return up;
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!testing::GTEST_FLAG(list_tests)) {
        const std::string display = startServer();
        if (display.empty()) {
            std::fprintf(stderr, "Xvfb did not start\n");
            return 1;
        }
        setenv("DISPLAY", display.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        unsetenv("WAYLAND_DISPLAY");
        if (!startWindowManager(display)) {
            std::fprintf(stderr, "openbox did not start on %s\n", display.c_str());
            return 1;
        }
        Application->Initialize();
    }
    return RUN_ALL_TESTS();
}
