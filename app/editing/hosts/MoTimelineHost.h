#pragma once

#include "app/editing/hosts/MoHostOperations.h"
#include "app/foundation/MoAttributeKind.h"
#include "app/foundation/MoEnums.h"
#include "app/selection/MoFrameControlSelection.h"

class MoAnime;
struct MoLabel;
class MoPart;

// The operations of MoTimelineHost, a row each (MoHostOperations.h).
#define MO_TIMELINE_HOST_OPERATIONS(OP)                                                                               \
    OP(int, currentFrame, () const, { return 0; })                                                                    \
    OP(int, lastFrame, () const, { return 0; })                                                                       \
    /* Clamps and shows the frame; scroll brings it into view, seek moves the player. */                              \
    OP(void, setCurrentFrame, (int frame, bool scroll, bool seek), {})                                                \
    OP(void, rebuild, (MoAnime* anime), {})                                                                           \
    OP(void, setContentUsable, (bool usable), {})                                                                     \
    /* Part null clears the row selection; kind -1 selects no attribute line. */                                      \
    OP(void, selectPartRow, (bool rowFlag, MoPart* part, MoAttributeKind kind), {})                                   \
    /* The play area, also in the player. */                                                                          \
    OP(void, clearPlayArea, (), {})                                                                                   \
    OP(void, setPlayArea, (int first, int last), {})                                                                  \
    OP(void, repaintChartSlider, (), {})                                                                              \
    /* The recorded expand state of the active row's attribute lines. */                                              \
    OP(bool, activeRowExpanded, () const, { return false; })                                                          \
    OP(void, clearActiveRowExpandState, (), {})                                                                       \
    OP(void, chartZoomIn, (), {})                                                                                     \
    OP(void, chartZoomOut, (), {})                                                                                    \
    OP(void, toggleFoldCurrentRow, (), {})                                                                            \
    OP(void, treeExpandActivePartAttributeLinesOnly, (), {})                                                          \
    OP(void, updatePart, (MoPart* part), {})                                                                          \
    OP(void, redrawPartTreeRow, (MoPart* part), {})                                                                   \
    OP(void, redrawPartChartRow, (MoPart* part), {})                                                                  \
    OP(void, repaintTree, (), {})                                                                                     \
    OP(void, repaintChart, (), {})                                                                                    \
    OP(void, setControlEnabled, (Control control, bool enabled), {})                                                  \
    /* Rebuilds the rows; the three flags choose what is rebuilt (the part */                                         \
    /* tree, the row contents, the attribute lines). */                                                               \
    OP(void, rebuildRows, (bool tree, bool rows, bool lines), {})                                                     \
    /* ---- playback, as the player reports it */                                                                     \
    OP(void, onPlayStart, (), {})                                                                                     \
    /* showFrame: show the frame (-1: the panel's current frame). */                                                  \
    OP(void, onPlayStop, (bool showFrame, int frame), {})                                                             \
    /* From the render thread while playing: only stores the frame. */                                                \
    OP(void, setPlayingFrame, (int frame), {})                                                                        \
    /* ---- the live selection, as the controller reads and applies it */                                             \
    OP(int, frameCount, () const, { return 0; })                                                                      \
    /* Keys selected on attribute lines of the active part; lent to selection */                                      \
    /* records, which may erase from it. Null when the panel keeps none. */                                           \
    OP(MoFrameControlSelection::AttributeKeySet*, selectedAttributeKeys, (), { return nullptr; })                     \
    /* Set when the last key selection was made on attribute lines, cleared */                                        \
    /* when it was made on part rows. */                                                                              \
    OP(bool, isKeySelectionOnAttributeLines, () const, { return false; })                                             \
    /* The part of the active attribute-line row, null without one. */                                                \
    OP(MoPart*, activeAttributeLinePart, () const, { return nullptr; })                                               \
    /* Keys selected on part rows, as (the row's part, frame). */                                                     \
    OP(void, getSelectedPartKeys, (MoFrameControlSelection::PartKeySet& out) const, { out.clear(); })                 \
    /* Attribute lines selected on the active part; lent like the keys. */                                            \
    OP(MoFrameControlSelection::AttributeKindSet*, selectedAttributeLines, (), { return nullptr; })                   \
    /* The parts of the selected rows in tree order. */                                                               \
    OP(void, getTreeParts, (std::vector<MoPart*>& out) const, { out.clear(); })                                       \
    OP(MoPart*, activeRowPart, () const, { return nullptr; })                                                         \
    /* Whether the part has a row and that row is selected. */                                                        \
    OP(bool, isPartRowSelected, (const MoPart* part) const, { return false; })                                        \
    /* The parts of the displayed rows in row order. */                                                               \
    OP(void, getDisplayedParts, (std::vector<MoPart*>& out) const, { out.clear(); })                                  \
    /* Applies a selection to rows, chart and status line. */                                                         \
    OP(bool, setFrameControlSelection, (const MoFrameControlSelection& selection), { return false; })                 \
    /* ---- what commands ask of the panel */                                                                         \
    /* Its Chart or ChartSlider control has the focus. */                                                             \
    OP(bool, isChartFocused, () const, { return false; })                                                             \
    /* Forgets the animation it shows (the program is ending). */                                                     \
    OP(void, clearShownAnime, (), {})                                                                                 \
    OP(void, treeExpandAllChildren, (), {})                                                                           \
    OP(void, toggleChartSelection, (int frame), {})                                                                   \
    /* The label under the pointer of the frame slider, null when none. */                                            \
    OP(MoLabel*, sliderLabel, () const, { return nullptr; })                                                          \
    /* Writes the rate into the frames-per-second field, which applies it. */                                         \
    OP(void, setFpsText, (int fps), {})                                                                               \
    OP(void, treeFoldAllAttributeLines, (), {})                                                                       \
    /* Folds (or expands) the rows of every part of the type. */                                                      \
    OP(void, foldOrAllExpandPartType, (bool fold, MoPartType type), {})                                               \
    OP(void, partToggleVisibility, (), {})                                                                            \
    OP(void, partToggleAllVisibility, (), {})                                                                         \
    OP(void, partToggleExcludeVisibility, (), {})                                                                     \
    OP(void, jumpToSourceAnime, (), {})                                                                               \
    OP(void, returnTopParentAnime, (), {})                                                                            \
    /* Drops the pending slow click, so that the click that opened a rename */                                        \
    /* box does not start another rename. */                                                                          \
    OP(void, suppressPendingClick, (), {})                                                                            \
    /* Drops the key selection of the chart (a press on the canvas). */                                               \
    OP(void, clearChartSelection, (), {})

// The timeline panel: it holds the editor's current frame.
class MoTimelineHost {
public:
    // The controls that follow the editor mode and sequence playback.
    enum class Control { ToolBarLayout, FrameTimeEdit, TotalFramesEdit, StartFrameEdit, EndFrameEdit, UnitTimeEdit,
                         UnitTimeDropDown };

    virtual ~MoTimelineHost() = default;

    MO_TIMELINE_HOST_OPERATIONS(MO_HOST_DECLARE_OPERATION)
};

MO_HOST_OPERATIONS(MoTimelineHost, MO_TIMELINE_HOST_OPERATIONS);
