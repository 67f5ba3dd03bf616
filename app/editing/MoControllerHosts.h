#pragma once
// The panels, tool windows, main window and preview player as the controller
// and the view updater see them. The windows implement these when they are
// created and register in MoGetControllerHosts(); a window that does not
// exist (no main window, a tool window not opened yet) is simply not told.
// Every operation has a neutral default so that a window implements only
// what it shows.

#include "app/foundation/MoAttributeKind.h"
#include "app/foundation/MoEnums.h"
#include "app/foundation/MoFrameControlSelection.h"
#include "app/model/MoTag.h"
#include "platform/rtl/UnicodeString.h"

#include <functional>
#include <map>
#include <set>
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
class MoWindowLayout;
class TObject;
struct MoCellmapReferenceChange;
class MoToolDialogHost;
class MoKeyOptimizerParams;
class MoVector3;
struct MoAnimationLengthScalerParams;

class MoLabel;
template <typename T>
class MoRgba;
class TCommonCustomForm;
class TStyleBook;
struct TDragObject;
enum class TDragOperation;

// The forms and panes a command can be aimed at.
enum class MoWindowId {
    none, curveEditor, meshEditor, particleEditor, userDataEditor, manualWeight, signalEditor, preview,
    cellPivotEditor, sourceList, sourceObject, objectList, layout, layoutInfo, frameControl, attribute, mainForm,
    other
};

// The commands of the layout panel and its canvas core that the dispatcher
// runs (not the canvas's drag operations, MoLayoutOperation of the canvas);
// the parameter is used where the operation takes a number.
#define MO_LAYOUT_COMMANDS(X)                                                                                 \
    X(FocusSelectionViewPosition) X(ToggleParentalRelation) X(ToggleTransLock) X(TogglePivotLock)             \
    X(ToggleRotLock) X(ToggleScaleLock) X(ToggleMaskDisp) X(ToggleNormalPartsLock) X(ToggleBoneDisp)           \
    X(ToggleBoneWeightLayer) X(ToggleAutoWeight) X(ToggleManualWeight) X(ShowManualWeightDialog)               \
    X(HideManualWeightDialog) X(ToggleShowPartName) X(ChangeKeyControlMode) X(SelectBackPart) X(ZoomIn)        \
    X(ZoomOut) X(SetEditModeGizmoSRT) X(SetEditModeGizmoScale) X(SetEditModeVertex) X(ChangeGridSize)          \
    X(ChangeGridColor) X(ShowGuidelineSettingDialog) X(ChangeBGColor) X(ChangeIKLink) X(ToggleDeformDragMode)  \
    X(ToggleBoneCreateMode) X(DeleteGuideline) X(DeleteGuidelineAll) X(CopyToGuidelineSetting)                 \
    X(PasteFromGuidelineSetting) X(ChangeManualWeightModeDirect) X(CopyManualWeight) X(PasteManualWeight)      \
    X(ChangeManualWeightModeBrush) X(SwitchManualWeightPaintAndErase) X(SwitchManualWeightViewFilter)          \
    X(SetManualWeightCircleSizeLarge) X(SetManualWeightCircleSizeMedium) X(SetManualWeightCircleSizeSmall)     \
    X(EditManualWeightBrush) X(ChangeManualWeightBrush) X(ChangeManualWeightBone)
#define MO_ENUM_ENTRY(name) name,
enum class MoLayoutCommand { MO_LAYOUT_COMMANDS(MO_ENUM_ENTRY) };
#undef MO_ENUM_ENTRY
const char* MoLayoutCommandName(MoLayoutCommand operation);

// The operations of the mesh editor that its commands run.
#define MO_MESH_EDITOR_OPERATIONS(X)                                                                              \
    X(Undo) X(Redo) X(BGColor) X(Fit) X(FreeMesh) X(GridMesh) X(VertexInsert) X(VertexPushback) X(SelectAll)    \
    X(SelectAllOuterPoints) X(SelectAllInnerPoints) X(SelectClear) X(XAlign) X(YAlign) X(Rotation) X(Scale)     \
    X(VertexDensityUP) X(VertexDensityDOWN) X(Delete) X(OuterPointCreate) X(InnerPointCreate) X(Auto) X(Manual) \
    X(Select)
