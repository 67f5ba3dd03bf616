#pragma once
// The timeline pane: the part tree of the current animation beside a key
// chart of its frames under a time slider, and a status line. Rows are
// FrameControlRow records; the tree and the chart are drawn from back buffers
// that scrolling moves and only partly redraws. There is one panel; it is the
// controller's timeline host while it lives.

#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoTimelineHost.h"
#include "app/foundation/MoInstancePointer.h"
#include "app/foundation/MoAttributeKind.h"
#include "app/model/MoRect.h"
#include "app/shell/GxGuiShell.h"
#include "app/views/timeline/FrameControlRow.h"
#include "app/widgets/MoClickTimer.h"
#include "platform/ui/Forms.h"

#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class FrameControlInternal;
class MoAnime;
class MoCell;
struct MoLabel;
class MoPart;
class TBitmap;
class TEdit;
class TLayout;
class TPanel;
class TRectangle;
class TScrollBar;
class TSplitter;
class TText;
class TTimer;

// What a point of the tree or the chart hits.
struct TMOItemFromPointResult {
    FrameControlRow* row = nullptr;
    bool hitShow = false;
    bool hitLock = false;
    bool hitChildrenFold = false;
    bool hitAttrFold = false;
    bool hitTypeIcon = false;
    bool hitTitle = false;
    // The attribute line hit; -1 on the part line.
    MoAttributeKind kind = MoAttributeKind::invalid;
    int frame = 0;

    // Row, zones and kind (the tree's click test); the frame is not compared.
    friend bool operator==(const TMOItemFromPointResult& a, const TMOItemFromPointResult& b) {
        return a.row == b.row && a.hitShow == b.hitShow && a.hitLock == b.hitLock &&
               a.hitChildrenFold == b.hitChildrenFold && a.hitAttrFold == b.hitAttrFold &&
               a.hitTypeIcon == b.hitTypeIcon && a.hitTitle == b.hitTitle && a.kind == b.kind;
    }
};

class TFrameControlFloating : public TForm, public MoTimelineHost {
    MO_DECLARE_CLASS(TFrameControlFloating)
public:
    using RowKey = std::pair<FrameControlRow*, int>;
    using RowKeySet = std::set<RowKey>;
    using AttrKey = std::pair<MoAttributeKind, int>;
    using AttrKeySet = std::set<AttrKey>;
    using ChartSelectionCallback = std::function<void(const RowKeySet& keys, const AttrKeySet& attributeKeys)>;
    using CursorHandle = decltype(std::declval<GxGuiShell&>().FindCursor(UnicodeString()));

    static constexpr int DropBarHeight = 5;
    // How far the pointer travels from a press on a key before it drags.
    static constexpr int DragThreshold = 4;

    // Makes the one panel (a FrameControlInternal) owned by the component.
    static TFrameControlFloating* CreateInstance(TComponent* owner);
    // Throws the integer 0 when a panel exists already.
    explicit TFrameControlFloating(TComponent* owner);
    ~TFrameControlFloating() override;

    // ---- form set-up, floating ----
    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    // Floating: the saved bounds (or the current ones saved the first time);
    // docked: the current bounds saved. Never smaller than 200 x 200.
    void onFloatingChanged(bool floating);
    void ResetWindowSettings();
    // What a workspace layout keeps: left, top, width, height; all 0 when never saved.
    MoRectOf<int> getFloatingBounds() const { return floatingBounds_; }
    void setFloatingBounds(const MoRectOf<int>& bounds) { floatingBounds_ = bounds; }
    // Drags over the panel go to the main window's shared routing.
    void DragEnter(const TDragObject& data, TPointF point) override;
    void DragOver(const TDragObject& data, TPointF point, TDragOperation& operation) override;
    void DragDrop(const TDragObject& data, TPointF point) override;
    void DragLeave() override;

