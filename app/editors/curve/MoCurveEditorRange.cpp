// The curve editor's value range, display units, image size, data extent,
// the fits of the view to keys and the spacing of the value grid.
#include "app/editors/curve/MoCurveEditorCore.h"

#include "app/editing/MoController.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoAttributeTraits.h"
#include "app/model/MoInterpolation.h"
#include "app/model/MoKeyframe.h"
#include "app/project/MoProject.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

namespace {

// Kinds whose value range UpdatePadding centres in the graph when there is height to spare.
bool centredKind(MoAttributeKind kind) {
    using K = MoAttributeKind;
    return kind == K::ALPH || kind == K::LALP || kind == K::PCOL || kind == K::VCOL || kind == K::SHDR ||
           kind == K::VERT || kind == K::DEFM;
}

}  // namespace

const MoAttributeTraits& MoCurveEditorCore::GetAttributeTraits(MoAttributeKind kind) const {
    return MoUnitAttributeTraits(m_Project, kind);
}

// Unit conversion can depend on the current frame as well as on the project, so the context is
// built anew for each call. Without a project it is empty.
MoUnitContext MoCurveEditorCore::unitContext() const {
    if (!m_Project) return MoUnitContext{};
    return MoUnitContext{m_Project, m_Project->currentAnime_, m_Project->currentPart_, m_CurrentFrame};
}

bool MoCurveEditorCore::GetUnitRatio(MoAttributeKind kind, float& ratio) const {
    return MoUnitRatio(unitContext(), kind, ratio);
}

float MoCurveEditorCore::ToUnitValue(MoAttributeKind kind, float v) const {
    return MoToUnitValue(unitContext(), kind, v);
}

float MoCurveEditorCore::FromUnitValue(MoAttributeKind kind, float v) const {
    return MoFromUnitValue(unitContext(), kind, v);
}

// Height left for plotting once the bottom margin and the scroll bar's whole pixels are taken off.
float MoCurveEditorCore::graphHeight() const {
    return m_View.graphPanelSize().Height() - static_cast<float>(m_BottomMargin) -
           std::trunc(m_View.scrollBarThickness().Height());
}

// The left margin is still included; ZoomKeysIn subtracts it itself.
float MoCurveEditorCore::visibleGraphWidth() const {
    return m_View.graphPanelSize().Width() - std::trunc(m_View.scrollBarThickness().Width());
}

// Sets the space above and below the value range, in display units. It depends on m_ValueZoom, so
// it has to be worked out again after each zoom change, which UpdateImageSize does.
void MoCurveEditorCore::UpdatePadding() {
    // The margin is 1 unit, or the maximum itself if that is smaller: a maximum of 0.5 gives 0.5.
    m_ValueMargin = m_MaxValue <= 1.0f ? m_MaxValue : 1.0f;
    if (!centredKind(m_AttributeKind)) return;
    const float h = graphHeight();
    // Half of the unused height, turned into units. With a height of 400, a range of 0 to 1 and a
    // zoom of 100 it is 300 / 2 / 100 = 1.5; the padded range of 4 units then fills the 400 pixels
    // exactly.
    const float p = (h - (m_MaxValue - m_MinValue) * m_ValueZoom) * 0.5f / m_ValueZoom;
    if (p > m_MaxValue) m_ValueMargin = p;
}

// Derives the image size from the zooms, so it must run after these change and before the view is
// scrolled to a position in the new image.
void MoCurveEditorCore::UpdateImageSize() {
    if (!m_Attribute) return;
    TSizeF size = m_View.imageSize();
    float w = static_cast<float>(m_LeftMargin) + static_cast<float>(m_FrameCount + 1) * m_FrameZoom;
    if (w < 640) w = 640;
    // Both heights below use m_ValueMargin, so it must be current first.
    UpdatePadding();
    m_ZeroY = std::ceil((m_MaxValue + m_ValueMargin) * m_ValueZoom);
    // With values from -2 to 10, a margin of 1, a zoom of 20 and a bottom margin of 20, m_ZeroY is
    // 220 and the height 3 * 20 + 220 + 20 = 300.
    float h = static_cast<float>(
        std::ceil((std::fabs(m_MinValue) + m_ValueMargin) * m_ValueZoom + m_ZeroY + m_BottomMargin));
    if (h < 100) h = 100;
    if (size.Width() != w || size.Height() != h) {
        size = TSizeF(w, h);
        m_View.setImageSize(size);
    }
}

