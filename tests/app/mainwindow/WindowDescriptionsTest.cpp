// The window descriptions against the running main window: every window
// they name is made with the main window, is the form the main window
// reports active, gives the key bindings its described target, keeps its
// place through a workspace layout and is gone at shut-down. A window added
// to one place and not the others fails here.
#include "app/dialogs/TCellPivotEditor.h"
#include "app/dialogs/TMoSignalEditor.h"
#include "app/editing/MoCommandDispatcher.h"
#include "app/editing/MoWindowDescriptions.h"
#include "app/editors/curve/TCurveEditorForm.h"
#include "app/editors/toolwindows/TMoPreview.h"
#include "app/editors/toolwindows/TMoV4UserDataEditor.h"
#include "app/editors/mesh/TMeshEditor.h"
#include "app/editors/mesh/TMoManualWeight.h"
#include "app/editors/particle/TParticleEditor.h"
#include "app/settings/MoWindowLayout.h"
#include "tests/app/mainwindow/MainFormFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The forms by their own globals and their layout records by the record
// fields: what the program reaches them through.
struct KnownWindow {
    MoWindowId id;
    const char* name;
    TCommonCustomForm* (*form)();
    MoWindowSettings* (*record)(MoWorkspaceLayout&);   // null: no record of its own
};
const KnownWindow kKnown[] = {
    {MoWindowId::curveEditor, "curve editor", [] -> TCommonCustomForm* { return CurveEditorForm; },
     [](MoWorkspaceLayout& l) -> MoWindowSettings* { return &l.swsCurveEditor; }},
    {MoWindowId::meshEditor, "mesh editor", [] -> TCommonCustomForm* { return MeshEditor; },
     [](MoWorkspaceLayout& l) -> MoWindowSettings* { return &l.swsMeshEditor; }},
    {MoWindowId::particleEditor, "effect editor", [] -> TCommonCustomForm* { return ParticleEditor; },
     [](MoWorkspaceLayout& l) -> MoWindowSettings* { return &l.swsEffectEditor; }},
    {MoWindowId::userDataEditor, "user-data editor", [] -> TCommonCustomForm* { return gV4UserDataEditor; },
     [](MoWorkspaceLayout& l) -> MoWindowSettings* { return &l.swsUserDataEditor; }},
    {MoWindowId::manualWeight, "weight window", [] -> TCommonCustomForm* { return gManualWeight; },
     [](MoWorkspaceLayout& l) -> MoWindowSettings* { return &l.swsManualWeight; }},
    {MoWindowId::signalEditor, "signal list", [] -> TCommonCustomForm* { return gSignalEditor; },
     [](MoWorkspaceLayout& l) -> MoWindowSettings* { return &l.swsSignalEditor; }},
    {MoWindowId::preview, "preview", [] -> TCommonCustomForm* { return gPreviewForm; },
     [](MoWorkspaceLayout& l) -> MoWindowSettings* { return &l.swsPreview; }},
    {MoWindowId::cellPivotEditor, "cell pivot editor", [] -> TCommonCustomForm* { return CellPivotEditor; }, nullptr},
};

const KnownWindow* known(MoWindowId id) {
    for (const KnownWindow& window : kKnown)
        if (window.id == id) return &window;
    return nullptr;
}

}  // namespace

TEST(WindowDescriptions, EveryIdOfAWindowIsDescribedOnce) {
    std::set<MoWindowId> seen;
    for (const MoWindowDescription& window : MoWindowDescriptions()) {
        EXPECT_TRUE(seen.insert(window.id).second) << "twice: " << int(window.id);
        EXPECT_NE(UnicodeString(window.keyTarget), UnicodeString()) << int(window.id);
    }
    for (int id = int(MoWindowId::none) + 1; id < int(MoWindowId::mainForm); ++id)
        EXPECT_TRUE(seen.count(MoWindowId(id))) << "no description for window id " << id;
}

TEST(WindowDescriptions, EveryDescribedWindowIsMadeAimedAtPlacedAndFreedByTheMainWindow) {
    auto run = std::make_unique<MoMainFormRun>();
    ASSERT_NE(MainForm, nullptr);
    MainForm->Show();
    MoUiTest::ProcessEvents();
    MoWorkspaceLayout layout;
    MainForm->CaptureLayout(layout);
    int placed = 0;
    for (const MoWindowDescription& description : MoWindowDescriptions()) {
        if (description.paneName) continue;
        const KnownWindow* window = known(description.id);
        ASSERT_NE(window, nullptr) << "a described window this test does not know: " << int(description.id);
        SCOPED_TRACE(window->name);
        TCommonCustomForm* form = window->form();
        ASSERT_NE(form, nullptr) << "not made with the main window";
        form->Show();
        form->Activate();
        MoUiTest::ProcessEvents();
        EXPECT_EQ(MainForm->activeForm(), description.id) << "the main window does not report it active";
        EXPECT_EQ(MoCommandDispatcher::GetActiveTarget(), UnicodeString(description.keyTarget));
        form->Hide();
        MoUiTest::ProcessEvents();
        if (!window->record) continue;
        MoWindowSettings* record = window->record(layout);
        record->size = MoRectOf<int>(100 + 10 * placed, 110 + 10 * placed, 400 + placed, 300 + placed);
        record->isVisible = false;
        record->isFullScreen = false;
        ++placed;
    }
    MainForm->Activate();
    MoWorkspaceLayout applied = layout;
    MainForm->ApplyLayout(applied);
    MoUiTest::ProcessEvents();
    MoWorkspaceLayout captured;
    MainForm->CaptureLayout(captured);
    for (const KnownWindow& window : kKnown) {
        if (!window.record) continue;
        SCOPED_TRACE(window.name);
        // Where it stands; a window of a fixed size keeps its own.
        const MoRectOf<int> want = window.record(layout)->size, got = window.record(captured)->size;
        EXPECT_EQ(got.x, want.x) << "not placed by the layout";
        EXPECT_EQ(got.y, want.y) << "not placed by the layout";
    }
    run.reset();
    for (const KnownWindow& window : kKnown) EXPECT_EQ(window.form(), nullptr) << window.name << " outlives the main window";
}
