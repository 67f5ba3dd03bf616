#pragma once
// The value of a USER key: an integer, a point, a rectangle and a text,
// each with a flag that says whether it is in use.

#include "app/model/MoIntPoint.h"
#include "app/model/MoRect.h"

class MoCurve;

class MoUserData {
public:
    MoUserData() = default;
    MoUserData(const MoUserData&) = default;
    MoUserData& operator=(const MoUserData&) = default;
    virtual ~MoUserData() = default;

    virtual UnicodeString ToString() const;
    virtual operator UnicodeString() const { return ToString(); }
    // Only the parts in use: "integer", "point", "rect", "string". Reading
    // sets the flags of the parts found and keeps the others' values.
    virtual bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    virtual bool load(MoXmlInputArchive& archive, unsigned int version);

    friend bool operator==(const MoUserData& a, const MoUserData& b) {
        return a.useInteger == b.useInteger && a.usePoint == b.usePoint && a.useRect == b.useRect &&
               a.useString == b.useString && a.integer == b.integer && a.point == b.point && a.rect == b.rect &&
               a.string == b.string;
    }

    bool useInteger = false;
    bool usePoint = false;
    bool useRect = false;
    bool useString = false;
    int integer = 0;
    MoIntPoint point;
    MoRectOf<int> rect;
    UnicodeString string;
};

// The numbers move; flags and text stay as out has them.
void interpolate(MoInterpolationType type, const MoCurve& curve, float ratio, const MoUserData& from,
                 const MoUserData& to, MoUserData* out);
