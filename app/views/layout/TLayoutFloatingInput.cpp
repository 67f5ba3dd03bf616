// The canvas's mouse, wheel and keys, the right-click menus, the cursor the
// core asks for, the tool popup held on a key, and drops of cells and
// animations from the cell list.
//
// Every handler that reaches the core holds the GL lock: the render thread
// draws from the same core, and a camera or flag changed half-way must not
// be read by it.

#include "app/dialogs/TLayoutToolPopup.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoCellListHost.h"
#include "app/editing/hosts/MoTimelineHost.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/foundation/MoModule.h"
#include "app/foundation/MoShellFlags.h"
#include "app/foundation/MoShellHost.h"
#include "app/geometry/MoGeometry.h"
#include "app/model/MoAnime.h"
#include "app/model/MoCell.h"
#include "app/settings/MoOptions.h"
#include "app/shell/GxGuiShell.h"
#include "app/views/layout/MoLayoutCore.h"
#include "app/views/layout/TLayoutFloating.h"
#include "platform/ui/MoTestLayout.h"
#include "platform/ui/Platform.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/Timer.h"

#include <cmath>

namespace {

// Pointer, key and drag events are translated into the core's own terms and passed on, and what
// the core asks for in return, such as a cursor or a changed key code, is carried back to the
// form. Presses, moves, releases and keys first ask the core whether input is allowed. The tool
// popup's state is spread over its visibility, its timer and toolPopupKeyHeld, which have to be
// kept in step. Drops are tested and added through the same call, told apart by its commit flag.
MoLayoutCore::MouseEvent toCanvasMouseButton(TMouseButton button) {
    switch (button) {
    case mbLeft: return MoLayoutCore::MOUSE_LEFT;
    case mbRight: return MoLayoutCore::MOUSE_RIGHT;
    case mbMiddle: return MoLayoutCore::MOUSE_MIDDLE;
    }
    return MoLayoutCore::MOUSE_NONE;
}

// The core expects alt, shift, ctrl in this order; as all three are plain flags, swapping two
// would still compile.
std::uint32_t toCanvasKeyShift(TShiftState shift) {
    return MoLayoutCore::makeExKeyShift(shift.Contains(ssAlt), shift.Contains(ssShift), MoContainsCtrl(shift, true));
}

bool isSequencePlayAnime(const MoLayoutCore* core) { return core->anime && core->anime->isSequenceAnime; }

}  // namespace

void setCanvasCursor(int standardCursor, GxCursorHandle cursor) {
    TLayoutFloating* const panel = LayoutFloating;
    // The last cursor is remembered on the panel, so without a panel each request is applied. The
    // first request for standard cursor 0 passes too, since the remembered value starts at -1.
    if (panel && standardCursor == panel->appliedCursor.standard && cursor == panel->appliedCursor.custom) return;
    if (!cursor) {
        if (gGxGuiShell) gGxGuiShell->SetCursor(nullptr);
        MoSetApplicationCursor(standardCursor);
        if (panel && panel->OpenGLDrawer) panel->OpenGLDrawer->SetCursor(standardCursor);
    } else if (gGxGuiShell) {
        gGxGuiShell->SetCursor(cursor);
    }
    if (panel) panel->appliedCursor = {standardCursor, cursor};
}

bool IsInside(int x, int y, int left, int top, int right, int bottom) {
    // With left 0 and right 100, x = 99 is inside and x = 100 is not. A rectangle of no width or
    // height contains nothing.
    return left <= x && x < right && top <= y && y < bottom;
}

bool IsToolPopupShowKey(Word key, char16_t keyChar) {
    if (!gOptions || gOptions->strValue(u"layout.layoutPopup") != u"useOnSpace") return false;
    // Either the key code or the character is enough, as an event may carry just one of them.
    return key == 0x20 || keyChar == u' ';
}

bool MoIsPointInPolygon(const MoVector2& point, int count, const MoVector2* vertices) {
    // The count is cast to unsigned, so it must not be negative.
    return MoPointInPolygonWinding(point, static_cast<std::uint32_t>(count), vertices, nullptr);
}

void TLayoutFloating::hideToolPopup() {
    // The timer stops first: a tick still pending would show the popup again after it was closed.
    ToolPopupShowTimer->SetEnabled(false);
    if (toolPopup->Visible()) toolPopup->Close();
}

void TLayoutFloating::UpdateCursor() {
    if (!core->cursorRequested) return;
    setCanvasCursor(core->requestedStandardCursor, core->requestedCursor);
    // A request is applied once. Until the core raises the flag again, later events leave the
    // cursor alone.
    core->cursorRequested = false;
}

