#pragma once
// The logic behind the layout canvas: the shown animation and current part,
// the canvas selection, the edit mode, the state of a running mouse or key
// operation, the camera, gizmo, ruler and colour table, the cursor request
// and the flag that asks the render thread for a frame. One instance,
// reached through MoLayoutCoreHolder::myInst, which answers the
// controller's layout host with it until the panel stands in front.
//
// Threads: everything runs on the user-interface thread under
// MoGLContextLock except renderFrame and the drawing it calls, which run on
// the render thread inside the view manager's pass (the same lock held).

#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoLayoutHost.h"
#include "app/foundation/MoEnums.h"
#include "app/foundation/MoInstancePointer.h"
#include "app/geometry/MoVector.h"
#include "app/gl/MoGLDottedLines.h"
#include "app/gl/MoRuler.h"
#include "app/gl/MoTextLabel.h"
#include "app/model/MoRect.h"
#include "app/model/MoRgba.h"
#include "app/serialization/MoTreeNode.h"
#include "app/shell/GxCursorHandle.h"
#include "app/undo/MoUndoGroupSection.h"
#include "app/views/layout/LayoutGizmo.h"
#include "app/views/layout/LayoutPartsSelecter.h"
#include "app/views/layout/MoLayoutCamera.h"
#include "app/views/layout/MoLayoutOperation.h"
#include "app/views/layout/MoManualWeightCommands.h"
#include "platform/ui/MoTestLayout.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class AnimeStatePathPreview;
class MoAnime;
class MoAnimeDecoder;
class MoCell;
class MoLayoutToolBar;
class MoMeshPart;
class MoPart;
class MoPartState;
struct MoPartEditValues;

class MoLayoutCore : public MoManualWeightCommands {
public:
    enum MouseEvent : std::int32_t { MOUSE_NONE = 0, MOUSE_LEFT = 1, MOUSE_RIGHT = 2, MOUSE_MIDDLE = 3 };

    MoLayoutCore();
    ~MoLayoutCore();
    MoLayoutCore(const MoLayoutCore&) = delete;
    MoLayoutCore& operator=(const MoLayoutCore&) = delete;

    // ---- life cycle and notifications ----
    // Completes construction.
    void initialize();
    // Releases the cursors and GL objects under the GL lock; before the
    // destructor, with the GL context usable.
    void destroy();
    void Rebuild(MoAnime* a);
    void ChangePart(MoPart* p);
    // Recomputes what follows the model and asks the render thread for a frame.
    void updateView();
    void OnPartUpdate(MoPart* p);
    void OnCurrentPartUpdate();

    // ---- what the controller asks of the canvas, through the panel or,
    // before one, MoLayoutCoreHost (under the GL lock) ----
    // The colours and the new animation.
    void rebuild(MoAnime* a);
    // Clears the selection, reloads the colours, re-applies the animation.
    void resetCanvas();
    void resetViewPosition();
    void changePart(MoPart* p, int) { ChangePart(p); }
    void onPartUpdate(MoPart* p) { OnPartUpdate(p); }
    // Replaces the canvas selection by the non-null parts (the selection
    // loop's end), under the GL lock.
    void selectParts(const std::vector<MoPart*>& parts);
    // Reloads the ruler's working copy of the shown animation's guidelines.
    void updateGuideline();
    std::vector<MoPart*>& selectedParts() { return partsSelecter.selectedParts; }

    // ---- edit modes and mode queries ----
    // Toggles: asking for the current mode again turns the tools off (0).
    void changeEditMode(int mode);
    void setEditMode(int mode);
    bool isSetupModeNow() const;
    bool isAnimeModeNow() const { return !isSetupModeNow(); }
    bool isDeformEditMode() const;
    bool isManualWeightMode() const;
    bool isBoneCreateMode() const;
    bool isBoneCreateModeLock() const;
    bool isManualWeightEnable() const;
    bool isManualWeightEditable() const;
    bool isParentalRelation() const { return parentalRelation; }
    bool isCurrentPartRoot() const;

    // ---- modifier keys and cursor ----
    static std::uint32_t makeExKeyShift(bool alt, bool shift, bool control);
    bool checkExckeyShift(std::uint32_t keys) const { return (exKeyState & keys) != 0; }
    // Records a request the panel applies: a custom cursor handle, or a
    // standard cursor value with handle 0.
    void SetCursor(int standardCursor, GxCursorHandle cursor);

