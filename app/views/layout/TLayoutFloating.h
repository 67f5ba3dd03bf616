#pragma once
// The Layout pane: the canvas's tool-bar strip and the drawing surface the
// GL view lies over. It holds no canvas logic: what happens to the pane
// (a new animation, docking, focus, input, drops, commands) becomes calls
// on the one canvas core, the shell's command states and the main window's
// pane services. While it lives it is the controller's layout host.

#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoWindowDescriptions.h"
#include "app/editing/hosts/MoLayoutHost.h"
#include "app/foundation/MoInstancePointer.h"
#include "app/geometry/MoVector.h"
#include "app/model/MoRect.h"
#include "app/shell/GxCursorHandle.h"
#include "platform/ui/Forms.h"

#include <cstdint>
#include <map>

class MoLayoutCore;
class MoProjectItem;
class TImage;
class TLabel;
class TLayout;
class TLayoutToolPopup;
class TRectangle;
class TTimer;

class TLayoutFloating : public TForm, public MoLayoutHost {
    MO_DECLARE_CLASS(TLayoutFloating)
public:
    // A second panel throws int 0 before anything is set up.
    explicit TLayoutFloating(TComponent* owner);
    ~TLayoutFloating() override;

    void FormCreate(TObject* sender);
    // Tears the canvas down with the GL context usable; after it no canvas
    // call may be made.
    void FormDestroy(TObject* sender);

    // ---- following the editor ----
    // Under the GL lock: the core follows the animation (null: none), the
    // command marks follow the options.
    void Rebuild(MoAnime* anime);
    // "(50%) 640 x 480"; empty without an animation (the player's when null).
    void updatePaneTitle(MoAnime* anime);
    void onFloatingChanged(bool floating);
    void ResetWindowSettings();
    // What a workspace layout keeps: left, top, width, height; all 0 when never saved.
    MoRectOf<int> getFloatingBounds() const { return floatingBounds; }
    void setFloatingBounds(const MoRectOf<int>& bounds) { floatingBounds = bounds; }
    void updateViewVisibility();
    void resetCanvas() override;
    // Under the GL lock (an undo or redo hands the parts to select).
    void selectParts(const std::vector<MoPart*>& parts) override;
    void ResetViewPosition();
    void FocusSelectionViewPosition() override;
    bool IsFocus() const;
    void FloatingFormControlEnter(TObject* sender);
    void destroyCanvas();

    // ---- the form's own drags: dropped files and pane headers ----
    void DragEnter(const TDragObject& data, TPointF point) override;
    void DragOver(const TDragObject& data, TPointF point, TDragOperation& operation) override;
    void DragDrop(const TDragObject& data, TPointF point) override;
    void DragLeave() override;

    // ---- commands ----
    void toggleLayoutOption(bool& option, const UnicodeString& command);
    void ShowGrid();
    void ToggleSnapToGrid();
    void ShowRuler();
    void ToggleSnapToGuideline();
    void ToggleShowCanvasFrame();
    void ToggleShowFocusFrame();
    void ToggleShowOutline();
    void ToggleShowBounds();
    void ToggleShowPathMode();
    void ToggleTransLock() override;
    void TogglePivotLock() override;
    void ToggleRotLock() override;
    void ToggleScaleLock() override;
    void ToggleMaskDisp() override;
    void ToggleNormalPartsLock() override;
    void ToggleBoneDisp() override;
    void ToggleBoneWeightLayer() override;
    void ToggleAutoWeight() override;
    void ToggleManualWeight() override;
    void ToggleShowPartName() override;
    void ToggleDeformDragMode() override;
    void ToggleBoneCreateMode() override;
    void ToggleParentalRelation() override;
    void SetEditModeGizmoSRT() override;
    void SetEditModeGizmoScale() override;
    void SetEditModeVertex() override;
    // The core toggles the mode (the same mode twice is 0); the three mode
    // commands are marked from the result.
    void changeEditMode(int mode);
    // The transform gizmo only while neither deform dragging nor bone
    // creation is on.
    void UpdateGizmoCommandStatus();
    void ZoomIn() override;
    void ZoomOut() override;
    void ChangeGridSize() override;
    void ChangeIKLink() override;
    void ChangeGridColor() override;
    void ChangeBGColor() override;
    void ShowGuidelineSettingDialog() override;
    void DeleteGuideline() override;
    void DeleteGuidelineAll() override;
    void CopyToGuidelineSetting() override;
    void PasteFromGuidelineSetting() override;
    void ShowRulerContextMenu();
    void ShowManualWeightDialog() override;
    void HideManualWeightDialog() override;