// The cursor the core asked for, and what the sessions read of the pointer
// the core took.
void TLayoutFloating::pointerTaken() {
    UpdateCursor();
    core->publishTestItems();
    MoTestLayoutChanged();
}

void TLayoutFloating::OpenGLDrawerMouseDown(TObject*, TMouseButton button, TShiftState shift, float x, float y) {
    MoGLContextLock lock;
    gIsMouseDragging = true;
    if (!core->isAllowMouseEvent()) {
        // While the core takes no mouse input, a left double click with no project open serves as
        // a shortcut for opening one.
        if (button == mbLeft && shift.Contains(ssDouble) && !gController.getProject())
            if (MoShellHost* shell = MoGetShellHost()) shell->ExecuteCommand(u"OpenProject");
        return;
    }
    if (button == mbRight && isSequencePlayAnime(core)) return;
    hideToolPopup();

    // A right press opens a menu and is not passed to the core. The ruler wins over the weight
    // mode, and that over the general menu. In weight mode, editable weights get the direct menu
    // and the others the brush menu.
    if (button == mbRight) {
        core->SetCursor(0, nullptr);
        if (core->IsInsideRuler())
            ShowRulerContextMenu();
        else if (core->isManualWeightMode())
            core->isManualWeightEditable() ? ShowManualWeightDirectContextMenu() : ShowManualWeightBrushContextMenu();
        else if (gGxGuiShell)
            gGxGuiShell->ShowPopupMenu(u"LayoutContextMenu", {}, 0);
        return;
    }
    if (MoTimelineHost* timeline = MoGetControllerHosts().timeline) timeline->clearChartSelection();
    FloatingFormControlEnter(this);
    core->recvMouseDownEvent(toCanvasMouseButton(button), x, y, toCanvasKeyShift(shift));
    // Has to follow the core's handling of the press, which may have asked for a new cursor.
    pointerTaken();
    core->updateView();
    if (OpenGLDrawer->AbsoluteEnabled()) focusDrawer();
}

void TLayoutFloating::OpenGLDrawerMouseUp(TObject*, TMouseButton button, TShiftState shift, float x, float y) {
    MoGLContextLock lock;
    if (!core->isAllowMouseEvent()) return;
    if (button == mbRight && isSequencePlayAnime(core)) return;
    core->recvMouseUpEvent(toCanvasMouseButton(button), x, y, toCanvasKeyShift(shift));
    pointerTaken();
}

void TLayoutFloating::OpenGLDrawerMouseMove(TObject*, TShiftState shift, float x, float y) {
    MoGLContextLock lock;
    if (!core->isAllowMouseEvent()) return;
    core->recvMouseMoveEvent(x, y, toCanvasKeyShift(shift));
    pointerTaken();
}

// The wheel zooms the camera the render thread reads: under the lock like
// the other handlers.
void TLayoutFloating::OpenGLDrawerMouseWheel(TObject*, TShiftState shift, int wheelDelta, bool&) {
    MoGLContextLock lock;
    // Unlike the press, move and release handlers, the wheel does not ask isAllowMouseEvent first.
    // The title is refreshed below because the zoom it shows may have changed.
    core->recvMouseWheelEvent(wheelDelta, toCanvasKeyShift(shift));
    UpdateCursor();
    core->publishTestItems();
    updatePaneTitle(nullptr);
}

void TLayoutFloating::OpenGLDrawerMouseEnter(TObject*) {
    MoGLContextLock lock;
    core->pointerInside = true;
    core->updateView();
}

void TLayoutFloating::OpenGLDrawerMouseLeave(TObject*) {
    MoGLContextLock lock;
    core->pointerInside = false;
    core->updateView();
}