void MoCurveEditorCore::UpdateDataExtent() {
    // The extent starts inverted so that the first key sets both ends. Without keys it stays
    // inverted, low at the maximum and high at the minimum. scrollKey uses these ends for Home and
    // End.
    m_DataLow = m_MaxValue;
    m_DataHigh = m_MinValue;
    if (m_RatioMode) {
        m_DataLow = m_MinValue;
        m_DataHigh = m_MaxValue;
        return;
    }
    const MoKeyframe* previous = nullptr;
    for (auto it = m_KeyList.begin(); it != m_KeyList.end(); ++it) {
        // Working copies count in place of their stored keys, so the extent follows a drag.
        const MoKeyframe* key = GetDisplayKeyAt(it);
        if (!key) continue;
        const float p = GetKeyPlotValue(key);
        takeInKey(*key, previous, p, p, true, m_DataLow, m_DataHigh);
        previous = key;
    }
}

// The key itself counts whatever its handles do: a handle dragged away
// must not leave the key outside the range.
void MoCurveEditorCore::takeInKey(const MoKeyframe& key, const MoKeyframe* previous, float value, float arrival,
                                  bool withHandles, float& low, float& high) const {
    const auto take = [&](float v) {
        low = std::min(low, v);
        high = std::max(high, v);
    };
    take(value);
    if (withHandles && isCurveInterpolation(key.ipType)) take(value + ToUnitValue(m_AttributeKind, key.curve.startV));
    // The previous curve's end handle hangs on this key, at the height where that curve arrives.
    // In ratio mode this is 1 while the key itself counts as 0; otherwise both are the key's
    // value. An arrival of 4 with an end offset of -1.5 takes in 2.5.
    if (previous && isCurveInterpolation(previous->ipType))
        take(arrival + ToUnitValue(m_AttributeKind, previous->curve.endV));
}

// Null entries are skipped and null result pointers ignored. With no usable key the frames come
// back as INT_MAX and INT_MIN, so callers must make sure there is at least one, as ZoomKeysIn
// does.
void MoCurveEditorCore::GetMinMaxValue(const std::vector<MoKeyframe*>& keys, float* minValue, float* maxValue,
                                       int* minFrame, int* maxFrame, bool withHandles) const {
    float lo = m_MaxValue;
    float hi = m_RatioMode ? 1.0f : m_MinValue;
    int firstFrame = INT_MAX, lastFrame = INT_MIN;
    const MoKeyframe* previous = nullptr;
    for (const MoKeyframe* key : keys) {
        if (!key) continue;
        const float p = m_RatioMode ? 0.0f : GetKeyPlotValue(key);
        firstFrame = std::min<int>(firstFrame, key->time);
        lastFrame = std::max<int>(lastFrame, key->time);
        takeInKey(*key, previous, p, m_RatioMode ? 1.0f : p, withHandles, lo, hi);
        previous = key;
    }
    if (minValue) *minValue = lo;
    if (maxValue) *maxValue = hi;
    if (minFrame) *minFrame = firstFrame;
    if (maxFrame) *maxFrame = lastFrame;
}

// Fits both axes to the keys and their handles. The order matters: zooms first, then the image
// size, then the scroll position, which is computed from the zooms and the new margin.
void MoCurveEditorCore::ZoomKeysIn(const std::vector<MoKeyframe*>& keys) {
    // Without keys the extremes mean nothing: the view stays.
    if (std::none_of(keys.begin(), keys.end(), [](const MoKeyframe* key) { return key != nullptr; })) return;
    float minV = 0, maxV = 0;
    int minF = 0, maxF = 0;
    GetMinMaxValue(keys, &minV, &maxV, &minF, &maxF, true);
    const float step = GetAttributeTraits(m_AttributeKind).curveUnit;
    minV -= step;
    maxV += step;
    // One frame is added on each side, and a short range is widened. A single key at 10 gives 9 to
    // 15, then 16 with the last step, or less if m_FrameCount is smaller.
    minF = std::max(0, minF - 1);
    if (maxF - minF < 5) maxF += 5;
    maxF = std::min(maxF + 1, m_FrameCount);

    const float h = std::max(0.0f, graphHeight());
    float span = maxV - minV;
    // Written as a negation so that a span that is not a number is replaced too, not only zero or
    // less.
    if (!(span > 0)) span = 1.0f;
    m_ValueZoom = std::max(0.001f, h / span);
    const float w = std::max(0.0f, visibleGraphWidth() - static_cast<float>(m_LeftMargin));
    // With 700 pixels for the frames 9 to 16, each frame gets 100.
    m_FrameZoom = maxF > minF ? std::max(0.001f, w / static_cast<float>(maxF - minF)) : 0.001f;

    // The scroll bars stay hidden while size and position disagree, and return once both are set.
    m_View.setScrollBarsShown(false);
    UpdateImageSize();
    // Puts the top of the fitted range at the top of the view: with a maximum of 10, maxV 6, a
    // margin of 1 and a zoom of 20, y is 100.
    const float y = std::max(0.0f, std::ceil((m_MaxValue - maxV + m_ValueMargin) * m_ValueZoom));
    // The first fitted frame lands at the left edge of the plotting area,
    // right of the value labels.
    const float x = std::max(0.0f, static_cast<float>(minF) * m_FrameZoom);
    m_View.setViewportPosition(TPointF(x, y));
    m_View.setScrollBarsShown(true);
}

