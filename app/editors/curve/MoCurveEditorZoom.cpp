// Moving around the curve editor's graph: per-axis zoom steps, the wheel
// zoom of both axes, wheel and key scrolling, keeping a frame in view, and
// ending a drag without a change.
#include "app/editors/curve/MoCurveEditorCore.h"

#include "app/foundation/MoModule.h"
#include "app/model/MoKeyframe.h"
#include "platform/ui/Keys.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Pixels per frame, in ascending order: ZoomFrameAxisStep moves to the neighbouring entry and
// relies on it.
constexpr std::array<int, 9> kFrameZoomLadder = {4, 7, 10, 15, 20, 30, 40, 50, 60};

}  // namespace

// Image width that a frame zoom would need, worked out without touching the view, so that
// ZoomChangeHV can tell whether everything fits before the image is resized.
float MoCurveEditorCore::CheckNewWidth(float frameZoom) const {
    return std::max(100.0f, std::ceil(static_cast<float>(m_FrameCount) * frameZoom + static_cast<float>(m_LeftMargin)));
}

// The same forecast for the height. It uses the present m_ValueMargin, which UpdatePadding may
// change once the zoom is applied.
float MoCurveEditorCore::ContentHeightForZoom(float valueZoom) const {
    return std::max(100.0f, std::ceil((std::fabs(m_MinValue) + m_ValueMargin) * valueZoom +
                                      (m_MaxValue + m_ValueMargin) * valueZoom + static_cast<float>(m_BottomMargin)));
}

// Keeps the whole part of the setting and softens its fraction to three eighths: 1.4 becomes 1.15,
// while 2.0 stays 2.0.
float MoCurveEditorCore::wheelFactor() const {
    const float z = zoomMulFactorByWheel;
    return std::trunc(z) + (z - std::trunc(z)) * 0.375f;
}

// Notes which fraction of the image lies under the mouse or the view's centre. It has to be taken
// before the zoom changes the image size; applyAnchor later brings the same fraction back to the
// same place.
MoCurveEditorCore::Anchor MoCurveEditorCore::anchorBefore(bool atMouseX, bool atMouseY) const {
    const TPointF viewport = m_View.viewportPosition();
    const TSizeF image = m_View.imageSize();
    const TPointF mouse = m_View.panelMousePoint();
    const float W = visibleGraphWidth();
    Anchor a;
    a.ax = atMouseX ? mouse.X - 2 : W * 0.5f;
    // With a scroll offset of 300, the anchor at 200 and a width of 1000, the fraction is 0.5. If
    // the image grows to 2000, applyAnchor scrolls to 1000 - 200 = 800. An image no wider than the
    // view gets 0.
    a.rx = image.Width() > W && image.Width() > 0 ? (viewport.X + a.ax) / image.Width() : 0;
    a.ay = atMouseY ? mouse.Y - 2 : graphHeight() * 0.5f;
    a.ry = image.Height() > 0 ? (viewport.Y + a.ay) / image.Height() : 0;
    return a;
}

// Call it after UpdateImageSize, as it reads the new size. The flags let a zoom of one axis leave
// the scrolling of the other alone.
void MoCurveEditorCore::applyAnchor(const Anchor& a, bool x, bool y) {
    const TSizeF image = m_View.imageSize();
    TPointF viewport = m_View.viewportPosition();
    if (x) viewport.X = std::clamp(image.Width() * a.rx - a.ax, 0.0f, image.Width());
    if (y) viewport.Y = std::clamp(image.Height() * a.ry - a.ay, 0.0f, image.Height());
    m_View.setViewportPosition(viewport);
}

// Only the sign of direction counts, so a wheel delta can be passed as it is.
void MoCurveEditorCore::ZoomFrameAxisStep(int direction, bool atMouse) {
    Anchor a = anchorBefore(atMouse, atMouse);
    const int whole = static_cast<int>(std::trunc(m_FrameZoom));
    // The zoom may be off the ladder after a fit or a combined zoom. Then 12.5, say, goes to 30
    // when zooming in and to 15 when zooming out; at either end of the ladder it stays put.
    const auto at = std::find(kFrameZoomLadder.begin(), kFrameZoomLadder.end(), whole);
    if (direction > 0) {
        if (at == kFrameZoomLadder.end())
            m_FrameZoom = 30;
        else if (at + 1 != kFrameZoomLadder.end())
            m_FrameZoom = static_cast<float>(*(at + 1));
        // The fraction is already fixed, so moving only the pixel offset makes the view land 10
        // pixels further left.
        a.ax += 10;
    } else if (direction < 0) {
        if (at == kFrameZoomLadder.end())
            m_FrameZoom = 15;
        else if (at != kFrameZoomLadder.begin())
            m_FrameZoom = static_cast<float>(*(at - 1));
        a.ax -= 10;
    }
    UpdateImageSize();
    applyAnchor(a, true, false);
    // 60 and 4 are the ends of the ladder and have to change with it.
    zoomButtonState(1, m_FrameZoom < 60);
    zoomButtonState(2, m_FrameZoom > 4);
}

