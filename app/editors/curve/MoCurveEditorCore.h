#pragma once
// The logic behind the curve editor's graph: the bound key track and its key
// list, the selection, the working copies of keys under a drag, the value
// range and display units, the two zooms, the painting of the graph, the
// hit tests and the key edits. The form (TCurveEditorForm) owns one core and
// is its view: it reports the sizes of its graph panel, scroll box and image
// and takes the image size, viewport position and cursor the core decides.
//
// Threads: everything runs on the user-interface thread. Binding a track and
// painting hold MoGLContextLock (the render thread reads the same model);
// the other operations take no lock. Model edits go through gEditOperations.

#include "app/editing/MoUnitValues.h"
#include "app/foundation/MoAttributeKind.h"
#include "app/foundation/MoEnums.h"
#include "platform/rtl/UnicodeString.h"
#include "platform/ui/Control.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/MoTestLayout.h"
#include "platform/ui/Types.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class MoAttribute;
class MoKeyframe;
class MoPart;
class MoProject;
class TBitmap;
class MoCurveStroke;
class TCanvas;
class TPopupMenu;
struct MoAttributeTraits;

// What the core asks of the window that shows the graph. Sizes are those of
// the panel that holds the graph (Layout2), of the scroll box inside it
// (ScrollBox1) and of the graph image it scrolls (Image1).
class MoCurveEditorView {
public:
    virtual ~MoCurveEditorView() = default;
    virtual TSizeF graphPanelSize() const = 0;
    // The scroll box's size minus its client size: the width taken by a
    // vertical bar and the height taken by a horizontal bar (0 when hidden).
    virtual TSizeF scrollBarThickness() const = 0;
    virtual TPointF viewportPosition() const = 0;
    virtual void setViewportPosition(TPointF position) = 0;
    virtual TSizeF imageSize() const = 0;
    virtual void setImageSize(TSizeF size) = 0;
    // Hides the scroll bars while a fit changes size and position together.
    virtual void setScrollBarsShown(bool shown) = 0;
    // The scroll box's content bounds.
    virtual TRectF contentBounds() const = 0;
    // The window is the active window.
    virtual bool windowActive() const = 0;
    // A mouse drag on the graph image is under way.
    virtual bool graphPressed() const = 0;
    // The mouse in the graph panel's coordinates (the form's client
    // coordinates minus the panel's position).
    virtual TPointF panelMousePoint() const = 0;
    // The pointer on the screen.
    virtual TPointF screenMousePoint() const = 0;
    virtual void setGraphCursor(TCursor cursor) = 0;
    // The graph image keeps the mouse (moves and the release) while a
    // button is held; the capture ends at the release.
    virtual void captureGraph(bool capture) = 0;
    virtual bool graphCaptured() const = 0;
    // Brings the header controls in line with the bound track.
    virtual void refreshControls() = 0;
    virtual void invalidate() = 0;
};

// The colours of the graph, looked up by style name in the GUI shell's
// colour table "CurveEditor" (a missing name gives 0, transparent).
struct MoCurveEditorBrushes {
    MoCurveEditorBrushes();
    TBrush grid, minMax, beginEnd, current, black, dragSelection, dragSelectionBorder;
    TStrokeBrush horizon, text, data, mark, markActive, dataOther, markOther, handle;
};

// The marker bitmaps, loaded and tinted once per run of the program.
struct MoCurveEditorMarkers {
    std::unique_ptr<TBitmap> addKey, key, keySel, keyActive, keyOther, curveHandle;
    // Loads each one still missing; false when a resource could not be read.
    bool load(const MoCurveEditorBrushes& brushes);
};

class MoCurveEditorCore {
public:
    explicit MoCurveEditorCore(MoCurveEditorView& view);
    ~MoCurveEditorCore();
    MoCurveEditorCore(const MoCurveEditorCore&) = delete;
    MoCurveEditorCore& operator=(const MoCurveEditorCore&) = delete;

