/*
 * Stands in for the views the controller talks to, so that editing code can run without windows.
 * MoRecordingHosts is itself the call log and hands its own address to each fake, which puts the
 * calls of different views into one list in the order they happened. A fake answers queries from
 * public fields that a test sets beforehand, and some calls update those fields as well. Dialog
 * fakes follow the same pattern, with a confirm flag for the user's answer. Some setters just
 * store their value, so a test checks the field for those and the log for the rest.
 */
#pragma once
// Recording stand-ins for the panels, tool windows, main window and player
// that the controller tells: every call is logged as "view.operation(arg)"
// so that a test can check which views were told, with what, in which order.
// Constructing MoRecordingHosts fills MoGetControllerHosts(); destroying it
// empties it again. The fakes' code is compiled once, in test_support_editing
// (MoRecordingHosts.cpp holds their key functions).

#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoFrameUndo.h"
#include "app/editing/hosts/MoAttributePanelHost.h"
#include "app/editing/hosts/MoCellListHost.h"
#include "app/editing/hosts/MoCurveEditorHost.h"
#include "app/editing/hosts/MoDialogHost.h"
#include "app/editing/hosts/MoLayoutHost.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/editing/hosts/MoMeshEditorHost.h"
#include "app/editing/hosts/MoParticleEditorHost.h"
#include "app/editing/hosts/MoPreviewHost.h"
#include "app/editing/hosts/MoPreviewPlayerHost.h"
#include "app/editing/hosts/MoSourceListHost.h"
#include "app/editing/hosts/MoSourceObjectHost.h"
#include "app/editing/hosts/MoTimelineHost.h"
#include "app/editing/hosts/MoToolDialogHost.h"
#include "app/editing/hosts/MoUsageStatsHost.h"
#include "app/editing/hosts/MoWeightPaintHost.h"
#include "app/effects/MoEffectFile.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/foundation/MoUnicode.h"
#include "app/geometry/MoVector.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimeRewriteUndo.h"
#include "app/model/MoAttributeUndo.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoIntPoint.h"
#include "app/model/MoPart.h"
#include "app/model/MoRgba.h"
#include "app/model/MoTag.h"
#include "app/project/MoProject.h"
#include "app/project/MoSequence.h"
#include "app/settings/MoWindowLayout.h"
#include "app/update/MoUpdateCheck.h"

#include <algorithm>
#include <deque>
#include <set>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The text of an entry is the whole record: arguments are turned into strings at the time of the
// call, so a later rename or deletion of an item does not change what was logged.
class MoCallLog {
public:
    static std::string toStd(const UnicodeString& text) { return toUtf8String(text); }
    // Null gives "null" and an empty name gives "unnamed", so an entry shows whether a view was
    // told of no item or of a nameless one.
    static std::string nameOf(const MoProjectItem* item) {
        if (!item) return "null";
        return item->name.IsEmpty() ? std::string("unnamed") : toStd(item->name);
    }
    void add(const std::string& entry) { calls.push_back(entry); }
    // Takes items of any derived kind, so add("timeline.rebuild", anime) for an animation called
    // "walk" logs "timeline.rebuild(walk)", and a null pointer logs "timeline.rebuild(null)".
    void add(const std::string& entry, const MoProjectItem* item) { calls.push_back(entry + "(" + nameOf(item) + ")"); }
    // Flags come through here as well and are written as numbers: setContentUsable(true) is logged
    // as "timeline.setContentUsable(1)", not with the word true.
    void add(const std::string& entry, int value) { calls.push_back(entry + "(" + std::to_string(value) + ")"); }
    // Index of the first entry equal to the text, -1 when none.
    int indexOf(const std::string& entry) const {
        // Compares whole entries, arguments included, so "player.setFrame" does not find
        // "player.setFrame(5)". When two indexes are compared for order, check for -1 first, since
        // a missing entry would seem to come before everything.
        const auto it = std::find(calls.begin(), calls.end(), entry);
        return it == calls.end() ? -1 : static_cast<int>(it - calls.begin());
    }
    int count(const std::string& entry) const { return static_cast<int>(std::count(calls.begin(), calls.end(), entry)); }
    // The entries that start with the prefix, in order.
    std::vector<std::string> starting(const std::string& prefix) const {
        // A prefix matches at the start of an entry only. "layout." leaves out the "layoutInfo."
        // entries, while "layout" without the dot takes both.
        std::vector<std::string> out;
        for (const std::string& call : calls)
            if (call.rfind(prefix, 0) == 0) out.push_back(call);
        return out;
    }

    // Grows for the life of the log. A test that wants just the calls of its next step clears it
    // first.
    std::vector<std::string> calls;
};

class MoFakeTimeline : public MoTimelineHost {
public:
    ~MoFakeTimeline() override;
    // The log is borrowed, not owned, and must outlive the fake. The other fakes take theirs the
    // same way.
    explicit MoFakeTimeline(MoCallLog* log) : log_(log) {}
    int currentFrame() const override { return frame; }
    int lastFrame() const override { return last; }
    // Keeps the frame so that code asking currentFrame afterwards sees the new value, as with a
    // real timeline. The frame is not limited to last, and the two flags are left out of the log.
    void setCurrentFrame(int f, bool, bool) override {
        frame = f;
        log_->add("timeline.setCurrentFrame", f);
    }
    void rebuild(MoAnime* a) override { log_->add("timeline.rebuild", a); }
    void setContentUsable(bool usable) override { log_->add("timeline.setContentUsable", usable); }
    // The kind is logged as its enum number after the flag and the part's name, so an entry reads
    // like "timeline.selectPartRow(1,arm,3)" for the kind numbered 3.
    void selectPartRow(bool rowFlag, MoPart* part, MoAttributeKind kind) override {
        log_->add("timeline.selectPartRow(" + std::to_string(rowFlag) + "," + MoCallLog::nameOf(part) + "," +
                  std::to_string(static_cast<int>(kind)) + ")");
    }
    void clearPlayArea() override { log_->add("timeline.clearPlayArea"); }
    // Records the limits as given, without ordering or clamping them, and keeps no state:
    // setPlayArea(2, 8) just leaves "timeline.setPlayArea(2,8)".
    void setPlayArea(int first, int lastFrame) override {
        log_->add("timeline.setPlayArea(" + std::to_string(first) + "," + std::to_string(lastFrame) + ")");
    }
    void repaintChartSlider() override { log_->add("timeline.repaintChartSlider"); }
    bool activeRowExpanded() const override { return expanded; }
    // Leaves expanded as it is, so activeRowExpanded goes on giving the test's value after this
    // call.
    void clearActiveRowExpandState() override { log_->add("timeline.clearActiveRowExpandState"); }
    void chartZoomIn() override { log_->add("timeline.chartZoomIn"); }
    void chartZoomOut() override { log_->add("timeline.chartZoomOut"); }
    void toggleFoldCurrentRow() override { log_->add("timeline.toggleFoldCurrentRow"); }
    // Logged under a shorter name than the method's; a test has to look for
    // "timeline.expandActiveLinesOnly".
    void treeExpandActivePartAttributeLinesOnly() override { log_->add("timeline.expandActiveLinesOnly"); }
    void updatePart(MoPart* p) override { log_->add("timeline.updatePart", p); }
    void redrawPartTreeRow(MoPart* p) override { log_->add("timeline.redrawPartTreeRow", p); }
    void redrawPartChartRow(MoPart* p) override { log_->add("timeline.redrawPartChartRow", p); }
    void repaintTree() override { log_->add("timeline.repaintTree"); }
    void repaintChart() override { log_->add("timeline.repaintChart"); }
    // Keeps the last state per control and logs nothing. The enum value is used directly as an
    // index, so it must lie in 0 to 6, the range of controls.
    void setControlEnabled(Control control, bool enabled) override {
        controls[static_cast<int>(control)] = enabled ? 1 : 0;
    }
    // The three flags are written side by side without commas: tree and lines without row contents
    // gives "timeline.rebuildRows(101)".
    void rebuildRows(bool tree, bool rowContents, bool lines) override {
        log_->add("timeline.rebuildRows(" + std::to_string(tree) + std::to_string(rowContents) + std::to_string(lines) +
                  ")");
    }
    // Hands out the same list that isPartRowSelected searches and setFrameControlSelection fills,
    // so the three agree with each other.
    void getTreeParts(std::vector<MoPart*>& out) const override { out = rows; }
    bool isPartRowSelected(const MoPart* part) const override {
        return std::find(rows.begin(), rows.end(), part) != rows.end();
    }
    // Copies the list of parts, and a null list empties the selection. The log holds just the
    // resulting count, so which parts were chosen has to be read from rows.
    bool setFrameControlSelection(const MoFrameControlSelection& selection) override {
        rows = selection.parts ? *selection.parts : std::vector<MoPart*>();
        log_->add("timeline.setFrameControlSelection", static_cast<int>(rows.size()));
        return true;
    }

