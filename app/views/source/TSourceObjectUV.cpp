// The cell-map view's UV animation frame: where the current part's UV keys
// place its cell's region at the current frame, and the drags that move,
// scale and turn it, each one undo step.
//
// The frame adds the translation in units of the image size; the keys
// written subtract the cell's texture coordinate, measured against the
// power-of-two texture. Both agree for power-of-two images only; playback
// draws in the latter unit.

#include "app/views/source/TSourceObjectFloating.h"

#include "app/editing/MoController.h"
#include "app/editing/MoEditOperations.h"
#include "app/geometry/MoGeometry.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoPartAnime.h"
#include "app/settings/MoOptions.h"
#include "app/undo/MoUndoGroupSection.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Shapes.h"

#include <cmath>
#include <numbers>

namespace {

using K = MoAttributeKind;
// OnUVAnimeChange uses one index for this table and for uvValues, and then unpacks uvValues as tx,
// ty, rz, sx, sy. The three orders must stay the same, or a scale would be read as a turn.
constexpr K kUVKinds[5] = {K::UVTX, K::UVTY, K::UVRZ, K::UVSX, K::UVSY};

} // namespace

// Resolves the cell that the current part shows at the current time; the frame and the key writes
// both go through it. It gives null when no CELL track exists, and also when the cell belongs to
// another cell map than the pane's, since its coordinates would mean nothing on this image.
// partAnimeOut is written on success alone.
MoCell* TSourceObjectFloating::uvCell(MoPartAnime** partAnimeOut) const {
    MoAnime* anime = gController.getAnimation_();
    MoPart* part = gController.getPart_();
    if (!gController.project || !anime || !part || !cellMap) return nullptr;
    const int t = gController.getTime_();
    MoAttribute* fallback = nullptr;
    // A part without a CELL track in this animation falls back to the setup animation's track. It
    // still needs its own entry in this animation, because the UV tracks are read from there.
    if (!anime->isSetup)
        if (MoAnime* setup = anime->getMySetupAnimation())
            if (MoPartAnime* setupPart = setup->anime(part)) fallback = setupPart->getAttribute(K::CELL);
    MoPartAnime* partAnime = anime->anime(part);
    if (!partAnime) return nullptr;
    MoAttribute* track = partAnime->getAttribute(K::CELL);
    if (!track) track = fallback;
    if (!track) return nullptr;
    MoCellRef ref;
    track->value(t, &ref);
    MoCell* c = ref.getCell();
    if (!c || c->cellMap != cellMap) return nullptr;
    if (partAnimeOut) *partAnimeOut = partAnime;
    return c;
}

