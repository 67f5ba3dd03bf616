// The canvas core's life cycle, notifications, modes, cursor requests, the
// weight window commands, the edit permissions and the controller's road to
// the canvas (selection loop, undo refresh).

#include "app/commands/MoCommandDispatcher.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoPartCommandRules.h"
#include "app/editing/MoViewUpdater.h"
#include "app/editing/hosts/MoLayoutHost.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/model/MoAnime.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/playback/AnimeStatePathPreview.h"
#include "app/playback/MoPartState.h"
#include "app/project/MoProject.h"
#include "app/shell/GxGuiShell.h"
#include "tests/app/views/layout/LayoutCanvasScene.h"
#include "tests/app/views/layout/LayoutWeightWindow.h"

#include <functional>
#include <string>

namespace {

using K = MoAttributeKind;
using T = MoPartType;

class LayoutCoreTest : public LayoutCanvasScene {};

// changeEditMode toggles: asking for the active tool returns to EDITMODE_NONE and empties the
// gizmo, while asking for another tool switches directly. setEditMode sets the mode as given, and
// a repeat leaves things as they are.
TEST_F(LayoutCoreTest, EditModesToggleAndTellTheGizmo) {
    core.changeEditMode(EDITMODE_GIZMO);
    EXPECT_EQ(core.editMode, EDITMODE_GIZMO);
    EXPECT_EQ(core.gizmo.handles.size(), 12u);
    core.changeEditMode(EDITMODE_SCALE_GIZMO);
    EXPECT_EQ(core.editMode, EDITMODE_SCALE_GIZMO);
    EXPECT_EQ(core.gizmo.handles.size(), 7u);
    EXPECT_EQ(core.gizmo.hitmarks, (std::vector<std::int32_t>{2, 0, 0, 1, 1, 1, 2}));
    core.changeEditMode(EDITMODE_SCALE_GIZMO);
    EXPECT_EQ(core.editMode, EDITMODE_NONE);
    EXPECT_TRUE(core.gizmo.handles.empty());

    core.changeEditMode(EDITMODE_GIZMO);
    core.changeEditMode(EDITMODE_GIZMO);
    EXPECT_EQ(core.editMode, EDITMODE_NONE) << "the same tool twice turns it off";

    core.setEditMode(EDITMODE_SCALE_GIZMO);
    // A value written by hand serves as a marker: had the second setEditMode set the gizmo up
    // again, the 7 would be gone.
    core.gizmo.hitmarks[3] = 7;
    core.setEditMode(EDITMODE_SCALE_GIZMO);
    EXPECT_EQ(core.gizmo.hitmarks[3], 7) << "an unchanged mode clears no marks";
}

TEST_F(LayoutCoreTest, ModifierBitsCursorRequestsAndTheBoneLock) {
    // Each modifier has its own bit, so all three together give 7.
    EXPECT_EQ(MoLayoutCore::makeExKeyShift(true, true, true), 7u);
    EXPECT_EQ(MoLayoutCore::makeExKeyShift(false, false, false), 0u);
    core.exKeyState = EXKEY_CTRL;
    // One held key of the mask is enough: Ctrl alone satisfies Shift | Ctrl.
    EXPECT_TRUE(core.checkExckeyShift(EXKEY_SHIFT | EXKEY_CTRL));
    EXPECT_FALSE(core.checkExckeyShift(EXKEY_ALT));

    core.SetCursor(-21, nullptr);
    // A later request replaces the earlier one: the standard cursor goes from -21 to 0 and the
    // custom cursor from null to the dot.
    core.SetCursor(0, core.cursorDot);
    EXPECT_TRUE(core.cursorRequested);
    EXPECT_EQ(core.requestedStandardCursor, 0);
    EXPECT_EQ(core.requestedCursor, core.cursorDot);
    EXPECT_NE(core.cursorDot, nullptr) << "the shell defines the canvas cursors";

    open();
    options.layoutViewSettings.boneCreateMode = true;
    project->setupMode_ = true;
    core.exKeyState = 0;
    // The lock needs bone creation and set-up mode together, and holding Alt lifts it for as long
    // as the key is down.
    EXPECT_TRUE(core.isBoneCreateModeLock());
    core.exKeyState = EXKEY_ALT;
    EXPECT_FALSE(core.isBoneCreateModeLock());
}

TEST_F(LayoutCoreTest, RebuildAndChangePartFollowTheController) {
    MoPart* a = addPart(u"a");
    MoPart* b = addPart(u"b");
    MoPart* c = addPart(u"c");
    open();
    // The current part c is left out of the selection on purpose, to show that the two are tracked
    // separately.
    select({a, b}, c);
    EXPECT_EQ(core.currentPart, c) << "current even when not among the selected";
    EXPECT_EQ(core.partsSelecter.selectedParts, (std::vector<MoPart*>{a, b}));

    core.partsSelecter.selectedVertices = {1, 2};
    // Rebuild drops the current part and the selected parts and vertices even for the same
    // animation, so nothing keeps pointing into the old state.
    core.Rebuild(walk);
    EXPECT_EQ(core.currentPart, nullptr);
    EXPECT_TRUE(core.partsSelecter.selectedParts.empty());
    EXPECT_TRUE(core.partsSelecter.selectedVertices.empty());
    EXPECT_TRUE(core.redrawRequested);

    // With rows in the timeline the canvas would take those as its selection; without them
    // ChangePart falls back to the part it is given.
    timeline.rows.clear();
    core.ChangePart(a);
    EXPECT_EQ(core.partsSelecter.selectedParts, (std::vector<MoPart*>{a})) << "the part alone without a selection";
    core.ChangePart(nullptr);
    EXPECT_EQ(core.currentPart, nullptr);
    EXPECT_TRUE(core.partsSelecter.selectedParts.empty());

    // The move path follows the current part, unless it was removed.
    options.layoutViewSettings.showMovePath = true;
    core.Rebuild(walk);
    // Written directly, without ChangePart, so that the path checked below comes from
    // OnCurrentPartUpdate.
    core.currentPart = c;
    c->removed = true;
    core.OnCurrentPartUpdate();
    EXPECT_TRUE(core.movePathPreview->getPathPoints().empty());
    c->removed = false;
    core.OnCurrentPartUpdate();
    // One point for each frame of walk, 0 to 9.
    EXPECT_EQ(core.movePathPreview->getPathPoints().size(), 10u);
}

TEST_F(LayoutCoreTest, AttributeChangesOfBoneBoundMeshesOnlyInSetupMode) {
    MoPart* mesh = addPart(u"mesh", T::mesh);
    open();
    EXPECT_TRUE(core.isAttributeChangeOK(nullptr));
    EXPECT_TRUE(core.isAttributeChangeOK(mesh));
    // One bind entry with isBind set is enough to make the mesh count as bound to bones. The
    // ASSERT below checks this first, since the refusal after it would otherwise prove nothing.
    mesh->meshBind.bindInfos.resize(1);
    mesh->meshBind.bindInfos[0].isBind = true;
    ASSERT_TRUE(mesh->meshBind.isBoneBinded());
    EXPECT_FALSE(core.isAttributeChangeOK(mesh));
    project->setupMode_ = true;
    EXPECT_TRUE(core.isAttributeChangeOK(mesh));
}

// Each command runs twice, first without a window and then with a recording one. The paint, erase
// and filter flags are the window's state before the command, which the two switch commands read
// to choose their call.
TEST_F(LayoutCoreTest, WeightCommandsReachTheWindowAndNothingWithoutOne) {
    struct Case {
        const char* what;
        std::function<void(MoLayoutCore&)> command;
        bool paint, erase, filter;
        const char* call;   // null: none
    } cases[] = {
        {"direct", [](MoLayoutCore& c) { c.ChangeManualWeightModeDirect(); }, false, false, false, "ChangeModeDirect"},
        {"brush", [](MoLayoutCore& c) { c.ChangeManualWeightModeBrush(); }, false, false, false, "ChangeModeBrush"},
        {"copy", [](MoLayoutCore& c) { c.CopyManualWeight(); }, false, false, false, "Copy"},
        {"paste", [](MoLayoutCore& c) { c.PasteManualWeight(); }, false, false, false, "Paste"},
        {"paint to erase", [](MoLayoutCore& c) { c.SwitchManualWeightPaintAndErase(); }, true, false, false, "ChangeErase"},
        {"erase to paint", [](MoLayoutCore& c) { c.SwitchManualWeightPaintAndErase(); }, false, true, false, "ChangePaint"},
        {"neither", [](MoLayoutCore& c) { c.SwitchManualWeightPaintAndErase(); }, false, false, false, nullptr},
        {"filter on", [](MoLayoutCore& c) { c.SwitchManualWeightViewFilter(); }, false, false, false, "SetViewFilter(1)"},
        {"filter off", [](MoLayoutCore& c) { c.SwitchManualWeightViewFilter(); }, false, false, true, "SetViewFilter(0)"},
        {"large", [](MoLayoutCore& c) { c.SetManualWeightCircleSizeLarge(); }, false, false, false, "Large"},
        {"medium", [](MoLayoutCore& c) { c.SetManualWeightCircleSizeMedium(); }, false, false, false, "Medium"},
        {"small", [](MoLayoutCore& c) { c.SetManualWeightCircleSizeSmall(); }, false, false, false, "Small"},
        {"edit brush", [](MoLayoutCore& c) { c.EditManualWeightBrush(); }, false, false, false, "EditBrush"},
        {"brush 3", [](MoLayoutCore& c) { c.ChangeManualWeightBrush(3); }, false, false, false, "ChangeBrush(3)"},
        {"bone 4", [](MoLayoutCore& c) { c.ChangeManualWeightBone(4); }, false, false, false, "ChangeBone(4)"},
    };
    for (const Case& c : cases) {
        MoSetManualWeightWindow(nullptr);
        c.command(core);   // no window: nothing, no crash
        // Nothing registers the window explicitly: constructing it is what lets the core find it.
        // A new one for each case starts with an empty call list.
        LayoutWeightWindow window;
        window.paint = c.paint;
        window.erase = c.erase;
        window.filter = c.filter;
        c.command(core);
        // The whole list is compared, so an additional call fails as well as a missing or wrong
        // one.
        EXPECT_EQ(window.calls, c.call ? std::vector<std::string>{c.call} : std::vector<std::string>()) << c.what;
    }
}

TEST_F(LayoutCoreTest, PermissionsByPartType) {
    // The table holds for the default options in animation mode, with deform editing and bone
    // creation off; the blocks after the loop change one of these at a time.
    open();
    // Outline, edit grip, attribute change, crossed focus frame, point shape.
    struct Row {
        T type;
        // The last two columns are not the same question: text, movenode and transformConstraint
        // get the crossed frame but do not count as point shapes.
        bool outline, grip, change, nullFrame, point;
    } rows[] = {
        {T::null, 1, 1, 1, 1, 1},        {T::normal, 1, 1, 1, 0, 0},    {T::text, 0, 0, 0, 1, 0},
        {T::instance, 1, 1, 1, 0, 0},    {T::armature, 0, 0, 1, 0, 0},  {T::effect, 1, 1, 1, 1, 1},
        {T::mesh, 1, 1, 1, 0, 0},        {T::movenode, 0, 0, 0, 1, 0},  {T::constraint, 0, 1, 1, 1, 1},
        {T::mask, 1, 1, 1, 0, 0},        {T::joint, 0, 1, 1, 1, 1},     {T::bonepoint, 0, 1, 1, 1, 1},
        {T::transformConstraint, 0, 0, 0, 1, 0}, {T::camera, 1, 1, 1, 1, 1},
    };
    for (const Row& r : rows) {
        // isPartShapePoint takes a part and not a type, so a bare part with its type set is
        // enough.
        MoPart part;
        part.type = r.type;
        const int t = static_cast<int>(r.type);
        EXPECT_EQ(core.isAllowDrawOutLine(r.type), r.outline) << t;
        EXPECT_EQ(core.isAllowDrawEditGrip(r.type), r.grip) << t;
        EXPECT_EQ(core.isAllowPartAttributeChange(r.type), r.change) << t;
        EXPECT_EQ(core.isDispTypeNULLPart(r.type), r.nullFrame) << t;
        EXPECT_EQ(core.isPartShapePoint(&part), r.point) << t;
    }

    // A mesh under deform editing keeps neither grip nor transform.
    options.layoutViewSettings.deformEditMode = true;
    // Deform editing takes the grip and the transform from meshes, while normal parts keep theirs.
    EXPECT_FALSE(core.isAllowDrawEditGrip(T::mesh));
    EXPECT_FALSE(core.isAllowPartAttributeChange(T::mesh));
    EXPECT_TRUE(core.isAllowPartAttributeChange(T::normal));
    options.layoutViewSettings.deformEditMode = false;

    // Bone creation in set-up mode locks every transform until Alt is held.
    options.layoutViewSettings.boneCreateMode = true;
    project->setupMode_ = true;
    EXPECT_FALSE(core.isAllowPartAttributeChange(T::normal));
    // Alt lifts the bone creation lock, and with it the refusal for the part's attributes.
    core.exKeyState = EXKEY_ALT;
    EXPECT_TRUE(core.isAllowPartAttributeChange(T::normal));
}

TEST_F(LayoutCoreTest, PermissionsBySelectionModeAndLocks) {
    MoPart* parent = addPart(u"parent", T::null);
    MoPart* bone = addPart(u"bone", T::armature, parent);
    MoPart* image = addPart(u"image", T::normal, parent);
    // A parent scaled to 0 flattens its children on that axis, so scaling a child there would have
    // no visible effect, and the canvas refuses it.
    key(parent, K::SCLX, 0, 0.0f);
    open();
    struct Mode {
        int mode;
        bool gizmo;
    } modes[] = {{EDITMODE_NONE, false}, {EDITMODE_GIZMO, true}, {EDITMODE_SCALE_GIZMO, true}, {EDITMODE_VERTEX, false}};
    for (const Mode& m : modes) {
        // The field is written directly because changeEditMode would toggle, and the checks need
        // an exact mode for each row.
        core.editMode = m.mode;
        EXPECT_EQ(core.isAllowDispGizmo(), m.gizmo) << m.mode;
    }
    EXPECT_FALSE(core.isAllowPartScaleAttributeChange(image)) << "parent scale x is 0";
    walk->anime(parent)->clear();
    // The scale check reads evaluated part states, so removing the parent's keys shows after a new
    // evaluation.
    evaluate();
    EXPECT_TRUE(core.isAllowPartScaleAttributeChange(image));
    EXPECT_TRUE(core.isAllowPartScaleAttributeChange(bone)) << "bones scale in animation mode";

    core.partsSelecter.selectedParts = {image, bone};
    EXPECT_TRUE(core.isAllowRotationHandleDisp());
    EXPECT_FALSE(core.isAllowBoneHandleDisp(bone)) << "two parts selected";
    // From here on the scene is in set-up mode, which reverses two answers for the bone: among
    // several selected parts it blocks the rotation handle, and it can no longer be scaled.
    project->setupMode_ = true;
    EXPECT_FALSE(core.isAllowRotationHandleDisp()) << "a bone among several in set-up mode";
    EXPECT_FALSE(core.isAllowPartScaleAttributeChange(bone));
    core.partsSelecter.selectedParts = {bone};
    // The bone handle needs the bone to be the one selected part; with the image selected as well
    // it was refused above.
    EXPECT_TRUE(core.isAllowBoneHandleDisp(bone));

    // The pivot handle needs a part that shows a cell: none here, and the
    // default pivot lock hides it anyway.
    EXPECT_FALSE(core.isAllowPivotHandleDisp());

    // A bone may be added where the part rules allow it, in bone creation only.
    const bool dropAllowed = isEnablePartDropFunction(parent, T::armature);
    EXPECT_FALSE(core.isAllowBoneAdd(parent));
    options.layoutViewSettings.boneCreateMode = true;
    EXPECT_EQ(core.isAllowBoneAdd(parent), dropAllowed);
    EXPECT_FALSE(core.isAllowBoneAdd(nullptr));
    options.layoutViewSettings.boneCreateMode = false;

    EXPECT_TRUE(core.isAllowMouseEvent());
    EXPECT_TRUE(core.isAllowKeyEvent());
    core.keyOperationActive = true;
    // Mouse and keys are gated separately: a running arrow-key edit has to go on receiving keys,
    // while a mouse drag must not start in the middle of it.
    EXPECT_FALSE(core.isAllowMouseEvent()) << "an arrow-key edit refuses the mouse";
    EXPECT_TRUE(core.isAllowKeyEvent());
    core.keyOperationActive = false;
    // Without a current animation there is nothing to edit, so both kinds of event are refused.
    // The animation is put back below, before the scene is torn down.
    project->currentAnime_ = nullptr;
    EXPECT_FALSE(core.isAllowMouseEvent());
    EXPECT_FALSE(core.isAllowKeyEvent());
    project->currentAnime_ = walk;
}

TEST_F(LayoutCoreTest, TheControllerReachesTheCanvas) {
    MoPart* a = addPart(u"a");
    MoPart* b = addPart(u"b");
    open();
    MoLayoutHost* layout = MoGetControllerHosts().layout;
    ASSERT_NE(layout, nullptr);
    // Comparing addresses shows that the host exposes the core's own list and not a copy, so a
    // change through either one is seen by both.
    ASSERT_EQ(&layout->selectedParts(), &core.partsSelecter.selectedParts) << "the core's host";

    // The rows are set without telling the canvas; the updater call is what carries them over.
    timeline.rows = {a, b};
    MoViewUpdater::UpdateLayuotSelection();
    EXPECT_EQ(core.partsSelecter.selectedParts, (std::vector<MoPart*>{a, b}));

    gEditOperations->setKeyValue(K::POSX, 10.0f, true, a, 0, nullptr, walk);
    // Cleared after the edit, which may have asked for a frame itself, so that a true flag below
    // can come from the undo alone.
    core.redrawRequested = false;
    ASSERT_TRUE(gUndoBuffer->undo());
    EXPECT_TRUE(core.redrawRequested) << "the undo's view refresh asks for a frame";
}

// Before a panel stands in front, the core's host answers the two commands
// that are the core's own; every command of the panel's is disabled by the
// command-state refresh and does nothing when it still comes.
TEST_F(LayoutCoreTest, BeforeAPanelOnlyTheCoresOwnCommandsStayEnabled) {
    open();
    const struct {
        const char16_t* command;
        // The operation the command lacks, in the form MissingOperation reports it; an empty
        // string means that the command can run and has to stay enabled.
        const char* missing;
    } cases[] = {
        {u"LoTransMode", ""},
        {u"LoRotationMode", ""},
        {u"LoSelectForwardPart", ""},
        {u"LoZoomIn", "layout.ZoomIn"},
        {u"LoToggleParentalRelation", "layout.ToggleParentalRelation"},
        {u"LoDeleteGuideline", "layout.DeleteGuideline"},
        {u"LoToggleManualWeight", "layout.ToggleManualWeight"},
        {u"LoManualWeightBoneGroup", "layout.ChangeManualWeightBone"},
        {u"ManualWeightResetViewPosition", "layout.FocusSelectionViewPosition"},
    };
    // All commands start enabled, so one found disabled afterwards was switched off by the
    // refresh.
    for (const auto& c : cases) gGxGuiShell->SetCommandEnabled(c.command, true, false);
    MoCommandDispatcher::DisableCommandsMissingOperations();
    for (const auto& c : cases) {
        SCOPED_TRACE(toUtf8String(c.command));
        EXPECT_EQ(MoCommandDispatcher::MissingOperation(c.command).ToUtf8(), c.missing);
        // Both answers have to agree: a command is enabled exactly when no operation is missing
        // for it.
        EXPECT_EQ(gGxGuiShell->IsCommandEnabled(c.command), std::string(c.missing).empty());
    }

    // The dispatcher is called directly, past the scene's own command handlers and the enabled
    // states of the shell.
    MoCommandDispatcher dispatcher;
    dispatcher.dispatchCommand(u"LoRotationMode");
    EXPECT_EQ(core.keyControlMode, 1) << "the core's own command reaches it";
    // Taken before the two commands that are out of action, since the test is that neither changes
    // anything.
    const float zoom = core.camera.zoom;
    const bool parental = core.isParentalRelation();
    dispatcher.dispatchCommand(u"LoZoomIn");
    dispatcher.dispatchCommand(u"LoToggleParentalRelation");
    EXPECT_EQ(core.camera.zoom, zoom);
    EXPECT_EQ(core.isParentalRelation(), parental);
}

} // namespace
