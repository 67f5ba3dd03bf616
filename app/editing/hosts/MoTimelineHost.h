#pragma once

#include "app/editing/hosts/MoHostOperations.h"
#include "app/foundation/MoAttributeKind.h"
#include "app/foundation/MoEnums.h"
#include "app/selection/MoFrameControlSelection.h"

class MoAnime;
struct MoLabel;
class MoPart;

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

    // ---- playback, as the player reports it
    virtual void onPlayStart() {}
    // showFrame: show the frame (-1: the panel's current frame).
    virtual void onPlayStop(bool showFrame, int frame) {}
    // From the render thread while playing: only stores the frame.
    virtual void setPlayingFrame(int frame) {}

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

    // ---- what commands ask of the panel
    // Its Chart or ChartSlider control has the focus.
    virtual bool isChartFocused() const { return false; }
    // Forgets the animation it shows (the program is ending).
    virtual void clearShownAnime() {}
    virtual void treeExpandAllChildren() {}
    virtual void toggleChartSelection(int frame) {}
    // The label under the pointer of the frame slider, null when none.
    virtual MoLabel* sliderLabel() const { return nullptr; }
    // Writes the rate into the frames-per-second field, which applies it.
    virtual void setFpsText(int fps) {}
    virtual void treeFoldAllAttributeLines() {}
    // Folds (or expands) the rows of every part of the type.
    virtual void foldOrAllExpandPartType(bool fold, MoPartType type) {}
    virtual void partToggleVisibility() {}
    virtual void partToggleAllVisibility() {}
    virtual void partToggleExcludeVisibility() {}
    virtual void jumpToSourceAnime() {}
    virtual void returnTopParentAnime() {}
    // Drops the pending slow click, so that the click that opened a rename
    // box does not start another rename.
    virtual void suppressPendingClick() {}
    // Drops the key selection of the chart (a press on the canvas).
    virtual void clearChartSelection() {}
};

// The operations above, for MoHostOperations.
#define MO_TIMELINE_HOST_OPERATIONS(X)                                                                      \
    X(currentFrame) X(lastFrame) X(setCurrentFrame) X(rebuild) X(setContentUsable) X(selectPartRow)         \
    X(clearPlayArea) X(setPlayArea) X(repaintChartSlider) X(activeRowExpanded) X(clearActiveRowExpandState) \
    X(chartZoomIn) X(chartZoomOut) X(toggleFoldCurrentRow) X(treeExpandActivePartAttributeLinesOnly)        \
    X(updatePart) X(redrawPartTreeRow) X(redrawPartChartRow) X(repaintTree) X(repaintChart)                 \
    X(setControlEnabled) X(rebuildRows) X(onPlayStart) X(onPlayStop) X(setPlayingFrame) X(frameCount)       \
    X(selectedAttributeKeys)                                                                                \
    X(isKeySelectionOnAttributeLines) X(activeAttributeLinePart) X(getSelectedPartKeys)                     \
    X(selectedAttributeLines) X(getTreeParts) X(activeRowPart) X(isPartRowSelected) X(getDisplayedParts)    \
    X(setFrameControlSelection) X(isChartFocused) X(clearShownAnime) X(treeExpandAllChildren)               \
    X(toggleChartSelection) X(sliderLabel) X(setFpsText) X(treeFoldAllAttributeLines)                       \
    X(foldOrAllExpandPartType) X(partToggleVisibility) X(partToggleAllVisibility)                           \
    X(partToggleExcludeVisibility) X(jumpToSourceAnime) X(returnTopParentAnime) X(suppressPendingClick)     \
    X(clearChartSelection)
MO_HOST_OPERATIONS(MoTimelineHost, MO_TIMELINE_HOST_OPERATIONS);
