// Painting the curve editor's graph: value and frame grids with their
// labels, the animation's range, the current frame, the curves of the bound
// track and its group, key marks, handles, the add-key marker and the
// cross-hair. Everything is drawn again on every paint.
#include "app/editors/curve/MoCurveEditorCore.h"

#include "app/editors/curve/MoCurveValueText.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoAttributeTraits.h"
#include "app/model/MoInterpolation.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPartAnime.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Rounds to a pixel shifted by one: 10 gives 11, 10.5 gives 11 and 10.6 gives 12. A caller that
// wants the nearest pixel itself subtracts 1, before the call for a whole number or from the
// result, which is why so many coordinates here carry a -1.
float snap(float c) { return std::ceil(c + 0.5f); }

// Value types whose keys get marks on the graph; DrawKeyMarks draws nothing when the bound kind
// has a type not listed here.
bool markedValueType(MoKeyValueType type) {
    using V = MoKeyValueType;
    return type == V::boolean || type == V::integer || type == V::floating || type == V::partsColor ||
           type == V::colorBlend || type == V::shader || type == V::vertex || type == V::deform;
}

// The key after the frame in the map, or null.
const MoKeyframe* keyAfter(const MoKeyframeMap& keys, int frame) {
    // upper_bound finds the first key strictly after the frame, so a key at the frame itself is
    // not returned, and the frame need not hold a key.
    const auto it = keys.upper_bound(frame);
    return it != keys.end() ? it->second : nullptr;
}

}  // namespace

// The points of a curve joined by lines. A run of points in one pixel column
// is drawn as one line between its extremes: the same pixels at a fraction
// of the lines when many frames share a column. Each line is drawn on its own: one stroked path of the
// zigzag a long track makes fills far slower than its lines.
class MoCurveStroke {
public:
    // Begins a new run at p unless the stroke already ends there. Consecutive segments that share
    // a key point therefore stay joined, while a jump leaves a gap.
    void start(TPointF p) {
        if (any_ && p == last_) return;
        flush();
        points_.push_back({p, true});
        begin(p);
    }
    void lineTo(TPointF p) {
        if (!any_) {
            start(p);
            return;
        }
        // Only the extremes and the last point of a column are kept, so the number of stored
        // points depends on the columns crossed and not on the samples fed in.
        if (std::floor(p.X) == column_) {
            last_ = p;
            ++count_;
            if (p.Y < low_.Y) low_ = p;
            if (p.Y > high_.Y) high_ = p;
            return;
        }
        // The old column has to be flushed before p is stored: flush leaves its last point at the
        // end of the list, and the line to p starts from there.
        flush();
        points_.push_back({p, false});
        begin(p);
    }
    void draw(TCanvas* canvas, const TStrokeBrush* pen) {
        flush();
        // The first stored point is a move, since lineTo turns into start on an empty stroke, so
        // the loop can begin at 1 and look back one point.
        for (std::size_t i = 1; i < points_.size(); ++i)
            if (!points_[i].move) canvas->DrawLine(points_[i - 1].p, points_[i].p, 1.0f, pen);
    }

private:
    // The caller has already stored p, so the count starts at 0 and a column holding just this
    // point adds nothing when flushed.
    void begin(TPointF p) {
        any_ = true;
        column_ = std::floor(p.X);
        first_ = last_ = low_ = high_ = p;
        count_ = 0;
    }
    // The run lies in one column between its lowest and highest point, its
    // first and last point included: one line between the two extremes
    // covers it, and the next column joins on at the last point.
    void flush() {
        if (!any_ || count_ == 0) return;
        // With equal extremes the column is flat, and one line to its last point is enough.
        if (low_ == high_) {
            points_.push_back({last_, false});
        } else {
            // For heights 10, 14, 7, 9 in one column this stores a move to 7, a line to 14 and a
            // move to 9, from where the next column continues.
            points_.push_back({low_, true});
            points_.push_back({high_, false});
            points_.push_back({last_, true});
        }
        // Resetting the run makes a second flush without new points do nothing.
        count_ = 0;
        first_ = low_ = high_ = last_;
    }

    struct Point {
        TPointF p;
        bool move;   // starts a new run of lines
    };
    std::vector<Point> points_;
    bool any_ = false;
    float column_ = 0;
    TPointF first_, last_, low_, high_;
    // Points added to the current column after its first one.
    int count_ = 0;
};

TPointF MoCurveEditorCore::SnapPoint(float x, float y) const { return TPointF(snap(x), snap(y)); }

