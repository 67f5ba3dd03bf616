// The cell-map view's editing: the frame's hit zones, dragging the frame to
// move or resize the current cell with snapping and clamping, drawing a
// free rectangle, panning, arrow-key nudges, and turning the frame into a
// cell. Every cell change goes through the edit operations, one undo step
// each.

#include "app/views/source/TSourceObjectFloating.h"

#include "app/dialogs/TCellSizeAndPosDlg.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/hosts/MoCellListHost.h"
#include "app/editing/hosts/MoDialogHost.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/editing/hosts/MoPreviewPlayerHost.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoModule.h"
#include "app/foundation/MoShellFlags.h"
#include "app/foundation/MoStringUtil.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/project/MoProject.h"
#include "app/settings/MoOptions.h"
#include "app/shell/GxGuiShell.h"
#include "app/views/source/TObjectListFloating.h"
#include "platform/ui/Control.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/Timer.h"

#include <algorithm>
#include <cmath>

namespace {

// Half the width of the strip along a frame edge that can be grabbed. It is in view units and not
// scaled by the zoom, so edges are equally easy to hit at every zoom.
constexpr float kBand = 5;

// Open at the low end and closed at the high end: an edge at 100 takes values above 95 up to and
// including 105.
bool inBand(float value, float edge) { return value > edge - kBand && value <= edge + kBand; }

// The nearest multiple of step (halves up), truncated toward zero.
float nearest(float value, float step) { return std::trunc((value + step / 2) / step) * step; }

MoPreviewPlayerHost* player() { return MoGetControllerHosts().player; }
// Without a player nothing is playing, so callers that find this true may use player() without a
// test.
bool playing() { return player() && player()->isPlaying(); }

// The range keeps the step above zero, which matters because the snapping code divides by it.
// Without options the grid is 32.
int gridSizeSetting() { return gOptions ? std::clamp(gOptions->cellMapViewSettings.gridSize, 2, 256) : 32; }
bool snapSetting() { return gOptions && gOptions->cellMapViewSettings.snapToGrid; }

// The cursors of the cell frame's zones, and of the UV frame's (corners turn).
TCursor zoneCursor(HitZone zone, bool uv) {
    switch (zone) {
    case HitZone::TopLeft:
    case HitZone::BottomRight: return uv ? crHandPoint : crSizeNWSE;
    case HitZone::TopRight:
    case HitZone::BottomLeft: return uv ? crHandPoint : crSizeNESW;
    case HitZone::Top:
    case HitZone::Bottom: return crSizeNS;
    case HitZone::Left:
    case HitZone::Right: return crSizeWE;
    case HitZone::Inside: return crSizeAll;
    case HitZone::NewRect: break;
    }
    return crDefault;
}

} // namespace

// The image's top left corner as seen in the scroll box: with the image at 50 and the viewport
// scrolled to 200 it is -150. A mouse position minus this, divided by the zoom, is an image pixel.
TPointF TSourceObjectFloating::imageOrigin() const {
    const TPointF viewport = ScrollBox->ViewportPosition();
    return TPointF(CellMapBack->Position()->X() - viewport.X, CellMapBack->Position()->Y() - viewport.Y);
}

std::optional<HitZone> TSourceObjectFloating::HitTestFrame(float px, float py) const {
    const TPointF viewport = ScrollBox->ViewportPosition();
    // The point is moved into the scrolled content's coordinates, where the frame's position is
    // the sum of the image's and its own.
    const float x = px + viewport.X, y = py + viewport.Y;
    const float L = CellMapBack->Position()->X() + CellBorder->Position()->X();
    const float T = CellMapBack->Position()->Y() + CellBorder->Position()->Y();
    const float W = CellBorder->Width(), H = CellBorder->Height();
    const bool rows = T < y && y <= T + H;
    // The top edge is asked before the bottom one, so where the two bands overlap on a low frame
    // the top wins.
    auto column = [&](HitZone top, HitZone side, HitZone bottom) -> std::optional<HitZone> {
        if (inBand(y, T)) return top;
        if (inBand(y, T + H)) return bottom;
        if (rows) return side;
        return std::nullopt;
    };
    // Left goes before right in the same way. A frame from 100 to 140 has its left band up to 105,
    // its right band above 135 and the inside between them; a frame 10 wide or less has no inside
    // left to grab.
    if (inBand(x, L)) return column(HitZone::TopLeft, HitZone::Left, HitZone::BottomLeft);
    if (inBand(x, L + W)) return column(HitZone::TopRight, HitZone::Right, HitZone::BottomRight);
    if (L < x && x <= L + W) return column(HitZone::Top, HitZone::Inside, HitZone::Bottom);
    return std::nullopt;
}

