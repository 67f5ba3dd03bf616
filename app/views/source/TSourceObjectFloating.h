#pragma once
// The cell-map view pane: the current cell map's image at one of fifteen zoom
// steps, a dotted grid over it, the marching frame of the current cell, an
// info box with coordinates and the texture modes, and a pane title with the
// zoom and the image size. One panel; it is the controller's source-object
// host while it lives.

#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoSourceObjectHost.h"
#include "app/foundation/MoInstancePointer.h"
#include "app/foundation/MoAttributeKind.h"
#include "app/geometry/MoVector.h"
#include "app/model/MoRect.h"
#include "app/undo/MoUndoGroupSection.h"
#include "platform/ui/Forms.h"

#include <array>
#include <map>
#include <optional>
#include <memory>
#include <vector>

class MoPartAnime;
class TBitmap;
class TBrush;
class TImage;
class TLayout;
class TLine;
class TRectangle;
class TScrollBox;
class TText;
class TTimer;

// The nine parts of a frame; NewRect: a new rectangle is being drawn.
enum class HitZone { TopLeft, Top, TopRight, Left, Inside, Right, BottomLeft, Bottom, BottomRight, NewRect };

class TSourceObjectFloating : public TForm, public MoSourceObjectHost {
    MO_DECLARE_CLASS(TSourceObjectFloating)
public:
    static constexpr int ZoomStepCount = 15;
    static const std::array<float, ZoomStepCount> zoomSteps;

    // A second panel throws: SourceObjectFloating holds the one.
    explicit TSourceObjectFloating(TComponent* owner);
    ~TSourceObjectFloating() override;

    // Form resource fields.
    TRectangle* BackgroundRect = nullptr;
    TLayout* EntireLayout = nullptr;
    TLayout* BaseLayout = nullptr;
    TRectangle* ToolBar = nullptr;
    TLayout* ToolBarLayout = nullptr;
    TLayout* ContentLayout = nullptr;
    TRectangle* Rectangle1 = nullptr;
    TRectangle* Rectangle2 = nullptr;
    TScrollBox* ScrollBox = nullptr;
    TLayout* CellMapHolder = nullptr;
    TRectangle* CellMapBack = nullptr;
    TImage* CellMapImage = nullptr;
    TRectangle* CellBorder = nullptr;
    TRectangle* UVAnimeBorder = nullptr;
    TRectangle* UVAnimeBorder2 = nullptr;
    TRectangle* Rectangle3 = nullptr;
    TText* Text1 = nullptr;
    TTimer* Timer1 = nullptr;
    TTimer* Timer2 = nullptr;

    void FormCreate(TObject* sender);
    void FormDestroy(TObject* sender);
    void FormShow(TObject* sender);

    void Rebuild(MoCellMap* cellMap);
    void SetCurrentCell(MoCell* cell);
    void OnCellUpdate(MoCell* cell);
    void SetZoomIndex(unsigned index);
    void Zoom(bool in, bool keepAnchor);
    void ScrollBoxResize(TObject* sender);
    void ScrollBoxMouseWheel(TObject* sender, TShiftState shift, int wheelDelta, bool& handled);
    void ScrollBoxMouseMove(TObject* sender, TShiftState shift, float x, float y);
    void UpdateInfoText(int x, int y, bool withSize, unsigned w, unsigned h, bool repeatLast);
    bool isCellmapLocked() const;
    void CellBorderPaint(TObject* sender, TCanvas* canvas, const TRectF& rect);
    void Timer1Timer(TObject* sender);
    void Timer2Timer(TObject* sender) {}
    void FloatingFormControlEnter(TObject* sender);
    void ShowGrid();
    void ToggleSnapToGrid();
    void InputGridSize();
    void ChangeGridColor();
    void ChangeBGColor();
    void onFloatingChanged(bool floating);
    void ResetWindowSettings() { floatingBounds = MoRectOf<int>(); }
    // What a workspace layout keeps: left, top, width, height; all 0 when never saved.
    MoRectOf<int> getFloatingBounds() const { return floatingBounds; }
    void setFloatingBounds(const MoRectOf<int>& bounds) { floatingBounds = bounds; }