int MoCurveEditorCore::FrameFromX(float x) const {
    // Rounds to the nearest frame: with a left margin of 40 and a zoom of 10, x = 94 gives frame 5
    // and x = 95 gives 6. Positions left of frame 0 give 0, but there is no upper limit, so
    // callers compare the result with m_FrameCount themselves.
    return std::max(0, static_cast<int>(std::floor((x - static_cast<float>(m_LeftMargin)) / m_FrameZoom + 0.5f)));
}

bool MoCurveEditorCore::IsNumericAttribute() const {
    // An invalid kind is turned away before its traits are looked up.
    if (m_AttributeKind == MoAttributeKind::invalid) return false;
    const MoKeyValueType type = GetAttributeTraits(m_AttributeKind).valueType;
    return type == MoKeyValueType::integer || type == MoKeyValueType::floating;
}

// True only if the frame holds a key and the frame directly before or after it is empty.
// Neighbours outside 0 to m_FrameCount - 1 do not count as free.
bool MoCurveEditorCore::HasFreeNeighbourFrame(int frame) const {
    if (!m_Attribute || !m_Attribute->findKeyframe(frame)) return false;
    return (frame > 0 && !m_Attribute->findKeyframe(frame - 1)) ||
           (frame < m_FrameCount - 1 && !m_Attribute->findKeyframe(frame + 1));
}

// std::clamp requires m_MinValue not to exceed m_MaxValue.
void MoCurveEditorCore::ClampToValueRange(float& v) const { v = std::clamp(v, m_MinValue, m_MaxValue); }

bool MoCurveEditorCore::IsInValueBand(float x, float y) const {
    if (!m_Attribute) return false;
    // The same height of value 0 that Image1Paint stores in m_ZeroY, worked out here so that the
    // test does not depend on an earlier paint. The band reaches 4 pixels beyond the highest and
    // lowest value.
    const double baseY = (m_MaxValue + m_ValueMargin) * m_ValueZoom;
    const double top = baseY - m_MaxValue * m_ValueZoom - 4, bottom = baseY - m_MinValue * m_ValueZoom + 4;
    if (y < top || y > bottom) return false;
    const float fx = static_cast<float>(m_LeftMargin) + static_cast<float>(FrameFromX(x)) * m_FrameZoom;
    // The nearest frame is at most half a frame away, so this limit matters only left of frame 0,
    // where FrameFromX stops at 0. With a margin of 40 and a zoom of 10, x = 31 still counts and x
    // = 29 does not.
    return std::fabs(fx - x) <= std::max(5.0f, std::trunc(m_FrameZoom));
}

// Turns the mouse position on the panel into graph image coordinates by adding the scroll offset,
// so the result can be compared directly with drawn positions.
TPointF MoCurveEditorCore::graphMousePoint() const {
    const TPointF panel = m_View.panelMousePoint();
    const TPointF viewport = m_View.viewportPosition();
    return TPointF(panel.X - 2 + viewport.X, panel.Y + viewport.Y);
}

// Centres the bitmap on the snapped point. Because snap moves a whole number up by one, callers
// pass a position one less than the pixel they want: 100 centres the marker on 101.
void MoCurveEditorCore::DrawMarkerBitmap(TCanvas* canvas, float x, float y, const TBitmap* bitmap,
                                         float opacity) const {
    if (!bitmap) return;
    const int cx = static_cast<int>(snap(x)), cy = static_cast<int>(snap(y));
    const int hw = bitmap->Width() / 2, hh = bitmap->Height() / 2;
    canvas->DrawBitmap(bitmap, bitmap->BoundsF(),
                       TRectF(float(cx - hw), float(cy - hh), float(cx + hw), float(cy + hh)), opacity, false);
}

