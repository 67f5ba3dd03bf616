/*
 * Unless a sanitizer is built in, replaces the process's malloc and free to count the bytes one
 * thread takes and to fail one chosen allocation. Both read the same thread-local state, which
 * start fills and stop hands out and clears, so start and stop must run on the thread being
 * measured.
 */
#include "tests/platform/rtl/MoAllocationProbe.h"

#include <algorithm>
#include <cerrno>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)

bool MoAllocationProbe::available() { return false; }
void MoAllocationProbe::start(long) {}
MoAllocationProbe::Counts MoAllocationProbe::stop() { return {}; }

#else

#include <malloc.h>

extern "C" void* __libc_malloc(std::size_t size);
extern "C" void __libc_free(void* address);

namespace {

// Constant-initialised, so that reaching it never allocates.
struct ProbeState {
    bool on = false;
    long countdown = 0;
    long long held = 0, peak = 0;
    bool failed = false;
};
constinit thread_local ProbeState gProbe;

}  // namespace

// Every allocation of the process comes here first; off the probe it only
// passes on.
extern "C" void* malloc(std::size_t size) {
    ProbeState& probe = gProbe;
    // With failAt 3 two calls pass and the third brings the countdown to 0 and fails; it then
    // stays 0, so later calls pass.
    if (probe.on && probe.countdown > 0 && --probe.countdown == 0) {
        probe.failed = true;
        errno = ENOMEM;
        return nullptr;
    }
    void* address = __libc_malloc(size);
    if (address && probe.on) {
        probe.held += static_cast<long long>(malloc_usable_size(address));
        probe.peak = std::max(probe.peak, probe.held);
    }
    return address;
}

extern "C" void free(void* address) {
    ProbeState& probe = gProbe;
    // Measured before the release, and by the same function as in malloc, so a block taken and
    // freed under the probe nets to zero.
    if (address && probe.on) probe.held -= static_cast<long long>(malloc_usable_size(address));
    __libc_free(address);
}

bool MoAllocationProbe::available() { return true; }

void MoAllocationProbe::start(long failAt) { gProbe = ProbeState{true, failAt, 0, 0, false}; }

MoAllocationProbe::Counts MoAllocationProbe::stop() {
    const ProbeState probe = gProbe;
    gProbe = ProbeState{};
    return {probe.peak, probe.held, probe.failed};
}

#endif
