/*
 * Reads facts about the process and the machine from the kernel, the C library and small system
 * files, and hands them back as plain values. The text lookups share two helpers: one takes the
 * first line of a file, the other searches "key separator value" lines, and both see an unreadable
 * file as empty text. That is how a missing file ends as an empty result instead of an error.
 * Nothing is cached, so each call reads its source again.
 */
#include "platform/os/MoSystem.h"

#include "platform/rtl/MoFileRead.h"

#include <climits>
#include <cstdio>
#include <malloc.h>
#include <sstream>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define MO_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define MO_SANITIZER_HEAP 1
#endif
#endif

#ifdef MO_SANITIZER_HEAP
// The sanitizers' allocators replace the C library's.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// The file's text; empty when it cannot be read.
std::istringstream textOf(const char* path) {
    std::string bytes;
    MoReadWholeFile(path, bytes);
    return std::istringstream(bytes);
}

std::string firstLine(const char* path) {
    std::istringstream in = textOf(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// The value of "key=value" or "key : value" lines, quotes removed.
std::string valueAfter(const char* path, const std::string& key, char separator) {
    std::istringstream in = textOf(path);
    std::string line;
    while (std::getline(in, line)) {
        // A line shorter than the key also compares unequal here, so the searches from key.size()
        // below start inside the line or at its end.
        if (line.compare(0, key.size(), key) != 0) continue;
        std::size_t sep = line.find(separator, key.size());
        // Only blanks may stand between key and separator, so a longer key that merely starts with
        // this one is passed over. In "model name\t: X" the separator and the first non-blank
        // after the key are both at 11, and the line is taken.
        if (sep == std::string::npos || line.find_first_not_of(" \t", key.size()) != sep) continue;
        std::string value = line.substr(sep + 1);
        // For a value of blanks alone the search gives npos, and the erase then empties it.
        value.erase(0, value.find_first_not_of(" \t"));
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) value.pop_back();
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return {};
}

}  // namespace

std::string moProcessExecutablePath(int pid) {
    if (pid <= 0) return {};
    char link[64];
    std::snprintf(link, sizeof link, "/proc/%d/exe", pid);
    char target[PATH_MAX];
    // readlink writes no terminating zero, so the length it returns is what bounds the text below.
    ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n > 0) {
        std::string path(target, static_cast<std::size_t>(n));
        // A rebuilt or replaced executable still runs under its old name.
        const std::string deleted = " (deleted)";
        // The kernel appends this mark to the link's text once the file is unlinked; "/opt/app
        // (deleted)" becomes "/opt/app".
        if (path.size() > deleted.size() && path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
            path.resize(path.size() - deleted.size());
        return path;
    }
    std::snprintf(link, sizeof link, "/proc/%d/comm", pid);
    return firstLine(link);
}

std::uint64_t moCurrentThreadId() { return static_cast<std::uint64_t>(::syscall(SYS_gettid)); }

bool moKernelVersion(int& major, int& minor, int& patch) {
    utsname u{};
    if (::uname(&u) != 0) return false;
    major = minor = patch = 0;
    // Two numbers are enough: a release of "6.8-rc1" stops at the "-" and gives 6, 8 and the patch
    // 0 set above. When uname itself fails the caller's variables are left untouched.
    return std::sscanf(u.release, "%d.%d.%d", &major, &minor, &patch) >= 2;
}

std::string moDistributionName() {
    std::string name = valueAfter("/etc/os-release", "PRETTY_NAME", '=');
    return name.empty() ? valueAfter("/usr/lib/os-release", "PRETTY_NAME", '=') : name;
}

std::string moMachineId() {
    std::string id = firstLine("/etc/machine-id");
    return id.empty() ? firstLine("/var/lib/dbus/machine-id") : id;
}

std::string moProcessorBrand() { return valueAfter("/proc/cpuinfo", "model name", ':'); }

std::uint64_t moHeapBytesInUse() {
#ifdef MO_SANITIZER_HEAP
    return __sanitizer_get_current_allocated_bytes();
#else
    // The blocks of every arena and those mapped on their own.
    const struct mallinfo2 info = ::mallinfo2();
    // uordblks covers the blocks in use inside the arenas, while large blocks that malloc maps
    // separately are counted only in hblkhd, so both are needed.
    return info.uordblks + info.hblkhd;
#endif
}
