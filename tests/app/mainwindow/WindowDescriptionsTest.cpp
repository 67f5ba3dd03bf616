// What the window and pane descriptions must satisfy, read from the rows
// themselves and checked against the running main window: every id is
// described once; panes and tool windows have names, records and places of
// their own; every described window has its row among the tool windows,
// whose form is made with the main window, is the one the main window
// reports active under the row's id, gives the key bindings its described
// target and is gone at shut-down; every tool window keeps its place
// through a workspace layout captured and applied, and hears the changes of
// the editing context it answers or follows a context of its own; every
// pane is registered under its name and tagged with it, names the key
// bindings' target while active, owns its focused controls, is toggled by
// its Show command, floats and is captured by its own layout record, and
// selects the current animation as its row says. A window or pane added to
// one place and not the others fails here.
#include "app/commands/MoCommandDispatcher.h"
#include "app/dialogs/TCellPivotEditor.h"
#include "app/dialogs/TCellReferenceForm.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoToolWindowListeners.h"
#include "app/editing/MoWindowDescriptions.h"
#include "app/editing/hosts/MoSourceListHost.h"
#include "app/editing/hosts/MoToolWindowHost.h"
#include "app/editors/curve/TCurveEditorForm.h"
#include "app/editors/toolwindows/TMoPreview.h"
#include "app/editors/mesh/TMeshEditor.h"
#include "app/editors/particle/TParticleEditor.h"
#include "app/mainwindow/MoToolWindowDescriptions.h"
#include "app/settings/MoWindowLayout.h"
#include "platform/ui/Edit.h"
#include "tests/app/mainwindow/MainFormFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// The tool windows of the table that follow a context of their own: told
// by their own hosts' operations, or by none.
struct OwnContext {
    const char* what;
    TCommonCustomForm* (*form)();
};
const OwnContext kOwnContext[] = {
    {"curve editor: its own host's step of each change", []() -> TCommonCustomForm* { return CurveEditorForm; }},
    {"cell pivot editor: the cell it is opened on", []() -> TCommonCustomForm* { return CellPivotEditor; }},
    {"effect editor: the effect file it is opened on", []() -> TCommonCustomForm* { return ParticleEditor; }},
    {"mesh editor: the cell it is opened on", []() -> TCommonCustomForm* { return MeshEditor; }},
    {"cell selector: the project of each run", []() -> TCommonCustomForm* { return CellReferenceForm; }},
};

std::string nameOf(MoWindowId id) { return MoWindowKeyTarget(id).ToUtf8() + " (" + std::to_string(int(id)) + ")"; }

}  // namespace

TEST(WindowDescriptions, EveryIdOfAWindowIsDescribedOnceAndEveryPaneAndToolWindowHasPlacesOfItsOwn) {
    std::set<MoWindowId> seen;
    for (const MoWindowDescription& window : MoWindowDescriptions()) {
        EXPECT_TRUE(seen.insert(window.id).second) << "twice: " << int(window.id);
        EXPECT_NE(UnicodeString(window.keyTarget), UnicodeString()) << int(window.id);
    }
    for (int id = int(MoWindowId::none) + 1; id < int(MoWindowId::mainForm); ++id)
        EXPECT_TRUE(seen.count(MoWindowId(id))) << "no description for window id " << id;

    // A pane is a described window with a name, a record and a place in the
    // layouts' order of its own; the places run from 0 without a gap.
    MoWorkspaceLayout layout;
    std::set<const MoWindowSettings*> records;
    std::set<UnicodeString> names;
    std::set<int> places;
    for (const MoPaneDescription& pane : MoPaneDescriptions()) {
        SCOPED_TRACE(nameOf(pane.id));
        EXPECT_NE(MoFindWindowDescription(pane.id), nullptr) << "a pane no command aims at";
        EXPECT_EQ(MoFindToolWindowDescription(pane.id), nullptr) << "a pane among the tool windows";
        EXPECT_TRUE(names.insert(pane.name).second) << "its name is another pane's";
        EXPECT_TRUE(records.insert(&(layout.*pane.layoutRecord)).second) << "its record is another pane's";
        EXPECT_TRUE(places.insert(pane.layoutPlace).second) << "its place is another pane's";
    }
    EXPECT_EQ(places.size(), MoPaneDescriptions().size());
    if (!places.empty()) {
        EXPECT_EQ(*places.begin(), 0);
        EXPECT_EQ(*places.rbegin(), int(places.size()) - 1);
    }
    // A tool window's record and its place in the reset's order are its own,
    // and none is a pane's.
    std::set<int> resetPlaces;
    for (const MoToolWindowDescription& row : MoToolWindowDescriptions()) {
        SCOPED_TRACE("the tool window of row " + std::to_string(&row - MoToolWindowDescriptions().data()));
        if (row.placement.record) EXPECT_TRUE(records.insert(row.placement.record(layout)).second)
                                      << "its record is another window's";
        if (row.reset) EXPECT_TRUE(resetPlaces.insert(row.resetPlace).second) << "its reset place is another's";
        EXPECT_EQ(row.reset != nullptr, row.placement.record != nullptr) << "a record without a reset, or the reverse";
    }
}

