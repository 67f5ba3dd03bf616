// Part settings from the panel: applied to the selected unlocked parts as
// one undo step, popups on the next timer tick; renaming; the value button
// of structured kinds; the cell choice; bone, IK, instance and effect
// settings.

#include "tests/app/views/attribute/AttributeScene.h"

#include "app/dialogs/TCellReferenceForm.h"
#include "app/editing/MoController.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoPartPredicate.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoColorAnime.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/serialization/MoEnumLabels.h"
#include "app/project/MoProject.h"
#include "app/widgets/MoNumberBox.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/undo/MoUndoRecording.h"
#include "app/views/attribute/AttributePanelState.h"
#include "app/views/attribute/AttributeRow.h"
#include "app/views/attribute/CellSelectorHanlderEx.h"
#include "app/views/attribute/MoAttributeEditorWindows.h"
#include "app/views/attribute/NumberSpin.h"
#include "platform/os/MoDisplayServices.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"

#include <functional>
#include <stdexcept>

namespace {

// Installs itself as the display services on construction and puts the earlier ones back on
// destruction, so the beeps of a scope can be counted. The restore is unconditional: instances
// that overlap must be destroyed in reverse order of creation, as locals are.
class BeepCounter : public MoDisplayServices {
public:
    BeepCounter() : previous_(setMoDisplayServices(this)) {}
    ~BeepCounter() override { setMoDisplayServices(previous_); }
    void beep() override { ++beeps; }
    int beeps = 0;

private:
    MoDisplayServices* previous_;
};

// Adds to the scene what the part settings need: real button presses on a row, a second animation
// pack to refer to, and a presenter that records messages. The tests fill the shared table of
// editor windows with their own callbacks, so the fixture also clears that table.
class AttributeParts : public AttributeScene {
protected:
    // The callbacks put into the editor windows capture locals of the test by reference. Resetting
    // the shared table here keeps a later test from calling into a stack frame that is gone.
    void TearDown() override {
        MoGetAttributeEditorWindows() = MoAttributeEditorWindows();
        AttributeScene::TearDown();
    }
    // Sends both halves of a click at the same point of the value button. The cell selector test
    // does not use it, because there the selector runs inside the press itself.
    void pressButton(MoAttributeKind kind) {
        reveal(row(kind)->background);
        MoUiTest::MouseDown(row(kind)->valueButton, TPointF(10, 10));
        MoUiTest::MouseUp(row(kind)->valueButton, TPointF(10, 10));
    }

    // The scene's last pack other than the hero's.
    MoAnimePack* otherPack() const {
        // Stays null when the project holds no pack but the hero's. The loop has no break, so of
        // several other packs the last in map order wins.
        MoAnimePack* other = nullptr;
        for (const auto& [path, pack] : project->animepacks_)
            if (pack != hero) other = pack;
        return other;
    }

