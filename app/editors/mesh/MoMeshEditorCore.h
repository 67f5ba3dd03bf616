#pragma once
// The mesh editor without its window: the edited mesh and the automatic
// preview (two triangle builders), the editor's own undo history of
// snapshots, the view (zoom and pan), the point selections, the canvas's
// mouse modes and painting, the point operations, the automatic mesh and
// the grid. The model is never changed here: the window commits the edited
// builder when it closes. The core reads and sets the window's controls
// through MoMeshEditorControls. Everything runs on the user-interface
// thread, inside the window's event handlers.
//
// Coordinates: mesh points are cell pixels; mouse positions and painting
// are the canvas's control units (two screen points each).

#include "app/editors/mesh/TestTriBuilder.h"
#include "app/model/MoAutoMesh.h"
#include "app/model/MoRgba.h"
#include "platform/rtl/Classes.h"
#include "platform/ui/Control.h"
#include "platform/ui/Events.h"
#include "platform/ui/Types.h"

#include <functional>
#include <memory>
#include <vector>

class MoCell;
class TBitmap;
class TCanvas;

// A snapshot of the edited mesh and the selections (no triangles: they are
// rebuilt when the snapshot comes back).
struct MESHUNDODATA {
    std::vector<MoVector2> outerPoints;
    std::vector<MoVector2> innerPoints;
    int meshType = 0;
    int divX = 0;
    int divY = 0;
    std::vector<int> selectedOuterPoints;
    std::vector<int> selectedInnerPoints;

    // Grids by their divisions, free meshes by their points (exactly),
    // nothing built always equal; selections never count.
    bool operator==(const MESHUNDODATA& other) const;
    // Nothing built, no points, no divisions; the selections stay.
    void clear();
};

// One step of the editor's history.
struct UNDODATA {
    MESHUNDODATA before;
    MESHUNDODATA after;
};

// The editing modes: the check commands "MeshEditorAuto", "MeshEditorManual"
// and "MeshEditorSelect" of the GUI shell.
enum class MoMeshEditorMode { Auto, Manual, Select };

// The number inputs the operations read.
enum class MoMeshEditorBox { ScaleX, ScaleY, Rotation, SplitX, SplitY, RepeatInterval, Level };

// What the core asks of its window.
class MoMeshEditorControls {
public:
    virtual ~MoMeshEditorControls() = default;
    virtual bool isChecked(MoMeshEditorMode mode) const = 0;
    virtual void setChecked(MoMeshEditorMode mode, bool checked) = 0;
    // The mesh type chooser: 0 Free, 1 Grid.
    virtual int meshTypeIndex() const = 0;
    // The creation method: Insert (else Pushback).
    virtual bool isInsertMethod() const = 0;
    virtual double boxValue(MoMeshEditorBox box) const = 0;
    // Shows the value (its whole number as the text); the Level sets the
    // spin and the track bar without a second preview build.
    virtual void setBoxValue(MoMeshEditorBox box, double value) = 0;
    // The repeat interval box brought back into its range from its text.
    virtual void normaliseRepeatInterval() = 0;
    // Repaints the canvas and refreshes the point counts.
    virtual void imageUpdated() = 0;
    virtual void repaintCanvas() = 0;
    // The tool bar, the expanders and the context menu (controlStates).
    virtual void updateControl() = 0;
    virtual void setCanvasCursor(TCursor cursor) = 0;
    virtual void setCanvasPressed(bool pressed) = 0;
    virtual void focusBackground() = 0;
    // The space bar is held now (the hand tool).
    virtual bool isSpaceDown() const = 0;
};

// The automatic mesh's parameters for a fineness t (level / 9, 1/9 fine to
// 1 coarse) on a cell of that size.
struct MoAutoMeshParameters {
    double space = 0, margin = 0, epsilon = 0, area = 0;
};
MoAutoMeshParameters MoAutoMeshParametersAt(double t, int width, int height);
// Tries build at the level and, while it fails, at each coarser one up to
// 9; the level that built, or the last one tried.
int MoBuildAtLevelOrCoarser(int level, const std::function<bool(int level)>& build);

