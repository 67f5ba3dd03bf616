#pragma once
// The write guard's report (platform/rtl/MoAtomicFile.h) in the program's
// log: an output that could not be written at the error level, with
// "Cannot create file." and its path; a file of the program's own left as
// found (a device, a pipe, a socket or a folder at its path) at the warning
// level, once per path however often it is saved. Installed by MoServices.

#include "platform/rtl/MoAtomicFile.h"

#include <mutex>
#include <set>
#include <string>

class MoWriteLog final : public MoWriteReport {
public:
    void cannotWrite(const std::string& path, int error) override;
    void leftAsFound(const std::string& path, const char* kind) override;

private:
    std::mutex mutex_;
    std::set<std::string> told_;
};