bool TSourceObjectFloating::snapping(TShiftState shift) const {
    // Ctrl turns the setting round for as long as it is held: with the grid on it frees the frame,
    // with the grid off it snaps.
    return snapSetting() != MoContainsCtrl(shift, true);
}

void TSourceObjectFloating::ScrollBoxMouseDown(TObject* sender, TMouseButton button, TShiftState shift, float x,
                                               float y) {
    FloatingFormControlEnter(sender);
    // A locked map ends the press here, before the menus and before panning.
    if (isCellmapLocked()) {
        MoCellMap::validateEditable(cellMap);
        return;
    }
    if (playing()) return;
    if (button == mbRight && !gIsMouseDragging) {
        if (!gGxGuiShell) return;
        if (CellBorder->Visible() && HitTestFrame(x, y)) {
            gGxGuiShell->ShowPopupMenu(
                u"SourceObjectSelection",
                GxGuiShell::PreparePopupMenu([this](TPopupMenu* menu, long) {
                    // The entry is reached by its position, so the menu's second entry must remain
                    // the one that needs a cell.
                    if (!cell && menu->ItemsCount() > 1) menu->Items(1)->SetEnabled(false);
                }),
                0);
        } else {
            gGxGuiShell->ShowPopupMenu(u"CellMapBlankContextMenu", GxGuiShell::PreparePopupMenu(), 0);
            UpdateInfoText(0, 0, false, 0, 0, true);
        }
        return;
    }
    // Kept so that ScrollBoxOnExit can finish an open drag with the button, keys and point last
    // seen.
    lastButton = button;
    lastShift = shift;
    lastPoint = TPointF(x, y);
    if (button == mbMiddle || (button == mbLeft && MoIsKeyPressing(MoVirtualKey::Space))) {
        // Mouse and viewport are both stored at the start, and each move works out the whole
        // distance from them, so nothing adds up over many small moves.
        MoGetMousePos(panStartMouse);
        panStartViewport = ScrollBox->ViewportPosition();
        panning = true;
        ScrollBox->Capture();
        gIsMouseDragging = true;
        ScrollBox->SetCursor(crHandPoint);
        return;
    }
    if (button != mbLeft) return;
    const TPointF origin = imageOrigin();
    const float z = zoomFactor();
    // The UV frame is tested first.
    HitZone uvHit = HitZone::NewRect;
    // Rounded down rather than cut, so that a point left of the image stays negative: with the
    // origin at 100 and zoom 2, x = 95 gives -3.
    if (posInsideUVAnimeFrame(std::floor((x - origin.X) / z), std::floor((y - origin.Y) / z), uvHit)) {
        uvStartDrag(std::floor((x - origin.X) / z), std::floor((y - origin.Y) / z), uvHit);
        ScrollBox->SetCursor(zoneCursor(uvHit, true));
        dragOrigin = TPointF(x, y);
        ScrollBox->Capture();
        gIsMouseDragging = true;
        return;
    }
    TPointF pressPoint(x, y);
    const std::optional<HitZone> zone = CellBorder->Visible() ? HitTestFrame(x, y) : std::nullopt;
    if (zone) {
        // A double press on the frame makes a cell and returns before any drag state is set.
        if (shift.Contains(ssDouble)) {
            if (MoCellListHost* list = MoGetControllerHosts().cellList; list && list->listMode() == 1 && gGxGuiShell)
                gGxGuiShell->ExecuteCommand(u"ListModeToggle");
            CreateCell(true, false);
            return;
        }
        // Tells the release that the frame existed before the press, so a click without movement
        // leaves it on screen.
        creatingRect = false;
        dragZone = *zone;
        ScrollBox->SetCursor(zoneCursor(*zone, false));
    } else {
        if (ObjectListFloating) ObjectListFloating->SetCurrentItem(nullptr, true);
        creatingRect = true;
        // The cell is let go before the new rectangle starts, because ScrollBoxMouseUp writes the
        // frame into whatever cell is still set.
        SetCurrentCell(nullptr);
        // A press left of or above the image starts at the image's edge: with the origin at 100, x
        // = 60 becomes 100 and the frame begins at 0. The drag distance is measured from this
        // moved point too.
        pressPoint = TPointF(std::max(x, origin.X), std::max(y, origin.Y));
        CellBorder->SetBounds(pressPoint.X - origin.X, pressPoint.Y - origin.Y, 1, 1);
        CellBorder->SetVisible(true);
        dragZone = HitZone::NewRect;
        Timer1Timer(Timer1);
    }
    const float fx = CellBorder->Position()->X(), fy = CellBorder->Position()->Y();
    // Each move computes the frame from this rectangle and not from the last frame drawn, so
    // rounding to the grid does not pile up during a drag.
    dragStartRect = TRectF(fx, fy, fx + CellBorder->Width(), fy + CellBorder->Height());
    dragging = true;
    // Only dragFrame raises this; the release uses it to tell a plain click from a drawn
    // rectangle.
    moved = false;
    CellBorder->Repaint();
    dragOrigin = pressPoint;
    // The capture keeps moves coming once the pointer has left the box, which autoScroll depends
    // on.
    ScrollBox->Capture();
    gIsMouseDragging = true;
}

