#pragma once
// Facts about this process and machine, read from /proc, uname and /etc.
// Each returns an empty text (or 0) when the fact cannot be had.

#include <cstdint>
#include <string>

// Path of the executable of a process (its /proc link, or its command name
// when the link cannot be read, e.g. for another user's process).
std::string moProcessExecutablePath(int pid);
// The system-wide id of the calling thread.
std::uint64_t moCurrentThreadId();
// Kernel release numbers from uname; false when they cannot be read.
bool moKernelVersion(int& major, int& minor, int& patch);
// PRETTY_NAME of /etc/os-release (or /usr/lib/os-release).
std::string moDistributionName();
// The machine's persistent id (/etc/machine-id).
std::string moMachineId();
// The processor's model name from /proc/cpuinfo.
std::string moProcessorBrand();
// The bytes of the blocks the process holds from its heap now, as its
// allocator counts them: what it holds freed for reuse (a sanitizer's
// quarantine among it) is not counted.
std::uint64_t moHeapBytesInUse();
