// Drives a program's top-level windows on an X display from outside, as a
// user's window manager would: waits until windows of a title are shown,
// until none of a title is shown any more, asks them to close
// (WM_DELETE_WINDOW), resizes one or prints its size, or lists the titles
// of the shown windows.
//   mo_x11_window wait TITLE TIMEOUT_MS [COUNT]
//   mo_x11_window gone TITLE TIMEOUT_MS
//   mo_x11_window close TITLE
//   mo_x11_window resize TITLE WIDTH HEIGHT
//   mo_x11_window size TITLE
//   mo_x11_window list
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Windows come and go while the tree is walked: a request about one that is
// gone fails and is skipped instead of ending the program.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

std::string titleOf(Display* display, Window window) {
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
        return title;
    }
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

// The shown top-level windows, bottom to top.
std::vector<Window> shownWindows(Display* display) {
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<Window> shown;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return shown;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
            shown.push_back(children[i]);
    }
    if (children) XFree(children);
    return shown;
}

// The shown top-level windows with that title.
std::vector<Window> findShown(Display* display, const std::string& title) {
    std::vector<Window> found;
    for (const Window window : shownWindows(display))
        if (titleOf(display, window) == title) found.push_back(window);
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 && !(argc == 2 && std::strcmp(argv[1], "list") == 0)) {
        std::fprintf(stderr, "usage: %s wait TITLE TIMEOUT_MS [COUNT] | gone TITLE TIMEOUT_MS | close TITLE"
                     " | resize TITLE WIDTH HEIGHT | size TITLE | list\n",
                     argv[0]);
        return 2;
    }
    // Under a loaded shared X server a connection can be refused for a moment.
    Display* display = XOpenDisplay(nullptr);
    for (int attempt = 0; !display && attempt < 50; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        display = XOpenDisplay(nullptr);
    }
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    const std::string command = argv[1], title = argc > 2 ? argv[2] : "";
    int result = 1;
    if (command == "list") {
        std::string titles;
        for (const Window window : shownWindows(display))
            if (const std::string name = titleOf(display, window); !name.empty())
                titles += (titles.empty() ? "" : ", ") + name;
        std::printf("%s\n", titles.c_str());
        result = 0;
    } else if (command == "wait" || command == "gone") {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(argc > 3 ? std::atoi(argv[3]) : 10000);
        const std::size_t wanted = argc > 4 ? static_cast<std::size_t>(std::atoi(argv[4])) : 1;
        const bool gone = command == "gone";
        while (std::chrono::steady_clock::now() < deadline) {
            const std::size_t shown = findShown(display, title).size();
            if (gone ? shown == 0 : shown >= wanted) {
                result = 0;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    } else if (command == "resize" && argc > 4) {
        for (const Window window : findShown(display, title)) {
            XResizeWindow(display, window, static_cast<unsigned>(std::atoi(argv[3])),
                          static_cast<unsigned>(std::atoi(argv[4])));
            XFlush(display);
            result = 0;
        }
    } else if (command == "size") {
        for (const Window window : findShown(display, title)) {
            XWindowAttributes attributes{};
            if (!XGetWindowAttributes(display, window, &attributes)) continue;
            std::printf("%dx%d\n", attributes.width, attributes.height);
            result = 0;
            break;
        }
    } else if (command == "close") {
        for (const Window window : findShown(display, title)) {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
            event.xclient.format = 32;
            event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
            event.xclient.data.l[1] = CurrentTime;
            XSendEvent(display, window, False, NoEventMask, &event);
            XFlush(display);
            result = 0;
        }
    }
    XCloseDisplay(display);
    return result;
}
