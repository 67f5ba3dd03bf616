// The host slots and operations of the running program's main window: which
// are implemented (the table the remaining editors and dialogs fill), and
// that a command needing a missing one is disabled by the command-state
// refresh while the others keep their state.
#include "tests/app/mainwindow/MainFormFixture.h"

#include "app/commands/MoCommandContext.h"
#include "app/commands/MoCommandDispatcher.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoCurveEditorHost.h"
#include "app/editing/hosts/MoDialogHost.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/editors/curve/TCurveEditorForm.h"
#include "app/project/MoProject.h"
#include "app/shell/GxGuiShell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

namespace {

bool missesAnOperation(const MoCommandTest& test) {
    return std::any_of(test.needs.begin(), test.needs.end(),
                       [](const MoHostOperationRef& operation) { return !MoHostImplements(operation); });
}

// A curve editor that has its track query and nothing else.
class TrackOnlyCurveEditor final : public MoCurveEditorHost {
public:
    MoAttribute* attribute() const override { return nullptr; }
};

} // namespace

TEST(MainFormHostOperations, TableAndTheCommandsMissingAnOperation) {
    MoMainFormRun run;
    std::string table;
    for (const MoHostSlot& slot : MoHostSlots()) {
        std::string implemented, missing;
        for (const char* operation : slot.operations)
            (MoHostImplements({slot.name, operation}) ? implemented : missing) += std::string(" ") + operation;
        table += std::string(slot.name) + ": implemented:" + (implemented.empty() ? " -" : implemented) +
                 "; missing:" + (missing.empty() ? " -" : missing) + "\n";
    }
    std::printf("%s", table.c_str());
    EXPECT_TRUE(MoHostImplements(MO_HOST_OPERATION(dialogs, inputBox)));
    EXPECT_TRUE(MoHostImplements(MO_HOST_OPERATION(curveEditor, attribute))) << "the curve editor registers";
    EXPECT_TRUE(MoHostImplements(MO_HOST_OPERATION(mainWindow, isToolWindowVisible)));
    EXPECT_TRUE(MoHostImplements(MO_HOST_OPERATION(mainWindow, showToolWindow)));

    // The refresh disables each command that needs a missing operation.
    MoProject project;
    gController.SetCurrentProject(&project, true);
    struct Case {
        const char* what;
        bool before;   // every command's state before the refresh
    };
    for (const Case& c : {Case{"commands enabled before", true}, Case{"commands disabled before", false}}) {
        SCOPED_TRACE(c.what);
        for (const MoCommandTest& test : MoCommandTests())
            for (const char16_t* name : test.names) gGxGuiShell->SetCommandEnabled(name, c.before, false);
        MainForm->UpdateCommandStates(true);
        for (const MoCommandTest& test : MoCommandTests()) {
            if (test.needs.empty()) continue;
            for (const char16_t* name : test.names) {
                const UnicodeString command(name);
                if (missesAnOperation(test))
                    EXPECT_FALSE(gGxGuiShell->IsCommandEnabled(command)) << command.ToUtf8();
                else
                    EXPECT_TRUE(MoCommandDispatcher::MissingOperation(command).IsEmpty()) << command.ToUtf8();
            }
        }
    }
    // Commands with every operation present keep the state the refresh's
    // own rules give them (the untouched ones: the state they had).
    TrackOnlyCurveEditor curveEditor;
    MoRegisterHost<&MoControllerHosts::curveEditor>(&curveEditor);
    const struct {
        const char* what;
        const char16_t* command;
        bool before;
        bool after;
    } kept[] = {
        {"effect file opens in the tool dialogs, enabled", u"OpenEffectFile", true, true},
        {"effect file opens in the tool dialogs, disabled", u"OpenEffectFile", false, false},
        {"the resize dialog is there: the project rule", u"ResizeAnimation", false, true},
        {"a curve editor with its track query", u"CeDeleteKey", true, true},
        {"the same curve editor without its zoom", u"CeZoomAllKeys", true, false},
        {"a command that needs no window", u"AddAnimation", true, true},
    };
    for (const auto& k : kept) {
        SCOPED_TRACE(k.what);
        gGxGuiShell->SetCommandEnabled(k.command, k.before, false);
        MainForm->UpdateCommandStates(true);
        EXPECT_EQ(gGxGuiShell->IsCommandEnabled(k.command), k.after);
    }
    MoGetControllerHosts().curveEditor = nullptr;
    gController.SetCurrentProject(nullptr, true);
    // Each missing operation is named once however often the states refresh
    // (whichever is still missing: each lands with its window).
    UnicodeString missing;
    for (const MoCommandTest& test : MoCommandTests())
        for (const char16_t* name : test.names)
            if (missing.IsEmpty()) missing = MoCommandDispatcher::MissingOperation(name);
    if (missing.IsEmpty()) return;
    const auto log = run.log();
    const long named = std::count_if(log.begin(), log.end(), [&](const UnicodeString& line) {
        return line.Pos(u": " + missing) > 0;
    });
    EXPECT_EQ(named, 1) << missing.ToUtf8();
}

TEST(MainFormHostOperations, ToolWindowsByIdShowHideAndTheActiveOne) {
    MoMainFormRun run;
    ASSERT_NE(CurveEditorForm, nullptr);
    MoMainWindowHost* host = MainForm;
    EXPECT_FALSE(host->isToolWindowVisible(MoWindowId::curveEditor));
    host->showToolWindow(MoWindowId::curveEditor, true);
    EXPECT_TRUE(host->isToolWindowVisible(MoWindowId::curveEditor));
    EXPECT_TRUE(CurveEditorForm->Visible());
    CurveEditorForm->Activate();
    EXPECT_EQ(host->activeForm(), MoWindowId::curveEditor);
    MainForm->Activate();
    EXPECT_EQ(host->activeForm(), MoWindowId::mainForm);
    host->showToolWindow(MoWindowId::curveEditor, false);
    EXPECT_FALSE(host->isToolWindowVisible(MoWindowId::curveEditor));
    // A window without an entry is never shown and never reported.
    host->showToolWindow(MoWindowId::other, true);
    EXPECT_FALSE(host->isToolWindowVisible(MoWindowId::other));
}

// The main window and its panes implement every operation a command needs
// of them: a fresh start logs no missing one of theirs.
TEST(MainFormHostOperations, ThePanesImplementWhatTheCommandsNeed) {
    MoMainFormRun run;
    const std::set<std::string> panes = {"mainWindow", "timeline", "attributePanel", "sourceList", "cellList",
                                         "sourceObject", "layout"};
    for (const MoCommandTest& test : MoCommandTests()) {
        for (const MoHostOperationRef& operation : test.needs) {
            if (panes.count(operation.slot)) {
                EXPECT_TRUE(MoHostImplements(operation)) << MoHostOperationText(operation);
            }
        }
    }
    for (const UnicodeString& line : run.log())
        for (const std::string& pane : panes)
            EXPECT_EQ(line.Pos(UnicodeString::FromUtf8("disabled: " + pane + ".")), 0) << line.ToUtf8();
}