// Shows the message of gMeshErrorCode (nothing for 0), an information box
// with OK.
void errorMessageDisp();

class MoMeshEditorCore {
public:
    explicit MoMeshEditorCore(MoMeshEditorControls& controls);
    ~MoMeshEditorCore();
    MoMeshEditorCore(const MoMeshEditorCore&) = delete;
    MoMeshEditorCore& operator=(const MoMeshEditorCore&) = delete;

    // ---- opening and closing
    // Takes the cell (the map's own, not owned): its pixels, fresh builders
    // filled from its mesh, the opened snapshot and the automatic mesh's
    // pixels and starting parameters. The cell must belong to a cell map.
    void open(MoCell* cell);
    // Each showing: an empty history, no selection, no pan, no mouse mode.
    void prepareShow();
    // The edited mesh as the commit compares it: points truncated to whole
    // pixels, no selections.
    MESHUNDODATA meshSnapshot() const;

    // ---- states of the window
    // "MeshEditorAuto" checked with the Free type: the preview is shown.
    bool isPreviewState() const;
    bool isGridType() const;
    // Enabled states the window applies (the tool bar, the expanders and
    // the context menu).
    struct ControlStates {
        bool modes = false, undo = false, redo = false;
        bool autoPage = false, manualPage = false, tools = false;
        bool deleteItem = false, alignItems = false, selectAllItems = false;
    };
    ControlStates controlStates() const;

    // ---- undo (the editor's own history)
    void getUndoData(MESHUNDODATA* snapshot) const;
    void setUndoData(const MESHUNDODATA* snapshot);
    void addUndoBuffer(UNDODATA step);
    // An edit step: save before it touches editBuilder, then build (one
    // step when the mesh changed; on failure the state before comes back,
    // with its message when showError) or cancel.
    void save();
    bool build(bool showError);
    void cancel();
    void ButtonUndoClick();
    void ButtonRedoClick();

    // ---- view
    // m_viewScale from the class-wide zoom level.
    void applyZoomRate();
    // Cell pixels per control unit and back (m_origin of the last paint).
    float viewScale() const { return m_viewScale * 0.01f; }
    MoVector2 toCell(float x, float y) const;
    // Paints the canvas's rectangle (control units); nothing while closed.
    void paint(TCanvas* canvas, const TRectF& rect);

    // ---- canvas input (control units)
    int isPolylinePoint(float dx, float dy) const;
    int isInnerPointPoint(float dx, float dy) const;
    void SelectClear();
    void addPolylineSelect(int index);
    void addInnerPointSelect(int index);
    void cancelPolylineSelect(int index);
    void cancelInnerPointSelect(int index);
    bool isPolylineSelect(int index) const;
    bool isInnerPointSelect(int index) const;
    bool pointCreate(float x, float y);
    bool VertexFreeInsert(float x, float y);
    void clearFlag();
    void mouseDown(TMouseButton button, TShiftState shift, float x, float y);
    void mouseMove(TShiftState shift, float x, float y);
    void mouseUp(TShiftState shift, float x, float y);
    void mouseWheel(int delta);
    void click();
    void mouseLeave();

