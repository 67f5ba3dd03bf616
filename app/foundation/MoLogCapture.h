#pragma once
// Watching the log while the program runs: captures of the lines logged
// during one operation, shown afterwards in one summary dialog, and
// listeners that receive every message as it is written.

#include "app/foundation/MoLog.h"

#include <cstdint>
#include <deque>
#include <vector>

using MoCapturedLogLines = std::deque<UnicodeString>;

// Level mask: bit n captures lines of level n. A limit of 0 means 100.
void beginLogCapture(std::uint32_t levelMask, int limit);
void endLogCapture();
void MoLogPauseCapture(bool paused);
// -1 gives the set of all levels; 0..3 the set of one level. Read it on the
// thread that captures, outside concurrent logging.
const MoCapturedLogLines& capturedLogLines(int level);
int capturedLogTotal();
void captureLogLine(MoLogLevel level, const UnicodeString& line);
// Shows the captured lines when there are any; returns how many it listed.
int showCapturedLogSummary(bool listAllLevels, const UnicodeString& messageId);

class MoLogListener {
public:
    MoLogListener();
    virtual ~MoLogListener();
    MoLogListener(const MoLogListener&) = delete;
    MoLogListener& operator=(const MoLogListener&) = delete;

    // Called on the logging thread. The base does nothing: a listener that
    // is being built or torn down while other threads log may still be
    // reached through it, and must not end the program.
    virtual void OnCatchLog(MoLogLevel level, const UnicodeString& message) {}

    // Unregisters at once (idempotent). A listener whose state other threads
    // reach calls it first in its destructor, before its members go.
    void stopListening();
};

class MoLogObserver {
public:
    static MoLogObserver& instance();

    void CatchLog(MoLogLevel level, const UnicodeString& message);
    void AddListener(MoLogListener* listener);
    void RemoveListener(MoLogListener* listener);

private:
    std::vector<MoLogListener*> listeners_;
};