void TSourceObjectFloating::ScrollBoxMouseMove(TObject*, TShiftState shift, float x, float y) {
    if (playing()) return;
    lastShift = shift;
    lastPoint = TPointF(x, y);
    zoomAnchor = TPointF(x, y);
    if (panning) {
        TPointF mouse;
        MoGetMousePos(mouse);
        // The viewport goes against the mouse: 30 to the right lowers its X by 30, and the image
        // follows the pointer.
        ScrollBox->SetViewportPosition(TPointF(panStartViewport.X - (mouse.X - panStartMouse.X),
                                               panStartViewport.Y - (mouse.Y - panStartMouse.Y)));
        return;
    }
    const TPointF origin = imageOrigin();
    const float z = zoomFactor();
    // The far edges are excluded, so the pixel shown stays below the image's width and height.
    const bool overImage = origin.X <= x && x < origin.X + CellMapBack->Width() && origin.Y <= y &&
                           y < origin.Y + CellMapBack->Height();
    // While a frame is shown, the text keeps the frame's own figures instead of the pixel under
    // the pointer.
    if (overImage && !dragging && !CellBorder->Visible())
        UpdateInfoText(static_cast<int>(std::floor((x - origin.X) / z)), static_cast<int>(std::floor((y - origin.Y) / z)),
                       false, 0, 0, false);
    if (isCellmapLocked()) return;
    if (uvDragging) {
        const float ix = std::floor((x - origin.X) / z), iy = std::floor((y - origin.Y) / z);
        ScrollBox->SetCursor(zoneCursor(uvZone, true));
        // The pixel under the pointer is taken afresh at every move: no origin to follow.
        autoScroll(x, y);
        uvDragMove(ix, iy, shift);
        return;
    }
    if (dragging) {
        dragFrame(x, y, shift);
        return;
    }
    // The zone under the pointer tells by the cursor what a press would do.
    HitZone uvHit = HitZone::NewRect;
    std::optional<HitZone> zone;
    // Tested in the same order as in ScrollBoxMouseDown, UV frame before cell frame, so the cursor
    // and the press agree.
    if (posInsideUVAnimeFrame(std::floor((x - origin.X) / z), std::floor((y - origin.Y) / z), uvHit))
        ScrollBox->SetCursor(zoneCursor(uvHit, true));
    else if (CellBorder->Visible() && (zone = HitTestFrame(x, y)))
        ScrollBox->SetCursor(zoneCursor(*zone, false));
    else
        ScrollBox->SetCursor(crDefault);
    if (!overImage && !CellBorder->Visible()) UpdateInfoText(0, 0, false, 0, 0, false);
}

TSizeF TSourceObjectFloating::visibleSize() const {
    const TScrollBar* vertical = ScrollBox->VScrollBar();
    const TScrollBar* horizontal = ScrollBox->HScrollBar();
    // A visible scroll bar takes its thickness off the view: 400 wide with a bar of 16 leaves 384.
    return TSizeF{ScrollBox->Width() - (vertical && vertical->Visible() ? vertical->Width() : 0),
                  ScrollBox->Height() - (horizontal && horizontal->Visible() ? horizontal->Height() : 0)};
}

// Scrolls once per call by as much as the point lies outside the view. In a view 400 wide the last
// position is 399, so x = 410 scrolls by 11 and x = -5 by -5; a point inside scrolls nothing and
// returns zero.
TPointF TSourceObjectFloating::autoScroll(float x, float y) {
    const TSizeF visible = visibleSize();
    const float ex = visible.cx - 1, ey = visible.cy - 1;
    const float ax = x < 0 ? x : (x > ex ? x - ex : 0);
    const float ay = y < 0 ? y : (y > ey ? y - ey : 0);
    if (ax == 0 && ay == 0) return TPointF();
    const TPointF before = ScrollBox->ViewportPosition();
    ScrollBox->SetViewportPosition(TPointF(before.X + ax, before.Y + ay));
    const TPointF after = ScrollBox->ViewportPosition();
    return TPointF(after.X - before.X, after.Y - before.Y);
}

