#pragma once
// Two- and three-dimensional float vectors. Their one-line XML text forms
// are written into the element the owner entered ("%g %g", "%g %g %g").

#include "platform/rtl/UnicodeString.h"

class MoXmlOutputArchive;
class MoXmlInputArchive;

class MoVector2 {
public:
    MoVector2() = default;
    MoVector2(float x_, float y_) : x(x_), y(y_) {}
    MoVector2(const MoVector2&) = default;
    MoVector2& operator=(const MoVector2&) = default;
    virtual ~MoVector2() = default;

    virtual UnicodeString ToString() const;
    virtual operator UnicodeString() const { return ToString(); }
    virtual bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    virtual bool load(MoXmlInputArchive& archive, unsigned int version);

    bool saveToArchive(MoXmlOutputArchive& archive, unsigned int version) const;
    bool loadFromArchive(MoXmlInputArchive& archive, unsigned int version);

    // dst may be src; a vector of length 0 normalises to (0, 0).
    static void normalize(const MoVector2& src, MoVector2& dst);
    // Angle 0..pi between two unit vectors.
    static float angleBetween(const MoVector2& a, const MoVector2& b);
    static float distanceSquared(const MoVector2& a, const MoVector2& b);
    static float distance(const MoVector2& a, const MoVector2& b);
    // Counter-clockwise angle from a to b in a y-up frame, in [0, 2pi).
    static float fullAngleBetween(const MoVector2& a, const MoVector2& b);

    MoVector2& operator+=(const MoVector2& v) { x += v.x; y += v.y; return *this; }
    MoVector2& operator-=(const MoVector2& v) { x -= v.x; y -= v.y; return *this; }
    MoVector2& operator*=(const MoVector2& v) { x *= v.x; y *= v.y; return *this; }
    MoVector2& operator*=(float s) { x *= s; y *= s; return *this; }
    MoVector2& operator/=(float s) { x /= s; y /= s; return *this; }

    float x = 0.0f;
    float y = 0.0f;
};

extern const MoVector2 VEC2ONE;
extern const MoVector2 VEC2ZERO;

class MoVector3 {
public:
    MoVector3() = default;
    MoVector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    MoVector3(const MoVector3&) = default;
    MoVector3& operator=(const MoVector3&) = default;
    virtual ~MoVector3() = default;

    virtual UnicodeString ToString() const;
    virtual operator UnicodeString() const { return ToString(); }
    virtual bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    virtual bool load(MoXmlInputArchive& archive, unsigned int version);

    bool saveToArchive(MoXmlOutputArchive& archive, unsigned int version) const;
    bool loadFromArchive(MoXmlInputArchive& archive, unsigned int version);

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