#define MO_ENUM_ENTRY(name) name,
enum class MoMeshEditorOperation { MO_MESH_EDITOR_OPERATIONS(MO_ENUM_ENTRY) };
#undef MO_ENUM_ENTRY
const char* MoMeshEditorOperationName(MoMeshEditorOperation operation);

// The operations of the particle editor's effect tree that its commands run.
#define MO_PARTICLE_EDITOR_OPERATIONS(X)                                                                          \
    X(AddEmitter) X(AddParticle) X(DeleteObject) X(Undo) X(Redo) X(CopyObjectFromTree) X(PasteObjectFromTree)  \
    X(DuplicateObjectFromTree)
#define MO_ENUM_ENTRY(name) name,
enum class MoParticleEditorOperation { MO_PARTICLE_EDITOR_OPERATIONS(MO_ENUM_ENTRY) };
#undef MO_ENUM_ENTRY
const char* MoParticleEditorOperationName(MoParticleEditorOperation operation);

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
    // The interpolation shown in the panel's curve field.
    virtual void setCurveInterpolationType(MoInterpolationType type) {}
    // Focuses the attribute's row and opens its editor window.
    virtual void openToolWindow(MoAttributeKind kind) {}
    // Selects the attribute's row and focuses its value editor.
    virtual void focusAttributeRow(MoAttributeKind kind) {}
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
    // Recomputes and redraws the canvas; also after a display toggle, whose
    // view setting and check mark the command has already flipped.
    virtual void updateView() {}
    virtual void changePart(MoPart* part, int frame) {}
    virtual void onPartUpdate(MoPart* part) {}
    virtual void selectParts(const std::vector<MoPart*>& parts) {}
    virtual void updateGuideline() {}
    // The canvas's own list of selected parts.
    virtual std::vector<MoPart*>& selectedParts() = 0;
    // Runs one operation of the panel or its canvas core.
    virtual void perform(MoLayoutCommand operation, int parameter) {}
    // Rebuilds the tool pop-up after a command.
    virtual void recloneLayoutToolPopup() {}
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
    // The full path of the selected entry's file or folder (absolute when
    // asked), empty when none.
    virtual UnicodeString fullPathOfSelection(bool absolute) const { return UnicodeString(); }
    // Shows the renamed item under its new text (a document: its new path).
    virtual void renameObject(MoProjectItem* item, const UnicodeString& text) {}
    virtual void suppressPendingClick() {}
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

    // ---- what commands ask of the view
    // A cell from the view's selection; askName asks for its name first,
    // edit opens it for editing afterwards.
    virtual void createCell(bool edit, bool askName) {}
    virtual void detachCell() {}
    virtual void inputCellPosSize() {}
    virtual void zoom(bool in, bool atPointer) {}
    virtual void showGrid() {}
    virtual void toggleSnapToGrid() {}
    virtual void changeGridSize() {}
    virtual void changeGridColor() {}
    virtual void changeBGColor() {}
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
    // The row under the last left press, when a drag's source is the list:
    // its cell, or no cell and its animation in the animation listing.
    // False for another source or without a pressed row.
    virtual bool pressedItem(const TObject* dragSource, MoCell** cell, MoAnime** anime) const { return false; }

    // ---- what commands ask of the list
    virtual void editCell() {}
    // 0 lists the cells of the current cell map; 1 is the second listing,
    // in which the cell editing commands do nothing.
    virtual int listMode() const { return 0; }
    virtual void setListMode(int mode) {}
    virtual void selectUnreferencedCells() {}
    virtual void selectAllCells() {}
    virtual void clearTagFilter() {}
    // Whether the list is filtered by tags.
    virtual bool hasTagFilter() const { return false; }
    // Focuses the tag filter field and opens its list.
    virtual void moveToTagFilter() {}
    virtual void suppressPendingClick() {}
    // The object of the row being dragged out of the list (a cell or an
    // animation); null while nothing is dragged.
    virtual MoProjectItem* dragItemObject() const { return nullptr; }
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
    // The selected key frames in ascending order; false when it keeps none.
    virtual bool getKeySelection(std::vector<int>& frames) const { return false; }
    // Whether a key command may act on the editor now (no text field has
    // the keys).
    virtual bool isShortcutkeyAcceptable() const { return true; }

    // ---- what commands ask of the editor
    // Adds a key at the graph position, or moves the selected one there.
    virtual void addOrMoveKeyHere(float x, float y) {}
    // The numeric input of the curve parameters.
    virtual void inputCurveParam() {}
    virtual void zoomKeysSelectedOrInPlaybackRange() {}
    virtual void zoomAllKeys() {}
    // One zoom step of both axes (step +1 in, -1 out).
    virtual void zoomChangeHV(int step, bool centred) {}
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
    virtual void undo() {}
    virtual void redo() {}
};