void MoCurveEditorCore::ZoomValueAxis(int direction, bool atMouse) {
    Anchor a = anchorBefore(atMouse, atMouse);
    const float F = wheelFactor();
    const float Hg = graphHeight();
    if (direction > 0) {
        // The limit is checked before multiplying, so the result may pass it: 199 at a factor of
        // 1.15 becomes about 229, and the next step in is refused.
        if (m_ValueZoom < 200) m_ValueZoom *= F;
        a.ay -= 2;
    } else if (direction < 0) {
        // Zooming out stops when half the present zoom would already fit the whole content into
        // the graph.
        if (m_ValueZoom > 0.025f && ContentHeightForZoom(m_ValueZoom) > Hg &&
            ContentHeightForZoom(m_ValueZoom * 0.5f) > Hg && m_ValueZoom >= 0.02f) {
            m_ValueZoom /= F;
            // Once everything fits there is nothing to anchor; a fraction of 0 makes applyAnchor
            // clamp the scroll position to the top.
            if (ContentHeightForZoom(m_ValueZoom) <= Hg) a.ry = 0;
        }
        a.ay += 2;
    }
    UpdateImageSize();
    applyAnchor(a, false, true);
    zoomButtonState(3, m_ValueZoom < 100);
    zoomButtonState(4, m_ValueZoom > 0.1f);
}

// Zooms both axes by the same factor, each with its own limits, so one may go on after the other
// has stopped. The frame zoom runs freely here and can leave the ladder's values.
void MoCurveEditorCore::ZoomChangeHV(int direction, bool atMouse) {
    // The value axis follows the mouse whatever atMouse says.
    Anchor a = anchorBefore(atMouse, true);
    const float F = wheelFactor();
    if (direction > 0) {
        if (m_FrameZoom < 800) {
            m_FrameZoom *= F;
            a.ax += 10;
        }
        if (m_ValueZoom < 800) {
            m_ValueZoom *= F;
            a.ay -= 2;
        }
    } else if (direction < 0) {
        if (m_FrameZoom > 1 && m_FrameZoom >= 0.02f) {
            m_FrameZoom /= F;
            if (CheckNewWidth(m_FrameZoom) <= visibleGraphWidth()) a.rx = 0;
            a.ax -= 10;
        }
        if (m_ValueZoom > 0.025f && m_ValueZoom >= 0.02f) {
            m_ValueZoom /= F;
            if (ContentHeightForZoom(m_ValueZoom) <= graphHeight()) a.ry = 0;
            a.ay += 2;
        }
    }
    // The bars are hidden across the resize and both scroll steps, so they return only when the
    // view is consistent again.
    m_View.setScrollBarsShown(false);
    UpdateImageSize();
    applyAnchor(a, true, false);
    applyAnchor(a, false, true);
    m_View.setScrollBarsShown(true);
    zoomButtonState(1, m_FrameZoom < 800);
    zoomButtonState(2, m_FrameZoom > 1);
    zoomButtonState(3, m_ValueZoom < 800);
    zoomButtonState(4, m_ValueZoom > 0.1f);
}