// Hiding the frame and clearing uvFrameActive come first, so the early returns leave no stale
// frame on screen or open to hit tests. The frame comes back when the part has at least one UV
// track.
void TSourceObjectFloating::OnUVAnimeChange() {
    UVAnimeBorder->SetVisible(false);
    UVAnimeBorder2->SetVisible(false);
    uvFrameActive = false;
    MoPartAnime* partAnime = nullptr;
    MoCell* c = uvCell(&partAnime);
    if (!c) return;
    bool any = false;
    for (K kind : kUVKinds) any = any || partAnime->getAttribute(kind);
    if (!any) return;
    uvFrameActive = true;
    // A kind without a track keeps its neutral value here: no shift, no turn, scale one.
    uvValues = {0, 0, 0, 1, 1};
    const int t = gController.getTime_();
    for (int i = 0; i < 5; ++i)
        if (MoAttribute* track = partAnime->getAttribute(kUVKinds[i])) track->value(t, &uvValues[static_cast<std::size_t>(i)]);
    const auto [tx, ty, rz, sx, sy] = uvValues;
    const MoIntPoint image = cellMap->getImgSize();
    const float cw = static_cast<float>(c->size.x), ch = static_cast<float>(c->size.y);
    // A mirrored cell has a negative scale. The frame takes just its size, since a negative width
    // would swap left and right.
    const float W = std::fabs(sx) * cw, H = std::fabs(sy) * ch;
    // Half of the growth goes to either side, so scaling keeps the centre. A cell at 10, 40 wide,
    // on a 100-px image with tx 0.1 and sx 2 gets W = 80 and x = 10 + 10 - 20 = 0; its centre is
    // 40, as it is with sx 1.
    const float x = static_cast<float>(c->pos.x) + tx * static_cast<float>(image.x) - (W - cw) / 2;
    const float y = static_cast<float>(c->pos.y) + ty * static_cast<float>(image.y) - (H - ch) / 2;
    const float z = zoomFactor();
    // The corners are turned with y pointing up and flipped when stored, hence the negated angle:
    // a positive rz turns clockwise on screen. At 90 degrees the top-left corner ends up at the
    // top right.
    const float a = -rz * std::numbers::pi_v<float> / 180.0f;
    const MoVector2 centre(x + W / 2, y + H / 2);
    // Top left, top right, bottom left, bottom right: the hit test, the outline and the polygon
    // index the corners in this order.
    const MoVector2 local[4] = {{-W / 2, H / 2}, {W / 2, H / 2}, {-W / 2, -H / 2}, {W / 2, -H / 2}};
    for (int i = 0; i < 4; ++i) {
        const float rx = std::cos(a) * local[i].x - std::sin(a) * local[i].y;
        const float ry = std::sin(a) * local[i].x + std::cos(a) * local[i].y;
        uvCorners[static_cast<std::size_t>(i)] = MoVector2((rx + centre.x) * z, (-ry + centre.y) * z);
    }
    // Kept unturned and in view pixels. The drags take the frame's centre from it, and turning
    // about the centre does not move that point.
    uvFrameRect = TRectF(x * z, y * z, x * z + std::trunc(W) * z, y * z + std::trunc(H) * z);
    // The turned frame is drawn over the whole image.
    UVAnimeBorder->SetBounds(0, 0, CellMapImage->Width(), CellMapImage->Height());
    UVAnimeBorder->SetVisible(true);
    UVAnimeBorder->Repaint();
}

void TSourceObjectFloating::UVAnimeBorderPaint(TObject*, TCanvas* canvas, const TRectF&) {
    if (!uvFrameActive) return;
    TStrokeBrush stroke(TBrushKind::Solid, 0xFFFFFAFAu);
    stroke.SetDash(TStrokeDash::Dash);
    // The corners are stored in rows, so the walk round the outline visits 3 before 2; taking them
    // in stored order would draw the diagonals.
    const int order[5] = {0, 1, 3, 2, 0};
    for (int i = 0; i < 4; ++i) {
        const MoVector2& a = uvCorners[static_cast<std::size_t>(order[i])];
        const MoVector2& b = uvCorners[static_cast<std::size_t>(order[i + 1])];
        canvas->DrawLine(TPointF(a.x, a.y), TPointF(b.x, b.y), 1.0f, &stroke);
    }
}

bool TSourceObjectFloating::isInsideUVAnimeFrame(float ix, float iy) const {
    const float z = zoomFactor();
    // In stored order this polygon would cross itself, so it follows the outline instead.
    const MoVector2 polygon[4] = {uvCorners[0], uvCorners[1], uvCorners[3], uvCorners[2]};
    return MoPointInPolygonWinding(MoVector2(ix * z, iy * z), 4, polygon, nullptr);
}

// Tests the turned frame in view pixels, which keeps the tolerance the same on screen at every
// zoom step. Corners go before edges and edges before the inside, because a corner also lies on
// two edges. On false, zone is NewRect.
bool TSourceObjectFloating::posInsideUVAnimeFrame(float ix, float iy, HitZone& zone) const {
    zone = HitZone::NewRect;
    if (!uvFrameActive) return false;
    const float z = zoomFactor();
    const MoVector2 p(ix * z, iy * z);
    const HitZone corners[4] = {HitZone::TopLeft, HitZone::TopRight, HitZone::BottomLeft, HitZone::BottomRight};
    for (int i = 0; i < 4; ++i) {
        const MoVector2& c = uvCorners[static_cast<std::size_t>(i)];
        // The difference is truncated first, so 5.9 px away still hits and 6 px does not.
        if (std::fabs(std::trunc(c.x - p.x)) <= 5 && std::fabs(std::trunc(c.y - p.y)) <= 5) {
            zone = corners[i];
            return true;
        }
    }
    const struct {
        int a, b;
        HitZone zone;
    } edges[] = {{0, 1, HitZone::Top}, {0, 2, HitZone::Left}, {1, 3, HitZone::Right}, {2, 3, HitZone::Bottom}};
    for (const auto& edge : edges)
        if (MoIsCircleOnLine(p, 1, uvCorners[static_cast<std::size_t>(edge.a)],
                             uvCorners[static_cast<std::size_t>(edge.b)])) {
            zone = edge.zone;
            return true;
        }
    if (isInsideUVAnimeFrame(ix, iy)) {
        zone = HitZone::Inside;
        return true;
    }
    return false;
}