// Sets the scroll offsets and m_ZeroY that the drawing methods below read, then paints from back
// to front: grids, range, current frame, curves, selection rectangle, key marks, handles, add-key
// marker and cross-hair. The drawing methods must not run before those fields are set.
void MoCurveEditorCore::Image1Paint(TCanvas* canvas) {
    if (m_PaintSuspended) return;
    // Declared before the scene guard and so released after it: EndScene still runs under the
    // lock.
    MoGLContextLock lock;
    if (!canvas->BeginScene()) return;
    // Ends the scene and clears m_DrawingAttribute on every way out, the early return for an
    // unbound graph included. It is created only after BeginScene succeeded, so the two calls stay
    // paired.
    struct SceneEnd {
        TCanvas* canvas;
        const MoAttribute*& drawing;
        ~SceneEnd() {
            drawing = nullptr;
            canvas->EndScene();
        }
    } sceneEnd{canvas, m_DrawingAttribute};

    // Image height of value 0; a value v is drawn at m_ZeroY - v * m_ValueZoom. With a maximum of
    // 30, a margin of 10 and a zoom of 2 this is 80, and the value 30 lies at 20.
    m_ZeroY = (m_MaxValue + m_ValueMargin) * m_ValueZoom;
    TPointF viewport = m_View.viewportPosition();
    // An axis without a scroll bar goes back to offset 0. The local viewport is updated in the
    // same step, so the offsets stored below match the view.
    if (!verticalBarShown() && viewport.Y != 0) m_View.setViewportPosition(viewport = TPointF(viewport.X, 0));
    if (!horizontalBarShown() && viewport.X != 0) m_View.setViewportPosition(viewport = TPointF(0, viewport.Y));
    m_ScrollX = viewport.X;
    // The vertical offset is capped at the height of the whole value range with a margin at both
    // ends.
    m_ScrollY = std::min(viewport.Y, (std::fabs(m_MinValue) + m_MaxValue + 2 * m_ValueMargin) * m_ValueZoom);
    if (!m_Attribute || m_CurvesHidden) return;

    canvas->Fill()->SetKind(TBrushKind::Solid);
    // FillText in both grids uses this fill and font size, so they have to be set before the grids
    // are drawn.
    canvas->Fill()->SetColor(m_Brushes.text.Color());
    canvas->Font()->SetSize(11);
    DrawValueGrid(canvas);
    DrawFrameGrid(canvas);
    DrawRangeMarks(canvas);
    DrawCurrentFrame(canvas);

    // The group's other tracks first, the bound one on top.
    auto eachTrack = [&](auto&& draw) {
        // Of the group's tracks only those whose kind is in m_OverlayKinds are drawn. A track
        // without a group is drawn alone.
        if (const MoPartAnime* partAnime = m_Attribute->partAnime) {
            for (const auto& entry : partAnime->attrKeyListDic_) {
                if (entry.second == m_Attribute || !entry.second) continue;
                if (std::find(m_OverlayKinds.begin(), m_OverlayKinds.end(), entry.first) == m_OverlayKinds.end())
                    continue;
                m_DrawingAttribute = entry.second;
                draw(entry.second);
                m_DrawingAttribute = nullptr;
            }
        }
        // Unlike the loop above, this leaves m_DrawingAttribute set when it returns; the caller
        // clears it once the drawing that belongs to the bound track is done.
        m_DrawingAttribute = m_Attribute;
        draw(m_Attribute);
    };
    eachTrack([&](const MoAttribute* track) { DrawCurve(canvas, track); });
    m_DrawingAttribute = nullptr;

    if (m_View.graphPressed() && m_RectSelecting) {
        const TPointF a = SnapPoint(m_RectStart.X, m_RectStart.Y), b = SnapPoint(m_RectEnd.X, m_RectEnd.Y);
        // The drag may run in any direction, so the corners are sorted into left, top, right and
        // bottom.
        const TRectF rect(std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y));
        MoDrawRectFrame(canvas, rect, 1.0f, &m_Brushes.dragSelection, &m_Brushes.dragSelectionBorder);
    }

    eachTrack([&](const MoAttribute* track) { DrawKeyMarks(canvas, track); });
    // Handles and the add-key marker are drawn while m_DrawingAttribute still names the bound
    // track from the pass above.
    DrawCurveHandles(canvas);
    if (m_GraphCursor == crDefault) DrawAddKeyMarker(canvas);
    m_DrawingAttribute = nullptr;

    if (m_View.windowActive()) {
        const TPointF mouse = graphMousePoint();
        const int f = FrameFromX(mouse.X);
        // Past the last frame there is no cross-hair.
        if (f < m_FrameCount) {
            const TRectF content = m_View.contentBounds();
            // The 1 taken off cancels the shift of snap: frame 6 at a margin of 40 and a zoom of
            // 10 lies at 100, and snap(99) is 100.
            const float x = snap(static_cast<float>(m_LeftMargin) + static_cast<float>(f) * m_FrameZoom - 1);
            const float y = snap(mouse.Y - 3);
            MoDrawVLine(canvas, x, 0, content.Height(), 0.5f, &m_Brushes.current);
            MoDrawHLine(canvas, y, 0, std::max(m_View.graphPanelSize().Width(), content.Width()), 0.5f,
                        &m_Brushes.current);
        }
    }
}