    // ---- selection operations ----
    void changeTopSelectOnly();
    // False for a mesh part bound to bones in animation mode.
    bool isAttributeChangeOK(const MoPart* p) const;

    // ---- drawing support ----
    // Pixel projection centred on the view, y up; identity model-view.
    void beginScreenSpace();
    void endScreenSpace();
    // Modulate, nearest filtering for the bound 2D texture.
    void setupGizmoTextureState();

    // ---- camera navigation ----
    // One zoom step in (> 0) or out (< 0) keeping the point under the pointer.
    void DoZoom(int direction);
    void ZoomIn() { DoZoom(1); }
    void ZoomOut() { DoZoom(-1); }
    void focusSelectionViewPosition();
    MoVector2 getFoucusTargetScreenPos() const { return camera.toScreenPos(currentPartPos.x, currentPartPos.y); }

    // ---- edit permissions ----
    bool isAllowDispGizmo() const;
    bool isAllowDrawOutLine(MoPartType type) const;
    bool isAllowDrawEditGrip(MoPartType type) const;
    bool isAllowPartAttributeChange(MoPartType type) const;
    bool isAllowPartScaleAttributeChange(const MoPart* p) const;
    bool isDispTypeNULLPart(MoPartType type) const;
    bool isPartShapePoint(const MoPart* p) const;
    bool isDeformEditingNow(const MoPartState* state) const;
    bool isManualWeightingNow(const MoPartState* state) const;
    bool isAllowBoneAdd(MoPart* p) const;
    bool isAllowRotationHandleDisp() const;
    bool isAllowPivotHandleDisp() const;
    bool isAllowBoneHandleDisp(const MoPart* p) const;
    bool isAllowMouseEvent() const;
    bool isAllowKeyEvent() const;

    // ---- frame rendering (render thread) ----
    void renderFrame();
    void setupProjection();
    void setTargetScreeenSize(int width, int height);
    void drawBack();
    void drawFront();
    void LayoutGLDrawBegin();
    // The player's state of the current part; null without.
    MoPartState* getCurrentPartState() const;
    void updateCurrentPartPos();
    // Index 0 the start corner, else the end corner (user-interface thread).
    void setSelectAreaCorner(int index, int x, int y);
    const MoRectOf<int>& getSelectArea();
    // Applies the working values of the running edit to the state.
    void previewState(int operation, MoPartState* state);

    // ---- tool bar texts and frame statistics (render thread) ----
    // The frame counter: current, last frame, frames played and the rate.
    void updateFrameCounter();
    // The frame counter and the current part's position, scale and rotation,
    // the line the arrow keys change in the gizmo's colour.
    void updateInformationControl();
    // Frame rates, frame-time bars and draw counts over the stats frame
    // while it is shown and the player has an animation.
    void drawPerformanceOverlay();

    // ---- colour table ----
    void setupColorTable();
    // Mid grey for a name the table lacks (the name is then added).
    static MoRgba<float> getLayoutColor(const std::string& name);
    // A packed ARGB colour as the canvas draws it.
    static MoRgba<float> colorFromARGB(std::uint32_t argb);

    // ---- overlays (render thread) ----
    void drawOutlineMode();
    void drawMovePathLine();
    void drawCanvasFrame();
    void drawGrid();
    void DrawCameraArea();
    void drawHitBound();
    void drawMeshVertices();
    void drawBoneTypes();
    // Recomputes the box around a multiple selection; nothing for one part.
    void updateGroupHandle();
    void drawGroupRotationHandle();
    void DrawPartName(const MoVector2& position, const MoPart* p, float scale, float alpha);
    void drawPartNameMain();
    void drawPartNameTopOfType(MoPartType type);
    void drawBoneNameTopOfIndex(int boneIndex);
    void DrawWeightPaintCursor();
    void DrawRuler();
    void drawSelectArea();
    void drawPartLinks();

