#pragma once
// What the calling thread takes from the C allocator, through which
// operator new and the libraries' own allocations go, between start and
// stop: the most it held at once beyond what it held at start, what it
// still holds, and one allocation made to fail. The sanitized builds' runtime
// owns the allocator: there the probe is not available.

#include <cstddef>

namespace MoAllocationProbe {

bool available();
// With failAt above 0 the failAt-th allocation from now fails: malloc
// returns null and operator new throws.
void start(long failAt = 0);

struct Counts {
    long long peak = 0;   // bytes, beyond what the thread held at start
    long long held = 0;   // bytes taken and not given back
    bool failed = false;  // the allocation asked to fail came
};
Counts stop();

}  // namespace MoAllocationProbe