    // Comes from a list of its own that no call here fills; a test that needs displayed rows sets
    // it, whatever is selected.
    void getDisplayedParts(std::vector<MoPart*>& out) const override { out = displayed; }
    bool isChartFocused() const override { return chartFocused; }
    void clearShownAnime() override { log_->add("timeline.clearShownAnime"); }
    void treeExpandAllChildren() override { log_->add("timeline.treeExpandAllChildren"); }
    void toggleChartSelection(int f) override { log_->add("timeline.toggleChartSelection", f); }
    MoLabel* sliderLabel() const override { return label; }
    void setFpsText(int fps) override { log_->add("timeline.setFpsText", fps); }
    void treeFoldAllAttributeLines() override { log_->add("timeline.treeFoldAllAttributeLines"); }
    // One operation, two entry names: folding logs "timeline.foldPartType(n)" and expanding logs
    // "timeline.expandPartType(n)", where n is the type's enum number.
    void foldOrAllExpandPartType(bool fold, MoPartType type) override {
        log_->add(std::string(fold ? "timeline.foldPartType" : "timeline.expandPartType"), static_cast<int>(type));
    }
    void partToggleVisibility() override { log_->add("timeline.partToggleVisibility"); }
    void partToggleAllVisibility() override { log_->add("timeline.partToggleAllVisibility"); }
    void partToggleExcludeVisibility() override { log_->add("timeline.partToggleExcludeVisibility"); }
    void jumpToSourceAnime() override { log_->add("timeline.jumpToSourceAnime"); }
    void returnTopParentAnime() override { log_->add("timeline.returnTopParentAnime"); }
    void suppressPendingClick() override { log_->add("timeline.suppressPendingClick"); }

    int frame = 0;
    // Fixed until a test changes it; a rebuild with another animation does not take over that
    // animation's length.
    int last = 100;
    bool expanded = false;
    bool chartFocused = false;
    MoLabel* label = nullptr;
    int controls[7] = {-1, -1, -1, -1, -1, -1, -1};   // -1 until set
    std::vector<MoPart*> rows;   // the selected part rows, in tree order
    std::vector<MoPart*> displayed;   // the rows shown, in row order

private:
    MoCallLog* log_;
};

class MoFakeAttributePanel : public MoAttributePanelHost {
public:
    ~MoFakeAttributePanel() override;
    explicit MoFakeAttributePanel(MoCallLog* log) : log_(log) {}
    void rebuild(MoProject* p) override { log_->add("attribute.rebuild", p); }
    void changeAnime(MoAnime* a) override { log_->add("attribute.changeAnime", a); }
    void changePart(MoPart* p) override { log_->add("attribute.changePart", p); }
    void updateSelectionDisplay() override { log_->add("attribute.updateSelectionDisplay"); }
    int shownFrame() const override { return frame; }
    // The panel holds a frame separate from the timeline's, so a test can see whether the
    // controller told this view or just the other.
    void changeTime(int f) override {
        frame = f;
        log_->add("attribute.changeTime", f);
    }
    void update() override { log_->add("attribute.update"); }
    void refreshRowStates() override { log_->add("attribute.refreshRowStates"); }
    void setCurveInterpolationType(MoInterpolationType type) override {
        log_->add("attribute.setCurveInterpolationType", static_cast<int>(type));
    }
    void openToolWindow(MoAttributeKind kind) override { log_->add("attribute.openToolWindow", static_cast<int>(kind)); }

    int frame = 0;

private:
    MoCallLog* log_;
};

