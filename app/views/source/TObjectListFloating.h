#pragma once
// The cell list pane: one row per cell of the current cell map with its
// picture, tags and name, or, in the second list mode, one row per animation
// of the project with a rendered thumbnail. Rows are drawn from a back
// buffer; each row keeps a cached picture so that scrolling and selection
// changes only fill backgrounds and frames. One panel; it is the controller's
// cell-list host while it lives.

#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoCellListHost.h"
#include "app/foundation/MoInstancePointer.h"
#include "app/model/MoRect.h"
#include "app/shell/GxCursorHandle.h"
#include "app/widgets/MoClickTimer.h"
#include "platform/ui/Forms.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

class AnimeThumbnilRender;
class MoTagListInterface;
class TBitmap;
class TComboBox;
class TLabel;
class TLayout;
class TPanel;
class TRectangle;
class TScrollBar;
class TSpeedButton;
class TTimer;

enum ObjectListMode : int { ObjectListMode_Cells = 0, ObjectListMode_Animations = 1 };

// One row; held by value, its address valid until the next rebuild.
struct ObjectListItem {
    MoProjectItem* object = nullptr;      // the cell or the animation, not owned
    TBitmap* image = nullptr;             // drawn in the row, not owned
    std::shared_ptr<TBitmap> thumbnail;   // mode 1: the owned copy of the rendered picture
    std::shared_ptr<TBitmap> cache;       // the rendered row, empty until drawn
    std::int32_t index = 0;
    bool selected = false;

    MoCell* getCell() const;
    MoAnime* getAnime() const;
    // A cell's name; "pack:animation" for an animation.
    UnicodeString getName() const;
};

class TObjectListFloating : public TForm, public MoCellListHost {
    MO_DECLARE_CLASS(TObjectListFloating)
public:
    static constexpr int KeyDragThreshold = 4;
    static constexpr int AutoScrollMargin = 32;

    // A second panel throws: ObjectListFloating holds the one.
    explicit TObjectListFloating(TComponent* owner);
    ~TObjectListFloating() override;

    // Form resource fields.
    TRectangle* BackgroundRect = nullptr;
    TLayout* EntireLayout = nullptr;
    TLayout* BaseLayout = nullptr;
    TRectangle* ToolBar = nullptr;
    TLayout* ToolBarLayout = nullptr;
    TLayout* ContentLayout = nullptr;
    TLayout* TagBarLayout = nullptr;
    TLabel* Tag_Label = nullptr;
    TLayout* Tag_LeftButtonLayout = nullptr;
    TRectangle* TagFilter_NotButtonBg = nullptr;
    TSpeedButton* TagFilter_NotButton = nullptr;
    TComboBox* TagFilter_ComboBox = nullptr;
    TLayout* TagBarButtons_Layout = nullptr;
    TRectangle* TagFilter_ClearEditButtonBg = nullptr;
    TSpeedButton* TagFilter_ClearEditButton = nullptr;
    TLayout* ListBoxLayout = nullptr;
    TLayout* ListVSBLayout = nullptr;
    TRectangle* ListVSBParentRect = nullptr;
    TScrollBar* ListVSB = nullptr;
    TPanel* ListBox = nullptr;
    TTimer* renderWatchTimer = nullptr;

    void FormCreate(TObject* sender);
    void FormDestroy(TObject* sender);

    // ---- Items and modes ----
    void Rebuild(MoCellMap* cellMap);
    void SetListMode(int mode);
    void UpdateThumbnails() { StartThumbnailRender(); }
    void StartThumbnailRender();
    // Polled from the deferred-call queue: true once the pass ended.
    bool CheckThumbnailRender();
    void ReleaseThumbnailRender();
    void AnimeChanged();
    void UpdateListModeCommand();
    void updateTagFilter(const std::vector<MoTag>* tags);
    void clearTagFilter() override;
    void MoveToTagFilter();
    UnicodeString tagFilter() const;
    void UpdateCell(MoCell* cell, bool force);
    void onFloatingChanged(bool floating);
    void ResetWindowSettings() { floatingBounds = MoRectOf<int>(); }
    // What a workspace layout keeps: left, top, width, height; all 0 when never saved.
    MoRectOf<int> getFloatingBounds() const { return floatingBounds; }
    void setFloatingBounds(const MoRectOf<int>& bounds) { floatingBounds = bounds; }
    // Drags over the panel go to the main window's shared routing (it has
    // no drag-enter of its own).
    void DragOver(const TDragObject& data, TPointF point, TDragOperation& operation) override;
    void DragDrop(const TDragObject& data, TPointF point) override;
    void DragLeave() override;
    void TagFilter_onChangeAtPopupClose(TObject* sender);
    void TagFilter_NotButtonClick(TObject* sender);
    void TagFilter_ClearEditButtonClick(TObject* sender);

    // ---- Painting ----
    void ListBoxPaint(TObject* sender, TCanvas* canvas, const TRectF& rect);
    void ListBoxResize(TObject* sender);
    void ListVSBChange(TObject* sender);
    // No scroll amount: the whole list.
    void UpdateListBuffer(std::optional<TPointF> scroll, bool scrolling);
    void RedrawItem(ObjectListItem* item, bool force);
    void UpdateListBufferAndRedraw();