// Command with Shift scrolls sideways, Shift zooms frames, Command scrolls vertically, and the
// plain wheel zooms both axes or only values, depending on syncXYZoom. The result is true in each
// case.
bool MoCurveEditorCore::GraphMouseWheel(TShiftState shift, int wheelDelta) {
    // During a pan the wheel is swallowed, because PanView computes from the scroll offset at the
    // press and would undo any scrolling on the next move.
    if (m_Panning) return true;
    const bool command = MoContainsCtrl(shift, true);
    const bool withShift = shift.Contains(ssShift);
    const TPointF viewport = m_View.viewportPosition();
    if (command && withShift) {
        if (horizontalBarShown()) {
            // One notch moves by five frames at the present zoom, so the distance in pixels grows
            // with it.
            const float dx = 5 * m_FrameZoom;
            m_View.setViewportPosition(
                TPointF(std::max(0.0f, viewport.X + (wheelDelta >= 0 ? dx : -dx)), viewport.Y));
        }
    } else if (withShift) {
        ZoomFrameAxisStep(wheelDelta, true);
    } else if (command) {
        if (verticalBarShown()) {
            const float y = wheelDelta >= 0 ? std::max(0.0f, viewport.Y - 60)
                                            : std::min(m_View.imageSize().Height(), viewport.Y + 60);
            m_View.setViewportPosition(TPointF(viewport.X, y));
        }
    } else if (syncXYZoom) {
        ZoomChangeHV(wheelDelta, true);
    } else {
        ZoomValueAxis(wheelDelta, true);
    }
    m_View.invalidate();
    return true;
}

// Returns false when the key is not one of these or there is no vertical bar to scroll, so the
// caller can tell that it was not used.
bool MoCurveEditorCore::scrollKey(Word key) {
    const TPointF viewport = m_View.viewportPosition();
    const float visible = m_View.graphPanelSize().Height() - static_cast<float>(m_BottomMargin);
    // A page is 40 percent of the visible height but at least 100 pixels: 500 gives 200, and 200
    // gives 100.
    const float page = std::max(100.0f, std::floor(visible * 0.4f));
    auto scrollTo = [&](float y) { m_View.setViewportPosition(TPointF(viewport.X, y)); };
    switch (key) {
    case vkHome:
    case vkEnd:
        if (!verticalBarShown() || !m_Attribute) return false;
        m_ZeroY = (m_MaxValue + m_ValueMargin) * m_ValueZoom;
        // Centres the highest value for Home and the lowest for End. With m_ZeroY 600, a highest
        // value of 10, a zoom of 20 and 300 visible pixels, the view scrolls to 600 - 200 - 150 =
        // 250.
        scrollTo(std::max(0.0f, static_cast<float>(m_ZeroY - (key == vkHome ? m_DataHigh : m_DataLow) * m_ValueZoom -
                                                   visible * 0.5f)));
        return true;
    case vkUp:
        if (!verticalBarShown()) return false;
        scrollTo(std::max(0.0f, viewport.Y - 20));
        return true;
    case vkDown:
        if (!verticalBarShown()) return false;
        scrollTo(viewport.Y + 20);
        return true;
    case vkPrior:
        if (!verticalBarShown()) return false;
        scrollTo(std::max(0.0f, viewport.Y - page));
        return true;
    case vkNext:
        if (!verticalBarShown()) return false;
        scrollTo(viewport.Y + page);
        return true;
    default: return false;
    }
}

// Keeps the frame in the middle half of the panel and scrolls no further than needed. With a width
// of 800 at offset 0, a frame at x = 900 lies past 600, so the offset becomes 900 - 800 + 200 =
// 300. Inside the middle half nothing moves.
void MoCurveEditorCore::scrollFrameIntoView(int frame) {
    const float x = static_cast<float>(frame) * m_FrameZoom;
    const float w = m_View.graphPanelSize().Width();
    const float margin = w * 0.25f;
    TPointF viewport = m_View.viewportPosition();
    float left = viewport.X;
    if (viewport.X + margin > x)
        left = x - margin;
    else if (viewport.X + w - margin <= x)
        left = x - w + margin;
    if (left < 0) left = 0;
    if (left != viewport.X) m_View.setViewportPosition(TPointF(left, viewport.Y));
}

// Drags change only working copies, so dropping these is enough to leave the model as it was. All
// modes are cleared together, whichever was active.
void MoCurveEditorCore::CancelDrags() {
    if (m_Captured) capture(false);
    DiscardEditingKeys();
    m_DragOrigin.reset();
    m_Panning = m_KeyDragging = m_HandleDragging = m_RectSelecting = false;
    m_DragFrameActive = false;
}

// A pressed key that has not yet moved past the threshold does not count as a drag.
bool MoCurveEditorCore::dragging() const { return m_Panning || m_KeyDragging || m_HandleDragging || m_RectSelecting; }