    // ---- selection and hit tests ----
    void rebuildPartHitQuads();
    // The part under a layout point, front-most first, ranked by distance;
    // limit 0 means 1,000,000.
    MoPart* getPartAtPoint(const MoVector2& point, LayoutPartEntry* outQuad, float limit,
                           std::vector<LayoutPartEntry>* outHits);
    bool hitSeletcPartSub(MoPartState* state, const MoVector2& point);
    void SelectBackPart(bool forward);
    // Null clears the selection and arms an area selection.
    void changePartSelection(MoPart* p, bool additive);
    void clearPartSelecter();
    void selectPartInArea();
    void selectVertInArea();
    void selectVertInPath();
    void clearSelectPath();
    void addSelectPath(float x, float y);
    const std::vector<MoVector2>& getSelectPath() const { return selectPath; }
    void getSelectPathBound(MoVector2& min, MoVector2& max) const;
    // The single top part of a multiple selection, whose rotation the group
    // frame takes; null otherwise.
    MoPart* setGroupRotation();
    bool hitTestEditHandles(float x, float y, std::int32_t* operation);
    void drawEditHandles(const MoVector2 corners[4], const MoVector2& pivot, float angle, bool scaleHandles,
                         bool rotationHandle);
    void drawPartOutlines();
    void drawPartHitBound(MoPartState* state);
    // Widens a quad thinner than 16 view pixels to 32 around the part's origin.
    void ensureMinimumPartQuad(const MoPart* p, MoVector2 quad[4]);

    // ---- guidelines and ruler ----
    bool IsInsideRuler() const;
    void updateGLUIOffset();
    // The arrow-key step with grid snapping: the shown animation's grid size,
    // else the option; never below 1.
    int getKeyMoveStep() const;
    // Writes the ruler's working copy back to the shown animation as one
    // undo step when it differs; nothing otherwise.
    void applyGuideline();
    // The ruler and its context menu; false while "showRuler" is off.
    bool HasGuideline() const;
    bool SelectGuideline();
    bool DeleteGuideline();
    bool DeleteGuidelineAll();
    bool CopyToGuidelineSetting();
    bool PasteFromGuidelineSetting();
    // Snaps a layout coordinate to the nearest horizontal (isY) or vertical
    // guideline within 8 view pixels, with "snapToGuideline" on.
    void GuidelineSnapCheck(float& value, bool isY) const;

    // ---- input (user-interface thread, under the GL lock) ----
    // Coordinates in view pixels; keys are LAYOUT_EXKEY bits.
    void recvMouseDownEvent(MouseEvent button, float x, float y, std::uint32_t keys);
    void recvMouseMoveEvent(float x, float y, std::uint32_t keys);
    void recvMouseUpEvent(MouseEvent button, float x, float y, std::uint32_t keys);
    void recvMouseWheelEvent(int delta, std::uint32_t keys);
    // A handled key is set to 0.
    void recvKeyDownEvent(std::uint16_t& key, std::uint32_t keys);
    void recvKeyUpEvent(std::uint16_t& key, std::uint32_t keys);
    // Finds the gizmo handle or edit handle under the view point and begins
    // its edit; false when there is none.
    bool beginHandleOperation(float x, float y);
    // Selects a bone just made at a press and lets the drag set its tip.
    void followNewBone(MoPart* bone, MoAnimeDecoder* decoder, float x, float y);
    // What the arrow keys change: 0 position, 1 rotation, 2 scale.
    void ChangeKeyControlMode(int mode);
    void ToggleParentalRelation() { parentalRelation = !parentalRelation; }
    // The drag (dx, -dy) in the start matrix's own axes.
    MoVector2 getTranslateOffset(float dx, float dy);

    // ---- what the scripted user sessions read (platform/ui/MoTestLayout.h) ----
    // Where the canvas took the pointer last and, with a selection, the
    // current part's edit handles as the last hover found them (corners 0
    // to 3, then the middles of the edges after each), in view pixels. Taken
    // under the GL lock where they change (the input handlers, each frame
    // drawn) and read under a lock of their own: the layout writer asks on
    // the user-interface thread, which must not wait for a render pass that
    // holds the GL lock. Nothing is taken while the layout is not written.
    void publishTestItems();
    std::vector<MoTestItem> testItems() const;

    // ---- transform editing ----
    void beginPartEdit(MoPart* p, int operation);
    // A pointer drag's update: with several selected parts the first top
    // part stands for them.
    void changeingPartAttribute(MoPart* p, int operation, int dx, int dy, MoVector2& lastPoint,
                                const MoVector2& point, float fdx, float fdy);
    // The working values; nothing in the model changes.
    void updatePartEdit(MoPart* p, int operation, int dx, int dy, MoVector2& lastPoint, const MoVector2& point,
                        float fdx, float fdy);
    // Writes the edit of the selection as one undo step.
    void confirmPartAttibute(int operation);
    void commitPartEdit(MoPart* p, int operation);
    // Commits a pending arrow-key edit; ends a bone drag without writing.
    void cancelOperation();
    void snapValueToGrid(float& value) const;

