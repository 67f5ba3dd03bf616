/*
 * Hosts the layout canvas in a pane and stands between the controller, the main window and the
 * canvas core. The constructor obtains the core and registers the panel as the controller's layout
 * host; FormDestroy undoes this in reverse, and the core pointer must not be used after it.
 * Rebuild brings core, command states and title into line with an animation. Several methods that
 * change the core's content or selection hold the GL lock while doing so.
 */
#include "app/views/layout/TLayoutFloating.h"

#include "app/dialogs/TLayoutToolPopup.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoLayoutHost.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/foundation/MoShellHost.h"
#include "app/gl/MoGLFont.h"
#include "app/gl/MoGLViewManager.h"
#include "app/model/MoAnime.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/settings/MoOptions.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoPaneChrome.h"
#include "app/shell/MoWindowUtil.h"
#include "app/views/layout/MoLayoutCore.h"
#include "app/views/layout/TLayoutInfoFloating.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/MoTestLayout.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"

#include <cmath>

MO_DEFINE_CLASS(TLayoutFloating, TForm)

TLayoutFloating* LayoutFloating = nullptr;

namespace {

MoMainWindowHost* mainWindow() { return MoGetControllerHosts().mainWindow; }

// Does nothing while no shell host is registered, as does setEnabled below.
void setChecked(const UnicodeString& command, bool checked) {
    if (MoShellHost* shell = MoGetShellHost()) shell->SetCommandChecked(command, checked);
}

void setEnabled(const UnicodeString& command, bool enabled) {
    if (MoShellHost* shell = MoGetShellHost()) shell->SetCommandEnabled(command, enabled, false);
}

}  // namespace

TLayoutFloating::TLayoutFloating(TComponent* owner) : TForm(owner) {
    // Only one panel may exist at a time, because LayoutFloating and the core holder are single
    // global objects. A second construction is refused before anything is bound or registered.
    if (LayoutFloating) throw 0;
    MoBindPaneChrome(*this);
    // Fields and handlers are bound under their names before LoadResource runs, and the strings
    // must match the names used in the form resource.
    BindField(u"OpenGLDrawer", OpenGLDrawer);
    BindField(u"DebugLabel", DebugLabel);
    BindField(u"ToolPopupShowTimer", ToolPopupShowTimer);
    BindHandler(u"FormCreate", &TLayoutFloating::FormCreate);
    BindHandler(u"FormDestroy", &TLayoutFloating::FormDestroy);
    BindHandler(u"FloatingFormControlEnter", &TLayoutFloating::FloatingFormControlEnter);
    BindHandler(u"OpenGLDrawerMouseDown", &TLayoutFloating::OpenGLDrawerMouseDown);
    BindHandler(u"OpenGLDrawerMouseMove", &TLayoutFloating::OpenGLDrawerMouseMove);
    BindHandler(u"OpenGLDrawerMouseUp", &TLayoutFloating::OpenGLDrawerMouseUp);
    BindHandler(u"OpenGLDrawerMouseWheel", &TLayoutFloating::OpenGLDrawerMouseWheel);
    BindHandler(u"OpenGLDrawerMouseEnter", &TLayoutFloating::OpenGLDrawerMouseEnter);
    BindHandler(u"OpenGLDrawerMouseLeave", &TLayoutFloating::OpenGLDrawerMouseLeave);
    BindHandler(u"ContentLayoutDragOver", &TLayoutFloating::ContentLayoutDragOver);
    BindHandler(u"ContentLayoutDragDrop", &TLayoutFloating::ContentLayoutDragDrop);
    BindHandler(u"ContentLayoutDragLeave", &TLayoutFloating::ContentLayoutDragLeave);
    BindHandler(u"ToolPopupShowTimerTimer", &TLayoutFloating::ToolPopupShowTimerTimer);
    instance_.Point(LayoutFloating, this);
    SetTagString(paneName);
    // The result of new is not kept, because the next line finds the holder through myInst. A
    // holder that exists already is reused together with its core.
    if (!MoLayoutCoreHolder::myInst) new MoLayoutCoreHolder();
    core = MoLayoutCoreHolder::myInst->core();
    // The panel stands between the controller and the core from here on.
    hostRegistration_.Register(this);
    toolPopup = new TLayoutToolPopup(this);
    LoadResource(u"LayoutFloating");
    setCanvasCursor(crSizeAll, nullptr);
}