class MoFakeLayout : public MoLayoutHost {
public:
    ~MoFakeLayout() override;
    explicit MoFakeLayout(MoCallLog* log) : log_(log) {}
    // A canvas shows a new animation with nothing selected.
    void rebuild(MoAnime* a) override {
        // Emptied before the entry is written. A test that wants a selection on the new animation
        // has to set it after the rebuild, or it is lost.
        selection.clear();
        log_->add("layout.rebuild", a);
    }
    void resetCanvas() override { log_->add("layout.resetCanvas"); }
    void resetViewPosition() override { log_->add("layout.resetViewPosition"); }
    // The info view shares this host but logs as "layoutInfo", which keeps its rebuilds apart from
    // the canvas's "layout.rebuild".
    void rebuildInfo(MoAnime* a, bool) override { log_->add("layoutInfo.rebuild", a); }
    void setInfoContentUsable(bool usable) override { log_->add("layoutInfo.setContentUsable", usable); }
    void updateView() override { log_->add("layout.updateView"); }
    void changePart(MoPart* p, int f) override {
        log_->add("layout.changePart(" + MoCallLog::nameOf(p) + "," + std::to_string(f) + ")");
    }
    void onPartUpdate(MoPart* p) override { log_->add("layout.onPartUpdate", p); }
    void updateGuideline() override { log_->add("layout.updateGuideline"); }
    // Logs the names joined by commas, "layout.selectParts(arm,leg)" for two parts and
    // "layout.selectParts()" for none. It does not change selection, so selectedParts still
    // returns what the test put there.
    void selectParts(const std::vector<MoPart*>& parts) override {
        std::string names;
        for (const MoPart* part : parts) names += (names.empty() ? "" : ",") + MoCallLog::nameOf(part);
        log_->add("layout.selectParts(" + names + ")");
    }
    // Returns the vector itself, not a copy, so a caller that edits it changes what later calls
    // and the test see.
    std::vector<MoPart*>& selectedParts() override { return selection; }
    void recloneLayoutToolPopup() override { log_->add("layout.recloneLayoutToolPopup"); }
    // Each command's operation logs its name ("layout.ZoomIn", with its
    // number "layout.ChangeKeyControlMode(2)") and the GL lock it ran under.
#define MO_FAKE_LAYOUT_OPERATION(name) \
    void name() override { command("layout." #name); }
    // Each use expands to one override, so ZoomIn becomes a ZoomIn() that logs "layout.ZoomIn".
    // Because of the override keyword, a name that the host interface does not declare as a
    // virtual function stops the build. A new operation without arguments needs just one more
    // entry in this list.
    MO_FAKE_LAYOUT_OPERATION(FocusSelectionViewPosition) MO_FAKE_LAYOUT_OPERATION(ToggleParentalRelation)
    MO_FAKE_LAYOUT_OPERATION(ToggleTransLock) MO_FAKE_LAYOUT_OPERATION(TogglePivotLock)
    MO_FAKE_LAYOUT_OPERATION(ToggleRotLock) MO_FAKE_LAYOUT_OPERATION(ToggleScaleLock)
    MO_FAKE_LAYOUT_OPERATION(ToggleMaskDisp) MO_FAKE_LAYOUT_OPERATION(ToggleNormalPartsLock)
    MO_FAKE_LAYOUT_OPERATION(ToggleBoneDisp) MO_FAKE_LAYOUT_OPERATION(ToggleBoneWeightLayer)
    MO_FAKE_LAYOUT_OPERATION(ToggleAutoWeight) MO_FAKE_LAYOUT_OPERATION(ToggleManualWeight)
    MO_FAKE_LAYOUT_OPERATION(ShowManualWeightDialog) MO_FAKE_LAYOUT_OPERATION(HideManualWeightDialog)
    MO_FAKE_LAYOUT_OPERATION(ToggleShowPartName) MO_FAKE_LAYOUT_OPERATION(ZoomIn) MO_FAKE_LAYOUT_OPERATION(ZoomOut)
    MO_FAKE_LAYOUT_OPERATION(SetEditModeGizmoSRT) MO_FAKE_LAYOUT_OPERATION(SetEditModeGizmoScale)
    MO_FAKE_LAYOUT_OPERATION(SetEditModeVertex) MO_FAKE_LAYOUT_OPERATION(ChangeGridSize)
    MO_FAKE_LAYOUT_OPERATION(ChangeGridColor) MO_FAKE_LAYOUT_OPERATION(ShowGuidelineSettingDialog)
    MO_FAKE_LAYOUT_OPERATION(ChangeBGColor) MO_FAKE_LAYOUT_OPERATION(ChangeIKLink)
    MO_FAKE_LAYOUT_OPERATION(ToggleDeformDragMode) MO_FAKE_LAYOUT_OPERATION(ToggleBoneCreateMode)
    MO_FAKE_LAYOUT_OPERATION(DeleteGuideline) MO_FAKE_LAYOUT_OPERATION(DeleteGuidelineAll)
    MO_FAKE_LAYOUT_OPERATION(CopyToGuidelineSetting) MO_FAKE_LAYOUT_OPERATION(PasteFromGuidelineSetting)
    MO_FAKE_LAYOUT_OPERATION(ChangeManualWeightModeDirect) MO_FAKE_LAYOUT_OPERATION(CopyManualWeight)
    MO_FAKE_LAYOUT_OPERATION(PasteManualWeight) MO_FAKE_LAYOUT_OPERATION(ChangeManualWeightModeBrush)
    MO_FAKE_LAYOUT_OPERATION(SwitchManualWeightPaintAndErase) MO_FAKE_LAYOUT_OPERATION(SwitchManualWeightViewFilter)
    MO_FAKE_LAYOUT_OPERATION(SetManualWeightCircleSizeLarge) MO_FAKE_LAYOUT_OPERATION(SetManualWeightCircleSizeMedium)
    MO_FAKE_LAYOUT_OPERATION(SetManualWeightCircleSizeSmall) MO_FAKE_LAYOUT_OPERATION(EditManualWeightBrush)
#undef MO_FAKE_LAYOUT_OPERATION
    void ChangeKeyControlMode(int mode) override { command("layout.ChangeKeyControlMode(" + std::to_string(mode) + ")"); }
    // The direction is logged as a number: forward gives "layout.SelectBackPart(1)" and backward
    // gives "layout.SelectBackPart(0)".
    void SelectBackPart(bool forward) override { command("layout.SelectBackPart(" + std::to_string(forward) + ")"); }
    void ChangeManualWeightBrush(int index) override {
        command("layout.ChangeManualWeightBrush(" + std::to_string(index) + ")");
    }
    void ChangeManualWeightBone(int index) override {
        command("layout.ChangeManualWeightBone(" + std::to_string(index) + ")");
    }

    std::vector<MoPart*> selection;
    // Stays -1 until a command runs, which tells "no command" apart from "a command without the
    // lock", depth 0. Each later command overwrites it, so read it before triggering the next one.
    int glLockDepth = -1;   // of the last command

private:
    // Takes the depth while the caller is still inside its own call, which is the one moment at
    // which the lock can be seen. Calls that log directly, such as rebuild or updateView, leave
    // glLockDepth untouched.
    void command(const std::string& call) {
        glLockDepth = MoGLContextLock::Depth();
        log_->add(call);
    }
    MoCallLog* log_;
};

class MoFakeSourceList : public MoSourceListHost {
public:
    ~MoFakeSourceList() override;
    explicit MoFakeSourceList(MoCallLog* log) : log_(log) {}
    void rebuild(MoProject* p, bool) override { log_->add("sourceList.rebuild", p); }
    void setCurrentAnime(MoAnime* a) override { log_->add("sourceList.setCurrentAnime", a); }
    void setCurrentCellMap(MoCellMap* cm) override { log_->add("sourceList.setCurrentCellMap", cm); }
    void setCurrentSequence(MoSequence* s) override { log_->add("sourceList.setCurrentSequence", s); }
    // Logged only. The answer of selectedObject comes from the selected field, which the
    // setCurrent calls do not change, so a test sets it by hand when the code reads the selection
    // back.
    void setCurrentItem(MoProjectItem* item) override { log_->add("sourceList.setCurrentItem", item); }
    void addObject(MoProjectItem* item, bool) override { log_->add("sourceList.addObject", item); }
    void removeObject(MoProjectItem* item) override { log_->add("sourceList.removeObject", item); }
    void updateObjectItem(MoProjectItem* item) override { log_->add("sourceList.updateObjectItem", item); }
    void updateAllItemStates() override { log_->add("sourceList.updateAllItemStates"); }
    void updatePaneCaption(bool modified) override { log_->add("sourceList.updatePaneCaption", modified); }
    MoProjectItem* selectedObject() const override { return selected; }
    UnicodeString fullPathOfSelection(bool) const override { return selectionPath; }
    UnicodeString selectedKindName() const override { return kindName; }
    UnicodeString selectedText() const override { return text; }
    // Records the item's present name and then the new text, without renaming anything:
    // "sourceList.renameObject(walk,run)" for an item still called "walk" at the time of the call.
    void renameObject(MoProjectItem* item, const UnicodeString& newText) override {
        log_->add("sourceList.renameObject(" + MoCallLog::nameOf(item) + "," + toUtf8String(newText) + ")");
    }
    void suppressPendingClick() override { log_->add("sourceList.suppressPendingClick"); }

    MoProjectItem* selected = nullptr;
    UnicodeString selectionPath;
    UnicodeString kindName;
    UnicodeString text;

private:
    MoCallLog* log_;
};

// A source list that shows "hero.moae" and "moves.moqe" collapsed.
class MoCollapsingSourceList : public MoFakeSourceList {
public:
    using MoFakeSourceList::MoFakeSourceList;
    // The assignment replaces whatever the caller's vector held, so the result is this one name
    // and not an addition to earlier ones.
    void getCloseMoaeName(std::vector<UnicodeString>& names) const override { names = {u"hero.moae"}; }
    void getCloseMoseName(std::vector<UnicodeString>& names) const override { names = {u"moves.moqe"}; }
};

class MoFakeSourceObject : public MoSourceObjectHost {
public:
    ~MoFakeSourceObject() override;
    explicit MoFakeSourceObject(MoCallLog* log) : log_(log) {}
    void rebuild(MoCellMap* cm) override { log_->add("sourceObject.rebuild", cm); }
    // Takes no animation, so the entry shows just that the view was told, not which animation was
    // current.
    void setCurrentAnime() override { log_->add("sourceObject.setCurrentAnime"); }
    void setCurrentCell(MoCell* c) override { log_->add("sourceObject.setCurrentCell", c); }
    void onPartChange(MoPart* p) override { log_->add("sourceObject.onPartChange", p); }
    void onCellUpdate(MoCell* c) override { log_->add("sourceObject.onCellUpdate", c); }
    void onTimeChange(int f) override { log_->add("sourceObject.onTimeChange", f); }
    void onUVAnimeChange() override { log_->add("sourceObject.onUVAnimeChange"); }
    // Both flags appear in the order of the parameters: editing without asking for a name is
    // "sourceObject.createCell(1,0)".
    void createCell(bool edit, bool askName) override {
        log_->add("sourceObject.createCell(" + std::to_string(edit) + "," + std::to_string(askName) + ")");
    }
    void detachCell() override { log_->add("sourceObject.detachCell"); }
    void inputCellPosSize() override { log_->add("sourceObject.inputCellPosSize"); }
    // Zooming in and out share one entry name and differ in the first number, so zooming out at
    // the pointer is "sourceObject.zoom(0,1)".
    void zoom(bool in, bool atPointer) override {
        log_->add("sourceObject.zoom(" + std::to_string(in) + "," + std::to_string(atPointer) + ")");
    }
    void showGrid() override { log_->add("sourceObject.showGrid"); }
    void toggleSnapToGrid() override { log_->add("sourceObject.toggleSnapToGrid"); }
    void changeGridSize() override { log_->add("sourceObject.changeGridSize"); }
    void changeGridColor() override { log_->add("sourceObject.changeGridColor"); }
    void changeBGColor() override { log_->add("sourceObject.changeBGColor"); }

private:
    MoCallLog* log_;
};

class MoFakeCellList : public MoCellListHost {
public:
    ~MoFakeCellList() override;
    explicit MoFakeCellList(MoCallLog* log) : log_(log) {}
    void rebuild(MoCellMap* cm) override { log_->add("cellList.rebuild", cm); }
    void releaseThumbnailRender() override { log_->add("cellList.releaseThumbnailRender"); }
    void setCurrentCell(MoCell* c, bool) override { log_->add("cellList.setCurrentCell", c); }
    void animeChanged() override { log_->add("cellList.animeChanged"); }
    void updateThumbnails() override { log_->add("cellList.updateThumbnails"); }
    void updateCell(MoCell* c, bool) override { log_->add("cellList.updateCell", c); }
    // Logs how many tags came in, not which ones, and leaves tagFilter alone. Whether hasTagFilter
    // says yes is up to the test, even after clearTagFilter.
    void updateTagFilter(const std::vector<MoTag>& tags) override {
        log_->add("cellList.updateTagFilter", static_cast<int>(tags.size()));
    }
    void startThumbnailRender() override { log_->add("cellList.startThumbnailRender"); }
    std::vector<MoCell*> selectedCells() const override { return selection; }
    // Stores the cells as well as logging their count, so selectedCells returns the new selection.
    // The select commands further down just log and do not touch it.
    void setCellSelection(const std::vector<MoCell*>& cells) override {
        selection = cells;
        log_->add("cellList.setCellSelection", static_cast<int>(cells.size()));
    }
    void editCell() override { log_->add("cellList.editCell"); }
    int listMode() const override { return mode; }
    // The mode is kept as given, without a range check, and listMode returns it from then on.
    void setListMode(int m) override {
        mode = m;
        log_->add("cellList.setListMode", m);
    }
    void selectUnreferencedCells() override { log_->add("cellList.selectUnreferencedCells"); }
    void selectAllCells() override { log_->add("cellList.selectAllCells"); }
    void clearTagFilter() override { log_->add("cellList.clearTagFilter"); }
    bool hasTagFilter() const override { return tagFilter; }
    void moveToTagFilter() override { log_->add("cellList.moveToTagFilter"); }
    void suppressPendingClick() override { log_->add("cellList.suppressPendingClick"); }

    std::vector<MoCell*> selection;
    int mode = 0;
    bool tagFilter = false;

private:
    MoCallLog* log_;
};

class MoFakeCurveEditor : public MoCurveEditorHost {
public:
    ~MoFakeCurveEditor() override;
    explicit MoFakeCurveEditor(MoCallLog* log) : log_(log) {}
    void rebuild(MoProject* p) override { log_->add("curve.rebuild", p); }
    // Forgets the track, so code that asks for attribute() after a reset gets null.
    void reset() override {
        shownTrack = nullptr;
        log_->add("curve.reset");
    }
    void updatePart(MoPart* p) override { log_->add("curve.updatePart", p); }
    // The entry carries no name, so a test reads shownTrack to learn which track was set. The flag
    // is dropped, and kind does not follow the track.
    void setAttribute(MoAttribute* track, bool) override {
        shownTrack = track;
        log_->add("curve.setAttribute");
    }
    void open(MoAttribute* track) override {
        shownTrack = track;
        log_->add("curve.open");
    }
    MoAttribute* attribute() const override { return shownTrack; }
    MoAttributeKind currentAttributeKind() const override { return kind; }
    int currentFrame() const override { return frame; }
    void setCurrentFrame(int f) override {
        frame = f;
        log_->add("curve.setCurrentFrame", f);
    }
    // Stores the frames for getKeySelection and logs their number. It leaves hasKeySelection
    // unchanged, so an empty list alone does not make that query return false.
    void setKeySelection(const std::vector<int>& frames) override {
        selection = frames;
        log_->add("curve.setKeySelection", static_cast<int>(frames.size()));
    }

    bool getKeySelection(std::vector<int>& frames) const override {
        // Filled even when the answer is false, and earlier contents are replaced. Callers
        // therefore have to go by the return value and not by whether the list is empty.
        frames = selection;
        return hasKeySelection;
    }
    bool isShortcutkeyAcceptable() const override { return acceptsKeys; }
    // Floats are written by std::to_string with six decimals, so the call (1.5, 2) is logged as
    // "curve.addOrMoveKeyHere(1.500000,2.000000)".
    void addOrMoveKeyHere(float x, float y) override {
        log_->add("curve.addOrMoveKeyHere(" + std::to_string(x) + "," + std::to_string(y) + ")");
    }
    void inputCurveParam() override { log_->add("curve.inputCurveParam"); }
    void zoomKeysSelectedOrInPlaybackRange() override { log_->add("curve.zoomKeysSelectedOrInPlaybackRange"); }
    void zoomAllKeys() override { log_->add("curve.zoomAllKeys"); }
    // Logs the step with its sign but not the flag, so calls that differ only in the flag look the
    // same in the log.
    void zoomChangeHV(int step, bool) override { log_->add("curve.zoomChangeHV", step); }

    MoAttribute* shownTrack = nullptr;
    bool hasKeySelection = true;
    bool acceptsKeys = true;
    MoAttributeKind kind = MoAttributeKind::invalid;
    int frame = 0;
    std::vector<int> selection;

private:
    MoCallLog* log_;
};

// The user-data, signal and shader editors and the preview window.
class MoFakeToolWindow : public MoPreviewHost {
public:
    ~MoFakeToolWindow() override;
    // The name becomes the prefix of each entry, which is how several windows of one class stay
    // apart in the shared log: an update of the one named "signal" is "signal.onUpdate".
    MoFakeToolWindow(MoCallLog* log, std::string name) : log_(log), name_(std::move(name)) {}
    void onChangeProject(MoProject* p) override { log_->add(name_ + ".onChangeProject", p); }
    void onChangeAnimation(MoAnime* a) override { log_->add(name_ + ".onChangeAnimation", a); }
    void onChangePart(MoPart* p) override { log_->add(name_ + ".onChangePart", p); }
    void onChangeTime(int f) override { log_->add(name_ + ".onChangeTime", f); }
    void onUpdate() override { log_->add(name_ + ".onUpdate"); }
    void rebuild() override { log_->add(name_ + ".rebuild"); }
    void onUpdateEffect(MoProjectItem* item) override { log_->add(name_ + ".onUpdateEffect", item); }
    // Writes the size as width by height, so x 640 and y 480 end up as "640x480" between the
    // brackets.
    void onChangeAnimationCanvasSize(const MoIntPoint& size) override {
        log_->add(name_ + ".onChangeAnimationCanvasSize(" + std::to_string(size.x) + "x" + std::to_string(size.y) + ")");
    }
    void changeBGColor() override { log_->add(name_ + ".changeBGColor"); }
    void zoomIn() override { log_->add(name_ + ".zoomIn"); }
    void zoomOut() override { log_->add(name_ + ".zoomOut"); }
    void stop() override { log_->add(name_ + ".stop"); }
    void play() override { log_->add(name_ + ".play"); }
    void setLoop(bool loop) override { log_->add(name_ + ".setLoop", loop); }

private:
    MoCallLog* log_;
    std::string name_;
};

class MoFakeWeightPaint : public MoWeightPaintHost {
public:
    ~MoFakeWeightPaint() override;
    explicit MoFakeWeightPaint(MoCallLog* log) : log_(log) {}
    void onChangeProject(MoProject* p) override { log_->add("weightPaint.onChangeProject", p); }
    void onChangeAnimation(MoAnime* a) override { log_->add("weightPaint.onChangeAnimation", a); }
    void onChangePart(MoPart* p) override { log_->add("weightPaint.onChangePart", p); }
    void onCloseProject() override { log_->add("weightPaint.onCloseProject"); }
    void onUpdate() override { log_->add("weightPaint.onUpdate"); }
    // Logs the number of indices alone; a cleared vertex selection shows as
    // "weightPaint.onChangeVertexSelection(0)".
    void onChangeVertexSelection(const std::vector<int>& indices) override {
        log_->add("weightPaint.onChangeVertexSelection", static_cast<int>(indices.size()));
    }
    bool canUndo() const override { return undoable; }
    bool canRedo() const override { return redoable; }
    bool isActiveForm() const override { return active; }
    // Logs without touching undoable or redoable, so canUndo answers the same before and after.
    // Tests set the flags to steer whether the command should come here.
    void undo() override { log_->add("weightPaint.undo"); }
    void redo() override { log_->add("weightPaint.redo"); }

    bool undoable = false;
    bool redoable = false;
    bool active = false;

private:
    MoCallLog* log_;
};

class MoFakeMainWindow : public MoMainWindowHost {
public:
    ~MoFakeMainWindow() override;
    explicit MoFakeMainWindow(MoCallLog* log) : log_(log) {}
    bool isVisible() const override { return true; }
    void updateCommandStates(bool visible) override { log_->add("main.updateCommandStates", visible); }
    UnicodeString caption() const override { return windowCaption; }
    // Not logged: a test compares windowCaption, which also means that setting the same caption
    // twice cannot be noticed.
    void setCaption(const UnicodeString& text) override { windowCaption = text; }
    // Keeps the state as 1 or 0 besides logging it, which sets a hidden indicator apart from one
    // that was not set at all.
    void setVer4IndicatorVisible(bool visible) override {
        ver4 = visible ? 1 : 0;
        log_->add("main.setVer4IndicatorVisible", visible);
    }
    void captureLayout(MoWindowLayout& layout) override {
        // Marks the layout as filled in, so that a caller can see that it went through the window.
        // Nothing else in the layout is written.
        layout.swsMainForm.isDataSaved = true;
        log_->add("main.captureLayout");
    }
    void applyLayout(MoWindowLayout& layout) override { log_->add("main.applyLayout(" + toUtf8String(layout.name) + ")"); }
    void resetLayoutSettings() override { log_->add("main.resetLayoutSettings"); }
    void setSaveQueryCancellable(bool cancellable) override { saveQueryCancellable = cancellable; }
    // Queues the callback instead of starting a timer, and ignores the two other arguments. The
    // posted work does not run until the test calls drainDeferred.
    void postTimerProc(std::function<bool()> callback, bool, int) override { deferred.push_back(std::move(callback)); }

    // Runs the queued calls on the calling thread until each reports done.
    void drainDeferred() {
        while (!deferred.empty()) {
            // The callback is moved out and removed from the queue before it runs, because it may
            // post further calls to the same queue. One that returns false goes to the back: if A
            // needs two runs and B one, the order is A, B, A. A callback that keeps returning
            // false keeps this loop going.
            std::function<bool()> call = std::move(deferred.front());
            deferred.pop_front();
            if (!call()) deferred.push_back(std::move(call));
        }
    }

    MoWindowId activeForm() const override { return form; }
    UnicodeString activePaneName() const override { return pane; }
    MoWindowId focusedControlOwner() const override { return focusOwner; }
    void startRecentFileProcess(const UnicodeString& command) override {
        log_->add("main.startRecentFileProcess(" + toUtf8String(command) + ")");
    }
    bool isPaneVisible(const UnicodeString& name) const override { return visiblePanes.count(toUtf8String(name)) > 0; }
    // Keeps a set of pane names, so showing a pane twice or hiding one that is not shown changes
    // no state but is still logged. isPaneVisible looks in the same set, and panes start hidden.
    void showPane(const UnicodeString& name, bool show) override {
        if (show)
            visiblePanes.insert(toUtf8String(name));
        else
            visiblePanes.erase(toUtf8String(name));
        log_->add("main.showPane(" + toUtf8String(name) + "," + std::to_string(show) + ")");
    }
    bool isFullScreen() const override { return fullScreen; }
    // Stored without an entry; a test reads fullScreen.
    void setFullScreen(bool on) override { fullScreen = on; }
    bool isToolWindowVisible(MoWindowId window) const override { return shownTools.count(window) > 0; }
    // Works like showPane but by window id, which is logged as its enum number, followed by 1 for
    // show or 0 for hide.
    void showToolWindow(MoWindowId window, bool show) override {
        if (show)
            shownTools.insert(window);
        else
            shownTools.erase(window);
        log_->add("main.showToolWindow(" + std::to_string(static_cast<int>(window)) + "," + std::to_string(show) + ")");
    }
    // Keeps just the checked flag and the silent flag, so the other contents of the result cannot
    // be tested through this entry.
    void showUpdateCheckResult(const MoUpdateCheckParams& result, bool silent) override {
        log_->add("main.showUpdateCheckResult(" + std::to_string(result.checked) + "," + std::to_string(silent) + ")");
    }

    MoWindowId form = MoWindowId::mainForm;
    UnicodeString pane;
    MoWindowId focusOwner = MoWindowId::none;
    std::set<std::string> visiblePanes;
    bool fullScreen = false;
    std::set<MoWindowId> shownTools;
    UnicodeString windowCaption;
    int ver4 = -1;   // -1 until set
    std::deque<std::function<bool()>> deferred;
    bool saveQueryCancellable = true;   // as the main window starts

private:
    MoCallLog* log_;
};

class MoFakePlayer : public MoPreviewPlayerHost {
public:
    ~MoFakePlayer() override;
    explicit MoFakePlayer(MoCallLog* log) : log_(log) {}
    // Takes over the animation, null included, after which hasAnime returns false. It does not
    // stop playback, so playing stays true unless stop is called.
    void change(MoAnime* a) override {
        anime = a;
        log_->add("player.change", a);
    }
    void stop() override {
        playing = false;
        log_->add("player.stop");
    }
    void rebuild() override { log_->add("player.rebuild"); }
    void setFrame(int f) override { log_->add("player.setFrame", f); }
    bool hasAnime() const override { return anime != nullptr; }
    int checkInstanceStack() override { return instanceDepth; }
    // Stored and not logged. The two limits are taken over even when set is false, so
    // playRangeFirst and playRangeLast mean something only while playRangeSet returns true.
    void setPlayRange(bool set, int first, int last) override {
        rangeSet = set;
        rangeFirst = first;
        rangeLast = last;
    }
    bool playRangeSet() const override { return rangeSet; }
    int playRangeFirst() const override { return rangeFirst; }
    int playRangeLast() const override { return rangeLast; }
    // Switches playing on even without an animation; whether playing makes sense is left to the
    // caller.
    void play() override {
        playing = true;
        log_->add("player.play");
    }
    bool isPlaying() const override { return playing; }
    // The fraction is cut off toward zero before logging, so 1.5 shows as "player.step(1)" and
    // -0.5 as "player.step(0)".
    void step(float frames) override { log_->add("player.step", static_cast<int>(frames)); }
    void gotoStartFrame() override { log_->add("player.gotoStartFrame"); }
    void gotoEndFrame() override { log_->add("player.gotoEndFrame"); }
    void setLoop(bool on) override { loop = on; }

    MoAnime* anime = nullptr;
    bool playing = false;
    bool loop = true;
    // The answer of checkInstanceStack. No call here changes it, so a test raises it to act as if
    // the player were inside an instance.
    int instanceDepth = 0;
    bool rangeSet = false;
    int rangeFirst = 0;
    int rangeLast = 0;

private:
    MoCallLog* log_;
};

class MoFakeParticleEditor : public MoParticleEditorHost {
public:
    ~MoFakeParticleEditor() override;
    explicit MoFakeParticleEditor(MoCallLog* log) : log_(log) {}
    void copyDataClear() override { log_->add("particle.copyDataClear"); }
    void addEmitterToTree() override { log_->add("particle.addEmitterToTree"); }
    void addParticleToTree() override { log_->add("particle.addParticleToTree"); }
    void deleteObjectFromTree() override { log_->add("particle.deleteObjectFromTree"); }
    void undo() override { log_->add("particle.undo"); }
    void redo() override { log_->add("particle.redo"); }
    void copyObjectFromTree() override { log_->add("particle.copyObjectFromTree"); }
    void pasteObjectFromTree() override { log_->add("particle.pasteObjectFromTree"); }
    void duplicateObjectFromTree() override { log_->add("particle.duplicateObjectFromTree"); }
    UnicodeString currentNodeType() const override { return nodeType; }
    UnicodeString currentNodeName() const override { return nodeName; }
    // Logs the new name but leaves nodeName as the test set it, so currentNodeName still returns
    // the old one.
    void renameObjectByTree(const UnicodeString& name) override {
        log_->add("particle.renameObjectByTree(" + toUtf8String(name) + ")");
    }

    UnicodeString nodeType;
    UnicodeString nodeName;

private:
    MoCallLog* log_;
};

class MoFakeMeshEditor : public MoMeshEditorHost {
public:
    ~MoFakeMeshEditor() override;
    explicit MoFakeMeshEditor(MoCallLog* log) : log_(log) {}
    void open(MoCell* cell) override { log_->add("mesh.open", cell); }
    // Each command's operation logs its name without "func": "mesh.Undo".
#define MO_FAKE_MESH_OPERATION(name) \
    void func##name() override { log_->add("mesh." #name); }
    // The macro glues "func" to the name for the method and leaves it out of the entry, so Undo
    // gives funcUndo() logging "mesh.Undo". Names here have to be spelled as in the host interface
    // after "func", since override ties them to it.
    MO_FAKE_MESH_OPERATION(Undo) MO_FAKE_MESH_OPERATION(Redo) MO_FAKE_MESH_OPERATION(BGColor)
    MO_FAKE_MESH_OPERATION(Fit) MO_FAKE_MESH_OPERATION(FreeMesh) MO_FAKE_MESH_OPERATION(GridMesh)
    MO_FAKE_MESH_OPERATION(VertexInsert) MO_FAKE_MESH_OPERATION(VertexPushback) MO_FAKE_MESH_OPERATION(SelectAll)
    MO_FAKE_MESH_OPERATION(SelectAllOuterPoints) MO_FAKE_MESH_OPERATION(SelectAllInnerPoints)
    MO_FAKE_MESH_OPERATION(SelectClear) MO_FAKE_MESH_OPERATION(XAlign) MO_FAKE_MESH_OPERATION(YAlign)
    MO_FAKE_MESH_OPERATION(Rotation) MO_FAKE_MESH_OPERATION(Scale) MO_FAKE_MESH_OPERATION(VertexDensityUP)
    MO_FAKE_MESH_OPERATION(VertexDensityDOWN) MO_FAKE_MESH_OPERATION(Delete)
    MO_FAKE_MESH_OPERATION(OuterPointCreate) MO_FAKE_MESH_OPERATION(InnerPointCreate) MO_FAKE_MESH_OPERATION(Auto)
    MO_FAKE_MESH_OPERATION(Manual) MO_FAKE_MESH_OPERATION(Select)
#undef MO_FAKE_MESH_OPERATION

private:
    MoCallLog* log_;
};

class MoFakeUsageStats : public MoUsageStatsHost {
public:
    ~MoFakeUsageStats() override;
    explicit MoFakeUsageStats(MoCallLog* log) : log_(log) {}
    void projectInfo(MoProject* p) override { log_->add("stats.projectInfo", p); }
    // Goes to a list of its own and not to the call log, so the order of commands relative to view
    // calls cannot be read from it, and counts in the log stay unaffected.
    void sendCommandLog(const UnicodeString& command) override { commands.push_back(toUtf8String(command)); }
    void addToggleSetupTrigger(const UnicodeString& trigger) override { triggers.push_back(toUtf8String(trigger)); }

    std::vector<std::string> commands;
    std::vector<std::string> triggers;

private:
    MoCallLog* log_;
};

// Dialogs answered from fields the test sets; each call is logged.
class MoFakeDialogs : public MoDialogHost {
public:
    ~MoFakeDialogs() override;
    explicit MoFakeDialogs(MoCallLog* log) : log_(log) {}
    // The default text and length limit are logged before the answer is decided, so a cancelled
    // box leaves an entry too. On cancel the result keeps the caller's value; otherwise it becomes
    // inputText, which is not cut to maxLength.
    bool inputBox(const UnicodeString& caption, const UnicodeString&, const UnicodeString& defaultText,
                  UnicodeString& result, int maxLength) override {
        log_->add("dialogs.inputBox(" + toUtf8String(defaultText) + "," + std::to_string(maxLength) + ")");
        if (!confirm) return false;
        result = inputText;
        return true;
    }
    bool createLabel(UnicodeString& name, int mode, const UnicodeString& initial) override {
        log_->add("dialogs.createLabel(" + std::to_string(mode) + "," + toUtf8String(initial) + ")");
        if (!confirm) return false;
        name = inputText;
        return true;
    }
    bool pickColor(MoRgba<unsigned char>& color) override {
        log_->add("dialogs.pickColor");
        if (!confirm) return false;
        color = pickedColor;
        return true;
    }
    // Logs how many kinds were offered. The answer is chosenKinds as it stands, not checked
    // against the offered list, so a test should pick from what the code offers.
    bool selectAttributes(const std::vector<MoAttributeKind>& offered, std::vector<MoAttributeKind>& chosen, bool,
                          bool usePreset, int) override {
        log_->add("dialogs.selectAttributes(" + std::to_string(offered.size()) + "," + std::to_string(usePreset) + ")");
        if (!confirm) return false;
        chosen = chosenKinds;
        return true;
    }
    void openRenderingSettings() override { log_->add("dialogs.openRenderingSettings"); }
    void cellMapSettings(MoCellMap* cellMap) override { log_->add("dialogs.cellMapSettings", cellMap); }
    // Runs duringPump as the box's own event loop would, then closes.
    bool inputPopBox(const UnicodeString&, const UnicodeString&, const UnicodeString& defaultText, int maxLength,
                     const PopBoxClose& onClose) override {
        log_->add("dialogs.inputPopBox(" + toUtf8String(defaultText) + "," + std::to_string(maxLength) + ")");
        // Runs first, so a test can change the project or close it while the box is still open and
        // see how the close handler copes.
        if (duringPump) duringPump();
        // Called on cancel as well, with false and the text, so the handler has to look at the
        // flag before using the text.
        onClose(confirm, inputText);
        return confirm;
    }
    void showAbout() override { log_->add("dialogs.showAbout"); }
    // The animation dialogs keep what they were handed and answer from the
    // fields below.
    bool resizeAnimation(MoProject*, std::vector<MoProjectItem*>& objects, MoVector3& factors) override {
        // Logs the factor that the dialog was opened with, before the answer replaces it: starting
        // from 1 gives "dialogs.resizeAnimation(1.000000)".
        log_->add("dialogs.resizeAnimation(" + std::to_string(factors.x) + ")");
        if (!confirm) return false;
        factors = scale;
        // An empty chosenObjects means that the user left the list alone. The fake can therefore
        // not answer with an empty list; the same holds for the two other dialogs that use the
        // field.
        if (!chosenObjects.empty()) objects = chosenObjects;
        return true;
    }
    bool optimizeKeys(MoProject*, std::vector<MoProjectItem*>& objects, MoKeyOptimizerParams& params) override {
        log_->add("dialogs.optimizeKeys(" + std::to_string(params.kinds.size()) + ")");
        if (!confirm) return false;
        // Replaces the offered kinds even when optimizerKinds is empty, its starting state, so a
        // test that expects keys to be optimized has to fill the set.
        params.kinds = optimizerKinds;
        if (!chosenObjects.empty()) objects = chosenObjects;
        return true;
    }
    bool changeCellmapReference(MoProject*, std::vector<MoProjectItem*>* objects, MoCellmapReferenceChange& change,
                                std::vector<MoAnime*>& chosen) override {
        // The first word tells how the dialog was opened, "list" when objects were passed and
        // "selection" when the pointer was null; the number is the size of the replacement map.
        log_->add(std::string("dialogs.changeCellmapReference(") + (objects ? "list" : "selection") + "," +
                  std::to_string(change.replaceMap.size()) + ")");
        // Written before the answer is given, so the list is filled on a cancel as well.
        chosen = chosenAnimes;
        return confirm;
    }
    bool scaleAnimationLength(MoProject*, std::vector<MoProjectItem*>& objects,
                              MoAnimationLengthScalerParams& params) override {
        log_->add("dialogs.scaleAnimationLength(" + std::to_string(params.scaleFactor) + ")");
        if (!confirm) return false;
        params.scaleFactor = scaleFactor;
        if (!chosenObjects.empty()) objects = chosenObjects;
        return true;
    }
    bool editSequence(const MoSequence& sequence, MoSequence& edited) override {
        log_->add("dialogs.editSequence", &sequence);
        // The test's function edits the copy even if the dialog is then cancelled, which lets a
        // test check what the caller does with unconfirmed edits. The two tag dialogs below work
        // the same way.
        if (editSequenceTo) editSequenceTo(edited);
        return confirm;
    }
    bool selectTags(MoTagSelectorParams& params) override {
        log_->add("dialogs.selectTags", static_cast<int>(params.items.size()));
        if (onSelectTags) onSelectTags(params);
        return confirm;
    }
    bool organizeTags(MoTagOrganizerParams& params) override {
        log_->add("dialogs.organizeTags", static_cast<int>(params.vocabulary.size()));
        if (onOrganizeTags) onOrganizeTags(params);
        return confirm;
    }

    // One answer for all the dialogs of this object. When an operation opens two in a row and they
    // should end differently, a callback such as onSelectTags can switch it in between.
    bool confirm = true;
    std::function<void()> duringPump;
    MoVector3 scale{1.0f, 1.0f, 1.0f};
    std::set<MoAttributeKind> optimizerKinds;
    float scaleFactor = 100.0f;
    std::vector<MoProjectItem*> chosenObjects;
    std::vector<MoAnime*> chosenAnimes;
    std::function<void(MoSequence&)> editSequenceTo;
    std::function<void(MoTagSelectorParams&)> onSelectTags;
    std::function<void(MoTagOrganizerParams&)> onOrganizeTags;
    UnicodeString inputText;
    MoRgba<unsigned char> pickedColor{0, 255, 0, 255};
    std::vector<MoAttributeKind> chosenKinds;

private:
    MoCallLog* log_;
};

// The tool windows; each is logged, the dialogs answer with confirm.
class MoFakeToolDialogs : public MoToolDialogHost {
public:
    ~MoFakeToolDialogs() override;
    explicit MoFakeToolDialogs(MoCallLog* log) : log_(log) {}
    void projectOptions(int mode, int page) override {
        log_->add("tools.projectOptions(" + std::to_string(mode) + "," + std::to_string(page) + ")");
    }
    bool oldVersionExporter(MoOldVersionExporterSettings&) override {
        log_->add("tools.oldVersionExporter");
        return confirm;
    }
    bool deprecatedFeaturesConverter(MoDeprecatedFeaturesConverterSettings& settings) override {
        log_->add("tools.deprecatedFeaturesConverter");
        // Runs whether or not the dialog is confirmed, so a test can look at the settings on a
        // cancel too.
        if (onConverter) onConverter(settings);
        return confirm;
    }
    bool projectOptimizer(MoProjectOptimizer::Option& option) override {
        log_->add("tools.projectOptimizer");
        // Applied only on a confirm, unlike onConverter, so a cancelled optimizer leaves the
        // option as the caller passed it.
        if (confirm && optimizeWith) optimizeWith(option);
        return confirm;
    }
    bool selectFolder(const UnicodeString&, UnicodeString& folder) override {
        log_->add("tools.selectFolder(" + toUtf8String(folder) + ")");
        // An empty chosenFolder counts as a cancel. It starts empty, so the dialog returns false
        // until a test sets a folder, even though confirm starts as true.
        if (!confirm || chosenFolder.IsEmpty()) return false;
        folder = chosenFolder;
        return true;
    }
    void backupSettings(MoBackupSettings&) override { log_->add("tools.backupSettings"); }
    void multiAnimation() override { log_->add("tools.multiAnimation"); }
    void spriteSheet() override { log_->add("tools.spriteSheet"); }
    void updateWindow() override { log_->add("tools.updateWindow"); }
    void updateSettings() override { log_->add("tools.updateSettings"); }
    void sendLogSettings() override { log_->add("tools.sendLogSettings"); }
    void instanceList() override { log_->add("tools.instanceList"); }
    void openEffectFile(MoEffectFile* effect) override {
        log_->add("tools.openEffectFile", effect);
    }

    bool confirm = true;
    UnicodeString chosenFolder;
    std::function<void(MoProjectOptimizer::Option&)> optimizeWith;
    // Sees the settings the converter's dialog is opened on.
    std::function<void(MoDeprecatedFeaturesConverterSettings&)> onConverter;

private:
    MoCallLog* log_;
};

// Deriving from the log matters for lifetime: a base is built before the members and destroyed
// after them, so the pointer each fake holds is valid for as long as the fake exists.
class MoRecordingHosts : public MoCallLog {
public:
    // The members are complete by the time the body registers them, so the table does not receive
    // the address of a fake that is still to be built.
    MoRecordingHosts();
    ~MoRecordingHosts();
    // A copied fake would still log to the original object, and the shared table would still point
    // to the original's fakes, so copying is ruled out.
    MoRecordingHosts(const MoRecordingHosts&) = delete;
    MoRecordingHosts& operator=(const MoRecordingHosts&) = delete;

    MoFakeTimeline timeline{this};
    MoFakeAttributePanel attributePanel{this};
    MoFakeLayout layout{this};
    MoFakeSourceList sourceList{this};
    MoFakeSourceObject sourceObject{this};
    MoFakeCellList cellList{this};
    MoFakeCurveEditor curveEditor{this};
    // These four share a class, so the name given here is all that separates their entries; tests
    // search for these exact prefixes.
    MoFakeToolWindow userData{this, "userData"};
    MoFakeToolWindow signal{this, "signal"};
    MoFakeToolWindow shader{this, "shader"};
    MoFakeToolWindow preview{this, "preview"};
    MoFakeWeightPaint weightPaint{this};
    MoFakeParticleEditor particleEditor{this};
    MoFakeMainWindow mainWindow{this};
    MoFakePlayer player{this};
    MoFakeUsageStats usageStats{this};
    MoFakeDialogs dialogs{this};
    MoFakeMeshEditor meshEditor{this};
    MoFakeToolDialogs toolDialogs{this};
};
