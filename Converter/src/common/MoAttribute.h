/*
 * Describes what kinds of attributes a part can have and stores the ones it does have. A tag leads
 * to its static type, with default value and inheritance rule, and also to the slot holding the
 * part's own keys. Attributes are shared and const, so copying the container copies pointers, not
 * timelines.
 */
#pragma once

#include "Converter/src/common/MoKeyframe.h"
#include "Converter/src/common/MoValue.h"

#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mo {

struct MoAttributeType {
    enum class Category : int32_t { Other, Coordinate, Scale, Transparency, Flag, Angle, Structured };

    Category category = Category::Other;
    std::shared_ptr<const MoValue> defaultValue;
    bool inheritable = false;
    float defaultInheritPercent = 0.0f;
};

struct MoAttributeTag {
    enum Tag : int32_t {
        Unknown = 0,
        POSX, POSY, ANGL, SCAX, SCAY, TRAN, PRIO, FLPH, FLPV, HIDE,
        IMGX, IMGY, IMGW, IMGH, ORFX, ORFY, PCOL, PALT, VERT, UDAT,
    };
    // Counts Unknown as well: 20 real tags plus slot 0. It sizes the tables and slots, so a new
    // tag must raise it.
    static constexpr int32_t NumTags = 21;

    static std::string toString(int32_t tag);
    static Tag toEnum(const std::string& text);        // exact, case-sensitive
    static const MoAttributeType& getType(int32_t tag); // out of range: entry 0
};

struct MoAttribute {
    MoAttribute(MoAttributeTag::Tag t, std::optional<float> percent,
                std::shared_ptr<const MoKeyframeTimeline> tl)
        : tag(t), inheritedPercent(percent), timeline(std::move(tl)) {}

    MoAttributeTag::Tag tag;
    // Empty means no percentage was given, which differs from 0.
    std::optional<float> inheritedPercent;
    std::shared_ptr<const MoKeyframeTimeline> timeline;
};

using MoAttributePtr = std::shared_ptr<const MoAttribute>;

// The attributes of one part, one slot per tag.
class MoAttributes {
public:
    MoAttributes() = default;
    MoAttributes(const std::vector<MoAttributePtr>& attributes, int32_t endFrameNo);

    MoAttributePtr getAttribute(int32_t tag) const;
    // The motion's end frame bounds the part, not its last key.
    bool hasFrame(int32_t frameNo) const { return frameNo >= m_firstFrameNo && frameNo <= m_endFrameNo; }
    int32_t getFirstFrameNo() const { return m_firstFrameNo; }
    int32_t getEndFrameNo() const { return m_endFrameNo; }

private:
    std::array<MoAttributePtr, MoAttributeTag::NumTags> m_slots{};
    // With both at -1, a default-constructed object has no frame from 0 upwards.
    int32_t m_firstFrameNo = -1;
    int32_t m_endFrameNo = -1;
};

} // namespace mo