// Draws a line and a label at multiples of the grid step inside both the view and the value range,
// in two passes that meet at 0. The step and the value zoom must be positive, since the passes
// divide by their product and end only when the values move on.
void MoCurveEditorCore::DrawValueGrid(TCanvas* canvas) {
    const double s = GetValueGridStep();
    const float H = graphHeight();
    const float width = m_View.graphPanelSize().Width();
    const bool active = m_View.windowActive();
    const float x1 = snap(static_cast<float>(m_LeftMargin) + m_ScrollX);
    const float x2 = snap(static_cast<float>(m_LeftMargin) + m_ScrollX + width);
    auto drawAt = [&](double v, float y) {
        UnicodeString label;
        if (m_RatioMode) {
            // In ratio mode only the two labelled values are drawn; other steps get neither label
            // nor line. The upper value allows for a small rounding error in k * s.
            const bool upper = v >= m_UpperLabelValue && v < m_UpperLabelValue + 0.0001;
            const bool lower = v == m_LowerLabelValue;
            if (!upper && !lower) return;
            label = upper ? m_UpperLabel : m_LowerLabel;
        } else {
            label = FormatValueText(static_cast<float>(v), true);
        }
        const float imageY = y + m_ScrollY;
        // The lines need an active window, the labels do not.
        if (active) MoDrawHLine(canvas, snap(imageY) - 1, x1, x2, 1.0f, &m_Brushes.grid);
        if (!label.IsEmpty())
            canvas->FillText(TRectF(m_ScrollX, imageY - 5, m_ScrollX + static_cast<float>(m_LeftMargin), imageY + 5),
                             label, false, 1.0f, 0, TTextAlign::Center, TTextAlign::Center);
    };
    auto visibleY = [&](double v) { return static_cast<float>(m_ZeroY - v * m_ValueZoom - m_ScrollY); };
    // Upwards from s; the values below the view are skipped in one step.
    const double pixelsPerStep = s * m_ValueZoom;
    // Solves the height formula for the lowest visible step. With zero at 500, no scrolling, a
    // view height of 200 and 20 pixels per step this gives 14; the loop starts at 13 to be sure,
    // skips 13 and 14 and draws 15 at height 200.
    const long long firstUp = static_cast<long long>(std::floor((m_ZeroY - m_ScrollY - H - 0.1) / pixelsPerStep));
    for (long long k = std::max(1LL, firstUp - 1);; ++k) {
        const double v = static_cast<double>(k) * s;
        if (v > m_MaxValue + 0.0001) break;
        const float y = visibleY(v);
        if (y < -0.1f) break;
        if (y > H + 0.1f) continue;
        drawAt(v, y);
    }
    // Downwards from 0 (only this pass draws 0); the values above the view
    // are skipped in one step.
    const long long firstDown = static_cast<long long>(std::floor((m_ScrollY - m_ZeroY - 0.1) / pixelsPerStep));
    // The mirror case: scrolled to 300 with zero at 100 and 20 pixels per step, firstDown is 9.
    // The loop starts at 8, and step 10 is the first one drawn, at the top edge.
    for (long long k = std::max(0LL, firstDown - 1);; ++k) {
        const double v = -static_cast<double>(k) * s;
        if (v < m_MinValue - 0.0001) break;
        const float y = visibleY(v);
        if (y < -0.1f) continue;
        if (y > H + 0.1f) break;
        drawAt(v, y);
    }
}

void MoCurveEditorCore::DrawFrameGrid(TCanvas* canvas) {
    // Frames between two lines. The label interval chosen below must be a multiple of this step,
    // because frames that are not visited cannot get a label.
    const int step = m_FrameZoom >= 20 ? 1 : 5;
    int every = 50;
    if (m_FrameZoom >= 40) every = 1;
    else if (m_FrameZoom >= 10) every = 5;
    else if (m_FrameZoom >= 2) every = 10;
    else if (m_FrameZoom >= 0.9f) every = 25;
    const float H = graphHeight();
    const float width = m_View.graphPanelSize().Width();
    const bool active = m_View.windowActive();
    const float left = static_cast<float>(m_LeftMargin);
    const float bottom = m_ScrollY + H;
    const float y1 = snap(m_ScrollY), y2 = snap(bottom);
    // Lines closer than two pixels and labels over the last one would only
    // blur into a block (a long animation seen whole): they are left out.
    float lastLine = -1e9f, lastLabel = -1e9f;
    // The first frame right of the label column; the loop ends past the view.
    int f = std::max(0, static_cast<int>(std::floor(m_ScrollX / m_FrameZoom / step)) * step - step);
    for (; f < 9999; f += step) {
        const float x = left + static_cast<float>(f) * m_FrameZoom - m_ScrollX;
        // Frames scrolled under the value labels are left out.
        if (x < left) continue;
        if (x > width + left) break;
        const float imageX = x + m_ScrollX;
        const float opacity = f % 10 == 0 ? 1.0f : 0.5f;
        // At a zoom of 0.3 the lines would be 1.5 pixels apart; the distance test then keeps every
        // second one, at frames 0, 10, 20 and so on.
        if (active && imageX - lastLine >= 2) {
            MoDrawVLine(canvas, snap(imageX) - 1, y1, y2, opacity, &m_Brushes.grid);
            lastLine = imageX;
        }
        if (f % every == 0) {
            const UnicodeString label = FormatValueText(static_cast<float>(f), false);
            const float half = canvas->TextWidth(label) * 0.5f;
            // A label is drawn only if it begins at least 2 pixels after the end of the last drawn
            // one, measured with its real text width.
            if (imageX - half >= lastLabel + 2) {
                canvas->FillText(TRectF(imageX - 20, bottom, imageX + 20, bottom + static_cast<float>(m_BottomMargin)),
                                 label, false, opacity, 0, TTextAlign::Center, TTextAlign::Center);
                lastLabel = imageX + half;
            }
        }
    }
}

