#pragma once
// The edit scene with what a command dispatch needs around it: command
// logging on, a recording shell, counted beeps, the log lines written, and
// the GL lock's depth seen by the handlers.

#include "app/commands/MoCommandContext.h"
#include "app/commands/MoCommandDispatcher.h"
#include "app/backup/MoAutoBackup.h"
#include "app/foundation/MoRecordingShellHost.h"
#include "app/settings/MoOptions.h"

#include "tests/app/editing/MoCommandTestSupport.h"
#include "tests/app/editing/MoEditTestScene.h"

#include <string>
#include <vector>

class MoCommandScene : public MoEditScene {
protected:
    void SetUp() override {
        MoEditScene::SetUp();
        options.logCommand = true;
        previousOptions_ = gOptions;
        gOptions = &options;
        previousDisplay_ = setMoDisplayServices(&beeps);
        MoAutoBackup::lastCommandTime = 0;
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