    // ---- point operations
    // The commands: nothing where their refusals hold (the Delete in the
    // preview; the selections with a grid or in Auto; the rest under
    // gridOrAuto). The buttons run the operations below unguarded.
    void funcDelete();
    void funcSelectAll();
    void funcSelectAllOuterPoints();
    void funcSelectAllInnerPoints();
    void funcXAlign();
    void funcYAlign();
    void funcScale();
    void funcRotation();
    void funcVertexDensityUP();
    void funcVertexDensityDOWN();
    // The Grid type, a grid in editBuilder, or Auto checked.
    bool gridOrAuto() const;
    void ButtonDeleteClick();
    void ButtonAllSelectClick();
    void selectAllOuterPoints();
    void selectAllInnerPoints();
    void ButtonSelectClearClick();
    void ButtonXAlignClick() { align(true); }
    void ButtonYAlignClick() { align(false); }
    // The centre of the bounding box of all (or the selected) points.
    void MeshCenterPoint(MoVector2* centre, bool selectedOnly) const;
    static void rotchange(float x, float y, float degrees, float* outX, float* outY, MoVector2 centre);
    void ButtonScaleClick();
    void ButtonRotationClick();
    void ButtonVertexDensityUPClick();
    void ButtonVertexDensityDOWNClick();
    void ButtonFitClick();
    void funcSelect();

    // ---- automatic mesh, mesh types and grid
    bool exe_autoMesh(double t);
    void autoMeshValueChanged(int level);
    void ButtonAutoMeshApplyClick();
    void ButtonBoxSplitClick();
    void funcAuto();
    void funcManual();
    // The mesh type chooser changed (after the window switched its pages).
    void meshTypeChanged();

    // ---- state (names as the window's fields)
    MoCell* cell = nullptr;   // not owned
    std::unique_ptr<TestTriBuilder> editBuilder;
    std::unique_ptr<TestTriBuilder> previewBuilder;
    MoAutoMesh autoMesh;
    std::unique_ptr<TBitmap> m_cellBitmap;
    std::unique_ptr<TBitmap> m_canvasBitmap;
    std::unique_ptr<TBitmap> m_textureBitmap;
    float m_imageOpacity = 1.0f;

    int undoPosition = 0;
    std::vector<UNDODATA> undoSteps;
    MESHUNDODATA beforeSnapshot, afterSnapshot, openedSnapshot, closingSnapshot;

    std::vector<int> m_selectedOuterPoints;
    std::vector<int> m_selectedInnerPoints;
    int m_hitOuterPoint = -1;
    int m_hitInnerPoint = -1;
    int m_insertEdge = 0;
    int m_pointType = 0;   // 0 outline point, 1 inner point

    bool m_isDragCreating = false;
    int m_dragCreateCount = 0;
    bool m_isRectSelecting = false;
    bool m_isPanning = false;
    bool m_isDragging = false;
    bool m_isDeselectPending = false;
    MoVector2 m_viewOffset{0, 0};
    MoVector2 m_pressPos{0, 0};
    MoVector2 m_dragDelta{0, 0};
    bool m_dragSnap = false;
    MoVector2 m_rectSelectEnd{0, 0};
    MoVector2 m_hoverPos{0, 0};
    float m_viewScale = 50.0f;
    TRectF m_paintRect{0, 0, 0, 0};
    double m_originX = 0.0, m_originY = 0.0;
    // Set until the window is shown and again once it lets the close go.
    bool m_isClosed = true;

    // Class-wide: one value for the program's run, kept across openings and
    // in the window settings.
    static int m_zoomRate;                  // percent, 20..1000
    static MoRgba<unsigned char> m_BGColor;

    static constexpr int kMinZoom = 20;
    static constexpr int kMaxZoom = 1000;
    static constexpr float kHitRadius = 6.0f;

private:
    void align(bool sameX);
    // Scale and rotation share their refusals; false when the operation stops.
    bool startTransform();
    void finishTransform();
    // The selected points through fn, outline then inner.
    template <typename Fn>
    void forSelected(Fn&& fn);
    void drawLine(TCanvas* canvas, TPointF a, TPointF b, float opacity) const;
    void drawPoint(TCanvas* canvas, const MoVector2& cellPoint, float radius, TAlphaColor color) const;
    TPointF toControl(const MoVector2& cellPoint) const;
    MoVector2 shownPosition(const MoVector2& point, bool selected) const;

    MoMeshEditorControls& controls_;
    // The last paint's rectangle with room for the widest stroke.
    TRectF cullRect_{0, 0, 0, 0};
};