void TSourceObjectFloating::dragFrame(float x, float y, TShiftState shift) {
    const float z = zoomFactor();
    float dx = x - dragOrigin.X, dy = y - dragOrigin.Y;
    ScrollBox->SetCursor(zoneCursor(dragZone, false));
    // The press point moves with the image; by what the viewport really
    // moved, so that at the end of the scroll range the frame keeps to the
    // pointer.
    const TPointF scrolled = autoScroll(x, y);
    // When the view scrolls 11 to the right, the press point goes 11 to the left, and the same
    // pointer position then gives a distance 11 larger.
    dragOrigin.X -= scrolled.X;
    dragOrigin.Y -= scrolled.Y;
    // The grid is set in image pixels and the frame lies in view units, so a grid of 32 at zoom 2
    // steps by 64.
    const float step = static_cast<float>(gridSizeSetting()) * z;
    const bool snap = snapping(shift);
    const float L = dragStartRect.Left, T = dragStartRect.Top, R = dragStartRect.Right, B = dragStartRect.Bottom;
    float fx = CellBorder->Position()->X(), fy = CellBorder->Position()->Y();
    float fw = CellBorder->Width(), fh = CellBorder->Height();
    // These record which edges the drag moves; the snapping pass further down touches those alone.
    bool left = false, top = false, right = false, bottom = false;
    auto leftEdge = [&] {
        // The right edge stays at R: from 100 to 150, a move of 30 gives left 130 and width 20. A
        // move that would leave less than 1 is ignored and the frame keeps its last values, so it
        // never turns inside out.
        if (R - L - dx >= 1) {
            fx = L + dx;
            fw = R - L - dx;
        }
        left = true;
    };
    auto topEdge = [&] {
        if (B - T - dy >= 1) {
            fy = T + dy;
            fh = B - T - dy;
        }
        top = true;
    };
    auto rightEdge = [&] {
        // The left edge stays put, so only the width changes, again not below 1.
        if (R - L + dx >= 1) fw = R - L + dx;
        right = true;
    };
    auto bottomEdge = [&] {
        if (B - T + dy >= 1) fh = B - T + dy;
        bottom = true;
    };
    // Whole view steps: the grid when snapping, else one image pixel when zoomed in.
    const float pixelStep = snap ? step : (z > 1 ? z : 0);
    switch (dragZone) {
    case HitZone::TopLeft: leftEdge(); topEdge(); break;
    case HitZone::Top: topEdge(); break;
    case HitZone::TopRight: rightEdge(); topEdge(); break;
    case HitZone::Left: leftEdge(); break;
    case HitZone::Right: rightEdge(); break;
    case HitZone::BottomLeft: leftEdge(); bottomEdge(); break;
    case HitZone::Bottom: bottomEdge(); break;
    case HitZone::BottomRight: rightEdge(); bottomEdge(); break;
    case HitZone::Inside:
        fx = L + dx;
        fy = T + dy;
        // Only the position is rounded, the size is kept. With a step of 64, a left edge at 70
        // goes to 64 and one at 100 to 128. Without snapping and at zoom 1 or less the step is 0
        // and nothing is rounded.
        if (pixelStep > 0) {
            fx = nearest(fx, pixelStep);
            fy = nearest(fy, pixelStep);
        }
        break;
    case HitZone::NewRect: {
        // Each side is at least 1 long, so the rectangle is never empty; a distance of exactly 0
        // counts as right or down.
        if (std::fabs(dx) < 1) dx = dx < 0 ? -1.0f : 1.0f;
        if (std::fabs(dy) < 1) dy = dy < 0 ? -1.0f : 1.0f;
        // Shift draws a square from the longer side and keeps both directions: -30 and 50 become
        // -50 and 50.
        if (shift.Contains(ssShift)) {
            const float m = std::max(std::fabs(dx), std::fabs(dy));
            dx = std::copysign(m, dx);
            dy = std::copysign(m, dy);
        }
        // The corner where the press began is put on the grid first, as the snapping pass below
        // moves only the opposite edges.
        float ax = L, ay = T;
        if (pixelStep > 0) {
            ax = nearest(ax, pixelStep);
            ay = nearest(ay, pixelStep);
        }
        fw = std::fabs(dx);
        fh = std::fabs(dy);
        // Drawn leftwards, the start becomes the right edge: a start of 100 and a distance of -30
        // give left 70 and width 30.
        fx = dx < 0 ? ax + dx : ax;
        fy = dy < 0 ? ay + dy : ay;
        (dx < 0 ? left : right) = true;
        (dy < 0 ? top : bottom) = true;
        break;
    }
    }
    // A corner with Shift keeps the start rectangle's proportions.
    const bool corner = dragZone == HitZone::TopLeft || dragZone == HitZone::TopRight ||
                        dragZone == HitZone::BottomLeft || dragZone == HitZone::BottomRight;
    // The longer side decides the other. From a start of 100 by 50, a drag to 120 by 55 gives 120
    // by 60. The tests for a positive start size prevent a division by zero.
    if (corner && shift.Contains(ssShift) && R - L > 0 && B - T > 0) {
        if (std::fabs(fh) < std::fabs(fw))
            fh = std::max(1.0f, std::round(fw * (B - T) / (R - L)));
        else
            fw = std::max(1.0f, std::round(fh * (R - L) / (B - T)));
        // The new size would shift the far corner, so the position is worked out again from R or
        // B, which keeps the corner opposite the pointer in place.
        if (dragZone == HitZone::TopLeft || dragZone == HitZone::BottomLeft) fx = R - fw;
        if (dragZone == HitZone::TopLeft || dragZone == HitZone::TopRight) fy = B - fh;
    }
    if (pixelStep > 0 && dragZone != HitZone::Inside) {
        const float s = pixelStep;
        if (left) {
            const float nl = nearest(fx, s);
            // This is the last grid line at least 1 before the right edge, and the left edge may
            // not pass it. With step 64, left 70 and width 100 give left 64 and width 106; left
            // 160 and width 10 would round to 192, beyond the right edge at 170, and go to 128
            // with width 42 instead.
            const float m = std::trunc(std::trunc(fx + fw - 1) / s) * s;
            const float width = std::max(fw + (fx - nl), fx + fw - m);
            fx = std::min(nl, m);
            fw = width;
        }
        if (right) {
            const float nr = std::trunc(std::trunc(fx + fw + s / 2) / s) * s;
            // The first grid line beyond the left edge, which the right edge must at least reach.
            // With step 64 and left 64, a width of 100 snaps to 128 and a width of 10 to 64.
            const float m = std::trunc(std::trunc(fx + s) / s) * s;
            fw = std::max(nr, m) - fx;
        }
        // Top and bottom follow the rules of left and right, with the opposite edge held.
        if (top) {
            const float nt = nearest(fy, s);
            const float m = std::trunc(std::trunc(fy + fh - 1) / s) * s;
            const float height = std::max(fh + (fy - nt), fy + fh - m);
            fy = std::min(nt, m);
            fh = height;
        }
        if (bottom) {
            const float nb = std::trunc(std::trunc(fy + fh + s / 2) / s) * s;
            const float m = std::trunc(std::trunc(fy + s) / s) * s;
            fh = std::max(nb, m) - fy;
        }
    }
    // The limit counts image pixels, so the view size is divided by the zoom for the test and the
    // limit multiplied by it for the result.
    if (std::trunc(fw / z) > maxCellSize) fw = static_cast<float>(maxCellSize) * z;
    if (std::trunc(fh / z) > maxCellSize) fh = static_cast<float>(maxCellSize) * z;
    // Runs after snapping and the size limit, since both can place an edge outside the image. A
    // frame being moved is pushed back whole, one being resized or drawn is cut.
    keepOnImage(fx, fy, fw, fh, dragZone == HitZone::Inside);
    CellBorder->SetBounds(fx, fy, fw, fh);
    UpdateInfoText(static_cast<int>(fx / z), static_cast<int>(fy / z), true, static_cast<unsigned>(fw / z),
                   static_cast<unsigned>(fh / z), false);
    moved = true;
    CellBorder->Repaint();
}

