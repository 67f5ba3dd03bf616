#pragma once
// The panels, tool windows, main window and preview player as the controller
// and the view updater see them. The windows implement these when they are
// created and register in MoGetControllerHosts(); a window that does not
// exist (no main window, a tool window not opened yet) is simply not told.
// Every operation has a neutral default so that a window implements only
// what it shows.

#include "app/editing/MoFrameControlSelection.h"
#include "app/foundation/MoAttributeKind.h"
#include "app/foundation/MoEnums.h"
#include "platform/rtl/UnicodeString.h"

#include <functional>
#include <vector>

class MoAnime;
class MoAttribute;
class MoCell;
class MoCellMap;
class MoEffectFile;
class MoIntPoint;
class MoPart;
class MoProject;
class MoProjectItem;
class MoSequence;
class MoTag;
class MoWindowLayout;

// The timeline panel: it holds the editor's current frame.
class MoTimelineHost {
public:
    // The controls that follow the editor mode and sequence playback.
    enum class Control { ToolBarLayout, FrameTimeEdit, TotalFramesEdit, StartFrameEdit, EndFrameEdit, UnitTimeEdit,
                         UnitTimeDropDown };

    virtual ~MoTimelineHost() = default;

    virtual int currentFrame() const { return 0; }
    virtual int lastFrame() const { return 0; }
    // Clamps and shows the frame; scroll brings it into view, seek moves the player.
    virtual void setCurrentFrame(int frame, bool scroll, bool seek) {}
    virtual void rebuild(MoAnime* anime) {}
    virtual void setContentUsable(bool usable) {}
    // Part null clears the row selection; kind -1 selects no attribute line.
    virtual void selectPartRow(bool rowFlag, MoPart* part, MoAttributeKind kind) {}
    // The play area, also in the player.
    virtual void clearPlayArea() {}
    virtual void setPlayArea(int first, int last) {}
    virtual void repaintChartSlider() {}
    // The recorded expand state of the active row's attribute lines.
    virtual bool activeRowExpanded() const { return false; }
    virtual void clearActiveRowExpandState() {}
    virtual void chartZoomIn() {}
    virtual void chartZoomOut() {}
    virtual void toggleFoldCurrentRow() {}
    virtual void treeExpandActivePartAttributeLinesOnly() {}
    virtual void updatePart(MoPart* part) {}
    virtual void redrawPartTreeRow(MoPart* part) {}
    virtual void redrawPartChartRow(MoPart* part) {}
    virtual void repaintTree() {}
    virtual void repaintChart() {}
    virtual void setControlEnabled(Control control, bool enabled) {}
    // Rebuilds the rows; the three flags choose what is rebuilt (the part
    // tree, the row contents, the attribute lines).
    virtual void rebuildRows(bool tree, bool rows, bool lines) {}

    // ---- the live selection, as the controller reads and applies it
    virtual int frameCount() const { return 0; }
    // Keys selected on attribute lines of the active part; lent to selection
    // records, which may erase from it. Null when the panel keeps none.
    virtual MoFrameControlSelection::AttributeKeySet* selectedAttributeKeys() { return nullptr; }
    // Set when the last key selection was made on attribute lines, cleared
    // when it was made on part rows.
    virtual bool isKeySelectionOnAttributeLines() const { return false; }
    // The part of the active attribute-line row, null without one.
    virtual MoPart* activeAttributeLinePart() const { return nullptr; }
    // Keys selected on part rows, as (the row's part, frame).
    virtual void getSelectedPartKeys(MoFrameControlSelection::PartKeySet& out) const { out.clear(); }
    // Attribute lines selected on the active part; lent like the keys.
    virtual MoFrameControlSelection::AttributeKindSet* selectedAttributeLines() { return nullptr; }
    // The parts of the selected rows in tree order.
    virtual void getTreeParts(std::vector<MoPart*>& out) const { out.clear(); }
    virtual MoPart* activeRowPart() const { return nullptr; }
    // Whether the part has a row and that row is selected.
    virtual bool isPartRowSelected(const MoPart* part) const { return false; }
    // The parts of the displayed rows in row order.
    virtual void getDisplayedParts(std::vector<MoPart*>& out) const { out.clear(); }
    // Applies a selection to rows, chart and status line.
    virtual bool setFrameControlSelection(const MoFrameControlSelection& selection) { return false; }
};

// The attribute panel.
class MoAttributePanelHost {
public:
    virtual ~MoAttributePanelHost() = default;

    virtual void rebuild(MoProject* project) {}
    virtual void changeAnime(MoAnime* anime) {}
    virtual void changePart(MoPart* part) {}
    virtual void updateSelectionDisplay() {}
    // The frame the panel shows.
    virtual int shownFrame() const { return 0; }
    virtual void changeTime(int frame) {}
    virtual void updatePartNameDisplay() {}
    // Shows the current values again.
    virtual void update() {}
    // Re-evaluates which attribute rows are usable.
    virtual void refreshRowStates() {}
};