    // ---- rows ----
    // Fills the row's tracks and children from the part (children from the
    // last to the first: the tree shows the top-most part first).
    void BuildChildRows(FrameControlRow& row, MoPart* part);
    // Pre-order walk from the root; the visitor returns false to stop.
    template <typename Visitor>
    bool WalkRows(Visitor&& visitor) const {
        return rootRow_ ? walkRows(*rootRow_, visitor) : true;
    }
    void GetSelectedRows(std::vector<FrameControlRow*>& rows) const;
    void GetSelectedRowsWithDescendants(std::set<FrameControlRow*>* rows) const;
    bool HasSelectedAncestor(const FrameControlRow* row) const;
    // Drops every row that has an ancestor earlier in the list.
    void RemoveDescendantRows(std::vector<FrameControlRow*>& rows) const;
    FrameControlRow* FindPartRow(const MoPart* part) const;
    // The parts of the selected rows in tree order.
    void GetTreeParts(std::vector<MoPart*>& parts) const;
    MoPart* GetActiveRowPart() const;

    // ---- rebuild and layout ----
    // Starts over for the animation (null: none).
    void Rebuild(MoAnime* anime);
    void RebuildRows(bool rebuildTree, bool keepFolds, bool keepSelection);
    void LayoutRow(FrameControlRow& row, int depth, TRect& extent, int& frameSpan, int& stripe);
    void RepaintTreeRow(FrameControlRow* row);
    void RepaintChartRow(FrameControlRow* row);
    void RedrawPartTreeRow(MoPart* part);
    void RedrawPartChartRow(MoPart* part);
    // Kind -1: the part line.
    void ScrollRowIntoView(FrameControlRow* row, MoAttributeKind kind);
    void ScrollFrameIntoView(int frame);

    // ---- key selection and hit tests ----
    void ClearChartSelection();
    void RemoveInvalidSelection();
    bool TreeItemFromPoint(int x, int y, TMOItemFromPointResult& result, bool content);
    bool ChartItemFromPoint(int x, int y, TMOItemFromPointResult& result, bool content);
    // Selects the row (exclusively: alone), with the attribute line of kind
    // (-1: the part line), redraws and scrolls it into view.
    void SelectRow(bool exclusive, FrameControlRow* row, MoAttributeKind kind);
    // Applies a controller selection to the rows and the chart.
    bool SetFrameControlSelection(const MoFrameControlSelection& selection);
    // Clamps the frame and shows it; scrollIntoView brings its column into
    // view, updateFieldAndPlayer writes the frame field and moves the player.
    void SetCurrentFrame(int frame, bool scrollIntoView, bool updateFieldAndPlayer);
    void SetPlayArea(int start, int end);

