// The layout panel's commands: the option toggles with their check marks,
// the edit modes, zoom, grid, colours, guidelines and the IK link, and the
// manual-weight context menus with their generated brush and bone items.

#include "app/dialogs/MoInputNumberDialog.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/hosts/MoDialogHost.h"
#include "app/editing/hosts/MoLayoutHost.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoShellHost.h"
#include "app/foundation/MoStringTable.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/settings/MoOptions.h"
#include "app/shell/GxGuiShell.h"
#include "app/views/layout/MoLayoutCore.h"
#include "app/views/layout/TLayoutFloating.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Menus.h"

#include <algorithm>

namespace {

// Each command ends in a flag of the layout settings, in the canvas core, or in the shell's
// command states and menus. A toggle flips its flag, marks its command from the new value and has
// the core update, in that order. State the core owns, such as the edit mode, is changed there
// first and read back for the marks. The two weight menus set command states and rebuild their
// generated items before they pop up. Shell, dialog host and weight window may each be absent and
// are tested for null, while the options and the core must exist before a toggle runs.
MoLayoutViewSettings& settings() { return gOptions->layoutViewSettings; }

MoShellHost* shell() { return MoGetShellHost(); }

// Without a shell host this does nothing: a toggle still changes its option, but no mark is set.
void setCommandChecked(const UnicodeString& command, bool checked) {
    if (MoShellHost* s = shell()) s->SetCommandChecked(command, checked);
}

void setCommandEnabled(const UnicodeString& command, bool enabled) {
    if (MoShellHost* s = shell()) s->SetCommandEnabled(command, enabled, false);
}

// A command that is checked but disabled counts as off, and so does any command when there is no
// shell host.
bool enabledAndChecked(const UnicodeString& command) {
    const MoShellHost* s = shell();
    return s && s->IsCommandEnabled(command) && s->IsCommandChecked(command);
}

MoDialogHost* dialogs() { return MoGetControllerHosts().dialogs; }

void showPopupMenu(const UnicodeString& id) {
    if (gGxGuiShell) gGxGuiShell->ShowPopupMenu(id, {}, 0);
}

// Marks a single menu item found by its tag, not the shell's command state. The weight menus need
// this because the same command has an item in both, told apart by a digit at the end of the tag.
// A tag that is not found is skipped.
void checkMenuItem(const UnicodeString& tag, bool checked) {
    if (!gGxGuiShell) return;
    if (TMenuItem* item = gGxGuiShell->FindMenuItem(tag)) item->SetIsChecked(checked);
}

// One item per entry, in index order: "<group>@<index>" runs the group's
// command with the index; the current one is checked.
void fillGroupMenu(const UnicodeString& tag, const UnicodeString& command, const std::map<int, UnicodeString>& entries,
                   int current) {
    if (!gGxGuiShell) return;
    TMenuItem* group = gGxGuiShell->FindMenuItem(tag);
    if (!group) return;
    // The group is refilled each time its menu opens. Without this the new entries would be added
    // below those of the last opening.
    group->DeleteChildren();
    for (const auto& [index, name] : entries) {
        TMenuItem* item = gGxGuiShell->CreateCommandMenuItem(group);
        item->SetTag(index);
        item->SetText(name);
        // With command "LoManualWeightBoneGroup" and index 3 the tag string is
        // "LoManualWeightBoneGroup@3". The index is the map's key, not the position in the menu,
        // so keys 0, 2 and 5 give three items ending in @0, @2 and @5.
        item->SetTagString(command + u"@" + IntToStr(index));
        // Callers pass -1 as current when there is no weight window, so no item with an index from
        // 0 up gets the mark.
        item->SetIsChecked(index == current);
        group->AddObject(item);
    }
}

// The three size commands are shared by both weight menus and are enabled under their plain names,
// while the marks go to the items of one menu: suffix "1" marks
// "LoSetManualWeightCircleSizeLarge1" in the direct menu, "2" its twin in the brush menu. With no
// weight window all three marks are cleared.
void markCircleSizes(const MoManualWeightWindow* weights, const UnicodeString& suffix) {
    for (const char16_t* command : {u"LoSetManualWeightCircleSizeLarge", u"LoSetManualWeightCircleSizeMedium",
                                    u"LoSetManualWeightCircleSizeSmall"})
        setCommandEnabled(command, true);
    checkMenuItem(u"LoSetManualWeightCircleSizeLarge" + suffix, weights && weights->IsWeightCircleSizeLarge());
    checkMenuItem(u"LoSetManualWeightCircleSizeMedium" + suffix, weights && weights->IsWeightCircleSizeMedium());
    checkMenuItem(u"LoSetManualWeightCircleSizeSmall" + suffix, weights && weights->IsWeightCircleSizeSmall());
}

}  // namespace