class MoPreviewHost : public MoToolWindowHost {
public:
    // Rebuilds its part states after the model changed.
    virtual void rebuild() {}
    // Restarts playback after an effect file changed.
    virtual void onUpdateEffect(MoProjectItem* effectFile) {}
    // Adapts the window to the animation's new canvas size.
    virtual void onChangeAnimationCanvasSize(const MoIntPoint& size) {}

    // ---- what commands ask of the window
    // The colour picker for the background.
    virtual void changeBGColor() {}
    virtual void zoomIn() {}
    virtual void zoomOut() {}
    virtual void stop() {}
    virtual void play() {}
    virtual void setLoop(bool loop) {}
};

class MoParticleEditorHost {
public:
    virtual ~MoParticleEditorHost() = default;

    // Drops the effect nodes copied in the editor.
    virtual void copyDataClear() {}

    // ---- what commands ask of the editor
    virtual void perform(MoParticleEditorOperation operation) {}
    // The selected node of the effect tree: its type ("Root", "Emitter",
    // ...; empty without a selection) and name.
    virtual UnicodeString currentNodeType() const { return UnicodeString(); }
    virtual UnicodeString currentNodeName() const { return UnicodeString(); }
    virtual void renameObjectByTree(const UnicodeString& name) {}
};

// The mesh editor, made with the main window.
class MoMeshEditorHost {
public:
    virtual ~MoMeshEditorHost() = default;

    virtual void perform(MoMeshEditorOperation operation) {}
    // Opens the editor on the cell's mesh.
    virtual void open(MoCell* cell) {}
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
    // Writes the rectangles it clipped back into the layout.
    virtual void applyLayout(MoWindowLayout& layout) {}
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

    // ---- what commands ask of the main window
    // The application's active form; mainForm while the main window is.
    virtual MoWindowId activeForm() const { return MoWindowId::none; }
    // The pane that has the focus ("Layout", "FrameControl", ...).
    virtual UnicodeString activePaneName() const { return UnicodeString(); }
    // The pane or window that owns the focused control; none without focus.
    virtual MoWindowId focusedControlOwner() const { return MoWindowId::none; }
    // Opens the recent project the command names ("RecentProject3") on the
    // next tick of the recent-file timer.
    virtual void startRecentFileProcess(const UnicodeString& command) {}
    virtual bool isPaneVisible(const UnicodeString& pane) const { return false; }
    virtual bool isPaneDockedVisible(const UnicodeString& pane) const { return false; }
    virtual void showPane(const UnicodeString& pane, bool show) {}
    // Brings the pane forward and makes it the active target.
    virtual void activatePane(const UnicodeString& pane) {}
    // Makes the pane the active target of the generic commands and the key
    // bindings (what activePaneName answers afterwards); a pane's own press
    // or focus does it.
    virtual void setActiveTarget(const UnicodeString& pane) {}
    // The pane's title in both of its captions; nothing for an unknown pane.
    virtual void setPaneText(const UnicodeString& pane, const UnicodeString& text) {}
    virtual bool isFullScreen() const { return false; }
    virtual void setFullScreen(bool fullScreen) {}
    // The tool windows that the Show commands toggle: the curve editor
    // (which opens on the track it last edited), the user-data and signal
    // editors and the preview window.
    virtual bool isToolWindowVisible(MoWindowId window) const { return false; }
    virtual void showToolWindow(MoWindowId window, bool show) {}
    // Shows the outcome of an update check; silent hides a failure.
    virtual void showUpdateCheckResult(bool succeeded, const UnicodeString& latestVersion, bool silent) {}

