#pragma once
// The fixture project "hero" in a folder, made current, with the recording
// windows and dialogs, answered file dialogs and message boxes, preferences
// of its own and a dispatcher to run commands with.

#include "tests/app/editing/MoCommandTestSupport.h"
#include "tests/app/editing/MoEditingTestUtil.h"
#include "tests/app/editing/MoRecordingHosts.h"

#include "app/commands/MoCommandDispatcher.h"
#include "app/settings/MoOptions.h"

class MoProjectCommandScene : public MoEditingTest {
protected:
    void SetUp() override {
        MoEditingTest::SetUp();
        previousOptions_ = gOptions;
        gOptions = &options;
        options.path = folder.path("preferences.xml");
        previousDisplay_ = setMoDisplayServices(&beeps);
        openHeroProject();
        hero = project().findAnimePack(u"hero.moae");
        ASSERT_NE(hero, nullptr);
    }
    void TearDown() override {
        setMoDisplayServices(previousDisplay_);
        gOptions = previousOptions_;
        MoEditingTest::TearDown();
    }
    void run(const char16_t* command) { dispatcher.dispatchCommand(command); }
    std::string heroFile(const std::string& relative) const { return folder.file("hero/" + relative); }

    MoRecordingHosts hosts;
    MoOptions options;
    MoCommandDispatcher dispatcher;
    MoAnimePack* hero = nullptr;
    MoBeepCounter beeps;

private:
    MoOptions* previousOptions_ = nullptr;
    MoDisplayServices* previousDisplay_ = nullptr;
};