    // ---- Selection, keys, drag ----
    void SetCurrentItem(ObjectListItem* item, bool exclusive);
    void SetCurrentCell(MoCell* cell, bool exclusive);
    void clearSelection();
    void ScrollToItemIndex(int index);
    void scrollToItemPos(const ObjectListItem* item);
    void EditCell();
    ObjectListItem* HitTestItem(float x, float y);
    void ListBoxMouseDown(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);
    void ListBoxMouseMove(TObject* sender, TShiftState shift, float x, float y);
    void ListBoxMouseUp(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);
    void ListBoxMouseLeave(TObject* sender);
    void ListBoxMouseWheel(TObject* sender, TShiftState shift, int wheelDelta, bool& handled);
    void ListBoxKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void ListBoxDragOver(TObject* sender, const TDragObject& data, const TPointF& point, TDragOperation& operation);
    void ListBoxDragDrop(TObject* sender, const TDragObject& data, const TPointF& point);
    void ListBoxDragLeave(TObject* sender);
    void ListBoxDragEnd(TObject* sender);
    void FloatingFormControlEnter(TObject* sender);
    void ClickTimerOnClick(MoClickTimer* timer);

    // ---- What tests, benchmarks and other panels read ----
    int ListMode() const { return mode_; }
    int ItemHeight() const { return itemHeight; }
    void SetItemHeight(int height) { itemHeight = height; }
    std::deque<ObjectListItem>& Items() { return items; }
    ObjectListItem* CurrentItem() const { return currentItem; }
    MoCell* CurrentCell() const { return currentCell; }
    ObjectListItem* PressItem() const { return pressItem; }
    TBitmap* BackBuffer() const { return backBuffer.get(); }
    MoClickTimer& ClickTimer() { return clickTimer; }
    MoTagListInterface* TagList() const;
    // The thumbnail task while the panel keeps one.
    AnimeThumbnilRender* ThumbnailTask() const { return thumbnailRender.get(); }
    // Renders a row picture of the given size (logical pixels).
    std::shared_ptr<TBitmap> RenderRowPicture(const ObjectListItem& item, int width, int height);
    // How many rows the last buffer update drew, and their tops.
    const std::vector<int>& DrawnRowTops() const { return drawnRowTops; }

    // ---- MoCellListHost ----
    void rebuild(MoCellMap* cellMap) override { Rebuild(cellMap); }
    void releaseThumbnailRender() override { ReleaseThumbnailRender(); }
    void setCurrentCell(MoCell* cell, bool exclusive) override { SetCurrentCell(cell, exclusive); }
    void animeChanged() override { AnimeChanged(); }
    void updateThumbnails() override { UpdateThumbnails(); }
    void updateCell(MoCell* cell, bool force) override { UpdateCell(cell, force); }
    void updateTagFilter(const std::vector<MoTag>& tags) override { updateTagFilter(&tags); }
    void startThumbnailRender() override { StartThumbnailRender(); }
    std::vector<MoCell*> selectedCells() const override;
    void setCellSelection(const std::vector<MoCell*>& cells) override;
    void editCell() override { EditCell(); }
    int listMode() const override { return mode_; }
    void setListMode(int mode) override { SetListMode(mode); }
    void selectUnreferencedCells() override;
    void selectAllCells() override;
    bool hasTagFilter() const override { return !tagFilter().IsEmpty(); }
    void moveToTagFilter() override { MoveToTagFilter(); }
    void suppressPendingClick() override { clickTimer.SetDisable(); }
    bool pressedItem(const TObject* dragSource, MoCell** cell, MoAnime** anime) const override;
    MoProjectItem* dragItemObject() const override;

    MoRectOf<int> floatingBounds;

private:
    void DrawItems(std::optional<TPointF> scroll, TCanvas* canvas, bool scrolling);
    void DrawItem(ObjectListItem& item, TCanvas* canvas, const TRectF& view, const TRectF& row, const TRectF& valid,
                  const TRectF& exposed);
    bool keptByTagFilter(const MoCell* cell) const;
    void setCommandEnabled(const UnicodeString& command, bool enabled);
    void setCommandChecked(const UnicodeString& command, bool checked);
    int listWidth() const;
    int listHeight() const;
    int scrollOffset() const;
    void redrawList();
    void makeCurrentByKey(ObjectListItem* item, TShiftState shift);
    void reorderTo(TPointF point);

    MoCellMap* cellMap = nullptr;
    int mode_ = 0;   // ObjectListMode
    int itemHeight = 96;
    std::deque<ObjectListItem> items;
    ObjectListItem* currentItem = nullptr;
    MoCell* currentCell = nullptr;
    TRect contentRect;
    std::unique_ptr<TBitmap> backBuffer;
    std::unique_ptr<TBitmap> scrollBuffer;
    int bufferWidth = 0;
    int bufferHeight = 0;
    bool updatingScrollBar = false;
    int lastScrollValue = 0;
    bool rebuildPending = false;
    std::uint32_t ObjListItemBack1 = 0, ObjListItemBack2 = 0, ObjListSelectedOverlay = 0, ObjListSelectedBorder = 0,
                  ObjListBack = 0;
    bool dragging = false;
    ObjectListItem* pressItem = nullptr;
    TPointF pressPoint;
    bool pressPending = false;
    std::int32_t thumbnailTaskId = 0;
    std::unique_ptr<AnimeThumbnilRender> thumbnailRender;
    GxCursorHandle dragCursor;
    MoClickTimer clickTimer;
    // Where the dragged row was dropped on the list (list-local), if it was.
    std::optional<TPointF> dropPoint;
    std::vector<int> drawnRowTops;
    bool backBufferErrorShown = false;
    // Last: the panel leaves its global and its slot before the rest of it goes.
    MoInstancePointer<TObjectListFloating> instance_;
    MoHostRegistration<&MoControllerHosts::cellList> hostRegistration_;
};

// The one panel while it lives, else null.
extern TObjectListFloating* ObjectListFloating;