TLayoutFloating::~TLayoutFloating() = default;

void TLayoutFloating::FormCreate(TObject*) {
    if (MoMainWindowHost* window = mainWindow())
        if (TStyleBook* book = window->styleBook()) SetStyleBook(book);
    // The canvas must be able to take the focus, or the two key handlers set next would get no
    // keys.
    OpenGLDrawer->SetCanFocus(true);
    OpenGLDrawer->OnKeyDown = TKeyEvent(this, &TLayoutFloating::OpenGLDrawerKeyDown);
    OpenGLDrawer->OnKeyUp = TKeyEvent(this, &TLayoutFloating::OpenGLDrawerKeyUp);
    // What the canvas shows the scripted user sessions (the pointer, the
    // edit handles), as the core last published it: a write of the layout
    // never waits for a render pass.
    MoSetTestItems(OpenGLDrawer, [this] { return core ? core->testItems() : std::vector<MoTestItem>{}; });
    if (gGxGuiShell) gGxGuiShell->RegisterFormView(this);
}

void TLayoutFloating::FormDestroy(TObject*) {
    if (MoGLFont::Inst) {
        delete MoGLFont::Inst;
        // Cleared after the delete, so that a later test of Inst does not find a freed font.
        MoGLFont::Inst = nullptr;
    }
    // The controller stops reaching the canvas before its core goes.
    hostRegistration_.End();
    destroyCanvas();
    // The holder owns the core: deleting it deletes the core once, and
    // nothing is left to delete it again at the program's end.
    delete MoLayoutCoreHolder::myInst;
    core = nullptr;
    if (gGxGuiShell) gGxGuiShell->UnregisterFormView(this);
}

// Releases what the core holds but does not delete the core; in FormDestroy the holder is deleted
// right after this.
void TLayoutFloating::destroyCanvas() {
    if (core) core->destroy();
}

// Accepts null for "no animation": the content and the tool bar are disabled, and the core is
// still told. The lock is held to the end, so the core's rebuild and the reads of its state below
// form one step for any other holder of the lock.
void TLayoutFloating::Rebuild(MoAnime* anime) {
    MoGLContextLock lock;
    MoAvoidMenuFlickerSection noFlicker;
    ContentLayout->SetEnabled(anime != nullptr);
    ToolBarLayout->SetEnabled(anime != nullptr);
    core->Rebuild(anime);

    // The check marks only mirror the stored options and change none of them. Without options they
    // stay as they were.
    if (gOptions) {
        const MoLayoutViewSettings& s = gOptions->layoutViewSettings;
        setChecked(u"LoToggleShowGrid", s.showGrid);
        setChecked(u"LoToggleShowRuler", s.showRuler);
        setChecked(u"LoToggleShowOutline", s.showOutline);
        setChecked(u"LoToggleShowCanvasFrame", s.showCanvasFrame);
        setChecked(u"LoToggleSnapToGrid", s.snapToGrid);
        setChecked(u"LoToggleSnapToGuideline", s.snapToGuideline);
        setChecked(u"LoToggleShowFocusFrame", s.showFocusFrame);
        setChecked(u"LoToggleShowBounds", s.showBounds);
        setChecked(u"LoToggleShowMovePath", s.showMovePath);
        // The exception in this list: the core is asked for this state, not the options.
        setChecked(u"LoToggleParentalRelation", core->isParentalRelation());
        setChecked(u"LoToggleTransLock", s.transLock);
        setChecked(u"LoTogglePivotLock", s.pivotLock);
        setChecked(u"LoToggleRotLock", s.rotLock);
        setChecked(u"LoToggleScaleLock", s.scaleLock);
        setChecked(u"LoToggleMaskDisp", s.maskDisp);
        setChecked(u"LoToggleNormalPartsLock", s.normalPartsLock);
        setChecked(u"LoToggleBoneDisp", s.boneDisp);
        setChecked(u"LoToggleWeightDisp", s.weightOverlay);
        setChecked(u"LoToggleAutoWeight", s.autoWeight);
        setChecked(u"LoToggleManualWeight", s.manualWeight);
        setChecked(u"LoToggleShowPartName", s.showPartName);
        setChecked(u"LoDeformDragMode", s.deformEditMode);
        setChecked(u"LoBoneCreateMode", s.boneCreateMode);
    }
    updatePaneTitle(anime);

    // Weight setting, manual weights and bone creation are enabled in setup mode only, and deform
    // dragging only outside it. The mode is read after the core's rebuild, so the commands follow
    // its new state.
    const bool setup = core->isSetupModeNow();
    setEnabled(u"LoBtWeightSet", setup);
    setEnabled(u"LoToggleManualWeight", setup);
    setEnabled(u"LoBoneCreateMode", setup);
    setEnabled(u"LoDeformDragMode", !setup);
    UpdateGizmoCommandStatus();
    // Bone creation keeps only the top part of a selection, and the option can still be on from
    // before the rebuild.
    if (core->isBoneCreateMode() && setup) core->changeTopSelectOnly();
    RecloneLayoutToolPopup();
    rebuiltOnce = true;
}