void MoCurveEditorCore::ZoomAllKeys() {
    if (!m_Attribute) return;
    std::vector<MoKeyframe*> keys;
    m_Attribute->getKeyframesInRange(&keys, 0, -1);
    std::unique_ptr<MoKeyframe> last;
    // A lone key would give a range of a few frames. A temporary duplicate on the last frame
    // stretches the fit over the whole length; it must stay alive until ZoomKeysIn returns, as the
    // list only borrows it.
    if (keys.size() == 1 && m_FrameCount > 1) {
        last.reset(keys.front()->duplicate());
        last->time = m_FrameCount - 1;
        keys.push_back(last.get());
    }
    ZoomKeysIn(keys);
}

void MoCurveEditorCore::ZoomSelectedKeys() {
    if (!m_Attribute) return;
    std::vector<MoKeyframe*> keys;
    for (int frame : m_SelectedFrames) {
        MoKeyframe* key = m_Attribute->findKeyframe(frame);
        if (!key) continue;
        keys.push_back(key);
        // Unselected neighbours are added so that the curves on both sides of a selected key are
        // in view. Selected ones are left out here because the loop adds them itself.
        if (MoKeyframe* prev = m_Attribute->findPrevKeyframe(frame); prev && !m_SelectedFrames.count(prev->time))
            keys.push_back(prev);
        if (MoKeyframe* next = m_Attribute->findNextKeyframe(frame); next && !m_SelectedFrames.count(next->time))
            keys.push_back(next);
    }
    ZoomKeysIn(keys);
}

void MoCurveEditorCore::ZoomKeysInPlaybackRange() {
    if (!m_Attribute) return;
    int first = 0, last = 0;
    // Without a usable playback range the fit falls back to all keys.
    if (gController.GetPlayRange(&first, &last) == 0 || last < first) {
        ZoomAllKeys();
        return;
    }
    std::vector<MoKeyframe*> keys;
    m_Attribute->getKeyframesInRange(&keys, first, last);
    ZoomKeysIn(keys);
}

void MoCurveEditorCore::ZoomKeysSelectedOrInPlaybackRange() {
    if (!m_SelectedFrames.empty())
        ZoomSelectedKeys();
    else
        ZoomKeysInPlaybackRange();
}

// Picks the distance between grid lines in display units by looking at its size in pixels, s * z,
// so that the lines neither crowd nor thin out as the zoom changes.
double MoCurveEditorCore::GetValueGridStep() const {
    if (m_AttributeKind == MoAttributeKind::invalid) return 10.0;
    double s = GetAttributeTraits(m_AttributeKind).curveUnit;
    const double z = m_ValueZoom;
    using K = MoAttributeKind;
    if (m_AttributeKind == K::ROTX || m_AttributeKind == K::ROTY || m_AttributeKind == K::ROTZ) {
        // Angles use steps natural to degrees instead of decimal ones. If the unit itself is too
        // narrow, at a zoom of 0.3 a step of 30 gives 9 pixels and 45 gives 13.5, so it doubles to
        // 90 with 27 pixels.
        if (s * z < 20) s = 30;
        if (s * z < 20) s = 45;
        while (s * z < 20) s *= 2;
        if (s * z > 100) s = 5;
        if (s * z > 100) s = 1;
        return s;
    }
    // A step or zoom of zero would never reach 20 pixels and the loop below would not end.
    if (!(s > 0) || !(z > 0)) return 10.0;
    while (s * z < 20) s *= 10;
    while (s * z > 200) s *= 0.1;
    const bool coarse = m_MaxValue > 1000;
    // The loops leave 20 to 200 pixels, and these two steps split wide gaps. With a step of 1, a
    // zoom of 150 gives 0.2 (30 pixels) and a zoom of 100 gives 0.5 (50 pixels). On ranges above
    // 1000, steps under 2 are not split.
    if (!(coarse && s < 2) && s * z > 140) s *= 0.2;
    if (!(coarse && s < 2) && s * z > 60) s *= 0.5;
    return s;
}