// The layout panel, its information panel and the canvas logic behind it.
class MoLayoutHost {
public:
    virtual ~MoLayoutHost() = default;

    virtual void rebuild(MoAnime* anime) {}
    // Clears the part selection, reloads the canvas colours, re-applies the animation.
    virtual void resetCanvas() {}
    virtual void resetViewPosition() {}
    virtual void rebuildInfo(MoAnime* anime, bool flag) {}
    virtual void setInfoContentUsable(bool usable) {}
    virtual void updateView() {}
    virtual void changePart(MoPart* part, int frame) {}
    virtual void onPartUpdate(MoPart* part) {}
    virtual void selectParts(const std::vector<MoPart*>& parts) {}
    virtual void updateGuideline() {}
    // The canvas's own list of selected parts.
    virtual std::vector<MoPart*>& selectedParts() = 0;
};

// The source tree of the project's documents.
class MoSourceListHost {
public:
    virtual ~MoSourceListHost() = default;

    virtual void rebuild(MoProject* project, bool flag) {}
    virtual void setCurrentAnime(MoAnime* anime) {}
    virtual void setCurrentCellMap(MoCellMap* cellMap) {}
    virtual void setCurrentSequence(MoSequence* sequence) {}
    virtual void setCurrentItem(MoProjectItem* item) {}
    virtual void addObject(MoProjectItem* item, bool flag) {}
    virtual void removeObject(MoProjectItem* item) {}
    virtual void updateObjectItem(MoProjectItem* item) {}
    virtual void updateAllItemStates() {}
    virtual void updatePaneCaption(bool modified) {}
    // The selected entry: its object (null when none), kind name and text.
    virtual MoProjectItem* selectedObject() const { return nullptr; }
    virtual UnicodeString selectedKindName() const { return UnicodeString(); }
    virtual UnicodeString selectedText() const { return UnicodeString(); }
    // Replace the list by the texts of the collapsed animation-pack
    // (sequence-pack) nodes; without a tree the list stays as it is.
    virtual void getCloseMoaeName(std::vector<UnicodeString>& names) const {}
    virtual void getCloseMoseName(std::vector<UnicodeString>& names) const {}
};

// The cell-map view beside the cell list.
class MoSourceObjectHost {
public:
    virtual ~MoSourceObjectHost() = default;

    virtual void rebuild(MoCellMap* cellMap) {}
    virtual void setCurrentAnime() {}
    virtual void setCurrentCell(MoCell* cell) {}
    virtual void onPartChange(MoPart* part) {}
    virtual void onCellUpdate(MoCell* cell) {}
    virtual void onTimeChange(int frame) {}
    virtual void onUVAnimeChange() {}
};

// The cell list.
class MoCellListHost {
public:
    virtual ~MoCellListHost() = default;

    virtual void rebuild(MoCellMap* cellMap) {}
    virtual void releaseThumbnailRender() {}
    virtual void setCurrentCell(MoCell* cell, bool flag) {}
    virtual void animeChanged() {}
    virtual void updateThumbnails() {}
    virtual void updateCell(MoCell* cell, bool flag) {}
    virtual void updateTagFilter(const std::vector<MoTag>& tags) {}
    virtual void startThumbnailRender() {}
    virtual std::vector<MoCell*> selectedCells() const { return {}; }
    virtual void setCellSelection(const std::vector<MoCell*>& cells) {}
};

// The curve editor window.
class MoCurveEditorHost {
public:
    virtual ~MoCurveEditorHost() = default;

    virtual void rebuild(MoProject* project) {}
    virtual void reset() {}
    virtual void updatePart(MoPart* part) {}
    virtual void setAttribute(MoAttribute* track, bool flag) {}
    // The track it shows, null when none.
    virtual MoAttribute* attribute() const { return nullptr; }
    // -1 when it shows no attribute.
    virtual MoAttributeKind currentAttributeKind() const { return MoAttributeKind::invalid; }
    virtual int currentFrame() const { return 0; }
    virtual void setCurrentFrame(int frame) {}
    // Replaces the selected key frames and repaints.
    virtual void setKeySelection(const std::vector<int>& frames) {}
};

// A tool window that follows the editing context: the user-data, signal and
// shader editors, the weight-paint window and the preview window.
class MoToolWindowHost {
public:
    virtual ~MoToolWindowHost() = default;