    // ---- adding parts and bones ----
    // Tests (add false) or makes (add true) the part for a cell, or for the
    // animation when the cell is null, dropped at a view point.
    bool dropAddPart(MoCell* cell, MoAnime* dragged, const MoVector2& position, bool add);
    // A new bone below the state's part pointing at a layout point; null
    // when none was made. The state is read before the bone is added: the
    // addition rebuilds the decoder's states, so the caller's state pointer
    // is stale afterwards.
    MoPart* addBone(MoAnimeDecoder* decoder, MoPartState* state, const MoVector2& point);

    // ---- selection ----
    LayoutPartsSelecter partsSelecter;
    std::vector<MoPart*> controllerSelection;

    // ---- animation and current part ----
    MoAnime* anime = nullptr;         // not owned
    MoPart* currentPart = nullptr;    // not owned
    MoVector2 currentPartPos;
    std::unique_ptr<AnimeStatePathPreview> movePathPreview;
    int ikDepth = 3;
    std::vector<MoPart*> ikChain;

    // ---- modes and operations ----
    int editMode = EDITMODE_NONE;
    int keyControlMode = 0;
    int keyOperation = OP_NONE;
    bool keyOperationActive = false;
    int mouseOperation = OP_NONE;
    bool parentalRelation = true;
    // The canvas's undo group: the step of a drag from a press that made a
    // bone to the drag's end, or of one commit.
    MoUndoDragStep undoGroup;
    std::uint32_t exKeyState = 0;

    // ---- pointer ----
    MoVector2 pointerPos;       // view pixels of the last move
    MoVector2 pointerViewPos;   // the same, read by the gizmo
    std::atomic<bool> pointerInside{false};
    MoVector2 mouseDownPos;
    MoVector2 mouseLastPos;
    MoVector2 mouseDownLayoutPos;
    float dragDistance = 0.0f;
    bool dragStarted = false;
    MoPart* pressedPart = nullptr;       // deferred selection of a press
    bool pressedAdditive = false;
    MoPart* pressedBoneParent = nullptr; // the current part when a joint was pressed
    MoVector2 pressedPos;
    bool panModifierDown = false;        // Space was held at the press
    int hitVertexIndex = -1;
    bool rotationHandleHidden = false;

    // ---- view components ----
    MoLayoutCamera camera;
    LayoutGizmo gizmo;
    MoRuler ruler;
    MoTextLabel nameLabel;
    std::unique_ptr<MoLayoutToolBar> toolBar;
    std::map<std::string, MoRgba<float>> layoutColors;
    int offscreenBuffer = -1;
    int targetScreenWidth = 0;
    int targetScreenHeight = 0;
    MoGLDottedLines gridLines;   // the grid's, zero and root lines, one batch a frame

    // ---- geometry kept between frames ----
    MoVector2 groupHandleCorners[4];
    MoVector2 groupHandleCenter;
    float groupRotation = 0.0f;
    MoVector2 selectAreaCorners[2];
    MoRectOf<int> selectArea;
    std::vector<MoVector2> selectPath;
    bool lassoMode = false;   // the running area selection is a lasso
    MoVector2 selectPathStart, selectPathLast, selectPathMin, selectPathMax;
    std::vector<MoVector2> meshVertexStart;
    MoVector2 handlePoints[8];
    int hitHandleIndex = 0;
    MoMeshPart* deformMesh = nullptr;   // not owned
    bool uniformScale = false;          // a corner or edge drag keeps the aspect

    // ---- edit records: two records of this unit for the whole program ----
    MoPartEditValues* editStartValues;
    MoPartEditValues* editDeltaValues;
    MoVector3 editAnchor;   // the pressed point in the part's own coordinates

    // ---- cursors ----
    GxCursorHandle cursorMove = nullptr, cursorRotate = nullptr, cursorScale = nullptr, cursorVertex = nullptr,
                   cursorDot = nullptr;
    std::atomic<bool> cursorRequested{false};
    int requestedStandardCursor = 0;
    GxCursorHandle requestedCursor = nullptr;

    // Asks the render thread for a frame while the player is idle.
    std::atomic<bool> redrawRequested{false};

private:
    mutable std::mutex testItemsMutex;
    std::vector<MoTestItem> publishedTestItems;