    // ---- track and key list ----
    // The project whose settings, interpolation types and kinds apply (the
    // current one, as Rebuild(project) hands it); null without one.
    void setProject(MoProject* project) { m_Project = project; }
    MoProject* project() const { return m_Project; }
    // Binds the track, or unbinds for null or a track of a setup animation;
    // under the GL lock.
    void BindAttribute(MoAttribute* track);
    // Unbinds and puts view and interaction state back to their start.
    void Reset();
    // Clears the selection and the active key, recomputes the data extent.
    void Rebuild();
    // The kind lists: every kind of an attribute group (0..40) gets a pen;
    // `listed` receives the kinds the project lists, in order.
    void buildKindPens(std::vector<MoAttributeKind>& listed);
    MoKeyframe* GetKeyAtCurrent() const;
    MoKeyframe* GetPrevKey() const;
    MoKeyframe* GetNextKey() const;
    // The working copy shown for a key while the bound track is painted,
    // else the key itself.
    const MoKeyframe* GetDisplayKey(const MoKeyframe* key) const;
    // The number the graph plots for a key, in display units, clamped to
    // the shown range; 0 for a null key or without a track.
    float GetKeyPlotValue(const MoKeyframe* key) const;
    // Writes a plotted number (clamped) into the key's value, no undo; the
    // kinds without one plain number are left.
    void SetKeyPlotValue(MoKeyframe* key, float value) const;
    // The kind lists of the attribute group that holds the bound kind.
    void updateOverlayKinds();
    void ClearSelection() { m_SelectedFrames.clear(); }

    // ---- value range, units and fits ----
    const MoAttributeTraits& GetAttributeTraits(MoAttributeKind kind) const;
    bool GetUnitRatio(MoAttributeKind kind, float& ratio) const;
    float ToUnitValue(MoAttributeKind kind, float v) const;
    float FromUnitValue(MoAttributeKind kind, float v) const;
    MoUnitContext unitContext() const;
    void UpdatePadding();
    void UpdateImageSize();
    void UpdateDataExtent();
    void GetMinMaxValue(const std::vector<MoKeyframe*>& keys, float* minValue, float* maxValue, int* minFrame,
                        int* maxFrame, bool withHandles) const;
    // Fits the view to the keys; no keys leave the view unchanged.
    void ZoomKeysIn(const std::vector<MoKeyframe*>& keys);
    void ZoomAllKeys();
    void ZoomSelectedKeys();
    void ZoomKeysInPlaybackRange();
    void ZoomKeysSelectedOrInPlaybackRange();
    double GetValueGridStep() const;

    // ---- coordinates ----
    TPointF SnapPoint(float x, float y) const;
    int FrameFromX(float x) const;
    bool IsNumericAttribute() const;
    bool HasFreeNeighbourFrame(int frame) const;
    void ClampToValueRange(float& v) const;
    // The image point lies over the shown value band (4 pixels around it)
    // near a frame column; false without a track.
    bool IsInValueBand(float x, float y) const;
    // The mouse point of the graph, in image coordinates.
    TPointF graphMousePoint() const;
    // The graph height H: the panel less the frame labels and a horizontal bar.
    float graphHeight() const;

    // ---- painting ----
    void Image1Paint(TCanvas* canvas);
    void DrawValueGrid(TCanvas* canvas);
    void DrawFrameGrid(TCanvas* canvas);
    void DrawRangeMarks(TCanvas* canvas);
    void DrawCurrentFrame(TCanvas* canvas);
    void DrawCurve(TCanvas* canvas, const MoAttribute* track);
    void DrawKeyMarks(TCanvas* canvas, const MoAttribute* track);
    void DrawCurveHandles(TCanvas* canvas);
    void DrawAddKeyMarker(TCanvas* canvas);
    void DrawMarkerBitmap(TCanvas* canvas, float x, float y, const TBitmap* bitmap, float opacity) const;

    // ---- zoom and scrolling ----
    float CheckNewWidth(float frameZoom) const;
    float ContentHeightForZoom(float valueZoom) const;
    void ZoomFrameAxisStep(int direction, bool atMouse);
    void ZoomValueAxis(int direction, bool atMouse);
    void ZoomChangeHV(int direction, bool atMouse);
    // The wheel on the graph; true when it was taken.
    bool GraphMouseWheel(TShiftState shift, int wheelDelta);
    bool verticalBarShown() const { return m_View.scrollBarThickness().Width() > 0; }
    bool horizontalBarShown() const { return m_View.scrollBarThickness().Height() > 0; }
    // Home, End, Up, Down, Page Up and Page Down on the graph; true when
    // the key was taken.
    bool scrollKey(Word key);
    // Scrolls the frame into the middle half of the view.
    void scrollFrameIntoView(int frame);
    // Ends every drag without a change to the model (Escape, closing).
    void CancelDrags();
    // A pan, key drag, handle drag or selection rectangle is under way.
    bool dragging() const;
    // The enabled state of the zoom buttons 1 to 4 (frame in, frame out,
    // value in, value out) as a zoom leaves them.
    std::function<void(int button, bool enabled)> onZoomButtonState;
    // The window settings' wheel options.
    bool syncXYZoom = true;
    float zoomMulFactorByWheel = 1.25f;
    // The zoom factor of one wheel step: the whole part of the setting and
    // 0.375 of its fraction (1.09375 for 1.25).
    float wheelFactor() const;