    virtual void onChangeProject(MoProject* project) {}
    virtual void onChangeAnimation(MoAnime* anime) {}
    virtual void onChangePart(MoPart* part) {}
    virtual void onChangeTime(int frame) {}
    // Shows the values of the current keys again after an edit.
    virtual void onUpdate() {}
};

// The weight-paint window, with its own edit history.
class MoWeightPaintHost : public MoToolWindowHost {
public:
    virtual void onCloseProject() {}
    virtual void onChangeVertexSelection(const std::vector<int>& indices) {}
    virtual bool canUndo() const { return false; }
    virtual bool canRedo() const { return false; }
    // The window is the application's active form.
    virtual bool isActiveForm() const { return false; }
};

class MoPreviewHost : public MoToolWindowHost {
public:
    // Rebuilds its part states after the model changed.
    virtual void rebuild() {}
    // Restarts playback after an effect file changed.
    virtual void onUpdateEffect(MoProjectItem* effectFile) {}
    // Adapts the window to the animation's new canvas size.
    virtual void onChangeAnimationCanvasSize(const MoIntPoint& size) {}
};

class MoParticleEditorHost {
public:
    virtual ~MoParticleEditorHost() = default;

    // Drops the effect nodes copied in the editor.
    virtual void copyDataClear() {}
};

// The main window and its deferred-call queue.
class MoMainWindowHost {
public:
    virtual ~MoMainWindowHost() = default;

    virtual bool isVisible() const { return true; }
    // Recomputes the enabled state of the project-level commands.
    virtual void updateCommandStates(bool visible) {}
    virtual UnicodeString caption() const { return UnicodeString(); }
    virtual void setCaption(const UnicodeString& caption) {}
    virtual void setVer4IndicatorVisible(bool visible) {}
    virtual void captureLayout(MoWindowLayout& layout) {}
    virtual void applyLayout(const MoWindowLayout& layout) {}
    virtual void resetLayoutSettings() {}
    // Closes the tool windows before the project goes; false when one refuses.
    virtual bool closeSubForms() { return true; }
    // Queues a call on the user-interface thread; it runs again until it
    // returns true (or once more per interval while keep is set).
    virtual void postTimerProc(std::function<bool()> callback, bool keep, int interval) {}
    // Pops up the interpolation types at the mouse (current is not marked);
    // the one picked, -1 when dismissed, 0 for an empty list or while
    // another such menu is open.
    virtual MoInterpolationType showInterpolationSelector(const std::vector<MoInterpolationType>& types,
                                                          MoInterpolationType current) {
        return MoInterpolationType::invalid;
    }
};

// The preview player as the controller drives it.
class MoPreviewPlayerHost {
public:
    virtual ~MoPreviewPlayerHost() = default;

    virtual void change(MoAnime* anime) {}
    // Rebuilds the part states after the model changed.
    virtual void rebuild() {}
    virtual void stop() {}
    virtual bool hasAnime() const { return false; }
    // The deepest instance nesting of the loaded animation, 0 without one.
    virtual int checkInstanceStack() { return 0; }
    // The play range (inclusive frames); set false clears it.
    virtual void setPlayRange(bool set, int first, int last) {}
    virtual bool playRangeSet() const { return false; }
    virtual int playRangeFirst() const { return 0; }
    virtual int playRangeLast() const { return 0; }
    // The animation being played, null without one.
    virtual MoAnime* anime() const { return nullptr; }
    virtual void setFrame(int frame) {}
};

// Hands the closed project to the usage statistics.
class MoUsageStatsHost {
public:
    virtual ~MoUsageStatsHost() = default;

    virtual void projectInfo(MoProject* project) {}
};

// Who is there to be told; each pointer is null while its window does not
// exist, and is not owned.
struct MoControllerHosts {
    MoTimelineHost* timeline = nullptr;
    MoAttributePanelHost* attributePanel = nullptr;
    MoLayoutHost* layout = nullptr;
    MoSourceListHost* sourceList = nullptr;
    MoSourceObjectHost* sourceObject = nullptr;
    MoCellListHost* cellList = nullptr;
    MoCurveEditorHost* curveEditor = nullptr;
    MoToolWindowHost* userDataEditor = nullptr;
    MoToolWindowHost* signalEditor = nullptr;
    MoToolWindowHost* shaderEditor = nullptr;
    MoWeightPaintHost* weightPaint = nullptr;
    MoPreviewHost* preview = nullptr;
    MoParticleEditorHost* particleEditor = nullptr;
    MoMainWindowHost* mainWindow = nullptr;
    MoPreviewPlayerHost* player = nullptr;
    MoUsageStatsHost* usageStats = nullptr;
};

MoControllerHosts& MoGetControllerHosts();

// Queues the callback on the main window's deferred-call queue; nothing
// happens without a main window.
void MoPostTimerProc(std::function<bool()> callback, bool keep, int interval);
