#pragma once
// The log lines written while the recorder is attached to a MoLogCapture.

#include "app/foundation/MoLogCapture.h"

#include <utility>
#include <vector>

class MoLogRecorder : public MoLogListener {
public:
    void OnCatchLog(MoLogLevel level, const UnicodeString& message) override { lines.emplace_back(level, message); }
    // How many lines of the level contain the text.
    int count(MoLogLevel level, const UnicodeString& text) const {
        int n = 0;
        for (const auto& [l, m] : lines)
            if (l == level && m.Pos(text) > 0) ++n;
        return n;
    }
    // The lines of a level that contain the text.
    std::vector<UnicodeString> matching(MoLogLevel level, const UnicodeString& text) const {
        std::vector<UnicodeString> found;
        for (const auto& [l, m] : lines)
            if (l == level && m.Pos(text) > 0) found.push_back(m);
        return found;
    }
    std::vector<std::pair<MoLogLevel, UnicodeString>> lines;
};
