#pragma once
// What command tests count around a dispatch: the beeps and the log lines.

#include "app/foundation/MoLog.h"
#include "app/foundation/MoLogCapture.h"
#include "app/foundation/MoUnicode.h"
#include "platform/os/MoDisplayServices.h"

#include <string>
#include <vector>

class MoBeepCounter : public MoDisplayServices {
public:
    void beep() override { ++beeps; }
    int beeps = 0;
};

// A beep counter that is the display services while it exists.
class MoInstalledBeepCounter : public MoBeepCounter {
public:
    MoInstalledBeepCounter() : previous_(setMoDisplayServices(this)) {}
    ~MoInstalledBeepCounter() override { setMoDisplayServices(previous_); }
    MoInstalledBeepCounter(const MoInstalledBeepCounter&) = delete;
    MoInstalledBeepCounter& operator=(const MoInstalledBeepCounter&) = delete;

private:
    MoDisplayServices* previous_;
};

class MoLogLines : public MoLogListener {
public:
    ~MoLogLines() override { stopListening(); }
    void OnCatchLog(MoLogLevel level, const UnicodeString& message) override {
        lines.push_back(std::to_string(static_cast<int>(level)) + " " + toUtf8String(message));
    }
    // The lines starting with the prefix (after the level digit).
    std::vector<std::string> starting(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : lines)
            if (line.compare(2, prefix.size(), prefix) == 0) out.push_back(line.substr(2));
        return out;
    }
    std::vector<std::string> lines;
};