void TLayoutFloating::OpenGLDrawerKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift) {
    MoGLContextLock lock;
    if (!core->isAllowKeyEvent()) return;
    // Once the popup has been opened by the key, the held flag keeps the key's repeats from
    // opening it again.
    if (!toolPopupKeyHeld && IsToolPopupShowKey(key, keyChar)) {
        if (!toolPopup->Visible() && !ToolPopupShowTimer->Enabled()) {
            auto* surface = dynamic_cast<TControl*>(sender);
            if (!surface) surface = OpenGLDrawer;
            const TPointF local = surface->ScreenToLocal(MoGetMousePos());
            // The popup opens only with the pointer over the surface. Both sides are cut to whole
            // pixels: at a width of 640.5 the limit is 640, so 639.9 is inside and 640.2 is not.
            if (IsInside(int(std::trunc(local.X)), int(std::trunc(local.Y)), 0, 0, int(std::trunc(surface->Width())),
                         int(std::trunc(surface->Height())))) {
                toolPopupKeyHeld = true;
                toolPopup->Open(ToolBarLayout);
                // Opening and showing are separate steps: the timer's tick, 10 ms later, shows the
                // popup if the pane still has the focus.
                ToolPopupShowTimer->SetInterval(10);
                ToolPopupShowTimer->SetEnabled(true);
            }
        }
        // The popup key's press ends here without reaching the core, even when the pointer was
        // outside and nothing opened.
        return;
    }
    // The core works on a copy that is written back, so a change it makes to the key reaches the
    // form.
    std::uint16_t canvasKey = key;
    core->recvKeyDownEvent(canvasKey, toCanvasKeyShift(shift));
    key = canvasKey;
    core->updateView();
}

void TLayoutFloating::OpenGLDrawerKeyUp(TObject*, Word& key, char16_t& keyChar, TShiftState shift) {
    MoGLContextLock lock;
    if (!core->isAllowKeyEvent()) return;
    if (IsToolPopupShowKey(key, keyChar)) {
        hideToolPopup();
        // Lets the next press of the key open the popup again.
        toolPopupKeyHeld = false;
        return;
    }
    std::uint16_t canvasKey = key;
    core->recvKeyUpEvent(canvasKey, toCanvasKeyShift(shift));
    key = canvasKey;
    core->updateView();
}

void TLayoutFloating::ToolPopupShowTimerTimer(TObject*) {
    if (IsFocus()) toolPopup->Show();
    // Makes the timer fire once per opening, also when the focus was lost and nothing was shown.
    ToolPopupShowTimer->SetEnabled(false);
}

void TLayoutFloating::RecloneLayoutToolPopup() {
    ToolPopupShowTimer->SetEnabled(false);
    if (toolPopup->Visible()) toolPopup->Reclone(ToolBarLayout);
}

void TLayoutFloating::cancelMouseAndKeyOperation() {
    hideToolPopup();
    // The key may be released while another pane has the focus, and this pane would then miss it.
    // Left set, the flag would keep the next press from opening the popup.
    toolPopupKeyHeld = false;
    MoGLContextLock lock;
    core->cancelOperation();
}

// ---- drops from the cell list ----

bool TLayoutFloating::dropAddPart(MoProjectItem* item, const MoVector2& position, bool commit) {
    // The class id is checked before each cast, so at most one of the two pointers is set. For
    // null or any other kind of item both are null, and the core's answer is returned as it is.
    auto* cell = item && item->classId == MoClassId::cell ? static_cast<MoCell*>(item) : nullptr;
    auto* anime = item && item->classId == MoClassId::animation ? static_cast<MoAnime*>(item) : nullptr;
    return core->dropAddPart(cell, anime, position, commit);
}

namespace {
MoProjectItem* dragItem() {
    // The dragged object comes from the cell list and not from the drag data, so without a cell
    // list there is nothing to drop.
    const MoCellListHost* list = MoGetControllerHosts().cellList;
    return list ? list->dragItemObject() : nullptr;
}
}  // namespace

void TLayoutFloating::ContentLayoutDragOver(TObject*, const TDragObject&, const TPointF& point,
                                            TDragOperation& operation) {
    operation = TDragOperation::Copy;
    MoProjectItem* item = dragItem();
    // The drop cuts the point the same way, so the position tested is the one used: (12.9, 7.2)
    // becomes (12, 7) in both.
    const MoVector2 at(std::trunc(point.X), std::trunc(point.Y));
    if (!item || !dropAddPart(item, at, false)) operation = TDragOperation::None;
}

void TLayoutFloating::ContentLayoutDragDrop(TObject*, const TDragObject&, const TPointF& point) {
    MoGLContextLock lock;
    // The old selection is dropped before the part is added. It is cleared even when there is no
    // dragged item or the core refuses it.
    core->selectedParts().clear();
    if (MoProjectItem* item = dragItem()) dropAddPart(item, MoVector2(std::trunc(point.X), std::trunc(point.Y)), true);
    FloatingFormControlEnter(this);
    focusDrawer();
}

// The core keeps no preview of a drop being tested: nothing to clear.
void TLayoutFloating::ContentLayoutDragLeave(TObject*) {}