    // ---- Editing cells with mouse and keys ----
    // The zone of the frame under a point of the scroll box (5-px bands), or none.
    std::optional<HitZone> HitTestFrame(float x, float y) const;
    void ScrollBoxMouseDown(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);
    void ScrollBoxMouseUp(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);
    void ScrollBoxKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void ScrollBoxKeyUp(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void ScrollBoxOnExit(TObject* sender);
    void CreateCell(bool editAfter, bool askName);
    void DetachCell();
    void InputCellPosSize();
    // The image's top-left corner in scroll-box coordinates.
    TPointF imageOrigin() const;

    // ---- The UV animation frame of the current part ----
    void OnUVAnimeChange();
    // Shows the current cell map's texture bitmap again when it changed
    // (under the GL lock: the render thread shares it).
    void UpdateOffscreenCellMap();
    // The zone of the UV frame under an image pixel; false when none.
    bool posInsideUVAnimeFrame(float ix, float iy, HitZone& zone) const;
    bool isInsideUVAnimeFrame(float ix, float iy) const;
    void updateUVAnime(MoAttributeKind kind, float value, bool flag);
    void UVAnimeBorderPaint(TObject* sender, TCanvas* canvas, const TRectF& rect);
    bool UVFrameActive() const { return uvFrameActive; }
    // tx, ty, rz, sx, sy at the current frame.
    const std::array<float, 5>& UVValues() const { return uvValues; }
    // The unturned frame in view pixels relative to the image.
    const TRectF& UVFrameRect() const { return uvFrameRect; }

    // ---- What tests and benchmarks read ----
    unsigned ZoomIndex() const { return zoomIndex; }
    MoCell* Cell() const { return cell; }
    const std::vector<TLine*>& GridLines() const { return gridLines; }
    // The grid size in effect: the preference clamped to 2..256.
    static int effectiveGridSize();

    // ---- MoSourceObjectHost ----
    void rebuild(MoCellMap* cellMap) override { Rebuild(cellMap); }
    void setCurrentCell(MoCell* c) override { SetCurrentCell(c); }
    void onCellUpdate(MoCell* c) override { OnCellUpdate(c); }
    void zoom(bool in, bool keepAnchor) override { Zoom(in, keepAnchor); }
    void createCell(bool editAfter, bool askName) override { CreateCell(editAfter, askName); }
    void detachCell() override { DetachCell(); }
    void inputCellPosSize() override { InputCellPosSize(); }
    void onPartChange(MoPart*) override {
        UpdateOffscreenCellMap();
        OnUVAnimeChange();
    }
    void onTimeChange(int) override {
        UpdateOffscreenCellMap();
        OnUVAnimeChange();
    }
    void onUVAnimeChange() override { OnUVAnimeChange(); }
    void showGrid() override { ShowGrid(); }
    void toggleSnapToGrid() override { ToggleSnapToGrid(); }
    void changeGridSize() override { InputGridSize(); }
    void changeGridColor() override { ChangeGridColor(); }
    void changeBGColor() override { ChangeBGColor(); }

    MoRectOf<int> floatingBounds;

private:
    void setFramePatterns(bool current);
    void setCommandEnabled(const UnicodeString& command, bool enabled);
    void setCommandChecked(const UnicodeString& command, bool checked);
    void showGridLines();
    float zoomFactor() const { return zoomSteps[zoomIndex]; }

    unsigned zoomIndex = 7;
    // The bitmap CellMapImage holds a copy of, to tell a changed texture.
    const TBitmap* shownBitmap = nullptr;
    MoCellMap* cellMap = nullptr;
    MoCell* cell = nullptr;
    int maxCellSize = 4096;
    std::array<std::unique_ptr<TBitmap>, 4> borderBitmaps;
    bool blinkPhase = false;
    std::unique_ptr<TBrush> frameBrushA, frameBrushB;
    std::vector<TLine*> gridLines;
    TPointF zoomAnchor;
    void dragFrame(float x, float y, TShiftState shift);
    void nudge(Word key, TShiftState shift);
    void keepOnImage(float& x, float& y, float& w, float& h, bool push) const;
    bool snapping(TShiftState shift) const;
    // Scrolls the view by how far the pointer lies outside it during a
    // drag; returns how far the viewport really moved.
    TPointF autoScroll(float x, float y);
    // The scroll box's width and height without its scroll bars.
    TSizeF visibleSize() const;

    // The drag state.
    HitZone dragZone = HitZone::NewRect;
    bool dragging = false;
    bool creatingRect = false;
    bool moved = false;
    TPointF dragOrigin;
    TRectF dragStartRect;
    std::map<Word, bool> pressedKeys;
    bool panning = false;
    TPointF panStartMouse, panStartViewport;
    // The UV drag.
    struct UVDragStart {
        MoVector2 press, centre, grab;
        float halfWidth = 0, halfHeight = 0, rz = 0, sx = 1, sy = 1;
    };
    bool uvStartDrag(float ix, float iy, HitZone zone);
    void uvDragMove(float ix, float iy, TShiftState shift);
    void uvEndDrag();
    MoCell* uvCell(MoPartAnime** partAnime) const;
    bool uvFrameActive = false;
    bool uvDragging = false;
    HitZone uvZone = HitZone::NewRect;
    std::array<float, 5> uvValues{0, 0, 0, 1, 1};
    std::array<MoVector2, 4> uvCorners{};
    TRectF uvFrameRect;
    UVDragStart uvDragStart;
    MoAttributeKind uvPendingKind = MoAttributeKind::invalid;
    std::array<float, 2> uvPendingValues{0, 0};
    // The UV drag's undo step, from its press to however it ends.
    MoUndoDragStep uvDragStep;
    TMouseButton lastButton = mbLeft;
    TShiftState lastShift;
    TPointF lastPoint;
    // Last: the panel leaves its global and its slot before the rest of it goes.
    MoInstancePointer<TSourceObjectFloating> instance_;
    MoHostRegistration<&MoControllerHosts::sourceObject> hostRegistration_;
};

// The one panel while it lives, else null.
extern TSourceObjectFloating* SourceObjectFloating;