    // ---- what the panes ask of the main window
    virtual void setPaneTitle(const UnicodeString& pane, const UnicodeString& title) {}
    virtual bool isPaneFloating(const UnicodeString& pane) const { return false; }
    // The window the pane shows in: its floating window, else the main
    // window; null without one.
    virtual TCommonCustomForm* paneWindow(const UnicodeString& pane) const { return nullptr; }
    // The style book the panes share; null without one.
    virtual TStyleBook* styleBook() const { return nullptr; }
    // The height of the container that holds the docked pane; 0 without one.
    virtual float paneContainerHeight(const UnicodeString& pane) const { return 0; }
    virtual void setPaneContainerHeight(const UnicodeString& pane, float height) {}
    // The drags every window passes on: dropped files and pane headers.
    virtual void formDragEnter(TCommonCustomForm* form, const TDragObject& data, float x, float y) {}
    virtual void formDragOver(TCommonCustomForm* form, const TDragObject& data, float x, float y,
                              TDragOperation& operation) {}
    virtual void formDragDrop(TCommonCustomForm* form, const TDragObject& data, float x, float y) {}
    virtual void formDragLeave(TCommonCustomForm* form) {}
};

// What the tag selector edits: the tags of some cells, and perhaps the
// project's tag vocabulary on the way.
struct MoTagSelectorParams {
    UnicodeString caption;
    std::vector<MoTag> vocabulary;   // in: the project's; out: the edited one
    bool vocabularyChanged = false;
    std::vector<MoProjectItem*> items;
    std::set<UnicodeString> attach;
    std::set<UnicodeString> detach;
    std::map<UnicodeString, UnicodeString> renames;   // old name to new name
};

// What the tag organiser edits: the project's tag vocabulary.
struct MoTagOrganizerParams {
    UnicodeString caption;
    std::vector<MoTag> vocabulary;   // in and out
    std::set<UnicodeString> removed;
    std::map<UnicodeString, UnicodeString> renames;
};

// The dialogs that commands open. Each returns true when it was confirmed;
// without dialogs every one counts as cancelled.
class MoDialogHost {
public:
    virtual ~MoDialogHost() = default;

    // The modal name input: at most maxLength characters.
    virtual bool inputBox(const UnicodeString& caption, const UnicodeString& prompt, const UnicodeString& defaultText,
                          UnicodeString& result, int maxLength) {
        return false;
    }
    // The pop-up name input near the mouse: pumps events until it closes,
    // then calls onClose with whether it was confirmed and the text.
    using PopBoxClose = std::function<void(bool confirmed, const UnicodeString& text)>;
    virtual bool inputPopBox(const UnicodeString& caption, const UnicodeString& prompt,
                             const UnicodeString& defaultText, int maxLength, const PopBoxClose& onClose) {
        if (onClose) onClose(false, UnicodeString());
        return false;
    }
    // The label dialog (mode 0 creates, 1 renames) with its starting text.
    virtual bool createLabel(UnicodeString& name, int mode, const UnicodeString& initial) { return false; }
    // The colour picker, modal at the main window, starting at the colour.
    virtual bool pickColor(MoRgba<unsigned char>& color) { return false; }
    // The shared colour picker, not modal to its caller's state: every
    // change is handed to onChange as it happens; alpha shows the alpha row.
    virtual void openColorPicker(const MoRgba<unsigned char>& color, bool alpha,
                                 std::function<void(const MoRgba<unsigned char>&)> onChange) {}
    // The guideline settings editor on the layout view settings, modal.
    virtual void editGuidelineSettings() {}
    // The attribute selector: offers the kinds, returns the chosen ones.
    // With usePreset it starts at the preset (-1: none).
    virtual bool selectAttributes(const std::vector<MoAttributeKind>& offered, std::vector<MoAttributeKind>& chosen,
                                  bool offerAll, bool usePreset, int preset) {
        return false;
    }
    // The rendering settings window.
    virtual void openRenderingSettings() {}
    // The settings of a cell map.
    virtual void cellMapSettings(MoCellMap* cellMap) {}
    virtual void showAbout() {}

