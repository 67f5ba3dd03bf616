/*
 * Captures raw return addresses first and turns them into text only on demand: recordTrace fills
 * the array through backtrace, and get has the shared BackTrace::s resolve each address with
 * dladdr.
 */
#include "app/foundation/MoBackTrace.h"

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <new>

const BackTrace BackTrace::s;

void BackTrace::addressToFullSymbolString(void* const* addresses, int count, char* buffer, int size) const {
    if (!buffer || size <= 0) return;
    buffer[0] = '\0';
    int used = 0;
    for (int i = 0; i < count && used < size - 1; ++i) {
        void* address = addresses[i];
        if (!address) break;
        Dl_info info{};
        bool known = dladdr(address, &info) != 0;
        char* at = buffer + used;
        int room = size - used;
        int n;
        if (!known || !info.dli_fname) {
            n = std::snprintf(at, room, "0x%p @ ??? @ ??? @ ???:???", address);
        } else if (!info.dli_sname) {
            n = std::snprintf(at, room, "0x%p @ %s @ ??? @ ???:???", address, info.dli_fname);
        } else if (!info.dli_saddr) {
            n = std::snprintf(at, room, "0x%p @ %s @ %s @ ???:???", address, info.dli_fname, info.dli_sname);
        } else {
            // Distance into the symbol: address 0x1234 in a symbol starting at 0x1200 gives 0x34.
            void* offset = reinterpret_cast<void*>(static_cast<char*>(address) - static_cast<char*>(info.dli_saddr));
            n = std::snprintf(at, room, "0x%p @ %s @ %s @ %s+0x%p", address, info.dli_fname, info.dli_sname,
                              info.dli_sname, offset);
        }
        if (n < 0) break;
        // snprintf returns the length it wanted, so a cut line advances only to its terminator: n
        // 50 in room 20 adds 19.
        used += n < room ? n : room - 1;
        // Three bytes: CR, LF and a zero that the next line overwrites.
        if (size - used >= 3) {
            std::memcpy(buffer + used, "\r\n", 3);
            used += 2;
        }
    }
}

BackTraceAuto::~BackTraceAuto() { delete[] frames_; }

void BackTraceAuto::recordTrace() {
    // The first trace is kept; a failed allocation leaves frames_ null, so get writes "(null)".
    if (frames_) return;
    frames_ = new (std::nothrow) void*[kMaxFrames];
    if (!frames_) return;
    count_ = backtrace(frames_, kMaxFrames);
}

void BackTraceAuto::get(char* buffer, int size) const {
    if (!buffer || size <= 0) return;
    if (!frames_) {
        std::snprintf(buffer, size, "%s", "(null)");
        return;
    }
    BackTrace::s.addressToFullSymbolString(frames_, count_, buffer, size);
}