void MoCurveEditorCore::DrawRangeMarks(TCanvas* canvas) {
    const float bottom = m_ScrollY + graphHeight();
    const float left = static_cast<float>(m_LeftMargin);
    const float begin = left;
    const float end = left + static_cast<float>(m_FrameCount - 1) * m_FrameZoom;
    // Marks scrolled under the label column are drawn at half opacity instead of being cut off.
    auto opacityAt = [&](float x) { return left + m_ScrollX <= x ? 1.0f : 0.5f; };
    if (begin >= m_ScrollX) MoDrawVLine(canvas, begin, snap(0), snap(bottom), opacityAt(begin), &m_Brushes.beginEnd);
    if (end >= m_ScrollX) {
        // Darkens the area after the last frame. It is as wide as the panel, so it reaches the
        // right edge of the view wherever the range ends. The curves are painted later and stay at
        // full strength over it.
        canvas->FillRect(TRectF(end, 0, end + m_View.graphPanelSize().Width(), bottom), 0, 0, TCanvas::AllCorners,
                         0.7f, &m_Brushes.black);
        MoDrawVLine(canvas, end, snap(0), snap(bottom), opacityAt(end), &m_Brushes.beginEnd);
    }
}

void MoCurveEditorCore::DrawCurrentFrame(TCanvas* canvas) {
    const float left = static_cast<float>(m_LeftMargin);
    // While the frame is being dragged, the line follows the dragged frame and not the current
    // one.
    const int frame = m_DragFrameActive ? m_DragFrame : m_CurrentFrame;
    const float x = left + static_cast<float>(frame) * m_FrameZoom;
    if (x >= m_ScrollX)
        MoDrawVLine(canvas, x, 0, m_View.imageSize().Height(), left + m_ScrollX <= x ? 1.0f : 0.5f,
                    &m_Brushes.current);
    if (m_RatioMode) return;
    // A key at the current frame also gets a horizontal line at its value; ratio mode returned
    // before this.
    if (const MoKeyframe* key = GetKeyAtCurrent()) {
        const float y = static_cast<float>(m_ZeroY - GetKeyPlotValue(key) * m_ValueZoom);
        MoDrawHLine(canvas, y, left + m_ScrollX, left + m_ScrollX + m_View.graphPanelSize().Width(), 1.0f,
                    &m_Brushes.current);
    }
}