    // ---- key edits, selection and cursor ----
    void SetGraphCursor(TCursor cursor);
    void SetCurrentFrame(int frame);
    void ReplaceKey(const MoKeyframe& key);
    void SetKeyValueFromDisplay(float value);
    void InsertKeyAt(int frame);
    void ShiftSelectedKeys(int fromFrame, int toFrame);
    void StartKeyDrag(const MoKeyframe* key);
    void SelectKeysInRect();
    void DiscardEditingKeys();
    int InterpolationTypeIndex(MoInterpolationType type) const;
    MoInterpolationType InterpolationTypeAt(int index) const;
    // The right interpolation popup chose the item: the key at the current
    // frame, else the next one, takes the type with default handles.
    void applyRightInterpolation(int index);

    // What the graph shows where, in image coordinates, for the scripted
    // sessions: "frame F" the column of each shown frame over the value
    // band, "key F" each key mark of the bound track (selected when the
    // key is), "current" the current frame's line.
    std::vector<MoTestItem> testItems() const;

    // ---- the pointer on the graph (x, y in image coordinates) ----
    void graphMouseDown(TMouseButton button, TShiftState shift, float x, float y);
    void graphMouseMove(TShiftState shift, float x, float y);
    // A release the layer gives a press whose pointer was taken (`cutOff`)
    // ends a drag as the user's would, but opens no menu.
    void graphMouseUp(TMouseButton button, TShiftState shift, float x, float y, bool cutOff = false);
    // Replaces an event's position by the pointer's own when it lies within
    // 10 pixels of it; false (left alone) otherwise.
    bool CorrectPointerPosition(float& x, float& y, bool imageCoordinates) const;
    bool IsFreeFrameAt(float x, float y) const;
    // A key of the bound track under the point (track keys, not copies).
    bool HitKey(float x, float y, const MoKeyframe*& key) const;
    // A handle under the point, named by the key it sits at: (K, start) the
    // start handle of K's segment, (N, end) the end handle arriving at N.
    bool HitHandle(float x, float y, const MoKeyframe*& key, bool& isStart) const;
    void BeginHandleDrag(const MoKeyframe* key, bool isStart);
    void DragHandle();
    void EndHandleDrag();
    void DragKeys(bool imageCoordinates);
    void EndKeyDrag();
    void EndBoxSelection();
    void PanView();
    // The third item of the menu off the keys reads "Add Key Here" on a
    // free frame, else "Move Key Here".
    void ContextPopupHandler(TPopupMenu* menu);
    // The key selection becomes the timeline's (and so the key commands').
    void publishKeySelection();
    // The key at the frame under x takes the value under y (a key is added
    // on a free frame), as one undo step; false at or beyond the frame count.
    bool AddOrMoveKeyHere(float x, float y);
    // Edits the handle offsets of the key last clicked in the curve
    // parameter dialog, kept on the band and the keyed frames.
    void InputCurveParam();
    // The dialog's run: the four offsets in and out, the reset button's
    // defaults; false when cancelled.
    std::function<bool(float& startT, float& startV, float& endT, float& endV, float defaultStartT,
                       float defaultStartV, float defaultEndT, float defaultEndV)>
        editCurveParameters;

    // ---- shared resources ----
    // Looks the colours up and loads the markers still missing.
    void createResources();
    const MoCurveEditorBrushes& brushes() const { return m_Brushes; }
    static MoCurveEditorMarkers& markers();

