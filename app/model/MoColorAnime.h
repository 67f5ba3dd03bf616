#pragma once
// The values of the parts-colour (PCOL) and colour-blend (VCOL) keys: one
// colour for the whole part or one per corner, with a blend type. The two
// differ only in their class and initial blend type.

#include "app/model/MoRgba.h"

#include <array>

class MoCurve;

// One colour entry with its rate.
class MoColorValue {
public:
    MoColorValue() = default;
    MoColorValue(const MoColorValue&) = default;
    MoColorValue& operator=(const MoColorValue&) = default;
    virtual ~MoColorValue() = default;

    virtual UnicodeString ToString() const;
    virtual operator UnicodeString() const { return ToString(); }
    // "rgba" (ARGB number) and "rate"; a missing element keeps its field.
    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    bool load(MoXmlInputArchive& archive, unsigned int version);

    friend bool operator==(const MoColorValue& a, const MoColorValue& b) {
        return a.rgba == b.rgba && a.rate == b.rate;
    }

    MoRgba<unsigned char> rgba;
    float rate = 1.0f;
};

class MoColorAnime {
public:
    MoColorAnime(const MoColorAnime&) = default;
    MoColorAnime& operator=(const MoColorAnime&) = default;
    virtual ~MoColorAnime() = default;

    virtual UnicodeString ToString() const;
    virtual operator UnicodeString() const { return ToString(); }
    // "target", "blendType", then "color" for a whole target, else the
    // corners "LT", "RT", "LB", "RB". A missing corner fails the read.
    virtual bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    virtual bool load(MoXmlInputArchive& archive, unsigned int version);

    // Every field, whatever the target says is in use.
    friend bool operator==(const MoColorAnime& a, const MoColorAnime& b) {
        return a.colors == b.colors && a.target == b.target && a.blendType == b.blendType && a.color == b.color;
    }

    MoColorBlendTarget target = MoColorBlendTarget::whole;
    MoBlendType blendType;
    MoColorValue color;
    std::array<MoColorValue, 4> colors;   // left-top, right-top, left-bottom, right-bottom

protected:
    explicit MoColorAnime(MoBlendType initialBlend) : blendType(initialBlend) {}
};

class MoPartsColorAnime : public MoColorAnime {
public:
    MoPartsColorAnime() : MoColorAnime(MoBlendType::mul) {}
};

class MoColorBlendAnime : public MoColorAnime {
public:
    MoColorBlendAnime() : MoColorAnime(MoBlendType::mix) {}
};

// With the project's interpolateColorBlendAsVer4 the ratio is shaped by the
// curve first and both fields then go linearly. The rate is clamped to 0..1.
void interpolate(MoInterpolationType type, const MoCurve& curve, float ratio, const MoColorValue& from,
                 const MoColorValue& to, MoColorValue* out);
// Target and blend type come from the from value; when either side colours
// its corners, so does the result, a whole side giving its one colour.
void interpolate(MoInterpolationType type, const MoCurve& curve, float ratio, const MoColorAnime& from,
                 const MoColorAnime& to, MoColorAnime* out);