// Adds the piece from key to next to the stroke; v and vn are the plot values at its two ends.
// Without a next key the value is held flat up to the last frame.
void MoCurveEditorCore::drawSegment(MoCurveStroke& stroke, const MoKeyframe* key, const MoKeyframe* next, float v,
                                    float vn) const {
    const float left = static_cast<float>(m_LeftMargin);
    const float width = m_View.graphPanelSize().Width();
    const float x = left + static_cast<float>(key->time) * m_FrameZoom;
    const float valueY = static_cast<float>(m_ZeroY - v * m_ValueZoom);
    const TPointF p = SnapPoint(x, valueY);
    TPointF e = next ? TPointF(left + static_cast<float>(next->time) * m_FrameZoom,
                               static_cast<float>(m_ZeroY - vn * m_ValueZoom))
                     : TPointF(left + static_cast<float>(m_FrameCount - 1) * m_FrameZoom, valueY);
    // A piece that ends left of the visible graph adds nothing. The next visible piece calls start
    // with its own key point, so no line bridges the gap.
    if (e.X < left + m_ScrollX) return;
    e = SnapPoint(e.X, e.Y);
    stroke.start(p);
    const MoInterpolationType type = key->ipType;
    if (type == MoInterpolationType::none) {
        // The value holds until the next key and then jumps, drawn as a horizontal and a vertical
        // line.
        stroke.lineTo(TPointF(e.X, p.Y));
        stroke.lineTo(e);
        return;
    }
    if (type == MoInterpolationType::linear || !next) {
        stroke.lineTo(e);
        return;
    }
    const int d = next->time - key->time;
    // A bezier reads the two keys' frames from its curve.
    MoCurve curve = key->curve;
    curve.startKeyTime = static_cast<float>(key->time);
    curve.endKeyTime = static_cast<float>(next->time);
    // Interpolation runs in the attribute's own units, so the plot values are converted before it
    // and each sample is converted back.
    const float from = FromUnitValue(m_AttributeKind, v), to = FromUnitValue(m_AttributeKind, vn);
    // Samples left or right of the view draw nothing: start one before it
    // and end one after it.
    const float viewLeft = m_ScrollX, viewRight = m_ScrollX + width + left;
    const int firstVisible = static_cast<int>(std::floor((viewLeft - x) / m_FrameZoom));
    const int lastVisible = static_cast<int>(std::ceil((viewRight - x) / m_FrameZoom));
    // Limits the samples to frames strictly between the two keys. For a key at x = 100, a zoom of
    // 10, a margin of 40, a width of 300 and no scrolling, the last sample is 24 frames after the
    // key, even if the next key is 100 frames away. Keys on adjacent frames have no samples and
    // are joined by a straight line.
    const int tFirst = std::max(1, firstVisible), tLast = std::min(d - 1, lastVisible);
    auto sampleAt = [&](int t) {
        float value = ToUnitValue(m_AttributeKind, interpolate(type, static_cast<float>(t) / static_cast<float>(d),
                                                               from, to, &curve));
        // A curve that overshoots the value range is drawn flat along its edge.
        ClampToValueRange(value);
        return SnapPoint(left + static_cast<float>(key->time + t) * m_FrameZoom,
                         static_cast<float>(m_ZeroY - value * m_ValueZoom));
    };
    // When samples were skipped on the left, the line restarts at the sample just before the view;
    // otherwise a false line would run there from the key.
    if (tFirst > 1) stroke.start(sampleAt(tFirst - 1));
    for (int t = tFirst; t <= tLast; ++t) stroke.lineTo(sampleAt(t));
    // The samples were cut off at the right edge, so joining the next key from here would draw a
    // wrong slope.
    if (tLast < d - 1) return;
    stroke.lineTo(e);
}

void MoCurveEditorCore::DrawCurve(TCanvas* canvas, const MoAttribute* track) {
    if (!track || track->keyframeDic_.empty()) return;
    const bool bound = track == m_Attribute;
    // The bound track uses a thicker pen in its kind's colour. Other tracks use the pen stored for
    // their kind and are not drawn if there is none.
    TStrokeBrush boundPen(TBrushKind::Solid, GetAttributeTraits(track->kind).curveColor);
    boundPen.SetThickness(2.0f);
    const TStrokeBrush* pen = &boundPen;
    if (!bound) {
        const auto it = m_KindPens.find(track->kind);
        if (it == m_KindPens.end()) return;
        pen = it->second.get();
    }
    const float left = static_cast<float>(m_LeftMargin);
    const float rightEdge = m_View.graphPanelSize().Width() + left + m_ScrollX;
    const MoKeyframeMap& keys = track->keyframeDic_;
    MoCurveStroke stroke;
    for (const auto& [frame, stored] : keys) {
        const float x = left + static_cast<float>(frame) * m_FrameZoom;
        // The map is ordered by frame, so all later keys lie further right. Keys left of the view
        // are still passed on, since their segment may reach into it.
        if (x > rightEdge) break;
        const MoKeyframe* key = GetDisplayKey(stored);
        const MoKeyframe* next = GetDisplayKey(keyAfter(keys, frame));
        const float v = GetKeyPlotValue(key);
        // In ratio mode each segment runs from its key's value to 1, whatever the next key holds.
        // The following segment starts at its own value, which leaves a gap unless that is also 1.
        const float vn = m_RatioMode ? 1.0f : (next ? GetKeyPlotValue(next) : v);
        drawSegment(stroke, key, next, v, vn);
    }
    stroke.draw(canvas, pen);
}

