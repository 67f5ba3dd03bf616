#pragma once
// The value of an IPRM key: how an instance part plays its animation.

#include "app/foundation/MoEnums.h"
#include "platform/rtl/UnicodeString.h"

#include <cstdint>

class MoCurve;
class MoXmlInputArchive;
class MoXmlOutputArchive;

class MoInstanceAttr {
public:
    MoInstanceAttr() = default;
    MoInstanceAttr(const MoInstanceAttr&) = default;
    MoInstanceAttr& operator=(const MoInstanceAttr&) = default;
    virtual ~MoInstanceAttr() = default;

    virtual UnicodeString ToString() const { return u"MoInstanceAttr"; }
    virtual operator UnicodeString() const { return ToString(); }
    // Ten elements "infinity" to "speed". Reading first resets every field
    // but speed (the labels to "top" and "end"), then reads the elements found.
    virtual bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    virtual bool load(MoXmlInputArchive& archive, unsigned int version);

    bool infinity = false;
    bool reverse = false;
    bool pingpong = false;
    bool independent = false;
    std::int32_t loopNum = 1;
    UnicodeString startLabel = u"_start";
    std::int32_t startOffset = 0;
    UnicodeString endLabel = u"_end";
    std::int32_t endOffset = 0;
    float speed = 1.0f;
    // Frame of the key the value came from; set by playback, not stored.
    std::int32_t keyFrame = 0;
};

// Instance values do not move between keys: out is left as it is.
inline void interpolate(MoInterpolationType, const MoCurve&, float, const MoInstanceAttr&, const MoInstanceAttr&,
                        MoInstanceAttr*) {}
