#pragma once

#include "Converter/src/common/MoGeometry.h"
#include "Converter/src/common/MoValue.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace mo {

struct MoKeyframe {
    int32_t frameNo = 0;
    std::shared_ptr<MoValue> value;
    MoCurve curve;  // interpolation towards the next key

    MoKeyframe() = default;
    MoKeyframe(int32_t frame, std::shared_ptr<MoValue> v, MoCurve::Type type)
        : frameNo(frame), value(std::move(v)), curve(type) {}
    MoKeyframe(int32_t frame, std::shared_ptr<MoValue> v, MoCurve::Type type,
               float startT, float startV, float endT, float endV)
        : frameNo(frame), value(std::move(v)), curve(type, startT, startV, endT, endV) {}
};

using MoKeyframePtr = std::shared_ptr<const MoKeyframe>;

// The keys of one attribute by ascending frame; a later key of the same
// frame replaces an earlier one.
class MoKeyframeTimeline {
public:
    // Returned by the searches when no key qualifies; compare by identity.
    static const MoKeyframePtr Invalid;

    MoKeyframeTimeline() = default;
    explicit MoKeyframeTimeline(const std::vector<MoKeyframe>& keys);

    bool hasTimeline() const { return !m_keys.empty(); }
    int32_t getFirstFrameNo() const;
    int32_t getLastFrameNo() const;
    MoKeyframePtr find(int32_t frameNo) const;
    MoKeyframePtr findForward(int32_t frameNo) const;   // last key at or before
    MoKeyframePtr findBackward(int32_t frameNo) const;  // first key at or after
    const std::map<int32_t, MoKeyframePtr>& getKeys() const { return m_keys; }

private:
    std::map<int32_t, MoKeyframePtr> m_keys;
};

} // namespace mo