void MoCurveEditorCore::DrawKeyMarks(TCanvas* canvas, const MoAttribute* track) {
    if (!track || track->keyframeDic_.empty() || m_AttributeKind == MoAttributeKind::invalid) return;
    // The bound attribute's kind decides here, for the other tracks as well.
    if (!markedValueType(GetAttributeTraits(m_AttributeKind).valueType)) return;
    MoCurveEditorMarkers& shared = markers();
    const bool bound = track == m_Attribute;
    const float left = static_cast<float>(m_LeftMargin);
    const float width = m_View.graphPanelSize().Width();
    for (const auto& [frame, stored] : track->keyframeDic_) {
        const MoKeyframe* key = GetDisplayKey(stored);
        const float x = snap(left + static_cast<float>(frame) * m_FrameZoom);
        const float y = snap(static_cast<float>(m_ZeroY - GetKeyPlotValue(key) * m_ValueZoom));
        if (x < m_ScrollX) continue;
        if (x > width + m_ScrollX) break;
        const float opacity = left + m_ScrollX <= x ? 1.0f : 0.5f;
        if (!bound) {
            // x and y are already snapped, and DrawMarkerBitmap snaps again; the 1 taken off keeps
            // the centre on the same pixel.
            DrawMarkerBitmap(canvas, x - 1, y - 1, shared.keyOther.get(), opacity);
        } else if (m_SelectedFrames.count(frame)) {
            DrawMarkerBitmap(canvas, x - 1, y - 1,
                             frame == m_ActiveKeyFrame ? shared.keyActive.get() : shared.key.get(), opacity);
            // The selection mark goes over the key mark, so it has to be drawn second.
            DrawMarkerBitmap(canvas, x - 1, y - 1, shared.keySel.get(), opacity);
        } else {
            DrawMarkerBitmap(canvas, x - 1, y - 1, shared.key.get(), opacity);
        }
        // Ratio segments end at 1, so ratio mode puts an extra mark at that height on each key's
        // frame.
        if (m_RatioMode)
            DrawMarkerBitmap(canvas, x - 1, snap(static_cast<float>(m_ZeroY - m_ValueZoom)) - 1,
                             shared.keyOther.get(), opacity);
    }
}

void MoCurveEditorCore::DrawCurveHandles(TCanvas* canvas) {
    if (!m_View.windowActive() || !m_Attribute || m_KeyList.empty()) return;
    const float left = static_cast<float>(m_LeftMargin);
    const MoKeyframeMap& keys = m_Attribute->keyframeDic_;
    auto handle = [&](TPointF from, TPointF to) {
        canvas->DrawLine(SnapPoint(from.X, from.Y), SnapPoint(to.X, to.Y), 1.0f, &m_Brushes.handle);
        DrawMarkerBitmap(canvas, to.X, to.Y, markers().curveHandle.get(), left + m_ScrollX <= to.X ? 1.0f : 0.5f);
    };
    // Handles lie near their keys: segments wholly outside the view (with a
    // margin for long handles) draw nothing that shows.
    const float viewLeft = m_ScrollX - 200, viewRight = m_ScrollX + m_View.graphPanelSize().Width() + left + 200;
    for (const auto& [frame, stored] : keys) {
        const MoKeyframe* key = GetDisplayKey(stored);
        if (!isCurveInterpolation(key->ipType)) continue;
        const MoKeyframe* next = GetDisplayKey(keyAfter(keys, frame));
        if (!next) continue;
        const float kx0 = left + static_cast<float>(frame) * m_FrameZoom;
        const float nx0 = left + static_cast<float>(next->time) * m_FrameZoom;
        // How far the two handles can reach sideways, in pixels. It widens the visibility test so
        // that a long handle of a key outside the view is still drawn.
        const float reach = (std::fabs(key->curve.startT) + std::fabs(key->curve.endT)) * m_FrameZoom;
        if (nx0 + reach < viewLeft || kx0 - reach > viewRight) continue;
        const float v = GetKeyPlotValue(key);
        const float vn = m_RatioMode ? 1.0f : GetKeyPlotValue(next);
        const float kx = left + static_cast<float>(frame) * m_FrameZoom;
        const float nx = left + static_cast<float>(next->time) * m_FrameZoom;
        const MoCurve& curve = key->curve;
        // Handle positions are offsets from a key, in frames and value. A key at frame 10 with
        // plot value 20, startT 5 and a startV that converts to 3 has its start handle at frame
        // 15, value 23.
        handle(TPointF(kx, static_cast<float>(m_ZeroY - v * m_ValueZoom)),
               TPointF(left + (static_cast<float>(frame) + curve.startT) * m_FrameZoom,
                       static_cast<float>(m_ZeroY - (ToUnitValue(m_AttributeKind, curve.startV) + v) * m_ValueZoom)));
        // The end handle is stored in the first key's curve but is measured from the next key, or
        // from value 1 in ratio mode.
        handle(TPointF(nx, static_cast<float>(m_ZeroY - vn * m_ValueZoom)),
               TPointF(left + (static_cast<float>(next->time) + curve.endT) * m_FrameZoom,
                       static_cast<float>(m_ZeroY - (ToUnitValue(m_AttributeKind, curve.endV) + vn) * m_ValueZoom)));
    }
}