    // The steps of a press; each true when it took the press.
    bool rulerTakesPress(MouseEvent button, float x, float y, const MoVector2& p);
    // Vertex presses in deform editing and in weight editing.
    bool pressVertex(MoPartState* state, const MoVector2& p);
    // Weight painting, or picking the painted bone with Alt.
    bool pressWeightPaint(MoPartState* state, const MoVector2& p);
    // A press that makes a bone, at once or when the drag starts; records
    // the press point of a bone candidate.
    bool pressBone(MoPartState* state, MoPart* part, const MoVector2& p, float x, float y);

    // The steps of updatePartEdit, one per operation; the conditions under
    // which each runs stay in updatePartEdit.
    void updateMove(int operation, int dx, int dy);
    void updateMoveX(int dx);
    void updateMoveY(int dy);
    void updateHandleScale(MoPart* p, const MoVector2& point);
    void updateAxisScale(int operation, int dx, int dy);
    void updateCornerOffset(int dx, int dy);
    void updateRotation(MoPart* p, MoVector2& lastPoint, const MoVector2& point);
    void updateBone(MoPart* p, const MoPartState& state, int operation, const MoVector2& point);
    void updateDeform(const MoPartState& state, MoMeshPart& mesh, float fdx, float fdy);
};

// Where a part made on the canvas goes in the part tree: at position
// relative to target (null: nowhere).
struct MoPartInsertPlan {
    MoTreeInsertPosition position = MoTreeInsertPosition::LastChild;
    MoPart* target = nullptr;
};
// By the option "layout.treePosWherePartsAdd" and the current part.
MoPartInsertPlan getPartInsertPlan();
// A mesh part for a mesh cell, an image part for another cell, an instance
// part for no cell.
MoPartType getCellType(const MoCell* cell);

// Drawing helpers of the overlays that take the core (render thread).
MoRgba<float> diffuseColor(const MoRgba<float>& c, float k);
// One bone-like part of the bone pass; marked entries are drawn opaque.
void callbackTest(MoLayoutCore* core, LayoutPartEntry& entry);
// The bone-create circle at the tip of the one selected bone.
void callbackTest2(MoLayoutCore* core, MoPart* part);
// The focus frame of a selected part, with the current part's handles.
void drawFocusParts(MoLayoutCore* core, MoPart* part);

// The layout host while no panel stands in front of the core: what the
// controller asks of the canvas, and the two commands that are the core's
// own. The panel's commands stay unimplemented, so the dispatcher disables
// them.
class MoLayoutCoreHost final : public MoLayoutHost {
public:
    explicit MoLayoutCoreHost(MoLayoutCore& core) : core_(core) {}

    void rebuild(MoAnime* anime) override { core_.rebuild(anime); }
    void resetCanvas() override { core_.resetCanvas(); }
    void resetViewPosition() override { core_.resetViewPosition(); }
    void updateView() override { core_.updateView(); }
    void changePart(MoPart* part, int frame) override { core_.changePart(part, frame); }
    void onPartUpdate(MoPart* part) override { core_.onPartUpdate(part); }
    void selectParts(const std::vector<MoPart*>& parts) override { core_.selectParts(parts); }
    void updateGuideline() override { core_.updateGuideline(); }
    std::vector<MoPart*>& selectedParts() override { return core_.selectedParts(); }
    void ChangeKeyControlMode(int mode) override { core_.ChangeKeyControlMode(mode); }
    void SelectBackPart(bool forward) override { core_.SelectBackPart(forward); }

private:
    MoLayoutCore& core_;
};

// Owns the one canvas core. Made by the layout panel when myInst is null:
// it makes and initialises the core; destroying it destroys the core.
// The controller reaches the canvas through the core's layout host from
// its making, and through the panel once one stands in front of it (the
// panel registers in the slot in its place).
class MoLayoutCoreHolder {
public:
    MoLayoutCoreHolder();
    virtual ~MoLayoutCoreHolder();
    MoLayoutCoreHolder(const MoLayoutCoreHolder&) = delete;
    MoLayoutCoreHolder& operator=(const MoLayoutCoreHolder&) = delete;

    MoLayoutCore* core() const { return core_.get(); }

    static MoLayoutCoreHolder* myInst;

private:
    std::unique_ptr<MoLayoutCore> core_;
    std::unique_ptr<MoLayoutCoreHost> host_;
    MoInstancePointer<MoLayoutCoreHolder> instance_;
    MoHostRegistration<&MoControllerHosts::layout> hostRegistration_;
};