    // ---- the key chart's mouse, keys and drops ----
    void ChartMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y);
    void ChartMouseMove(TObject* Sender, TShiftState Shift, float X, float Y);
    void ChartMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y);
    // Focus or the capture lost during a drag acts as the release.
    void ChartExit(TObject* Sender);
    // Only the chart's own key drag is accepted.
    void ChartDragOver(TObject* Sender, const TDragObject& Data, const TPointF& Point, TDragOperation& Operation);
    void ChartDragDrop(TObject* Sender, const TDragObject& Data, const TPointF& Point);
    void ChartDragLeave(TObject* Sender);
    // The key drag ended, dropped or not.
    void ChartDragEnd(TObject* Sender);
    void ChartKeyDown(TObject* Sender, Word& Key, char16_t& KeyChar, TShiftState Shift);
    // Toggles the active row's (or active attribute line's) cell.
    void ToggleChartSelection(int frame);

    // ---- the part tree's mouse, keys and drops ----
    void TreeMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y);
    void TreeMouseMove(TObject* Sender, TShiftState Shift, float X, float Y);
    // Boxes, fold buttons and the selection act here, when the release hits
    // what the press did.
    void TreeMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y);
    void TreeMouseLeave(TObject* Sender);
    // Focus or the capture lost during a press acts as the release.
    void TreeExit(TObject* Sender);
    void TreeKeyDown(TObject* Sender, Word& Key, char16_t& KeyChar, TShiftState Shift);
    // Only the tree's own rows and the cell list's pressed row are accepted.
    void TreeDragOver(TObject* Sender, const TDragObject& Data, const TPointF& Point, TDragOperation& Operation);
    void TreeDragDrop(TObject* Sender, const TDragObject& Data, const TPointF& Point);
    void TreeDragLeave(TObject* Sender);
    void TreeDragEnd(TObject* Sender);
    // Tab first reaches the focused control as key 0xFF with character 9.
    void KeyDown(Word& Key, char16_t& KeyChar, TShiftState Shift) override;
    // Null part: no row; a part without a row: nothing.
    void SelectPartRow(bool exclusive, MoPart* part, MoAttributeKind kind);
    // Whether the cell (null: an animation) from the cell list, or else the
    // selected rows, may become children of the target.
    bool IsBoneMeshDragOK(MoPart* target, MoCell* cell, bool fromCellList);
    // The slow second click: renames the clicked part when still current.
    void ClickTimerOnClick(MoClickTimer* timer);
    void TreeFoldAllAttributeLines();
    // Unfolds only the active row's attribute lines.
    void TreeExpandActivePartAttributeLinesOnly();

    // ---- the time slider ----
    void ChartSliderPaint(TObject* Sender, TCanvas* Canvas, const TRectF& ARect);
    void ChartSliderMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y);
    void ChartSliderMouseMove(TObject* Sender, TShiftState Shift, float X, float Y);
    void ChartSliderMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y);
    // A scrub or label drag whose capture is taken ends as the release
    // ends it.
    // Play synchronisation ends; with show the frame (-1: the current one)
    // is shown again in the frame box, both surfaces and the player.
    void OnPlayStop(bool show, int frame);

    // ---- status fields, zoom and playback ----
    // Leaving a field commits it, the current frame and frame count through
    // the deferred-call queue, dropped when the animation changed meanwhile.
    void FrameTimeEditExit(TObject* Sender);
    void TotalFramesEditExit(TObject* Sender);
    void StartFrameEditExit(TObject* Sender);
    void EndFrameEditExit(TObject* Sender);
    bool FrameTimeEditExitOnTimer(void* slot);
    bool TotalFramesEditExitOnTimer(void* slot);
    // Clamped to 1 ... 60 at once.
    void UnitTimeEditChange(TObject* Sender);
    // Return in a frame field commits it.
    void FieldKeyDown(TObject* Sender, Word& Key, char16_t& KeyChar, TShiftState Shift);
    void FloatingFormControlEnter(TObject* Sender);
    void UnitTimeDropDownMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y);
    void SetFps(int fps);
    // FrameWidth through 8, 12, ..., 32.
    void ChartZoomIn();
    void ChartZoomOut();
    void OnPlayStart();
    // From the render thread: only stores the frame.
    void SetPlayingFrame(int frame);
    void ChartTimeSyncTimerTimer(TObject* Sender);

    // ---- folding, visibility, jumps ----
    // Expanding opens the whole subtree.
    void ToggleFoldCurrentRow();
    // The root row is expanded by expanding and left alone by folding.
    void FoldOrAllExpandPartType(bool fold, MoPartType type);
    void TreeExpandAllChildren();
    void PartToggleVisibility();
    // Shows all when at most half are shown, else hides all; one undo step.
    void PartToggleAllVisibility();
    // The rows other than the active one.
    void PartToggleExcludeVisibility();
    void JumpToSourceAnime();
    void ReturnTopParentAnime();
    // A jump is open while its origin still belongs to the project and
    // still carries its mark.
    bool jumpOpen() const;
    bool IsPartRowFolded(MoPart* part) const;

    // ---- part functions ----
    void FrameControlFucntionButtonShow(MoPart* part);

    // ---- back buffers and painting ----
    void UpdateTreeBuffer(const TPoint* delta, bool shifted);
    void UpdateChartBuffer(const TPoint* delta, bool shifted);
    void TreeSBChange(TObject* Sender);
    void ChartSBChange(TObject* Sender);
    void TreeResize(TObject* Sender);
    void ChartResize(TObject* Sender);
    void TreeMouseWheel(TObject* Sender, TShiftState Shift, int WheelDelta, bool& Handled);
    void ChartMouseWheel(TObject* Sender, TShiftState Shift, int WheelDelta, bool& Handled);
    void TreePaint(TObject* Sender, TCanvas* Canvas, const TRectF& ARect);
    void ChartPaint(TObject* Sender, TCanvas* Canvas, const TRectF& ARect);

    // ---- MoTimelineHost ----
    int currentFrame() const override { return currentFrame_; }
    int lastFrame() const override { return frameCount_ > 0 ? frameCount_ - 1 : 0; }
    void setCurrentFrame(int frame, bool scroll, bool seek) override { SetCurrentFrame(frame, scroll, seek); }
    void rebuild(MoAnime* anime) override { Rebuild(anime); }
    void setContentUsable(bool usable) override;
    void selectPartRow(bool rowFlag, MoPart* part, MoAttributeKind kind) override { SelectPartRow(rowFlag, part, kind); }
    bool activeRowExpanded() const override { return activeRowExpanded_; }
    void clearActiveRowExpandState() override { activeRowExpanded_ = false; }
    void treeExpandActivePartAttributeLinesOnly() override { TreeExpandActivePartAttributeLinesOnly(); }
    void updatePart(MoPart* part) override;
    void redrawPartTreeRow(MoPart* part) override { RedrawPartTreeRow(part); }
    void redrawPartChartRow(MoPart* part) override { RedrawPartChartRow(part); }
    void repaintTree() override;
    void repaintChartSlider() override;
    void repaintChart() override;
    void clearChartSelection() override { ClearChartSelection(); }
    void setControlEnabled(Control control, bool enabled) override;
    void rebuildRows(bool tree, bool rows, bool lines) override { RebuildRows(tree, rows, lines); }
    void onPlayStart() override { OnPlayStart(); }
    void onPlayStop(bool showFrame, int frame) override { OnPlayStop(showFrame, frame); }
    void setPlayingFrame(int frame) override { SetPlayingFrame(frame); }
    int frameCount() const override { return frameCount_; }
    MoFrameControlSelection::AttributeKeySet* selectedAttributeKeys() override { return &chartAttrKeySelection_; }
    bool isKeySelectionOnAttributeLines() const override { return chartAttrMode_; }
    MoPart* activeAttributeLinePart() const override;
    void getSelectedPartKeys(MoFrameControlSelection::PartKeySet& out) const override;
    MoFrameControlSelection::AttributeKindSet* selectedAttributeLines() override { return &selectedAttrLines_; }
    void getTreeParts(std::vector<MoPart*>& out) const override;
    MoPart* activeRowPart() const override { return GetActiveRowPart(); }
    bool isPartRowSelected(const MoPart* part) const override;
    void getDisplayedParts(std::vector<MoPart*>& out) const override;
    bool setFrameControlSelection(const MoFrameControlSelection& selection) override {
        return SetFrameControlSelection(selection);
    }
    void clearShownAnime() override { anime_ = nullptr; }
    void setPlayArea(int first, int last) override { SetPlayArea(first, last); }
    void clearPlayArea() override;
    void toggleFoldCurrentRow() override { ToggleFoldCurrentRow(); }
    void treeExpandAllChildren() override { TreeExpandAllChildren(); }
    void treeFoldAllAttributeLines() override { TreeFoldAllAttributeLines(); }
    void foldOrAllExpandPartType(bool fold, MoPartType type) override { FoldOrAllExpandPartType(fold, type); }
    void partToggleVisibility() override { PartToggleVisibility(); }
    void partToggleAllVisibility() override { PartToggleAllVisibility(); }
    void partToggleExcludeVisibility() override { PartToggleExcludeVisibility(); }
    void jumpToSourceAnime() override { JumpToSourceAnime(); }
    void returnTopParentAnime() override { ReturnTopParentAnime(); }
    void setFpsText(int fps) override { SetFps(fps); }
    MoLabel* sliderLabel() const override { return shownLabel(currentLabel_); }
    void suppressPendingClick() override { clickTimer_.SetTarget(nullptr); }
    void chartZoomIn() override { ChartZoomIn(); }
    void chartZoomOut() override { ChartZoomOut(); }
    bool isChartFocused() const override;
    void toggleChartSelection(int frame) override { ToggleChartSelection(frame); }

    // ---- form resource fields ----
    TRectangle* BackgroundRect = nullptr;
    TLayout* EntireLayout = nullptr;
    TLayout* BaseLayout = nullptr;
    TLayout* ContentLayout = nullptr;
    TPanel* LeftPane = nullptr;
    TLayout* LeftPaneTop = nullptr;
    TRectangle* TreeTB = nullptr;
    TLayout* ToolBarLayout = nullptr;
    TLayout* Layout7 = nullptr;
    TPanel* Tree = nullptr;
    TScrollBar* TreeVSB = nullptr;
    TScrollBar* TreeHSB = nullptr;
    TSplitter* Splitter = nullptr;
    TPanel* RightPane = nullptr;
    TLayout* RightPaneTop = nullptr;
    TPanel* ChartSlider = nullptr;
    TPanel* Chart = nullptr;
    TScrollBar* ChartHSB = nullptr;
    TRectangle* StatusBar = nullptr;
    TText* Text_PartsCount = nullptr;
    TText* Text_PartsCountNum = nullptr;
    TText* Text2 = nullptr;
    TEdit* FrameTimeEdit = nullptr;
    TEdit* TotalFramesEdit = nullptr;
    TText* StartFrameText = nullptr;
    TEdit* StartFrameEdit = nullptr;
    TEdit* EndFrameEdit = nullptr;
    TText* Text7 = nullptr;
    TEdit* UnitTimeEdit = nullptr;
    TPanel* UnitTimeDropDown = nullptr;
    TLayout* BottomToolBarLayout = nullptr;
    TText* InfoText = nullptr;
    TTimer* ChartTimeSyncTimer = nullptr;

    // The pane's caption, as the main window gives it.
    UnicodeString PaneCaption;

    // ---- state (read by tests and the other panel parts) ----
    MoAnime* anime_ = nullptr;
    bool showAttributeLines_ = true;
    bool showPartTypeIcons_ = true;
    bool showLockButtons_ = true;
    int lastTreeHScroll_ = 0, lastTreeVScroll_ = 0, lastChartHScroll_ = 0;
    std::unique_ptr<FrameControlRow> rootRow_;
    FrameControlRow* activeRow_ = nullptr;
    // Whether the user left the active row's attribute lines open: kept when
    // another row becomes active, so that its lines open in their place.
    bool activeRowExpanded_ = false;
    FrameControlRow* anchorRow_ = nullptr;
    TRect treeExtent_;
    TRect chartExtent_;
    std::unique_ptr<TBitmap> treeBackBuffer_, chartBackBuffer_, treeScrollBuffer_, chartScrollBuffer_;
    TPoint treeBufferSize_, chartBufferSize_;
    std::vector<FrameControlRow*> displayedRows_;
    bool treeScrollGuard_ = false, chartScrollGuard_ = false;
    int sliderFontSize_ = 0;
    bool sliderScrubbing_ = false, labelDragging_ = false;
    int labelDragFrom_ = 0, labelDragTo_ = 0;
    MoLabel* draggedLabel_ = nullptr;
    MoLabel* currentLabel_ = nullptr;
    bool playAreaSet_ = false;
    int playAreaStart_ = 0, playAreaEnd_ = 0;
    MoAnime* jumpSourceAnime_ = nullptr;
    MoPart* jumpSourcePart_ = nullptr;
    bool treeDragOver_ = false, treeMouseDown_ = false;
    TPointF treePressPos_;
    bool treeDragging_ = false;
    FrameControlRow* dropTargetRow_ = nullptr;
    int dropPosition_ = 0;
    TMOItemFromPointResult treePressHit_;
    bool attrLineMode_ = false;
    std::set<MoAttributeKind> selectedAttrLines_;
    MoAttributeKind attrLineRangeEnd_ = MoAttributeKind::invalid;
    MoAttributeKind attrLineRangeAnchor_ = MoAttributeKind::invalid;
    bool chartMouseDown_ = false, chartAttrMode_ = false, chartClickedKeyExists_ = false, chartShiftAtPress_ = false;
    FrameControlRow* m_pChartAttrSelectingItem = nullptr;
    TPointF chartPressOrigin_, chartPrevOrigin_;
    TPointF chartPressPos_;
    RowKeySet chartPendingKeys_;
    RowKeySet chartKeySelection_;
    AttrKeySet chartPendingAttrKeys_;
    AttrKeySet chartAttrKeySelection_;
    bool keyDragActive_ = false;
    int chartPressedFrame_ = 0, keyDragFrame_ = -1;
    CursorHandle chartDragCursors_[4] = {};
    CursorHandle connectChildCursor_ = {}, connectSiblingCursor_ = {};
    int frameCount_ = 0;
    int startFrame_ = 0, endFrame_ = 0;
    int currentFrame_ = 0;
    // One pending commit per field: the animation current when the field was
    // left, and the value. A later commit overwrites an earlier one.
    struct PendingCommit {
        MoAnime* anime = nullptr;
        int value = 0;
    };
    PendingCommit pendingFrame_, pendingFrameCount_;
    bool updating_ = false;
    bool suppressControllerEcho_ = false;
    MoClickTimer clickTimer_;
    bool contentEnabled_ = false;
    bool playing_ = false;
    // The player reports frames from the render thread.
    std::atomic<int> playingFrame_{0};
    struct Colors {
        TAlphaColor ChartSliderText = 0, ChartSliderLine = 0, ChartSliderThumb = 0, ChartSliderThumbBorder = 0,
                    ChartSliderBottomLine = 0, TreeBack = 0, ChartBack = 0, ChartTimeLine = 0,
                    ChartKeyDragOverlay = 0, ChartSelectedOverlay = 0, ChartAttrSelectedOverlay = 0,
                    TreeDragOverBorder = 0, TreeDragOverItem = 0, ChartSliderRepeat = 0, ChartSliderRepeatBorder = 0,
                    ChartSliderLabel = 0, ChartSliderOverlay = 0, ChartSliderLabelCurrent = 0,
                    ChartTimeLineSelectionAvailable = 0, ChartSliderThumbSelectionAvailable = 0,
                    ChartSliderThumbBorderSelectionAvailable = 0, ChartSliderStartEnd = 0, ChartSelectedBase1 = 0,
                    ChartSelectedBase2 = 0, TreeSelectedBorder = 0;
    } colors_;
    FrameControlInternal* internal_ = nullptr;
    // Told of every change of the key selection.
    ChartSelectionCallback onChartSelectionChanged_;
    // Left, top, width and height as a floating window; all 0 when never saved.
    MoRectOf<int> floatingBounds_;