// Shows where a key would go: at the nearest frame, at the height of the mouse. It appears only
// with no button held on the graph, inside the value band and before the end of the animation.
void MoCurveEditorCore::DrawAddKeyMarker(TCanvas* canvas) {
    if (m_AttributeKind == MoAttributeKind::invalid || m_View.graphPressed()) return;
    const MoKeyValueType type = GetAttributeTraits(m_AttributeKind).valueType;
    if (type != MoKeyValueType::boolean && type != MoKeyValueType::integer && type != MoKeyValueType::floating) return;
    const TPointF mouse = graphMousePoint();
    if (!IsInValueBand(mouse.X, mouse.Y)) return;
    const int f = FrameFromX(mouse.X);
    if (f >= m_FrameCount) return;
    // The same offsets as the cross-hair in Image1Paint, so the marker sits on its crossing point.
    DrawMarkerBitmap(canvas, static_cast<float>(m_LeftMargin) + static_cast<float>(f) * m_FrameZoom - 1, mouse.Y - 3,
                     markers().addKey.get(), 1.0f);
}

// Lists named rectangles in image coordinates for visible frames, keys, curve handles and the
// current frame line. It works out the height of value 0 itself and so does not need a paint
// first. Without a bound attribute the list is empty.
std::vector<MoTestItem> MoCurveEditorCore::testItems() const {
    std::vector<MoTestItem> items;
    if (!m_Attribute) return items;
    const float left = static_cast<float>(m_LeftMargin);
    const double zeroY = (m_MaxValue + m_ValueMargin) * m_ValueZoom;
    const float top = static_cast<float>(zeroY - m_MaxValue * m_ValueZoom);
    const float bottom = static_cast<float>(zeroY - m_MinValue * m_ValueZoom);
    const TPointF viewport = m_View.viewportPosition();
    const float width = m_View.graphPanelSize().Width();
    // At least 1 pixel to each side, so a frame keeps a usable rectangle at a small zoom, though
    // neighbours may then overlap.
    const float half = std::max(1.0f, m_FrameZoom * 0.5f);
    for (int f = std::max(0, FrameFromX(viewport.X + left)); f < m_FrameCount; ++f) {
        const float x = left + static_cast<float>(f) * m_FrameZoom;
        if (x > viewport.X + width) break;
        items.push_back({u"frame " + IntToStr(f), TRectF(x - half, top, x + half, bottom), f == m_CurrentFrame});
    }
    // Unlike the frames above, keys are listed even when they are scrolled out of view.
    for (const auto& [frame, key] : m_Attribute->keyframeDic_) {
        const float x = snap(left + static_cast<float>(frame) * m_FrameZoom) - 1;
        const float y = snap(static_cast<float>(zeroY - GetKeyPlotValue(key) * m_ValueZoom)) - 1;
        items.push_back({u"key " + IntToStr(frame), TRectF(x - 5, y - 5, x + 6, y + 6),
                         m_SelectedFrames.count(frame) > 0});
    }
    // The handles of the curved segments, where they are drawn while the
    // window is active.
    const auto handle = [&](const UnicodeString& name, float frame, float value) {
        const float x = left + frame * m_FrameZoom;
        const float y = static_cast<float>(zeroY - value * m_ValueZoom);
        items.push_back({name, TRectF(x - 5, y - 5, x + 6, y + 6), false});
    };
    for (const auto& [frame, key] : m_Attribute->keyframeDic_) {
        const MoKeyframe* next = m_Attribute->findNextKeyframe(frame);
        if (!next || !isCurveInterpolation(key->ipType)) continue;
        const float v = GetKeyPlotValue(key);
        const float vn = m_RatioMode ? 1.0f : GetKeyPlotValue(next);
        handle(u"start handle " + IntToStr(frame), static_cast<float>(frame) + key->curve.startT,
               v + ToUnitValue(m_AttributeKind, key->curve.startV));
        handle(u"end handle " + IntToStr(next->time), static_cast<float>(next->time) + key->curve.endT,
               vn + ToUnitValue(m_AttributeKind, key->curve.endV));
    }
    // Follows the dragged frame during a drag, as DrawCurrentFrame does.
    const float x = left + static_cast<float>(m_DragFrameActive ? m_DragFrame : m_CurrentFrame) * m_FrameZoom;
    items.push_back({u"current", TRectF(x - 1, viewport.Y, x + 1, viewport.Y + m_View.graphPanelSize().Height()), false});
    return items;
}