// ---- option toggles ----

void TLayoutFloating::toggleLayoutOption(bool& option, const UnicodeString& command) {
    // The option is a reference into the layout settings, so the flip is stored at once. The mark
    // and the core's update come after it because both depend on the new value.
    option = !option;
    setCommandChecked(command, option);
    core->updateView();
}

// Flips the grid like the other toggles, whatever its name suggests: a second call hides the grid
// again. ShowRuler works the same way.
void TLayoutFloating::ShowGrid() { toggleLayoutOption(settings().showGrid, u"LoToggleShowGrid"); }
void TLayoutFloating::ToggleSnapToGrid() { toggleLayoutOption(settings().snapToGrid, u"LoToggleSnapToGrid"); }
void TLayoutFloating::ShowRuler() { toggleLayoutOption(settings().showRuler, u"LoToggleShowRuler"); }
void TLayoutFloating::ToggleSnapToGuideline() {
    toggleLayoutOption(settings().snapToGuideline, u"LoToggleSnapToGuideline");
}
void TLayoutFloating::ToggleShowCanvasFrame() {
    toggleLayoutOption(settings().showCanvasFrame, u"LoToggleShowCanvasFrame");
}
void TLayoutFloating::ToggleShowFocusFrame() {
    toggleLayoutOption(settings().showFocusFrame, u"LoToggleShowFocusFrame");
}
void TLayoutFloating::ToggleShowOutline() { toggleLayoutOption(settings().showOutline, u"LoToggleShowOutline"); }
void TLayoutFloating::ToggleShowBounds() { toggleLayoutOption(settings().showBounds, u"LoToggleShowBounds"); }
void TLayoutFloating::ToggleShowPathMode() { toggleLayoutOption(settings().showMovePath, u"LoToggleShowMovePath"); }
void TLayoutFloating::ToggleTransLock() { toggleLayoutOption(settings().transLock, u"LoToggleTransLock"); }
void TLayoutFloating::TogglePivotLock() { toggleLayoutOption(settings().pivotLock, u"LoTogglePivotLock"); }
void TLayoutFloating::ToggleRotLock() { toggleLayoutOption(settings().rotLock, u"LoToggleRotLock"); }
void TLayoutFloating::ToggleScaleLock() { toggleLayoutOption(settings().scaleLock, u"LoToggleScaleLock"); }

// The toggles below change what the canvas keeps between frames too.
void TLayoutFloating::ToggleMaskDisp() {
    toggleLayoutOption(settings().maskDisp, u"LoToggleMaskDisp");
    core->updateView();
}
void TLayoutFloating::ToggleNormalPartsLock() {
    toggleLayoutOption(settings().normalPartsLock, u"LoToggleNormalPartsLock");
    core->updateView();
}
void TLayoutFloating::ToggleBoneDisp() {
    toggleLayoutOption(settings().boneDisp, u"LoToggleBoneDisp");
    core->updateView();
}
// The names differ along the way: this method flips weightOverlay and marks LoToggleWeightDisp, so
// a search for one name won't find the others.
void TLayoutFloating::ToggleBoneWeightLayer() {
    toggleLayoutOption(settings().weightOverlay, u"LoToggleWeightDisp");
    core->updateView();
}
void TLayoutFloating::ToggleAutoWeight() {
    toggleLayoutOption(settings().autoWeight, u"LoToggleAutoWeight");
    core->updateView();
}
void TLayoutFloating::ToggleManualWeight() {
    toggleLayoutOption(settings().manualWeight, u"LoToggleManualWeight");
    core->updateView();
}
void TLayoutFloating::ToggleShowPartName() {
    toggleLayoutOption(settings().showPartName, u"LoToggleShowPartName");
    core->updateView();
}

void TLayoutFloating::ToggleDeformDragMode() {
    toggleLayoutOption(settings().deformEditMode, u"LoDeformDragMode");
    // Must follow the toggle: it reads the mark of LoDeformDragMode from the shell, not the
    // option, and would otherwise decide on the old state.
    UpdateGizmoCommandStatus();
    core->updateView();
}

void TLayoutFloating::ToggleBoneCreateMode() {
    toggleLayoutOption(settings().boneCreateMode, u"LoBoneCreateMode");
    UpdateGizmoCommandStatus();
    // Applies on entering bone creation in setup mode only. It comes after the toggle so that the
    // core is asked about the new state; switching the mode off leaves the selection alone.
    if (core->isBoneCreateMode() && core->isSetupModeNow()) core->changeTopSelectOnly();
    core->updateView();
}