bool TSourceObjectFloating::uvStartDrag(float ix, float iy, HitZone zone) {
    // A drag still open is finished first: its last value is recorded and its undo step ends
    // before the next one begins.
    if (uvDragging) uvEndDrag();
    uvDragging = true;
    uvZone = zone;
    const float z = zoomFactor();
    // Keeps the divisions below defined when a scale key is zero.
    auto nonZero = [](float s) { return s == 0 ? 0.00001f : std::fabs(s); };
    uvDragStart.press = MoVector2(ix, iy);
    uvDragStart.centre = MoVector2((uvFrameRect.Left + uvFrameRect.Width() / 2) / z,
                                   (uvFrameRect.Top + uvFrameRect.Height() / 2) / z);
    // How far from the centre the frame was grabbed. Moving subtracts it again, so the centre does
    // not jump to the pointer.
    uvDragStart.grab = MoVector2(ix - uvDragStart.centre.x, iy - uvDragStart.centre.y);
    // Half the cell's unscaled width in image pixels. A frame 160 view pixels wide at sx 2 and
    // zoom 2 gives 160 / 2 / 2 / 2 = 20, for a 40-px cell.
    uvDragStart.halfWidth = uvFrameRect.Width() / nonZero(uvValues[3]) / 2 / z;
    uvDragStart.halfHeight = uvFrameRect.Height() / nonZero(uvValues[4]) / 2 / z;
    uvDragStart.rz = uvValues[2];
    uvDragStart.sx = uvValues[3];
    uvDragStart.sy = uvValues[4];
    // The drag's edits are one step: its group spans the drag and ends with
    // it (uvEndDrag, or the pane going).
    uvDragStep.begin();
    return true;
}

