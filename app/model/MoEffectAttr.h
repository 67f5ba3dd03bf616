#pragma once
// The value of an EFCT key: how an effect part plays its particle effect.

#include "app/foundation/MoEnums.h"
#include "platform/rtl/UnicodeString.h"

#include <cstdint>

class MoCurve;
class MoXmlInputArchive;
class MoXmlOutputArchive;

class MoEffectAttr {
public:
    MoEffectAttr() = default;
    MoEffectAttr(const MoEffectAttr&) = default;
    MoEffectAttr& operator=(const MoEffectAttr&) = default;
    virtual ~MoEffectAttr() = default;

    virtual UnicodeString ToString() const { return u"MoEffectAttr"; }
    virtual operator UnicodeString() const { return ToString(); }
    // "startTime", "speed", "independent"; missing elements keep their fields.
    virtual bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    virtual bool load(MoXmlInputArchive& archive, unsigned int version);

    friend bool operator==(const MoEffectAttr& a, const MoEffectAttr& b) {
        return a.startTime == b.startTime && a.speed == b.speed && a.independent == b.independent;
    }

    std::int32_t startTime = 0;
    float speed = 1.0f;
    // Playing is not reset when the current time reaches this key.
    bool independent = false;
};

// Effect values do not move between keys: out is left as it is.
inline void interpolate(MoInterpolationType, const MoCurve&, float, const MoEffectAttr&, const MoEffectAttr&,
                        MoEffectAttr*) {}
