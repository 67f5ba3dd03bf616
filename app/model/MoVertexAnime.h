#pragma once
// The value of a VERT key: offsets of the four corners.

#include "app/foundation/MoEnums.h"
#include "app/geometry/MoVector.h"

#include <array>

class MoCurve;

class MoVertexAnime {
public:
    MoVertexAnime() = default;
    MoVertexAnime(const MoVertexAnime&) = default;
    MoVertexAnime& operator=(const MoVertexAnime&) = default;
    virtual ~MoVertexAnime() = default;

    virtual UnicodeString ToString() const;
    virtual operator UnicodeString() const { return ToString(); }
    // "LT", "RT", "LB", "RB"; a missing corner fails the read.
    virtual bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    virtual bool load(MoXmlInputArchive& archive, unsigned int version);

    friend bool operator==(const MoVertexAnime& a, const MoVertexAnime& b) {
        for (int i = 0; i < 4; ++i)
            if (a.offsets[i].x != b.offsets[i].x || a.offsets[i].y != b.offsets[i].y) return false;
        return true;
    }

    std::array<MoVector2, 4> offsets;   // left-top, right-top, left-bottom, right-bottom
};

// The ratio is shaped by the curve once; the offsets then go linearly.
void interpolate(MoInterpolationType type, const MoCurve& curve, float ratio, const MoVertexAnime& from,
                 const MoVertexAnime& to, MoVertexAnime* out);