protected:
    // What the row painters read of the panel.
    FrameControlPaintContext paintContext() const;
    // Scroll values, 0 for a disabled bar.
    int treeHScroll() const;
    int treeVScroll() const;
    int chartHScroll() const;
    void notifyChartSelection();
    void updateSelectionInfo();
    // The status fields of the animation.
    void writeStatusFields();
    // What the tree and the ruler paint, for the scripted user sessions:
    // each shown part row's title and each shown frame of the ruler.
    void publishTestItems();

private:
    // Sets or clears the open jump's marks on what still exists of it.
    void setJumpMarks(bool on) const;
    void moveToBottomOfRoot(const std::vector<MoPart*>& parts);
    template <typename Visitor>
    static bool walkRows(FrameControlRow& row, Visitor& visitor) {
        if (!visitor(row)) return false;
        for (FrameControlRow& child : row.m_Children)
            if (!walkRows(child, visitor)) return false;
        return true;
    }
    void readColors();
    void DrawTreeContent(const TPoint* delta, TCanvas* canvas);
    void DrawTreeRows(TCanvas* canvas, FrameControlRow& row, int depth, int& y, int hScroll, int vScroll,
                      const TRect& view, const TPoint* delta);
    void PaintChartPass(const TPoint* delta, TCanvas* canvas);
    void PaintChartRows(TCanvas* canvas, FrameControlRow& row, int& y, int hScroll, int vScroll, const TRect& view,
                        const TPoint* delta, int firstFrame, int lastFrame);
    // The parts of the rows a press, key band or drop holds across a rebuild.
    struct HeldRows {
        MoPart* treePress = nullptr;
        MoPart* chartPress = nullptr;
        MoPart* dropTarget = nullptr;
        std::vector<std::pair<MoPart*, int>> pendingKeys;
    };
    void noteHeldRows(HeldRows& held) const;
    void followHeldRows(const HeldRows& held);
    FrameControlRow* ItemFromPoint(bool tree, int x, int y, TMOItemFromPointResult& result, FrameControlRow& row,
                                   int depth, int& runningY, int hScroll, int vScroll, bool content);
    void refreshPartCommands();
    // Content y of the top of the row's line of the kind (-1: the part line).
    static int lineTop(const FrameControlRow& row, MoAttributeKind kind);
    // The cells of the rectangle between two content points, by whole
    // columns and lines (lines of the mode's pitch), into rows or, in
    // attribute-line mode, into attrs (only the selecting row's lines).
    void collectBand(int px, int py, int ax, int ay, bool attrMode, RowKeySet* rows, AttrKeySet* attrs);
    void startKeyDrag();
    // The field's number clamped, written back when it changed.
    int clampedField(TEdit* edit, int low, int high);
    void applyZoom();
    // Writes the frame into the frame field without committing it.
    void showFrameInField(int frame);
    // The active row selected again after a rebuild of the rows.
    void reselectActiveRow();
    // The slider's frame under x, within the player's animation.
    int sliderFrameAt(float X) const;
    // The label when the shown animation still holds it, else null; compared
    // by address only, so a label that is gone is never read.
    MoLabel* shownLabel(MoLabel* label) const;
    void setPlayerRange();
    void makeActivePane();
    void startRowDrag(FrameControlRow& pressed);
    // The steps of a counted click on the tree (TreeMouseUp), in their
    // order: a box's or fold button's action, or the selection of a part
    // line or an attribute line; then the finish, and after a fold that
    // collapsed the row its reselection.
    struct TreeClick;
    void toggleChildrenFold(FrameControlRow& row, TreeClick& click);
    void toggleAttributeLines(FrameControlRow& row, TreeClick& click);
    // The lock box (lock) or the visibility box.
    void toggleRowBox(FrameControlRow& row, bool lock, bool command, TreeClick& click);
    void clickPartLine(FrameControlRow& row, TMouseButton button, TShiftState shift, bool command, TreeClick& click);
    void clickAttributeLine(FrameControlRow& row, MoAttributeKind kind, TShiftState shift, bool command,
                            TreeClick& click);
    void finishTreeClick(const TreeClick& click);
    // The rows folded with the row stay selected where they show, and the
    // current part becomes one that shows.
    void reselectAfterCollapse(FrameControlRow& row, const std::vector<FrameControlRow*>& together);
    // A press's first steps on the tree or the chart (the pane, scrolled
    // sideways by its horizontal bar): false for the left or right button
    // while a sequence plays; else the timeline becomes the active target,
    // the press is recorded, and the middle button, or the left one with
    // Space held, starts a hand scroll of the pane (false too: the press
    // goes no further).
    bool beginPanePress(TPanel* pane, TScrollBar* horizontal, TMouseButton button, TShiftState shift, float X,
                        float Y);
    // The controller's current part follows the tree, without echo.
    void announceCurrentPart(MoPart* part);
    void clearCurrentPart();
    static bool hiddenBelowCollapse(const FrameControlRow& row);
    // Keyboard moves of the active row and line.
    void moveToRow(FrameControlRow* row);
    void selectLine(MoAttributeKind kind);
    void moveUpDown(bool up);
    void updateAnimeCommands();

    // Last: the panel leaves its global and its slot before the rest of it goes.
    MoInstancePointer<TFrameControlFloating> instance_;
    MoHostRegistration<&MoControllerHosts::timeline> hostRegistration_;
};

// The panel as it is made: the panel with the last chart press's hit and
// the switch of the active part's automatic unfolding.
class FrameControlInternal : public TFrameControlFloating {
    MO_DECLARE_CLASS(FrameControlInternal)
public:
    explicit FrameControlInternal(TComponent* owner);

    TMOItemFromPointResult chartPressHit_;
    bool autoExpandActiveLines_ = true;
};

// Set from the panel's construction to its destruction.
extern TFrameControlFloating* FrameControlFloating;