void TLayoutFloating::ToggleParentalRelation() {
    // This state belongs to the core and not to the layout settings, so toggleLayoutOption can't
    // serve here. The core flips it first and the mark is then read back from it.
    core->ToggleParentalRelation();
    setCommandChecked(u"LoToggleParentalRelation", core->isParentalRelation());
    core->updateView();
}

void TLayoutFloating::ChangeKeyControlMode(int mode) { core->ChangeKeyControlMode(mode); }
void TLayoutFloating::SelectBackPart(bool forward) { core->SelectBackPart(forward); }

// ---- edit modes ----

void TLayoutFloating::SetEditModeGizmoSRT() {
    changeEditMode(EDITMODE_GIZMO);
    core->updateView();
}
void TLayoutFloating::SetEditModeGizmoScale() {
    changeEditMode(EDITMODE_SCALE_GIZMO);
    core->updateView();
}
void TLayoutFloating::SetEditModeVertex() {
    changeEditMode(EDITMODE_VERTEX);
    core->updateView();
}

void TLayoutFloating::changeEditMode(int mode) {
    // Lives to the end of the method, so the changes to the three marks below all happen inside
    // the section.
    MoAvoidMenuFlickerSection noFlicker;
    core->changeEditMode(mode);
    // The core decides the resulting mode, so the marks follow what it holds now and not the
    // argument. Asking for EDITMODE_GIZMO while it is on gives EDITMODE_NONE, and all three marks
    // go off. Asking for EDITMODE_VERTEX from there sets the vertex mark alone.
    const int now = core->editMode;
    // Any mode other than these four leaves the three marks as they were.
    if (now != EDITMODE_NONE && now != EDITMODE_GIZMO && now != EDITMODE_SCALE_GIZMO && now != EDITMODE_VERTEX)
        return;
    setCommandChecked(u"LoToggleShowGizomoSRT", now == EDITMODE_GIZMO);
    setCommandChecked(u"LoShowGizomoScale", now == EDITMODE_SCALE_GIZMO);
    setCommandChecked(u"LoVertexMode", now == EDITMODE_VERTEX);
}

void TLayoutFloating::UpdateGizmoCommandStatus() {
    const bool allowed = !enabledAndChecked(u"LoDeformDragMode") && !enabledAndChecked(u"LoBoneCreateMode");
    setCommandEnabled(u"LoToggleShowGizomoSRT", allowed);
    const MoShellHost* s = shell();
    // The mark is not changed here, so it remembers the gizmo while the command is disabled.
    // Example: with the gizmo marked, turning deform dragging on makes allowed false and the core
    // gets EDITMODE_NONE; turning it off again makes allowed true, the mark is still set, and the
    // core gets EDITMODE_GIZMO back.
    const bool gizmo = allowed && s && s->IsCommandChecked(u"LoToggleShowGizomoSRT");
    // Sets the mode outright, where changeEditMode would toggle it, so repeated calls with the
    // same command states ask for the same mode. Whatever mode was on before, the core is given
    // the gizmo or none.
    core->setEditMode(gizmo ? EDITMODE_GIZMO : EDITMODE_NONE);
}

// ---- view ----

void TLayoutFloating::ZoomIn() {
    core->ZoomIn();
    // The title shows the zoom percentage, so it is refreshed after the core has zoomed. Null
    // stands for the player's animation.
    updatePaneTitle(nullptr);
    core->updateView();
}

void TLayoutFloating::ZoomOut() {
    core->ZoomOut();
    updatePaneTitle(nullptr);
    core->updateView();
}

// ---- grid, colours, guidelines, IK ----

void TLayoutFloating::ChangeGridSize() {
    MoAnime* anime = core->anime;
    if (!anime) return;
    // The dialog works on a copy, so a cancelled dialog leaves the animation's grid as it was.
    int size = anime->settings.gridSize;
    if (MoInputNumberDialog(this, formatStringTableText(u"InputGridSizeDlg"), formatStringTableText(u"InputGridSizeDlgDesc"),
                            size, size, 2, 256)) {
        // Holds the stored size to the dialog's own limits: 300 would be stored as 256 and 1 as 2.
        anime->settings.gridSize = std::clamp(size, 2, 256);
        // No undo record, but the change is the document's: closing asks to save it.
        gController.SetDirtyObject(gController.getProject(), anime->animePack, true);
    }
    core->updateView();
}

