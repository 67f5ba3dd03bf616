#pragma once
// The edit scene with what a command dispatch needs around it: command
// logging on, a recording shell, counted beeps, the log lines written, and
// the GL lock's depth seen by the handlers.

#include "app/editing/MoCommandContext.h"
#include "app/editing/MoCommandDispatcher.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoLogCapture.h"
#include "app/foundation/MoRecordingShellHost.h"
#include "app/foundation/MoUnicode.h"
#include "app/settings/MoOptions.h"
#include "platform/os/MoDisplayServices.h"

#include "tests/app/editing/MoEditTestScene.h"

#include <string>
#include <vector>

class MoBeepCounter : public MoDisplayServices {
public:
    void beep() override { ++beeps; }
    int beeps = 0;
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

class MoCommandScene : public MoEditScene {
protected:
    void SetUp() override {
        MoEditScene::SetUp();
        options.logCommand = true;
        previousOptions_ = gOptions;
        gOptions = &options;
        previousDisplay_ = setMoDisplayServices(&beeps);
        MoCommandDispatcher::lastProcessedTime = 0;
    }
    void TearDown() override {
        setMoDisplayServices(previousDisplay_);
        gOptions = previousOptions_;
        MoEditScene::TearDown();
    }
    void run(const char16_t* command) { dispatcher.dispatchCommand(command); }
    // The names the dispatcher ran, from its "[cmd] " lines.
    std::vector<std::string> ran() const {
        std::vector<std::string> names;
        for (const std::string& line : log.starting("[cmd] ")) names.push_back(line.substr(6));
        return names;
    }

    MoOptions options;
    MoRecordingShellHost shell;
    MoBeepCounter beeps;
    MoLogLines log;
    MoCommandDispatcher dispatcher;

private:
    MoOptions* previousOptions_ = nullptr;
    MoDisplayServices* previousDisplay_ = nullptr;
};
