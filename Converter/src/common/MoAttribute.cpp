/*
 * Holds the fixed knowledge about attribute tags and gathers a part's attributes into slots. The
 * tag number is the index into the text table, the type table and the slots alike, so the enum and
 * both tables must change together. Slot 0 belongs to the unknown tag and doubles as the answer
 * for tags out of range.
 */
#include "Converter/src/common/MoAttribute.h"

#include <algorithm>
#include <cassert>

namespace mo {

namespace {

// Entry 0 is null, so lookups start at 1; building or comparing a string from it would be
// undefined.
const char* const kTagTexts[MoAttributeTag::NumTags] = {
    nullptr, "POSX", "POSY", "ANGL", "SCAX", "SCAY", "TRAN", "PRIO", "FLPH", "FLPV", "HIDE",
    "IMGX", "IMGY", "IMGW", "IMGH", "ORFX", "ORFY", "PCOL", "PALT", "VERT", "UDAT",
};

// Entries follow the enum order by position alone; the compiler checks neither order nor
// completeness. Arguments after the category are the default value, whether it inherits, and the
// default percentage.
std::array<MoAttributeType, MoAttributeTag::NumTags> makeTypeTable()
{
    using C = MoAttributeType::Category;
    auto number = [](C category, float value, bool inheritable, float percent) {
        return MoAttributeType{category, std::make_shared<const MoFloatValue>(value), inheritable, percent};
    };
    return {{
        MoAttributeType{},
        number(C::Coordinate, 0.0f, true, 100.0f),   // POSX
        number(C::Coordinate, 0.0f, true, 100.0f),   // POSY
        number(C::Angle, 0.0f, true, 100.0f),        // ANGL
        number(C::Scale, 1.0f, true, 100.0f),        // SCAX
        number(C::Scale, 1.0f, true, 100.0f),        // SCAY
        number(C::Transparency, 1.0f, true, 100.0f), // TRAN
        number(C::Other, 0.0f, false, 0.0f),         // PRIO
        number(C::Flag, 0.0f, true, 0.0f),           // FLPH
        number(C::Flag, 0.0f, true, 0.0f),           // FLPV
        number(C::Flag, 0.0f, true, 0.0f),           // HIDE
        number(C::Coordinate, 0.0f, false, 0.0f),    // IMGX
        number(C::Coordinate, 0.0f, false, 0.0f),    // IMGY
        number(C::Coordinate, 0.0f, false, 0.0f),    // IMGW
        number(C::Coordinate, 0.0f, false, 0.0f),    // IMGH
        number(C::Coordinate, 0.0f, false, 0.0f),    // ORFX
        number(C::Coordinate, 0.0f, false, 0.0f),    // ORFY
        MoAttributeType{C::Structured, std::make_shared<const MoColorBlendValue>(), false, 0.0f},
        number(C::Other, 0.0f, false, 0.0f),         // PALT
        MoAttributeType{C::Structured, std::make_shared<const MoVertex4Value>(), false, 0.0f},
        MoAttributeType{C::Structured, std::make_shared<const MoUserDataValue>(), false, 0.0f},
    }};
}

} // namespace

std::string MoAttributeTag::toString(int32_t tag)
{
    if (tag < 1 || tag >= NumTags)
        return "Unknown";
    return kTagTexts[tag];
}

MoAttributeTag::Tag MoAttributeTag::toEnum(const std::string& text)
{
    for (int32_t tag = 1; tag < NumTags; ++tag) {
        if (text == kTagTexts[tag])
            return static_cast<Tag>(tag);
    }
    return Unknown;
}

const MoAttributeType& MoAttributeTag::getType(int32_t tag)
{
    // Built on the first call and shared afterwards, so returned references stay valid until
    // static destruction.
    static const std::array<MoAttributeType, NumTags> table = makeTypeTable();
    if (tag < 0 || tag >= NumTags)
        return table[0];
    return table[tag];
}

// INT32_MAX is the start value for the minimum. It remains when no attribute has keys, and
// hasFrame then rejects every frame below it.
MoAttributes::MoAttributes(const std::vector<MoAttributePtr>& attributes, int32_t endFrameNo)
    : m_firstFrameNo(INT32_MAX), m_endFrameNo(endFrameNo)
{
    for (const MoAttributePtr& attribute : attributes) {
        if (!attribute || attribute->tag < 1 || attribute->tag >= MoAttributeTag::NumTags)
            continue;
        // When a tag occurs twice, the later attribute takes the slot.
        m_slots[attribute->tag] = attribute;
        if (attribute->timeline && attribute->timeline->hasTimeline())
            m_firstFrameNo = std::min(m_firstFrameNo, attribute->timeline->getFirstFrameNo());
    }
}

MoAttributePtr MoAttributes::getAttribute(int32_t tag) const
{
    // The assert stops debug builds; with NDEBUG the check below returns null instead. Tag 0
    // passes both and finds an empty slot, since the constructor skips it.
    assert(tag >= 0 && tag < MoAttributeTag::NumTags && "tagNo >= 0 && tagNo < MoAttributeTag::NumTags");
    if (tag < 0 || tag >= MoAttributeTag::NumTags)
        return nullptr;
    return m_slots[tag];
}

} // namespace mo