void TLayoutFloating::ChangeIKLink() {
    // The depth lives in the core and not in the animation, so no document is marked as changed.
    // It is kept within 1 to 16, and a cancelled dialog leaves it alone.
    int depth = core->ikDepth;
    if (MoInputNumberDialog(this, formatStringTableText(u"InputIKLinkDlg"), formatStringTableText(u"InputIKLinkDlgDesc"),
                            depth, depth, 1, 16))
        core->ikDepth = std::clamp(depth, 1, 16);
}

void TLayoutFloating::ChangeGridColor() {
    MoDialogHost* host = dialogs();
    if (!host) return;
    // The callback gets its own copy of the core's pointer and uses nothing else of this method,
    // so it does not depend on locals. The core has to be alive whenever the picker calls it.
    MoLayoutCore* canvas = core;
    // The picker runs without the GL lock: each change takes it, as the canvas draws meanwhile.
    host->openColorPicker(settings().gridColor, true, [canvas](const MoRgba<unsigned char>& colour) {
        MoGLContextLock lock;
        settings().gridColor = colour;
        canvas->updateView();
    });
}

void TLayoutFloating::ChangeBGColor() {
    MoDialogHost* host = dialogs();
    if (!host) return;
    // Setup mode has a background colour of its own; the picker starts from the one for the
    // current mode.
    MoRgba<unsigned char> start = core->isSetupModeNow() ? settings().setupBgColor : settings().bgColor;
    start.a = 255;
    MoLayoutCore* canvas = core;
    host->openColorPicker(start, false, [canvas](const MoRgba<unsigned char>& colour) {
        MoGLContextLock lock;
        // The alpha is forced to 255 here as it was for the start colour, so a picked (10, 20, 30,
        // 128) is stored as (10, 20, 30, 255). The mode is asked again at each change: if it
        // switches while the picker is open, the colour goes to the mode then current.
        MoRgba<unsigned char> opaque = colour;
        opaque.a = 255;
        (canvas->isSetupModeNow() ? settings().setupBgColor : settings().bgColor) = opaque;
        canvas->updateView();
    });
}

void TLayoutFloating::ShowGuidelineSettingDialog() {
    if (MoDialogHost* host = dialogs()) host->editGuidelineSettings();
}

void TLayoutFloating::DeleteGuideline() { core->DeleteGuideline(); }
void TLayoutFloating::DeleteGuidelineAll() { core->DeleteGuidelineAll(); }
void TLayoutFloating::CopyToGuidelineSetting() { core->CopyToGuidelineSetting(); }
void TLayoutFloating::PasteFromGuidelineSetting() { core->PasteFromGuidelineSetting(); }

void TLayoutFloating::ShowRulerContextMenu() {
    // Runs before the menu opens, because its result decides whether delete, copy and paste can be
    // chosen. Deleting all needs no hit: it is enabled as soon as one guideline exists.
    const bool hit = core->SelectGuideline();
    const bool any = core->HasGuideline();
    setCommandEnabled(u"LoDeleteGuideline", hit);
    setCommandEnabled(u"LoCopyToGuidelineSetting", hit);
    setCommandEnabled(u"LoPasteFromGuidelineSetting", hit);
    setCommandEnabled(u"LoDeleteGuidelineAll", any);
    showPopupMenu(u"LayoutContextMenuRuler");
}

// ---- the manual weight window ----

void TLayoutFloating::ShowManualWeightDialog() {
    if (MoManualWeightWindow* weights = MoGetManualWeightWindow()) weights->Open(false);
    // Opening the manual weights turns automatic weighting off and logs that it did. The test is
    // needed because ToggleAutoWeight only flips: without it, opening with the option off would
    // switch it on. This happens even when there is no weight window to open.
    if (gOptions && settings().autoWeight) {
        MoLogId_(MoLogLevel::info, u"InfoDisabledAutoWeight", {gMoNoArgsId});
        ToggleAutoWeight();
    }
}

void TLayoutFloating::HideManualWeightDialog() {
    if (MoManualWeightWindow* weights = MoGetManualWeightWindow()) weights->Close();
}