    // ---- the manual weight menus ----
    void ShowManualWeightDirectContextMenu();
    void ShowManualWeightBrushContextMenu();
    // Their commands: the core's of the same name.
    void ChangeManualWeightModeDirect() override;
    void ChangeManualWeightModeBrush() override;
    void CopyManualWeight() override;
    void PasteManualWeight() override;
    void SwitchManualWeightPaintAndErase() override;
    void SwitchManualWeightViewFilter() override;
    void SetManualWeightCircleSizeLarge() override;
    void SetManualWeightCircleSizeMedium() override;
    void SetManualWeightCircleSizeSmall() override;
    void EditManualWeightBrush() override;
    void ChangeManualWeightBrush(int brushIndex) override;
    void ChangeManualWeightBone(int boneIndex) override;

    // ---- canvas input ----
    void OpenGLDrawerMouseDown(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);
    void OpenGLDrawerMouseUp(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);
    void OpenGLDrawerMouseMove(TObject* sender, TShiftState shift, float x, float y);
    void OpenGLDrawerMouseWheel(TObject* sender, TShiftState shift, int wheelDelta, bool& handled);
    void OpenGLDrawerMouseEnter(TObject* sender);
    void OpenGLDrawerMouseLeave(TObject* sender);
    void OpenGLDrawerKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void OpenGLDrawerKeyUp(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void ToolPopupShowTimerTimer(TObject* sender);
    void ContentLayoutDragOver(TObject* sender, const TDragObject& data, const TPointF& point,
                               TDragOperation& operation);
    void ContentLayoutDragDrop(TObject* sender, const TDragObject& data, const TPointF& point);
    void ContentLayoutDragLeave(TObject* sender);
    void UpdateCursor();
    // Another pane became the target: the popup goes, the core's operation ends.
    void cancelMouseAndKeyOperation();
    void RecloneLayoutToolPopup();
    // Tests (commit false) or adds (true) the part for the dragged object.
    bool dropAddPart(MoProjectItem* item, const MoVector2& position, bool commit);

    // ---- the controller's layout host ----
    void rebuild(MoAnime* anime) override { Rebuild(anime); }
    void resetViewPosition() override { ResetViewPosition(); }
    void updateView() override;
    void changePart(MoPart* part, int frame) override;
    void onPartUpdate(MoPart* part) override;
    void updateGuideline() override;
    // The info pane beside the canvas.
    void rebuildInfo(MoAnime* anime, bool resetExpanders) override;
    void setInfoContentUsable(bool usable) override;
    std::vector<MoPart*>& selectedParts() override;
    // The two commands that are the core's own.
    void ChangeKeyControlMode(int mode) override;
    void SelectBackPart(bool forward) override;
    void recloneLayoutToolPopup() override { RecloneLayoutToolPopup(); }

    // Form resource fields.
    TLayout* BaseLayout = nullptr;
    TLayout* ContentLayout = nullptr;
    TLayout* EntireLayout = nullptr;
    TRectangle* ToolBar = nullptr;
    TLayout* ToolBarLayout = nullptr;
    TImage* OpenGLDrawer = nullptr;
    TRectangle* BackgroundRect = nullptr;
    TLabel* DebugLabel = nullptr;
    TTimer* ToolPopupShowTimer = nullptr;

    bool rebuiltOnce = false;
    MoLayoutCore* core = nullptr;   // the holder's
    TLayoutToolPopup* toolPopup = nullptr;   // owned through the component tree
    bool toolPopupKeyHeld = false;
    // Left, top, width and height as a floating window; all 0 when never saved.
    MoRectOf<int> floatingBounds;
    const UnicodeString paneName = MoPaneName(MoWindowId::layout);
    // The cursor setCanvasCursor last applied to this canvas: none yet.
    struct AppliedCursor {
        int standard = -1;
        GxCursorHandle custom = nullptr;
    } appliedCursor;

private:
    void hideToolPopup();
    void focusDrawer();
    // After the core took a press, move or release.
    void pointerTaken();

    // Last: the panel leaves its global and its slot before the rest of it goes.
    MoInstancePointer<TLayoutFloating> instance_;
    MoHostRegistration<&MoControllerHosts::layout> hostRegistration_;
};

// Set from the construction of the one panel to its destruction.
extern TLayoutFloating* LayoutFloating;

// Applies a cursor the core asked for; the same pair twice changes nothing.
void setCanvasCursor(int standardCursor, GxCursorHandle cursor);
// Half open: left <= x < right and top <= y < bottom.
bool IsInside(int x, int y, int left, int top, int right, int bottom);
// By "layout.layoutPopup": with "useOnSpace" the space key; otherwise none.
bool IsToolPopupShowKey(Word key, char16_t keyChar);
bool MoIsPointInPolygon(const MoVector2& point, int count, const MoVector2* vertices);
