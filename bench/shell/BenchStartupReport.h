#pragma once
// What a child of bench_startup reports once its first window is drawn, on
// descriptor 3: the page faults and the peak memory of its process so far.

#include <sys/resource.h>
#include <unistd.h>

struct MoBenchDrawnReport {
    long minorFaults;
    long majorFaults;
    long peakKiB;
};

inline bool MoBenchReportDrawn() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const MoBenchDrawnReport report{usage.ru_minflt, usage.ru_majflt, usage.ru_maxrss};
    return ::write(3, &report, sizeof report) == static_cast<ssize_t>(sizeof report);
}