void TSourceObjectFloating::keepOnImage(float& x, float& y, float& w, float& h, bool push) const {
    const float iw = CellMapBack->Width(), ih = CellMapBack->Height();
    // Pushing keeps the size: on an image 500 wide, x = 480 with width 50 becomes x = 450. The
    // lower bound comes last, so a frame larger than the image ends at 0 and not at a negative
    // position.
    if (push) {
        if (x + w > iw) x = iw - w;
        if (y + h > ih) y = ih - h;
        x = std::max(x, 0.0f);
        y = std::max(y, 0.0f);
        return;
    }
    // Cutting keeps the part that lies on the image: x = 480 with width 50 leaves width 20. The
    // far side goes first: x = -10 with width 600 is cut to 510 here and to 500 below, exactly the
    // image.
    if (x + w > iw) w = iw - x;
    if (y + h > ih) h = ih - y;
    if (x < 0) {
        w += x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        y = 0;
    }
}

void TSourceObjectFloating::ScrollBoxMouseUp(TObject*, TMouseButton button, TShiftState, float x, float y) {
    if (panning) {
        ScrollBox->SetCursor(crDefault);
        panning = false;
    }
    if (button != mbLeft) return;
    // The press started nothing while the player was running, so no drag is open and the click
    // serves to stop playback.
    if (!gIsMouseDragging && playing()) {
        player()->stop();
        return;
    }
    gIsMouseDragging = false;
    const float z = zoomFactor();
    if (dragging) {
        if (cell && gEditOperations) {
            // During the drag only the frame on screen changed; the cell is written here, once for
            // the whole drag. View units are divided by the zoom and cut to whole pixels, so 130
            // at zoom 4 gives 32.
            const MoIntPoint pos{static_cast<std::int32_t>(CellBorder->Position()->X() / z),
                                 static_cast<std::int32_t>(CellBorder->Position()->Y() / z)};
            const MoIntPoint size{static_cast<std::int32_t>(CellBorder->Width() / z),
                                  static_cast<std::int32_t>(CellBorder->Height() / z)};
            // A click that leaves the frame as it was makes no edit, and so no empty undo step.
            if (pos != cell->pos || size != cell->size)
                gEditOperations->ChangeCellAttributes(nullptr, &pos, &size, nullptr);
        }
        dragging = false;
    }
    // Reached by cell frame drags and plain clicks too, so it has to cope with no UV drag being
    // open.
    uvEndDrag();
    ScrollBox->ReleaseCapture();
    // A press off the frame had already put up a rectangle of 1 by 1; without movement it is taken
    // away again and the text returns to the pixel under the pointer.
    if (creatingRect && !moved) {
        CellBorder->SetVisible(false);
        const TPointF origin = imageOrigin();
        const bool overImage = origin.X <= x && x < origin.X + CellMapBack->Width() && origin.Y <= y &&
                               y < origin.Y + CellMapBack->Height();
        if (overImage)
            UpdateInfoText(static_cast<int>(std::floor((x - origin.X) / z)),
                           static_cast<int>(std::floor((y - origin.Y) / z)), false, 0, 0, false);
        else
            UpdateInfoText(0, 0, false, 0, 0, false);
    }
}