    // The dialogs of the animation-wide operations; each may change the
    // object list it starts from.
    virtual bool resizeAnimation(MoProject* project, std::vector<MoProjectItem*>& objects, MoVector3& scale) {
        return false;
    }
    virtual bool optimizeKeys(MoProject* project, std::vector<MoProjectItem*>& objects, MoKeyOptimizerParams& params) {
        return false;
    }
    // objects null: the dialog offers the source-list selection only.
    virtual bool changeCellmapReference(MoProject* project, std::vector<MoProjectItem*>* objects,
                                        MoCellmapReferenceChange& change, std::vector<MoAnime*>& chosen) {
        return false;
    }
    virtual bool scaleAnimationLength(MoProject* project, std::vector<MoProjectItem*>& objects,
                                      MoAnimationLengthScalerParams& params) {
        return false;
    }
    // The sequence editor on a copy of the sequence; edited gets the result.
    virtual bool editSequence(const MoSequence& sequence, MoSequence& edited) { return false; }
    virtual bool selectTags(MoTagSelectorParams& params) { return false; }
    virtual bool organizeTags(MoTagOrganizerParams& params) { return false; }
};

// The update check of the usage statistics, run behind a progress window.
struct MoUpdateCheckResult {
    bool succeeded = false;
    UnicodeString latestVersion;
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
    virtual void play() {}
    virtual bool isPlaying() const { return false; }
    virtual void step(float frames) {}
    // Stop at frame 0 or the play-range start (end: the last frame or the
    // play-range end).
    virtual void gotoStartFrame() {}
    virtual void gotoEndFrame() {}
    virtual void setLoop(bool loop) {}
    // The position of the part's state in the player; false without one.
    virtual bool partPosition(const MoPart* part, float& x, float& y) const { return false; }
};

// Hands the closed project to the usage statistics.
class MoUsageStatsHost {
public:
    virtual ~MoUsageStatsHost() = default;

    virtual void projectInfo(MoProject* project) {}
    // Counts one use of a command text.
    virtual void sendCommandLog(const UnicodeString& command) {}
    // Counts one setup-mode toggle under the trigger text.
    virtual void addToggleSetupTrigger(const UnicodeString& trigger) {}
    // Runs the update check behind a progress window.
    virtual MoUpdateCheckResult runUpdateCheckWithProgress() { return MoUpdateCheckResult(); }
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
    MoMeshEditorHost* meshEditor = nullptr;
    MoMainWindowHost* mainWindow = nullptr;
    MoPreviewPlayerHost* player = nullptr;
    MoUsageStatsHost* usageStats = nullptr;
    MoDialogHost* dialogs = nullptr;
    MoToolDialogHost* toolDialogs = nullptr;
};

MoControllerHosts& MoGetControllerHosts();

// The timeline rows and play range of the registered windows, for the
// timeline selection; the controller installs it when it is created.
MoTimelineRowSource* MoHostsTimelineRowSource();

// Queues the callback on the main window's deferred-call queue; nothing
// happens without a main window.
void MoPostTimerProc(std::function<bool()> callback, bool keep, int interval);