TEST(WindowDescriptions, EveryDescribedWindowIsMadeAimedAtPlacedAndFreedByTheMainWindow) {
    auto run = std::make_unique<MoMainFormRun>();
    ASSERT_NE(MainForm, nullptr);
    MainForm->Show();
    MoUiTest::ProcessEvents();
    // The preview takes the start-up layout's visibility half a second late:
    // shown before then, it would be hidden again under the test.
    for (int i = 0; gPreviewForm && gPreviewForm->TimerShow->Enabled() && i < 500; ++i) MoUiTest::ProcessEvents(10);
    MoWorkspaceLayout layout;
    MainForm->CaptureLayout(layout);
    std::set<TCommonCustomForm*> forms;
    for (const MoWindowDescription& description : MoWindowDescriptions()) {
        if (MoFindPaneDescription(description.id)) continue;
        SCOPED_TRACE(nameOf(description.id));
        const MoToolWindowDescription* row = MoFindToolWindowDescription(description.id);
        ASSERT_NE(row, nullptr) << "no row among the tool windows";
        ASSERT_TRUE(row->form) << "its row names no form";
        TCommonCustomForm* form = row->form();
        ASSERT_NE(form, nullptr) << "not made with the main window";
        EXPECT_TRUE(forms.insert(form).second) << "its row names another window's form";
        // The form its row names is the one the main window reports by the
        // row's id: a row naming another window's form fails here.
        form->Show();
        form->Activate();
        MoUiTest::ProcessEvents();
        EXPECT_EQ(MainForm->activeForm(), description.id) << "the main window does not report it active";
        EXPECT_EQ(MoCommandDispatcher::GetActiveTarget(), UnicodeString(description.keyTarget));
        form->Hide();
        MoUiTest::ProcessEvents();
    }
    // Every tool window's record, the described ones and the others, at a
    // place of its own.
    int placed = 0;
    for (const MoToolWindowDescription& row : MoToolWindowDescriptions()) {
        if (!row.placement.record) continue;
        MoWindowSettings* record = row.placement.record(layout);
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
    for (const MoToolWindowDescription& row : MoToolWindowDescriptions()) {
        if (!row.placement.record) continue;
        SCOPED_TRACE("the tool window of row " + std::to_string(&row - MoToolWindowDescriptions().data()));
        // Where it stands; a window of a fixed size keeps its own, and the
        // project options, which open centred, take only the size.
        const MoRectOf<int> want = row.placement.record(layout)->size, got = row.placement.record(captured)->size;
        if (row.placement.record(layout) == &layout.swsProjectOption) {
            EXPECT_EQ(got.w, want.w) << "not sized by the layout";
            EXPECT_EQ(got.h, want.h) << "not sized by the layout";
            continue;
        }
        EXPECT_EQ(got.x, want.x) << "not placed by the layout";
        EXPECT_EQ(got.y, want.y) << "not placed by the layout";
    }
    run.reset();
    for (const MoToolWindowDescription& row : MoToolWindowDescriptions())
        EXPECT_TRUE(!row.form || !row.form()) << "a tool window outlives the main window";
}

TEST(WindowDescriptions, EveryToolWindowHearsTheChangesOfTheEditingContextItAnswers) {
    auto run = std::make_unique<MoMainFormRun>();
    const MoControllerHosts& hosts = MoGetControllerHosts();
    const std::vector<MoToolWindowListeners>& lists = MoToolWindowListenerLists();
    const auto hearsAChange = [&](const TCommonCustomForm* form) {
        const auto* window = dynamic_cast<const MoToolWindowHost*>(form);
        for (const MoToolWindowListeners& list : lists)
            for (const MoToolWindowSlot& slot : list.slots)
                if (window && slot.window(hosts) == window) return true;
        return false;
    };
    for (const MoToolWindowDescription& row : MoToolWindowDescriptions()) {
        if (!row.form) continue;
        SCOPED_TRACE("the tool window of row " + std::to_string(&row - MoToolWindowDescriptions().data()));
        TCommonCustomForm* form = row.form();
        ASSERT_NE(form, nullptr);
        const auto own = std::find_if(std::begin(kOwnContext), std::end(kOwnContext),
                                      [&](const OwnContext& window) { return window.form() == form; });
        if (own == std::end(kOwnContext))
            EXPECT_TRUE(hearsAChange(form)) << "in no list of MoToolWindowListenerLists(), nor following its own "
                                               "context";
        else
            EXPECT_FALSE(hearsAChange(form)) << own->what << ", and yet it hears a change";
    }

    // A registered tool window hears a change through every operation of
    // the context it answers.
    const std::vector<const char*> operations = MoHostOperations<MoToolWindowHost>::names();
    const auto same = [](const char* a, const char* b) { return std::strcmp(a, b) == 0; };
    for (const MoHostSlot& slot : MoHostSlots()) {
        if (slot.operations.size() < operations.size() ||
            !std::equal(operations.begin(), operations.end(), slot.operations.begin(), same))
            continue;
        for (const char* operation : operations) {
            if (!MoHostImplements({slot.name, operation})) continue;
            const bool heard = std::any_of(lists.begin(), lists.end(), [&](const MoToolWindowListeners& list) {
                return same(list.operation, operation) &&
                       std::any_of(list.slots.begin(), list.slots.end(),
                                   [&](const MoToolWindowSlot& listed) { return same(listed.name, slot.name); });
            });
            EXPECT_TRUE(heard) << slot.name << " answers " << operation << ", and no change tells it";
        }
    }
}

TEST(WindowDescriptions, EveryDescribedPaneIsRegisteredAimedAtToggledAndPlacedByTheMainWindow) {
    auto run = std::make_unique<MoMainFormRun>();
    ASSERT_NE(MainForm, nullptr);
    MainForm->Show();
    MainForm->Activate();
    MoUiTest::ProcessEvents();
    MoWorkspaceLayout layout;
    MainForm->CaptureLayout(layout);
    int placed = 0;
    for (const MoPaneDescription& description : MoPaneDescriptions()) {
        SCOPED_TRACE(nameOf(description.id));
        const UnicodeString name = description.name;
        const MoPaneInfo* pane = MainForm->FindPane(name);
        ASSERT_NE(pane, nullptr) << "not registered under its name";
        TCommonCustomForm* panel = pane->form;
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->TagString(), name);

        MainForm->SetActiveTarget(name);
        EXPECT_EQ(MainForm->activePaneName(), name);
        EXPECT_EQ(MoCommandDispatcher::GetActiveTarget(), MoWindowKeyTarget(description.id));

        // A control the panel owns, wherever it is placed, is the pane's.
        auto* field = new TEdit(panel);
        field->SetParent(pane->dockPanel);
        MainForm->SetFocused(field);
        ASSERT_EQ(MainForm->Focused(), field);
        EXPECT_EQ(MainForm->focusedControlOwner(), description.id);
        MainForm->SetFocused(nullptr);
        field->Free();

        MoCommandDispatcher().dispatchCommand(u"Show" + name);
        EXPECT_FALSE(MainForm->IsPaneVisible(name)) << "not hidden by its Show command";
        MoCommandDispatcher().dispatchCommand(u"Show" + name);
        EXPECT_TRUE(MainForm->IsPaneVisible(name)) << "not shown again by its Show command";

        MoWindowSettings* record = &(layout.*description.layoutRecord);
        record->isFloating = true;
        record->isVisible = true;
        record->size = record->sizeFloating = MoRectOf<int>(100 + 10 * placed, 110 + 10 * placed, 300, 200);
        ++placed;
    }
    MoWorkspaceLayout applied = layout;
    MainForm->ApplyLayout(applied);
    MoUiTest::ProcessEvents();
    MoWorkspaceLayout captured;
    MainForm->CaptureLayout(captured);
    for (const MoPaneDescription& description : MoPaneDescriptions()) {
        SCOPED_TRACE(nameOf(description.id));
        const UnicodeString name = description.name;
        const MoWindowSettings& want = layout.*description.layoutRecord;
        const MoWindowSettings& got = captured.*description.layoutRecord;
        TCommonCustomForm* panel = MainForm->FindPane(name)->form;
        EXPECT_TRUE(MainForm->IsPaneFloating(name)) << "not floated by its layout record";
        EXPECT_EQ(panel->Left(), want.size.x) << "not placed by its layout record";
        EXPECT_EQ(panel->Top(), want.size.y) << "not placed by its layout record";
        EXPECT_TRUE(got.isFloating) << "not captured into its layout record";
        EXPECT_EQ(got.size.x, want.size.x) << "not captured into its record";
    }

    // Activating a pane that works on the current animation selects it in
    // the source list; the others leave the selection alone.
    MoAnime* anime = nullptr;
    MoProject* project = projectWithOneAnimation(anime);
    gController.SetCurrentProject(project, false);
    gController.SetCurrentAnime(anime);
    MoUiTest::ProcessEvents();
    MoSourceListHost* sourceList = MoGetControllerHosts().sourceList;
    ASSERT_NE(sourceList, nullptr);
    for (const MoPaneDescription& description : MoPaneDescriptions()) {
        SCOPED_TRACE(nameOf(description.id));
        // From another pane, with the animation's pack selected.
        MainForm->SetActiveTarget(MoPaneName(description.id == MoWindowId::sourceList ? MoWindowId::objectList
                                                                                       : MoWindowId::sourceList));
        sourceList->setCurrentItem(anime->animePack);
        ASSERT_EQ(sourceList->selectedObject(), anime->animePack);
        MainForm->SetActiveTarget(description.name);
        EXPECT_EQ(sourceList->selectedObject(), description.ofTheAnimation ? static_cast<MoProjectItem*>(anime)
                                                                       : static_cast<MoProjectItem*>(anime->animePack));
    }
    gController.SetCurrentProject(nullptr, false);
    MoUiTest::ProcessEvents();
}