void TLayoutFloating::ChangeManualWeightModeDirect() { core->ChangeManualWeightModeDirect(); }
void TLayoutFloating::ChangeManualWeightModeBrush() { core->ChangeManualWeightModeBrush(); }
void TLayoutFloating::CopyManualWeight() { core->CopyManualWeight(); }
void TLayoutFloating::PasteManualWeight() { core->PasteManualWeight(); }
void TLayoutFloating::SwitchManualWeightPaintAndErase() { core->SwitchManualWeightPaintAndErase(); }
void TLayoutFloating::SwitchManualWeightViewFilter() { core->SwitchManualWeightViewFilter(); }
void TLayoutFloating::SetManualWeightCircleSizeLarge() { core->SetManualWeightCircleSizeLarge(); }
void TLayoutFloating::SetManualWeightCircleSizeMedium() { core->SetManualWeightCircleSizeMedium(); }
void TLayoutFloating::SetManualWeightCircleSizeSmall() { core->SetManualWeightCircleSizeSmall(); }
void TLayoutFloating::EditManualWeightBrush() { core->EditManualWeightBrush(); }
void TLayoutFloating::ChangeManualWeightBrush(int brushIndex) { core->ChangeManualWeightBrush(brushIndex); }
void TLayoutFloating::ChangeManualWeightBone(int boneIndex) { core->ChangeManualWeightBone(boneIndex); }

void TLayoutFloating::ShowManualWeightDirectContextMenu() {
    const bool enabled = core->isManualWeightEnable();
    const MoManualWeightWindow* weights = MoGetManualWeightWindow();
    setCommandEnabled(u"LoChangeManualWeightModeBrush", true);
    // Copy and paste each need two things: manual weights enabled in the core and the window's
    // consent. With no weight window both are disabled.
    setCommandEnabled(u"LoCopyManualWeight", enabled && weights && weights->CanCopy());
    setCommandEnabled(u"LoPasteManualWeight", enabled && weights && weights->CanPaste());
    setCommandEnabled(u"LoSwitchManualWeightViewFilter", true);
    const std::map<int, UnicodeString> bones = weights ? weights->GetBoneMap() : std::map<int, UnicodeString>();
    // The state is set on the command "LoManualWeightBoneGroup", while the items go into the
    // submenu tagged "LoManualWeightBoneGroup1". The brush menu has its own submenu ending in 2,
    // and the items of both run the same command.
    setCommandEnabled(u"LoManualWeightBoneGroup", enabled && !bones.empty());
    fillGroupMenu(u"LoManualWeightBoneGroup1", u"LoManualWeightBoneGroup", bones,
                  weights ? weights->GetCurrentBoneIndex() : -1);
    checkMenuItem(u"LoSwitchManualWeightViewFilter1", weights && weights->IsViewFilter());
    markCircleSizes(weights, u"1");
    showPopupMenu(u"LayoutContextMenuManualWeightDirect");
}

void TLayoutFloating::ShowManualWeightBrushContextMenu() {
    const bool enabled = core->isManualWeightEnable();
    const MoManualWeightWindow* weights = MoGetManualWeightWindow();
    setCommandEnabled(u"LoChangeManualWeightModeDirect", true);
    setCommandEnabled(u"LoSwitchManualWeightPaintAndErase", enabled);
    // The item names the mode it switches to.
    if (TMenuItem* item = gGxGuiShell ? gGxGuiShell->FindMenuItem(u"LoSwitchManualWeightPaintAndErase") : nullptr) {
        // While painting the item offers erasing, and the other way round. With no window, or in
        // neither state, the text from the last opening stays.
        if (weights && weights->IsPaint())
            item->SetText(formatStringTableText(u"ManualWeightErase"));
        else if (weights && weights->IsErase())
            item->SetText(formatStringTableText(u"ManualWeightPaint"));
    }
    setCommandEnabled(u"LoEditManualWeightBrush", enabled);
    const std::map<int, UnicodeString> brushes = weights ? weights->GetBrushMap() : std::map<int, UnicodeString>();
    const std::map<int, UnicodeString> bones = weights ? weights->GetBoneMap() : std::map<int, UnicodeString>();
    // An empty map disables its group, as there would be nothing to choose from.
    setCommandEnabled(u"LoManualWeightBrushGroup", enabled && !brushes.empty());
    setCommandEnabled(u"LoManualWeightBoneGroup", enabled && !bones.empty());
    // Tag and command are the same here: of the two weight menus only this one fills a brush
    // group, so no digit is needed to tell its items apart.
    fillGroupMenu(u"LoManualWeightBrushGroup", u"LoManualWeightBrushGroup", brushes,
                  weights ? weights->GetCurrentBrushIndex() : -1);
    fillGroupMenu(u"LoManualWeightBoneGroup2", u"LoManualWeightBoneGroup", bones,
                  weights ? weights->GetCurrentBoneIndex() : -1);
    setCommandEnabled(u"LoSwitchManualWeightViewFilter", true);
    checkMenuItem(u"LoSwitchManualWeightViewFilter2", weights && weights->IsViewFilter());
    markCircleSizes(weights, u"2");
    showPopupMenu(u"LayoutContextMenuManualWeightBrush");
}

