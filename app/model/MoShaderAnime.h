#pragma once
// The value of a SHDR key: a shader id and its four parameters.

#include "app/foundation/MoEnums.h"
#include "platform/rtl/UnicodeString.h"

#include <array>

class MoCurve;
class MoXmlInputArchive;
class MoXmlOutputArchive;

class MoShaderAnime {
public:
    MoShaderAnime() = default;
    MoShaderAnime(const MoShaderAnime&) = default;
    MoShaderAnime& operator=(const MoShaderAnime&) = default;
    virtual ~MoShaderAnime() = default;

    virtual UnicodeString ToString() const;
    virtual operator UnicodeString() const { return ToString(); }
    // "id", then "param0" to "param3"; missing elements keep their fields.
    virtual bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    virtual bool load(MoXmlInputArchive& archive, unsigned int version);

    friend bool operator==(const MoShaderAnime& a, const MoShaderAnime& b) {
        return a.param == b.param && a.id == b.id;
    }

    UnicodeString id;
    std::array<float, 4> param{};
};

// The id of the from value; each parameter through the core.
void interpolate(MoInterpolationType type, const MoCurve& curve, float ratio, const MoShaderAnime& from,
                 const MoShaderAnime& to, MoShaderAnime* out);
