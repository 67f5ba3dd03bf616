#pragma once
// A fixture is read as the test means it: a warning or error logged while
// it is read fails the test, unless the test names it (a fixture that lacks
// an element on purpose). A named warning that never comes fails too, so
// that the list stays the fixture's.

#include "app/foundation/MoLogCapture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// Texts of the warnings a reading is expected to log.
using MoExpectedReadWarnings = std::vector<const char16_t*>;

// Runs read() and gives its result; each warning or error logged meanwhile
// that contains none of the expected texts fails the test, and so does an
// expected text that no line contained.
template <class Read>
bool moReadFixture(Read&& read, const MoExpectedReadWarnings& expected = {}) {
    class Recorder : public MoLogListener {
    public:
        void OnCatchLog(MoLogLevel level, const UnicodeString& message) override {
            if (level >= MoLogLevel::warning) lines.push_back(message);
        }
        std::vector<UnicodeString> lines;
    } recorder;
    const bool result = std::forward<Read>(read)();
    recorder.stopListening();
    std::vector<bool> seen(expected.size(), false);
    for (const UnicodeString& line : recorder.lines) {
        bool named = false;
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (line.Pos(UnicodeString(expected[i])) > 0) named = seen[i] = true;
        if (!named) ADD_FAILURE() << "reading the fixture logged: " << line.ToUtf8();
    }
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (!seen[i]) ADD_FAILURE() << "reading the fixture logged nothing of: " << UnicodeString(expected[i]).ToUtf8();
    return result;
}
