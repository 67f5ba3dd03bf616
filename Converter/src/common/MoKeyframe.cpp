/*
 * Keeps keys in a map sorted by frame and answers exact and nearest-key searches with shared
 * pointers.
 */
#include "Converter/src/common/MoKeyframe.h"

namespace mo {

// A real object with frame -1 and a null value, so check for it before using the value.
const MoKeyframePtr MoKeyframeTimeline::Invalid =
    std::make_shared<const MoKeyframe>(-1, nullptr, MoCurve::None);

MoKeyframeTimeline::MoKeyframeTimeline(const std::vector<MoKeyframe>& keys)
{
    for (const MoKeyframe& key : keys)
        m_keys[key.frameNo] = std::make_shared<const MoKeyframe>(key);
}

int32_t MoKeyframeTimeline::getFirstFrameNo() const
{
    return m_keys.empty() ? -1 : m_keys.begin()->first;
}

int32_t MoKeyframeTimeline::getLastFrameNo() const
{
    return m_keys.empty() ? -1 : m_keys.rbegin()->first;
}

MoKeyframePtr MoKeyframeTimeline::find(int32_t frameNo) const
{
    auto it = m_keys.find(frameNo);
    return it == m_keys.end() ? Invalid : it->second;
}

MoKeyframePtr MoKeyframeTimeline::findForward(int32_t frameNo) const
{
    // With keys at 0 and 10, frame 5 finds 0 here and 10 in findBackward; frame 10 finds 10 in
    // both.
    auto it = m_keys.upper_bound(frameNo);
    // No key lies at or before the frame, or the map is empty; stepping back would be undefined.
    if (it == m_keys.begin())
        return Invalid;
    return std::prev(it)->second;
}

MoKeyframePtr MoKeyframeTimeline::findBackward(int32_t frameNo) const
{
    auto it = m_keys.lower_bound(frameNo);
    return it == m_keys.end() ? Invalid : it->second;
}

} // namespace mo