void TSourceObjectFloating::ScrollBoxOnExit(TObject* sender) {
    // Losing the focus in the middle of a drag ends it like a release at the last known point, so
    // a moved cell is still written.
    if (gIsMouseDragging) ScrollBoxMouseUp(sender, lastButton, lastShift, lastPoint.X, lastPoint.Y);
}

// ---- Keys ----

void TSourceObjectFloating::ScrollBoxKeyDown(TObject*, Word& key, char16_t&, TShiftState shift) {
    if (key == vkReturn) {
        // Noted so that ScrollBoxKeyUp answers only keys that went down here.
        pressedKeys[key] = true;
        if (isCellmapLocked())
            MoCellMap::validateEditable(cellMap);
        else if (CellBorder->Visible())
            CreateCell(true, false);
        return;
    }
    if (key != vkLeft && key != vkUp && key != vkRight && key != vkDown) return;
    pressedKeys[key] = true;
    if (isCellmapLocked()) {
        MoCellMap::validateEditable(cellMap);
        return;
    }
    // The key is already noted above, so during playback the arrow moves nothing but its release
    // stops the player.
    if (playing()) return;
    // A free rectangle is first turned into a cell, without a name prompt or the editor, so that
    // the nudge has a cell to change.
    if (!cell && CellBorder->Visible() && CellBorder->Width() >= 1 && CellBorder->Height() >= 1)
        CreateCell(false, false);
    if (CellBorder->Visible()) nudge(key, shift);
}