    // Constructed with the answer Yes. It belongs to the fixture, so each test starts with an
    // empty list of requests.
    MoRecordingMessagePresenter messages{MoQueryResult::Yes};
};

TEST_F(AttributeParts, BoundsChangeSkipsLockedPartsAsOneStepOnTheNextTick) {
    MoPart* a = addPart(u"a", MoPartType::normal);
    MoPart* b = addPart(u"b", MoPartType::normal);
    MoPart* locked = addPart(u"locked", MoPartType::normal);
    locked->locked = true;
    // The rows stand for the selection: the change must reach a and b through them although only a
    // is shown in the panel.
    timeline.rows = {a, b, locked};
    show(a);
    // Looked up by display name, so the test does not depend on the order of the popup's items.
    // The assertion below stops a missing name from being used as an index.
    const int aabb = panel->BoundsTypePopupBox->Items()->IndexOf(enumDisplayName(MoBoundsType::aabb));
    ASSERT_GE(aabb, 0);
    panel->BoundsTypePopupBox->SetItemIndex(aabb);
    EXPECT_EQ(a->boundsType, MoBoundsType::none) << "not before the timer tick";
    // Runs what the popup queued. Up to here the model is untouched, which the expectation above
    // checks.
    mainWindow.drainDeferred();
    EXPECT_EQ(a->boundsType, MoBoundsType::aabb);
    EXPECT_EQ(b->boundsType, MoBoundsType::aabb);
    EXPECT_EQ(locked->boundsType, MoBoundsType::none);
    // Two parts changed, yet one step: the edits are grouped. The single undo below must therefore
    // bring both back to none.
    EXPECT_EQ(undoSteps(), 1);
    undo();
    EXPECT_EQ(a->boundsType, MoBoundsType::none);
    EXPECT_EQ(b->boundsType, MoBoundsType::none);
}

TEST_F(AttributeParts, PartTypeAppliesOnTheNextTick) {
    MoPart* a = addPart(u"a", MoPartType::normal);
    show(a);
    const int null = panel->PartTypePopupBox->Items()->IndexOf(enumDisplayName(MoPartType::null));
    ASSERT_GE(null, 0);
    // As with the bounds popup, choosing an item only queues the change; the part keeps its old
    // type until the queue is drained.
    panel->PartTypePopupBox->SetItemIndex(null);
    EXPECT_EQ(a->type, MoPartType::normal);
    mainWindow.drainDeferred();
    EXPECT_EQ(a->type, MoPartType::null);
}

TEST_F(AttributeParts, QueuedChangeFreesItsFunctorUnrun) {
    MoPart* a = addPart(u"a", MoPartType::normal);
    show(a);
    panel->InheritTypePopupBox->SetItemIndex(1);
    // Shows that the choice really queued something. Without it, the zero steps at the end could
    // also mean that the popup did nothing at all.
    ASSERT_EQ(mainWindow.deferred.size(), 1u);
    // The queue goes without running it: the functor goes with it.
    mainWindow.deferred.clear();
    EXPECT_EQ(undoSteps(), 0);
}

// A change that fails at its second part still closes its undo group: what
// it changed is one step, and the next edit is a step of its own.
TEST_F(AttributeParts, AChangeThatFailsHalfWayLeavesNoUndoGroupOpen) {
    MoPart* a = addPart(u"a", MoPartType::normal);
    MoPart* b = addPart(u"b", MoPartType::normal);
    timeline.rows = {a, b};
    show(a);
    // Counts the parts it is given: the first gets its bounds changed through an edited copy, the
    // second throws before any edit. With rows a and b this leaves a changed and b as it was.
    struct FailsAtTheSecond : MoPartPredicate {
        int parts = 0;
        void operator()(MoPart* part) override {
            if (++parts == 2) throw std::runtime_error("refused");
            MoPart copy(*part);
            copy.boundsType = MoBoundsType::aabb;
            gEditOperations->ChangePartInfo(part, &copy);
        }
    } change;
    // The exception has to reach the caller, so the group must be closed on the way out and not by
    // code that runs only after a normal return.
    EXPECT_THROW(panel->ApplyToSelectedParts(&change), std::runtime_error);
    EXPECT_FALSE(MoUndoBuffer::isGrouping());
    EXPECT_EQ(a->boundsType, MoBoundsType::aabb);
    EXPECT_EQ(undoSteps(), 1);
    // Tells a closed group from an open one by its effect: an edit swallowed by a group left open
    // would leave the count at 1, a step of its own makes it 2.
    MoPart copy(*b);
    copy.boundsType = MoBoundsType::aabb;
    gEditOperations->ChangePartInfo(b, &copy);
    EXPECT_EQ(undoSteps(), 2);
}

// A sibling's name is made unique by the edit facade; a name it refuses is
// answered with a beep and the old name, the focus staying in the box.
TEST_F(AttributeParts, Renaming) {
    MoPart* a = addPart(u"a", MoPartType::normal);
    addPart(u"b", MoPartType::normal);
    show(a);
    // Lives to the end of the test, so the count covers both renames: 1 after the refused name and
    // still 1 after the accepted one.
    BeepCounter beeps;
    panel->PartNameEdit->SetFocus();
    // The text is set and the exit handler called directly, so the handler runs while the box
    // still has the focus. That lets the test see whether the focus stays or moves on.
    panel->PartNameEdit->SetTextInternal(u"CON");
    panel->PartNameEditExit(panel->PartNameEdit);
    EXPECT_EQ(beeps.beeps, 1);
    EXPECT_EQ(a->name, u"a");
    EXPECT_EQ(panel->PartNameEdit->Text(), u"a");
    EXPECT_TRUE(panel->PartNameEdit->IsFocused());

    // The name is taken by the second part, so it is accepted in the changed form b_1. An accepted
    // name gives no further beep and passes the focus on to the part type popup.
    panel->PartNameEdit->SetTextInternal(u"b");
    panel->PartNameEditExit(panel->PartNameEdit);
    EXPECT_EQ(a->name, u"b_1");
    EXPECT_EQ(beeps.beeps, 1);
    EXPECT_TRUE(panel->PartTypePopupBox->IsFocused());
}

TEST_F(AttributeParts, ValueButtonCreatesTheKeyFirstAndOpensTheEditor) {
    MoPart* a = addPart(u"a", MoPartType::normal);
    int opened = 0;
    // Replaces the colour editor by a counter, so no window opens. The request must still say that
    // keys are to be created.
    MoGetAttributeEditorWindows().partsColor = [&](MoPartsColorAnime&, const MoKeyEditRequest& request) {
        ++opened;
        EXPECT_TRUE(request.createKey);
    };
    show(a, 2);
    // The part has no key at frame 2 and the panel may not create one, so the press must neither
    // add a key nor open an editor.
    panel->CheckBox_CreateKey->SetIsChecked(false);
    pressButton(MoAttributeKind::PCOL);
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(hasKey(a, MoAttributeKind::PCOL, 2));

    // With creation allowed, the same press writes the key and then opens the editor. The new key
    // accounts for the one undo step.
    panel->CheckBox_CreateKey->SetIsChecked(true);
    pressButton(MoAttributeKind::PCOL);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(hasKey(a, MoAttributeKind::PCOL, 2));
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(AttributeParts, DeformButtonResetsAndOpensNothing) {
    MoPart* mesh = addPart(u"mesh", MoPartType::mesh);
    // Both the effect and the vertex editor raise this one counter, so zero at the end rules out
    // either of them.
    int opened = 0;
    MoGetAttributeEditorWindows().effect = [&](MoEffectAttr&, const MoKeyEditRequest&) { ++opened; };
    MoGetAttributeEditorWindows().vertex = [&](MoVertexAnime&, const MoKeyEditRequest&) { ++opened; };
    project->setupMode_ = false;
    show(mesh, 0);
    // Checked first, because a press on a disabled row could also open nothing and the test would
    // then pass for the wrong reason.
    ASSERT_TRUE(row(MoAttributeKind::DEFM)->item->Enabled());
    pressButton(MoAttributeKind::DEFM);
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(hasKey(mesh, MoAttributeKind::DEFM, 0));
}

TEST_F(AttributeParts, CellButtonShowsMeshCellsForAMeshPart) {
    MoCellMap* map = addCellMap(u"cellmaps/a.moce", 64, 64);
    MoCell* plain = addCell(map, u"plain");
    addCell(map, u"other");
    MoCell* mesh = addCell(map, u"mesh");
    mesh->ismesh = true;
    MoPart* normal = addPart(u"normal", MoPartType::normal);
    MoPart* meshPart = addPart(u"meshPart", MoPartType::mesh);
    key(normal, MoAttributeKind::CELL, 0, MoCellRef(plain));
    key(meshPart, MoAttributeKind::CELL, 0, MoCellRef(mesh));
    // Held by the test so that the callback below can read the list of the form the panel opens,
    // and close it.
    std::unique_ptr<TCellReferenceForm> selector(TCellReferenceForm::CreateInstance(nullptr));
    project->setupMode_ = true;
    struct Case {
        const char* what;
        MoPart* part;
        int rows;
    } cases[] = {{"a normal part: every cell", normal, 3}, {"a mesh part: mesh cells", meshPart, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        timeline.rows = {c.part};
        show(c.part, 0);
        // No list can have this count, so a callback that never ran shows up as a failure.
        int rows = -1;
        // Must be scheduled before the editor is opened: that call returns only once the selector
        // has closed, and this callback is what closes it.
        MoUiTest::Later([&] {
            rows = selector->ListBox->Count();
            selector->Close();
        });
        panel->OpenAttributeEditor(row(MoAttributeKind::CELL)->valueButton);
        EXPECT_EQ(rows, c.rows);
    }
    project->setupMode_ = false;
}

// The selector runs from the button's press, as a user opens it: it has the
// pointer; a CELL key is written only for a chosen cell (a click and a close,
// or a double click), never for a selector closed without a choice; and once
// closed, the next press elsewhere does not bring it back.
TEST_F(AttributeParts, TheCellSelectorWritesAKeyOnlyForAChosenCell) {
    MoCellMap* map = addCellMap(u"cellmaps/a.moce", 64, 64);
    MoCell* arm = addCell(map, u"arm");
    addCell(map, u"leg");
    MoPart* keyed = addPart(u"keyed", MoPartType::normal);
    key(keyed, MoAttributeKind::CELL, 0, MoCellRef(arm));
    MoPart* blank = addPart(u"blank", MoPartType::normal);   // no CELL track yet
    std::unique_ptr<TCellReferenceForm> selector(TCellReferenceForm::CreateInstance(nullptr));
    // Choosing a cell at a frame without a key can write one only while key creation is on, so the
    // test makes sure of that setting.
    ASSERT_TRUE(panel->CheckBox_CreateKey->IsChecked());
    int opened = 0;
    TControl* capturedInside = nullptr;
    // Schedules the work first and then presses the button, since the press does not return while
    // the selector is up. The work runs inside the selector.
    auto openAndDo = [&](const std::function<void()>& inside) {
        reveal(row(MoAttributeKind::CELL)->background);
        MoUiTest::Later([&] {
            ++opened;
            capturedInside = panel->Captured();
            inside();
            // Ends the selector when the given action has left it open; otherwise the press would
            // never return. After a double click or Escape it may already be closed, hence the
            // check.
            if (selector->Visible()) selector->Close();
        });
        // The release comes while the selector is up: the panel never sees it.
        MoUiTest::MouseDown(row(MoAttributeKind::CELL)->valueButton, TPointF(10, 10));
    };
    // Set by the choose functions, which capture it by reference, while the selector is open. It
    // is compared with the stored cell after the selector has closed.
    MoCell* chosen = nullptr;
    struct Case {
        const char* what;
        MoPart* part;
        int frame;
        std::function<void()> choose;
    };
    // The first case has a key at frame 0 and chooses at frame 5, so a new key must appear beside
    // the old one. The second starts without a track and chooses at frame 0.
    const Case cases[] = {
        {"a frame between keys: a click, then Escape", keyed, 5,
         [&] {
             chosen = selector->RowCell(1);
             MoUiTest::Click(selector->ListBox->ListItems(1));
             MoUiTest::KeyPress(selector.get(), vkEscape);
         }},
        {"a part without a cell: a double click", blank, 0,
         [&] {
             chosen = selector->RowCell(0);
             MoUiTest::DoubleClick(selector->ListBox->ListItems(0));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        timeline.rows = {c.part};
        show(c.part, c.frame);
        // Both cases share one undo history, so the steps are compared with the count at the start
        // of the case and not with zero.
        const int steps = undoSteps();
        opened = 0;
        openAndDo([&] { MoUiTest::KeyPress(selector.get(), vkEscape); });
        EXPECT_EQ(opened, 1);
        // The press that opened the selector had captured the mouse for the panel. A capture still
        // held would send the clicks meant for the list to the panel instead.
        EXPECT_EQ(capturedInside, nullptr) << "the selector has the pointer";
        EXPECT_FALSE(hasKey(c.part, MoAttributeKind::CELL, c.frame)) << "closed without a choice";
        EXPECT_EQ(undoSteps(), steps);

        reveal(row(MoAttributeKind::POSX)->background);
        bool reopened = false;
        // Looks for the selector while the click elsewhere is handled. If it has come back it must
        // be closed here, or the click could not return.
        MoUiTest::Later([&] {
            reopened = selector->Visible();
            if (reopened) selector->Close();
        });
        MoUiTest::Click(valueBox(MoAttributeKind::POSX));
        // Gives the scheduled check time to run; reopened starts as false, so a check that never
        // ran would go unnoticed.
        MoUiTest::ProcessEvents(5);
        EXPECT_FALSE(reopened) << "closed for good";

        openAndDo(c.choose);
        // Has to stop the test on failure: the attribute read next exists for the blank part only
        // if the choice created its track.
        ASSERT_TRUE(hasKey(c.part, MoAttributeKind::CELL, c.frame));
        MoCellRef shown;
        walk->anime(c.part)->getAttribute(MoAttributeKind::CELL)->value(c.frame, &shown);
        // Without this, a choice that never ran would leave null here, and a key without a cell
        // would compare equal to it.
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(shown.getCell(), chosen);
        EXPECT_EQ(undoSteps(), steps + 1);
    }
}

TEST_F(AttributeParts, CellChoice) {
    MoCellMap* body = addCellMap(u"cellmaps/a.moce", 64, 64);
    MoCellMap* face = addCellMap(u"cellmaps/b.moce", 64, 64);
    MoCell* arm = addCell(body, u"arm");
    MoCell* leg = addCell(body, u"leg");
    MoCell* eye = addCell(face, u"eye");
    MoPart* a = addPart(u"a", MoPartType::normal);
    a->refCellTag = u"limb";
    key(a, MoAttributeKind::CELL, 0, MoCellRef(arm));
    // This key uses a cell of the second cell map. It plays no part until strictVer4 is set, when
    // it conflicts with a cell chosen from the first map.
    key(a, MoAttributeKind::CELL, 7, MoCellRef(eye));
    show(a, 0);
    // The handler is driven directly, without the form. The test therefore has to supply what
    // opening the editor would set up: the attribute and a request with its kinds, scopes and
    // merge function.
    CellSelectorHanlderEx& handler = panel->state().cellSelectorHandler;
    handler.attribute = walk->anime(a)->getAttribute(MoAttributeKind::CELL);
    handler.request = MoKeyEditRequest();
    handler.request.kinds = {MoAttributeKind::CELL};
    handler.request.partScope = MoKeyEditRequest::kSelectionParts;
    handler.request.frameScope = MoKeyEditRequest::kSelectedKeyFrames;
    handler.request.valueMerge = assignKeyValue;
    CellSelectorParams params;

    params.resultCell = arm;
    params.resultTag = u"limb";
    handler.onClose(&params);
    EXPECT_EQ(undoSteps(), 0) << "the shown cell and the same tag record nothing";

    // The tag is still limb, so only the cell differs from what is shown: leg replaces arm at
    // frame 0, as one step.
    params.resultCell = leg;
    handler.onClose(&params);
    MoCellRef shown;
    walk->anime(a)->getAttribute(MoAttributeKind::CELL)->value(0, &shown);
    EXPECT_EQ(shown.getCell(), leg);
    EXPECT_EQ(undoSteps(), 1);

    // From here on a part may not mix cell maps. Frame 0 would take arm from the first map while
    // frame 7 keeps eye from the second, so the warning names frame 7.
    project->settings_.strictVer4 = true;
    params.resultCell = arm;
    params.resultTag = u"round";
    handler.onClose(&params);
    ASSERT_EQ(messages.requests().size(), 1u);
    EXPECT_EQ(messages.requests()[0].textId, u"Message_WarningMultiCellmapAttached");
    ASSERT_FALSE(messages.requests()[0].arguments.empty());
    EXPECT_EQ(messages.requests()[0].arguments[0], u"7");
    // Read again after the refused choice. The cell is still leg although the presenter answers
    // Yes, while the tag chosen with it has been applied.
    walk->anime(a)->getAttribute(MoAttributeKind::CELL)->value(0, &shown);
    EXPECT_EQ(shown.getCell(), leg) << "no cell edit";
    EXPECT_EQ(a->refCellTag, u"round") << "the tag change stays";
}

TEST_F(AttributeParts, BoneLengthChangesTheSelectedBonesOnly) {
    MoPart* upper = addPart(u"upper", MoPartType::armature);
    MoPart* lower = addPart(u"lower", MoPartType::armature, upper);
    MoPart* mesh = addPart(u"mesh", MoPartType::mesh);
    upper->boneLength = lower->boneLength = 100;
    project->setupMode_ = true;
    // The mesh part is selected along with the bones to show that the length is not written to it:
    // it keeps its 64.
    timeline.rows = {upper, lower, mesh};
    show(upper);
    MoNumberBox* length = panel->numberBoxes()[0];
    EXPECT_EQ(length->Value(), 100);
    length->SetFocus();
    length->SetValue(120);
    // The value is applied on leaving the box, so the handler is called directly. It changes both
    // bones in one undo step.
    panel->NumberBoxBoneLenExit(length);
    EXPECT_FLOAT_EQ(upper->boneLength, 120);
    EXPECT_FLOAT_EQ(lower->boneLength, 120);
    EXPECT_FLOAT_EQ(mesh->boneLength, 64);
    EXPECT_EQ(undoSteps(), 1);
    panel->NumberBoxBoneLenExit(length);
    EXPECT_EQ(undoSteps(), 1) << "an unchanged value records nothing";

    // Differs on purpose from the 120 of the lower bone. The button moves the lower bone to its
    // parent's end, so x must become 80, the length of upper, and y must become 0.
    upper->boneLength = 80;
    timeline.rows = {lower};
    panel->ButtonBonePositionSetClick(panel->ButtonBonePositionSet);
    EXPECT_FLOAT_EQ(lower->bonePosition.x, 80);
    EXPECT_FLOAT_EQ(lower->bonePosition.y, 0);
    project->setupMode_ = false;
}

TEST_F(AttributeParts, SourceAnimationsOfOtherPacksOnly) {
    MoPart* instance = addPart(u"instance", MoPartType::instance);
    show(instance);
    for (int i = 0; i < panel->SourceAnimeComboBox->Count(); ++i)
        EXPECT_FALSE(panel->SourceAnimeComboBox->ListItems(i)->Text().StartsWith(u"hero:"));
    // The new part refers to no animation, so the marker is shown with nothing around its colon.
    EXPECT_TRUE(panel->SourceAnimenotFindText->Visible());
    EXPECT_EQ(panel->SourceAnimenotFindText->Text(), u"<!> :");

    // Collected before any is removed, because removing a pack changes the map and would upset a
    // loop still running over it.
    std::vector<MoAnimePack*> others;
    for (const auto& [path, pack] : project->animepacks_)
        if (pack != hero) others.push_back(pack);
    for (MoAnimePack* pack : others) project->removeResource(pack, true, false);
    show(instance);
    EXPECT_EQ(panel->SourceAnimeComboBox->Count(), 0) << "the own pack is never offered";
    EXPECT_EQ(panel->SourceAnimenotFindText->Text(), u"<!> :");
}

TEST_F(AttributeParts, ChoosingASourceAnimation) {
    MoAnimePack* villain = otherPack();
    ASSERT_NE(villain, nullptr);
    {
        // Keeps the creation of the animation out of the undo history; the step counted below must
        // come from the choice alone.
        MoUndoRecordingGuard below;
        villain->createAnime(u"run", true, false);
    }
    MoPart* instance = addPart(u"instance", MoPartType::instance);
    show(instance);
    ASSERT_EQ(panel->SourceAnimeComboBox->Count(), 1) << "setup animations are not offered";
    EXPECT_EQ(panel->SourceAnimeComboBox->ListItems(0)->Text(), villain->baseName() + u":run");
    panel->SourceAnimeComboBox->SetItemIndex(0);
    // The choice takes effect when the popup closes. Setting the index opens no popup, so the test
    // calls the closing handler itself.
    panel->onSourceAnimeComboBoxChangeAtPopupClose(panel->SourceAnimeComboBox);
    // The part stores the reference as two names, the pack's base name and the animation's name,
    // while the list shows them joined by a colon.
    EXPECT_EQ(instance->refAnimePack, villain->baseName());
    EXPECT_EQ(instance->refAnime, u"run");
    EXPECT_EQ(undoSteps(), 1);
    // Showing the part again must find the list item from the stored names: index 0 is selected
    // and the marker for a missing source is gone.
    show(instance);
    EXPECT_EQ(panel->SourceAnimeComboBox->ItemIndex(), 0);
    EXPECT_FALSE(panel->SourceAnimenotFindText->Visible());
}

// The source list left closed and moved by the keys: the animation it
// shows is the one the part refers to, one edit per move.
TEST_F(AttributeParts, TheSourceAnimationShownAfterTheKeysIsTheOneReferredTo) {
    MoAnimePack* villain = otherPack();
    ASSERT_NE(villain, nullptr);
    {
        MoUndoRecordingGuard below;
        villain->createAnime(u"run", true, false);
        villain->createAnime(u"walk", true, false);
    }
    MoPart* instance = addPart(u"instance", MoPartType::instance);
    show(instance);
    ASSERT_EQ(panel->SourceAnimeComboBox->Count(), 2);
    reveal(panel->SourceAnimeComboBox);
    // The keys below are sent to the panel as a whole, so the list must have the focus to receive
    // them.
    panel->SourceAnimeComboBox->SetFocus();
    ASSERT_TRUE(panel->SourceAnimeComboBox->IsFocused());
    // Nothing is selected at first, so the first Down lands on run and the second on walk. Part
    // and list are compared after each move, to catch a reference that lags one behind.
    for (const char16_t* name : {u"run", u"walk"}) {
        MoUiTest::KeyPress(panel.get(), vkDown);
        ASSERT_NE(panel->SourceAnimeComboBox->Selected(), nullptr);
        EXPECT_EQ(panel->SourceAnimeComboBox->Selected()->Text(), villain->baseName() + u":" + name);
        EXPECT_EQ(instance->refAnimePack, villain->baseName());
        EXPECT_EQ(instance->refAnime, UnicodeString(name));
    }
    EXPECT_EQ(undoSteps(), 2);
}

TEST_F(AttributeParts, MeshWeightSettingsOfTheShownPart) {
    MoPart* mesh = addPart(u"mesh", MoPartType::mesh);
    project->setupMode_ = true;
    show(mesh);
    ASSERT_TRUE(panel->MeshSettingExpander->Visible());
    // The popup's index is the stored strength itself, with no mapping between them; the choice of
    // 6 below is stored as 6.
    EXPECT_EQ(panel->MeshsettingPopup->ItemIndex(), mesh->meshWeightStrong);
    // Unlike the bounds and type popups, this one writes to the part at once, so no queue is
    // drained before the check.
    panel->MeshsettingPopup->SetItemIndex(6);
    EXPECT_EQ(mesh->meshWeightStrong, 6);
    panel->MeshSettingModePopup->SetItemIndex(1);
    EXPECT_EQ(mesh->meshWeightType, 1);
    // Refilling a popup can raise its change event. The part must keep its 6 rather than take an
    // index that is set during the refill.
    panel->Rebuild(project);
    EXPECT_EQ(mesh->meshWeightStrong, 6) << "refilling the popups changes no part";
    project->setupMode_ = false;
}

TEST_F(AttributeParts, EffectChoice) {
    MoPart* effect = addPart(u"effect", MoPartType::effect);
    std::vector<UnicodeString> names;
    project->getEffectList(names, nullptr);
    ASSERT_FALSE(names.empty());
    // Covers the three states of a reference: found, missing and empty. Only the first can be
    // opened for editing; a missing one keeps its name behind the marker and has a colour of its
    // own.
    struct Case {
        const char* what;
        UnicodeString reference;
        UnicodeString shown;
        TAlphaColor color;
        bool editable;
    } cases[] = {
        {"an effect of the project", names[0], names[0], 0xFFFFFFFF, true},
        {"a missing effect", u"c", u"<!> c", 0xFFFF8C00, false},
        {"no reference", u"", u"--------", 0xFFFFFFFF, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written straight to the part, past the edit operations, so the panel learns of it only
        // through the show call that follows.
        effect->refEffectName = c.reference;
        show(effect);
        EXPECT_EQ(panel->btnParticleSelect->Text(), c.shown);
        EXPECT_EQ(panel->btnParticleSelect->FontColor(), c.color);
        EXPECT_EQ(panel->btnOpenParticle->Enabled(), c.editable);
    }
}

}  // namespace

// The Instance row's button makes the key and opens the instance key
// editor on the animation the part shows.
TEST_F(AttributeParts, InstanceButtonOpensTheKeyEditorOnTheShownAnimation) {
    MoAnimePack* villain = otherPack();
    MoAnime* run = nullptr;
    {
        MoUndoRecordingGuard below;
        run = villain->createAnime(u"run", true, false);
    }
    MoPart* instance = addPart(u"instance", MoPartType::instance);
    instance->setRefAnime_(run);
    show(instance);
    int opened = 0;
    MoAnime* source = nullptr;
    // Takes the place of the instance key editor and keeps the animation it is handed. That must
    // be the very object the part refers to, not just one with the same name.
    MoGetAttributeEditorWindows().instance = [&](MoInstanceAttr&, MoAnime* anime, const MoKeyEditRequest&) {
        ++opened;
        source = anime;
    };
    pressButton(MoAttributeKind::IPRM);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(source, run);
    // The key has to exist although the editor callback changed nothing: the press itself creates
    // it, at the shown frame.
    EXPECT_TRUE(hasKey(instance, MoAttributeKind::IPRM, 0));
}
