#pragma once
// What the shell's tests share: the shipped UI texts in one language, a
// dispatcher that records what the shell hands it, a listener for the
// assertions and warnings the readers log, and a fixture that starts the
// shell with its built-in content on a main form.

#include "app/foundation/MoLogCapture.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/foundation/MoStringTable.h"
#include "app/settings/MoOptions.h"
#include "app/shell/GxGuiShell.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The UI text table of "locale_texts" in a language, current for the
// object's lifetime.
class GxTestTexts {
public:
    explicit GxTestTexts(MoLanguage language = MoLanguage::en);
    ~GxTestTexts();
    GxTestTexts(const GxTestTexts&) = delete;
    GxTestTexts& operator=(const GxTestTexts&) = delete;

private:
    std::unique_ptr<TextResourceManager> table_;
    TextResourceManager* previous_;
};

// Stands in for the command dispatcher: records the hook and the dispatch
// of every command with the trigger and checked state the shell shows then.
class GxRecordingDispatcher {
public:
    struct Call {
        UnicodeString command;
        GxCommandTrigger trigger;
        bool checked;
    };
    void Hook(const UnicodeString& command) { hooked.push_back(command); }
    void Dispatch(const UnicodeString& command);
    UnicodeString ActiveTarget() { return activeTarget; }
    // Binds the two callbacks of the start-up record.
    void bind(GxGuiShell::InitParam& param);
    // Makes the shell ask this dispatcher for the active target.
    void installActiveTarget();
    std::vector<UnicodeString> dispatchedNames() const;

    std::vector<UnicodeString> hooked;
    std::vector<Call> dispatched;
    UnicodeString activeTarget;
};

// The error and warning lines logged while it exists.
class GxLogRecorder final : public MoLogListener {
public:
    ~GxLogRecorder() override { stopListening(); }
    void OnCatchLog(MoLogLevel level, const UnicodeString& message) override;
    bool contains(const UnicodeString& text) const;
    int count(const UnicodeString& text) const;
    std::vector<UnicodeString> lines;
};

// The shell started with the built-in resources on a main form with a main
// menu, the options in the fixture's language and message boxes recorded.
class GxShellTest : public ::testing::Test {
public:
    explicit GxShellTest(MoLanguage language = MoLanguage::en) : language_(language) {}
    void SetUp() override;
    void TearDown() override;
    // Ends the running shell, so a test can start one of its own.
    void stopShell();

    MoLanguage language_;
    MoOptions options;
    std::unique_ptr<GxTestTexts> texts;
    MoRecordingMessagePresenter presenter{MoQueryResult::OK};
    GxRecordingDispatcher dispatcher;
    GxLogRecorder log;
    TForm* form = nullptr;
    TMainMenu* mainMenu = nullptr;
    GxGuiShell::InitParam param;
    bool started = false;
};

// The folder artifacts for a reviewer are written to (created).
UnicodeString gxArtifactPath(const UnicodeString& relative);