void TLayoutFloating::updatePaneTitle(MoAnime* anime) {
    // Null means the player's current animation, not an empty title. The title is empty only when
    // there is no player or the player has no animation.
    if (!anime && MoAnimePlayer::exists()) anime = MoAnimePlayer::instance()->anime();
    UnicodeString title;
    if (anime) {
        // The zoom is cut, not rounded: 0.666 shows as 66%. With a canvas of 640 by 480 the title
        // is "(66%) 640 x 480".
        const auto percent = static_cast<unsigned>(std::trunc(core->camera.zoom * 100.0f));
        title = Format(u"(%u%%) %u x %u", {percent, static_cast<unsigned>(anime->settings.canvasSize.x),
                                           static_cast<unsigned>(anime->settings.canvasSize.y)});
    }
    if (MoMainWindowHost* window = mainWindow()) window->setPaneTitle(paneName, title);
}

void TLayoutFloating::onFloatingChanged(bool floating) {
    MoSyncFloatingBounds(this, floatingBounds, floating, 200);
    // The image of view slot 0 is attached to its form again, since docking or floating can change
    // the window it lies in.
    if (gGLViewManager) gGLViewManager->AttachToForm(gGLViewManager->Slot(0).image);
    // The focus is moved only if the canvas and its parents are enabled; Rebuild disables the
    // content when there is no animation.
    if (OpenGLDrawer->AbsoluteEnabled()) focusDrawer();
}

void TLayoutFloating::ResetWindowSettings() { floatingBounds = MoRectOf<int>(0, 0, 0, 0); }

void TLayoutFloating::updateViewVisibility() {
    MoMainWindowHost* window = mainWindow();
    // While the window or the pane is hidden the method returns early, and the view keeps the
    // state it was last given.
    if (!window || !window->isVisible() || !gGLViewManager) return;
    if (!window->isPaneVisible(paneName)) return;
    const TRectF rect = OpenGLDrawer->UpdateRect();
    // One missing dimension is enough: an area 800 wide and 0 high counts as empty, and the view
    // is hidden.
    const bool empty =
        MoRenderThread::IsZeroExtent(rect.Left, rect.Right) || MoRenderThread::IsZeroExtent(rect.Top, rect.Bottom);
    gGLViewManager->ShowView(!empty, 0);
}

void TLayoutFloating::resetCanvas() {
    MoGLContextLock lock;
    core->setupColorTable();
    core->clearPartSelecter();
    // The selection is gone, but the title falls back to the player's animation if there is one.
    updatePaneTitle(nullptr);
}

