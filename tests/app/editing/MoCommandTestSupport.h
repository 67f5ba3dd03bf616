#pragma once
// What command tests count around a dispatch: the beeps and the log lines.

#include "app/foundation/MoLog.h"
#include "app/foundation/MoLogCapture.h"
#include "app/foundation/MoUnicode.h"
#include "tests/platform/os/MoBeepCounter.h"

#include <string>
#include <vector>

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