void TSourceObjectFloating::uvDragMove(float ix, float iy, TShiftState shift) {
    // A press without movement writes no key: uvPendingKind stays invalid, so uvEndDrag has
    // nothing to record either.
    if (ix == uvDragStart.press.x && iy == uvDragStart.press.y) return;
    const bool snap = snapping(shift);
    const float g = static_cast<float>(effectiveGridSize());
    const float z = zoomFactor();
    const MoVector2 c((uvFrameRect.Left + uvFrameRect.Width() / 2) / z, (uvFrameRect.Top + uvFrameRect.Height() / 2) / z);
    switch (uvZone) {
    case HitZone::TopLeft:
    case HitZone::TopRight:
    case HitZone::BottomLeft:
    case HitZone::BottomRight: {
        const MoVector2 r0(uvDragStart.press.x - uvDragStart.centre.x, uvDragStart.press.y - uvDragStart.centre.y);
        const MoVector2 r1(ix - c.x, iy - c.y);
        MoVector2 n0, n1;
        MoVector2::normalize(r0, n0);
        MoVector2::normalize(r1, n1);
        float angle = MoVector2::angleBetween(n0, n1);
        // The cross product gives the direction of the turn. With y pointing down, going from (10,
        // 0) to (0, 10) gives +100, a clockwise quarter turn that adds 90 to the starting rz.
        if (r0.x * r1.y - r0.y * r1.x < 0) angle = -angle;
        const float rz = uvDragStart.rz + angle * 180.0f / std::numbers::pi_v<float>;
        updateUVAnime(K::UVRZ, rz, false);
        uvPendingKind = K::UVRZ;
        uvPendingValues = {rz, 0};
        break;
    }
    case HitZone::Left:
    case HitZone::Right:
    case HitZone::Top:
    case HitZone::Bottom: {
        if (snap) {
            ix = std::trunc(ix / g) * g;
            iy = std::trunc(iy / g) * g;
        }
        const bool horizontal = uvZone == HitZone::Left || uvZone == HitZone::Right;
        // The scale grows with the pointer's distance from the centre. With the centre at 40, a
        // press at 80 and the pointer at 100, d / d0 is -60 / -40, so the starting scale is
        // multiplied by 1.5. Crossing the centre flips the sign and mirrors the cell.
        float d0 = horizontal ? uvDragStart.centre.x - uvDragStart.press.x : uvDragStart.centre.y - uvDragStart.press.y;
        if (d0 == 0) d0 = 1;
        const float d = horizontal ? c.x - ix : c.y - iy;
        const float s = (horizontal ? uvDragStart.sx : uvDragStart.sy) * d / d0;
        const K kind = horizontal ? K::UVSX : K::UVSY;
        updateUVAnime(kind, s, false);
        uvPendingKind = kind;
        uvPendingValues = {s, 0};
        break;
    }
    case HitZone::Inside: {
        const MoIntPoint image = cellMap->getImgSize();
        // The new centre less half the unscaled width is the unscaled cell's left edge, taken here
        // as a fraction of the width. With grab 5, half width 20, the pointer at 65 and a 100-px
        // width at zoom 1, u is 0.4.
        float u = (ix - uvDragStart.grab.x - uvDragStart.halfWidth) * z / CellMapBack->Width();
        float v = (iy - uvDragStart.grab.y - uvDragStart.halfHeight) * z / CellMapBack->Height();
        if (snap) {
            // Snaps that unscaled edge in image pixels: on a 100-px image with grid 16, 0.4
            // becomes 40, then 32, then 0.32.
            u = std::trunc(static_cast<float>(image.x) * u / g) * g / static_cast<float>(image.x);
            v = std::trunc(static_cast<float>(image.y) * v / g) * g / static_cast<float>(image.y);
        }
        updateUVAnime(K::UVTX, u, false);
        updateUVAnime(K::UVTY, v, false);
        // UVTX stands for the pair here; uvEndDrag writes the second value to UVTY.
        uvPendingKind = K::UVTX;
        uvPendingValues = {u, v};
        break;
    }
    case HitZone::NewRect: return;
    }
    // The group keeps the drag's first change; later ones go unrecorded
    // until the release records the last value once more.
    uvDragStep.pauseRecording();
    // Rebuilds the frame from the keys just written, so the next move and hit test start from the
    // current rectangle.
    OnUVAnimeChange();
}

void TSourceObjectFloating::uvEndDrag() {
    if (!uvDragging) return;
    // Recording must be on again before the final write and the step must still be open, or undo
    // and redo would miss the drag's end value.
    uvDragStep.resumeRecording();
    if (uvPendingKind != K::invalid) {
        updateUVAnime(uvPendingKind, uvPendingValues[0], false);
        if (uvPendingKind == K::UVTX) updateUVAnime(K::UVTY, uvPendingValues[1], false);
        uvPendingKind = K::invalid;
    }
    uvDragStep.end();
    uvZone = HitZone::NewRect;
    uvDragging = false;
    OnUVAnimeChange();
}

void TSourceObjectFloating::updateUVAnime(MoAttributeKind kind, float value, bool) {
    MoCell* c = uvCell(nullptr);
    if (!c || !gEditOperations) return;
    // Callers pass a position within the texture, while the key holds an offset from the cell's
    // own coordinate: 0.4 with uv[0].x at 0.1 is stored as 0.3. Turn and scale are stored as
    // given.
    if (kind == K::UVTX) value -= c->uv[0].x;
    if (kind == K::UVTY) value -= c->uv[0].y;
    gEditOperations->setKeyValue(kind, value, true, gController.getPart_(), gController.getTime_(), nullptr,
                                 gController.getAnimation_());
}