void TLayoutFloating::selectParts(const std::vector<MoPart*>& parts) {
    MoGLContextLock lock;
    core->selectParts(parts);
}

void TLayoutFloating::ResetViewPosition() {
    core->resetViewPosition();
    core->updateView();
}

void TLayoutFloating::FocusSelectionViewPosition() {
    core->focusSelectionViewPosition();
    core->updateView();
}

bool TLayoutFloating::IsFocus() const {
    const MoMainWindowHost* window = mainWindow();
    if (!window) return false;
    // If the pane is active, the answer depends on this being the registered panel. Otherwise the
    // owner of the focused control decides, so focus inside the panel counts even when another
    // pane is active.
    if (window->activePaneName() == paneName) return LayoutFloating == this;
    return window->focusedControlOwner() == MoWindowId::layout;
}

void TLayoutFloating::FloatingFormControlEnter(TObject*) {
    if (MoMainWindowHost* window = mainWindow()) window->setActiveTarget(paneName);
}

void TLayoutFloating::focusDrawer() {
    MoMainWindowHost* window = mainWindow();
    // The focus must be set on the window that holds the pane at the moment; this form is used
    // only when the main window gives none.
    TCommonCustomForm* form = window ? window->paneWindow(paneName) : nullptr;
    if (!form) form = this;
    if (OpenGLDrawer->CanFocusNow()) form->SetFocused(OpenGLDrawer);
}

void TLayoutFloating::DragEnter(const TDragObject& data, TPointF point) {
    MoGLContextLock lock;
    // Empties the core's own list through the reference, and does so before the main window
    // handles the drag. DragOver and DragDrop repeat it, so parts selected in between do not
    // remain selected.
    core->selectedParts().clear();
    if (MoMainWindowHost* window = mainWindow()) window->formDragEnter(this, data, point.X, point.Y);
}

void TLayoutFloating::DragOver(const TDragObject& data, TPointF point, TDragOperation& operation) {
    MoGLContextLock lock;
    core->selectedParts().clear();
    // The main window fills in the operation. Without one, the caller's value stays as it was.
    if (MoMainWindowHost* window = mainWindow()) window->formDragOver(this, data, point.X, point.Y, operation);
}

void TLayoutFloating::DragDrop(const TDragObject& data, TPointF point) {
    MoGLContextLock lock;
    core->selectedParts().clear();
    if (MoMainWindowHost* window = mainWindow()) window->formDragDrop(this, data, point.X, point.Y);
}

// The selection emptied by the earlier drag events is not restored here.
void TLayoutFloating::DragLeave() {
    if (MoMainWindowHost* window = mainWindow()) window->formDragLeave(this);
}

// ---- the controller's layout host: the core does the work ----

void TLayoutFloating::updateView() { core->updateView(); }
// These forwarding methods use the core without a test. They rely on the registration lasting only
// from the constructor to FormDestroy, a span in which the core exists.
void TLayoutFloating::changePart(MoPart* part, int frame) { core->changePart(part, frame); }
void TLayoutFloating::onPartUpdate(MoPart* part) { core->onPartUpdate(part); }
void TLayoutFloating::updateGuideline() { core->updateGuideline(); }
// Returns the core's own list, not a copy: changes by the caller change the selection, and the
// reference must not be kept beyond the core's life.
std::vector<MoPart*>& TLayoutFloating::selectedParts() { return core->selectedParts(); }

// The information panel is a separate form that may not exist; the request is then dropped, here
// and in setInfoContentUsable.
void TLayoutFloating::rebuildInfo(MoAnime* anime, bool resetExpanders) {
    if (LayoutInfoFloating) LayoutInfoFloating->Rebuild(anime, resetExpanders);
}

void TLayoutFloating::setInfoContentUsable(bool usable) {
    if (LayoutInfoFloating) LayoutInfoFloating->setContentEnabled(usable);
}