// Moves the frame by one image pixel, which is z in view units, or to the next grid line when
// snapping. With Shift it is the right or bottom edge that moves.
void TSourceObjectFloating::nudge(Word key, TShiftState shift) {
    const float z = zoomFactor();
    const float step = static_cast<float>(gridSizeSetting()) * z;
    const bool snap = snapping(shift);
    const bool resize = shift.Contains(ssShift);
    float x = CellBorder->Position()->X(), y = CellBorder->Position()->Y();
    float w = CellBorder->Width(), h = CellBorder->Height();
    const float x0 = x, y0 = y, w0 = w, h0 = h;
    // One axis at a time: position p and extent e.
    auto back = [&](float& p, float& e) {
        if (resize) {
            // One pixel is taken off first, so an edge already on a grid line goes to the line
            // before it. With step 64 and zoom 2, position 64 and extent 128 end at 192; 190 falls
            // back to 128 and the extent becomes 64, which is also the least allowed.
            e = snap ? std::trunc((p + e - z) / step) * step - p : e - z;
            e = std::max(e, snap ? step : 1.0f);
        } else {
            p -= z;
            if (snap) p = std::trunc(p / step) * step;
        }
    };
    auto forward = [&](float& p, float& e) {
        if (resize) {
            // Goes to the next grid line after the edge: position 64 and extent 64 end at 128,
            // which becomes 192 and gives an extent of 128.
            e = snap ? std::trunc((p + e + step) / step) * step - p : e + z;
        } else {
            p += z;
            if (snap) p = std::trunc((p + step) / step) * step;
        }
    };
    switch (key) {
    case vkLeft: back(x, w); break;
    case vkUp: back(y, h); break;
    case vkRight: forward(x, w); break;
    case vkDown: forward(y, h); break;
    default: return;
    }
    // Keep the frame in view along the axis that changed.
    const TPointF viewport = ScrollBox->ViewportPosition();
    const TSizeF visible = visibleSize();
    const float left = CellMapBack->Position()->X() + x, top = CellMapBack->Position()->Y() + y;
    float sx = 0, sy = 0;
    // Only an axis that changed may scroll, and by just enough to bring the edge into view. The
    // near edge is looked at first: left at 90 with the viewport at 100 scrolls by -10.
    if (x != x0 || w != w0) {
        if (left < viewport.X) sx = left - viewport.X;
        else if (left + w - viewport.X > visible.cx - 1) sx = left + w - viewport.X - (visible.cx - 1);
    }
    if (y != y0 || h != h0) {
        if (top < viewport.Y) sy = top - viewport.Y;
        else if (top + h - viewport.Y > visible.cy - 1) sy = top + h - viewport.Y - (visible.cy - 1);
    }
    if (sx != 0 || sy != 0) ScrollBox->SetViewportPosition(TPointF(viewport.X + sx, viewport.Y + sy));
    // A moved frame is pushed back onto the image with its size kept; a resized one is cut at the
    // image's edge.
    keepOnImage(x, y, w, h, !resize);
    CellBorder->SetBounds(x, y, w, h);
    CellBorder->Repaint();
    UpdateInfoText(static_cast<int>(x / z), static_cast<int>(y / z), true, static_cast<unsigned>(w / z),
                   static_cast<unsigned>(h / z), false);
    const MoIntPoint pos{static_cast<std::int32_t>(x / z), static_cast<std::int32_t>(y / z)};
    const MoIntPoint size{static_cast<std::int32_t>(w / z), static_cast<std::int32_t>(h / z)};
    // Each key press is an edit of its own, while a mouse drag is written once at its end.
    if (gEditOperations) gEditOperations->ChangeCellAttributes(nullptr, &pos, &size, nullptr);
}

void TSourceObjectFloating::ScrollBoxKeyUp(TObject*, Word& key, char16_t&, TShiftState) {
    auto it = pressedKeys.find(key);
    // A key that went down in another control has no entry here, or one already lowered, and its
    // release is ignored.
    if (it == pressedKeys.end() || !it->second) return;
    it->second = false;
    if (playing()) player()->stop();
}

// ---- Cells from the frame ----