    // ---- state: key track ----
    MoAttribute* m_Attribute = nullptr;
    MoAttributeKind m_AttributeKind = MoAttributeKind::invalid;
    MoAttributeKind m_LastAttributeKind = MoAttributeKind::POSX;
    std::map<int, MoKeyframe*> m_KeyList;
    std::set<int> m_SelectedFrames;
    std::set<int> m_SelectedFramesAtPress;
    int m_ActiveKeyFrame = -1;
    std::vector<MoAttributeKind> m_OverlayKinds;
    mutable const MoAttribute* m_DrawingAttribute = nullptr;
    std::unique_ptr<MoKeyframe> m_EditKey;
    std::unique_ptr<MoKeyframe> m_EditKey2;
    std::map<int, std::unique_ptr<MoKeyframe>> m_EditingKeys;
    bool m_RatioMode = false;
    UnicodeString m_UpperLabel;
    float m_UpperLabelValue = 0;
    UnicodeString m_LowerLabel;
    float m_LowerLabelValue = 0;
    int m_FrameCount = 1;
    int m_CurrentFrame = 0;
    int m_LastKeyFrame = 0;
    // Kinds with a pen, and the pen of each.
    std::vector<MoAttributeKind> m_PenKinds;
    std::map<MoAttributeKind, std::shared_ptr<TStrokeBrush>> m_KindPens;

    // ---- state: view ----
    float m_MinValue = 0;
    float m_MaxValue = 0;
    float m_ValueMargin = 0;
    double m_ZeroY = 0;
    float m_ScrollX = 0;
    float m_ScrollY = 0;
    float m_FrameZoom = 10.0f;
    float m_ValueZoom = 10.0f;
    int m_LeftMargin = 50;
    int m_BottomMargin = 20;
    float m_DataLow = 0;
    float m_DataHigh = 0;
    bool m_FitPending = true;
    bool m_CurvesHidden = false;

    // ---- state: interaction ----
    int m_MouseMode = 0;
    bool m_RedrawRequested = false;
    TCursor m_GraphCursor = crDefault;
    bool m_Panning = false;
    bool m_KeyDragging = false;
    bool m_HandleDragging = false;
    bool m_handleIsStart = false;
    bool m_RectSelecting = false;
    TPointF m_RectStart;
    TPointF m_RectEnd;
    TPointF m_pressPos;
    TPointF m_pressScreenPos;
    TPointF m_pressScroll;
    TPointF m_pointerPos;
    // The raw position of the last move over the graph: a repeated one is
    // no move.
    std::optional<TPointF> m_LastMove;
    // The key under the last press, a key-drag candidate (not owned).
    const MoKeyframe* m_pressedKey = nullptr;
    std::unique_ptr<MoKeyframe> m_DragOrigin;
    bool m_DragFrameActive = false;
    int m_DragFrame = 0;
    bool m_DragAlongFrames = false;
    bool m_DragAlongValues = false;
    bool m_PaintSuspended = false;
    // A press on the graph holds the mouse until its release.
    bool m_Captured = false;
    // Where the menu off the keys was opened.
    TPointF m_MenuPoint;

    // Set while the editor itself moves the program's current frame: the
    // time change that comes back does not scroll.
    static bool m_FrameChangeFromEditor;

private:
    // Widens low .. high by a key as the graph shows it: its value, that
    // plus its start handle's height when it is curved (and handles count),
    // and the end handle of a curved segment from the previous key, added to
    // the value that segment arrives at.
    void takeInKey(const MoKeyframe& key, const MoKeyframe* previous, float value, float arrival, bool withHandles,
                   float& low, float& high) const;
    // The key of the key list at a position, as shown.
    const MoKeyframe* GetDisplayKeyAt(std::map<int, MoKeyframe*>::const_iterator position) const;
    // The kind whose value type decides how a key plots: the painted track's
    // while one is painted, else the bound one.
    MoAttributeKind plottedKind() const;
    // The horizontal and vertical anchors of a zoom.
    struct Anchor {
        float ax = 0, ay = 0, rx = 0, ry = 0;
    };
    Anchor anchorBefore(bool atMouseX, bool atMouseY) const;
    void applyAnchor(const Anchor& anchor, bool x, bool y);
    float visibleGraphWidth() const;
    // The y of the value 0, recomputed at every use.
    double baseY() const;
    void startBoxSelection();
    // The graph keeps the mouse from a press to its release.
    void capture(bool on);
    void zoomButtonState(int button, bool enabled) const {
        if (onZoomButtonState) onZoomButtonState(button, enabled);
    }
    // One segment of a curve: its points (snapped) into the track's stroke.
    void drawSegment(MoCurveStroke& stroke, const MoKeyframe* key, const MoKeyframe* next, float v, float vn) const;

    MoCurveEditorView& m_View;
    MoProject* m_Project = nullptr;
    MoCurveEditorBrushes m_Brushes;
};