void TSourceObjectFloating::CreateCell(bool editAfter, bool askName) {
    if (isCellmapLocked()) {
        MoCellMap::validateEditable(cellMap);
        return;
    }
    if (!CellBorder->Visible()) {
        MoBeep();
        return;
    }
    const float z = zoomFactor();
    const MoIntPoint pos{static_cast<std::int32_t>(CellBorder->Position()->X() / z),
                         static_cast<std::int32_t>(CellBorder->Position()->Y() / z)};
    const MoIntPoint size{static_cast<std::int32_t>(CellBorder->Width() / z),
                          static_cast<std::int32_t>(CellBorder->Height() / z)};
    // A frame can be visible and still cover less than one image pixel: width 1 at zoom 4 is cut
    // to 0, and no cell is made.
    if (size.x < 1 || size.y < 1) {
        MoBeep();
        return;
    }
    // A local that only carries the values to AddCell, which must not keep its address.
    MoCell created;
    MoProject* project = gController.project;
    MoCellMap* map = gController.getCellMap_();
    if (askName) {
        MoDialogHost* dialogs = MoGetControllerHosts().dialogs;
        UnicodeString name;
        const UnicodeString proposal = map ? map->makeUniqueCellName(map->name) : UnicodeString();
        // Without a dialog host, or when the prompt is cancelled, nothing has been changed yet and
        // no cell is made.
        if (!dialogs ||
            !dialogs->inputBox(GxUiText(u"InputNewNameDlg"), GxUiText(u"InputNewNameDlgDesc"), proposal, name, 32))
            return;
        if (name.IsEmpty()) {
            MoBeep();
            return;
        }
        if (!ObjectNameChack(name)) {
            MoShowMessageDirect_(u"Message_WarningRenameObjectName", MoMsgDlgType::Warning, MoMsgDlgBtn::OK,
                                 MoMsgDlgBtn::OK, {});
            return;
        }
        created.name = name;
    }
    created.pos = pos;
    created.size = size;
    // The new cell goes in right after the current one, that is before the one that follows it.
    // Without a current cell or a map, the place passed on is null.
    MoCell* current = project ? project->currentCell_ : nullptr;
    MoCell* before = current && map ? map->nextCell(current) : nullptr;
    if (gEditOperations) gEditOperations->AddCell(&created, map, before);
    if (editAfter && gGxGuiShell) {
        // The list leaves mode 1 before EditCell runs.
        if (MoCellListHost* list = MoGetControllerHosts().cellList; list && list->listMode() == 1)
            gGxGuiShell->ExecuteCommand(u"ListModeToggle");
        gGxGuiShell->ExecuteCommand(u"EditCell");
    }
}

// The frame is not hidden, so it stays as a free rectangle over the same area. With the cell gone,
// later drags change only the frame, and CreateCell can make a new cell from it.
void TSourceObjectFloating::DetachCell() {
    if (!cell) return;
    cell = nullptr;
    setFramePatterns(false);
    Timer1Timer(Timer1);
}

void TSourceObjectFloating::InputCellPosSize() {
    const float z = zoomFactor();
    int x, y, w, h;
    // A cell gives its stored whole numbers; a free rectangle is converted from view units and
    // rounded to the nearest pixel.
    if (cell) {
        x = cell->pos.x;
        y = cell->pos.y;
        w = cell->size.x;
        h = cell->size.y;
    } else {
        x = static_cast<int>(std::round(CellBorder->Position()->X() / z));
        y = static_cast<int>(std::round(CellBorder->Position()->Y() / z));
        w = static_cast<int>(std::round(CellBorder->Width() / z));
        h = static_cast<int>(std::round(CellBorder->Height() / z));
    }
    // A floating pane owns the dialog; a docked one leaves it to the main window.
    TForm* owner = this;
    // If the main window host or the main form cannot be found, this pane remains the owner.
    if (MoMainWindowHost* main = MoGetControllerHosts().mainWindow; main && !main->isPaneFloating(TagString()))
        if (auto* mainForm = dynamic_cast<TForm*>(Application ? Application->MainForm() : nullptr)) owner = mainForm;
    if (!TCellSizeAndPosDlg::Execute(owner, x, y, w, h)) return;
    TBitmap* bitmap = CellMapImage->Bitmap();
    // At least 1 even without a bitmap, so that the upper bounds of the clamps below never fall
    // under 0.
    const int wi = bitmap ? std::max(bitmap->Width(), 1) : 1, hi = bitmap ? std::max(bitmap->Height(), 1) : 1;
    x = std::clamp(x, 0, wi - 1);
    y = std::clamp(y, 0, hi - 1);
    // The position must be limited first, since the room left depends on it. On an image 100 wide,
    // x = 120 and width 30 become x = 99 and width 1.
    w = std::min(std::max(w, 0), wi - x);
    h = std::min(std::max(h, 0), hi - y);
    SetZoomIndex(zoomIndex);
    if (cell) {
        const MoIntPoint pos{x, y}, size{w, h};
        if (gEditOperations) gEditOperations->ChangeCellAttributes(nullptr, &pos, &size, nullptr);
    } else {
        // Without a cell only the frame changes, scaled back to view units; no edit is made, so
        // there is nothing to undo.
        CellBorder->SetBounds(static_cast<float>(x) * z, static_cast<float>(y) * z, static_cast<float>(w) * z,
                              static_cast<float>(h) * z);
        UpdateInfoText(x, y, true, static_cast<unsigned>(w), static_cast<unsigned>(h), false);
    }
}
