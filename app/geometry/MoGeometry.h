#pragma once
// 4x4 transforms and the polygon and circle hit tests.

#include "app/geometry/MoVector.h"

#include <cstdint>

// Row-major (m[4*r + c]); points are row vectors multiplied on the left, so
// the translation is row 3. Angles are radians.
class MoTransformMatrix {
public:
    MoTransformMatrix() { setIdentity(); }
    virtual ~MoTransformMatrix() = default;

    void setIdentity();
    void get(float out[16]) const;
    void set(const float in[16]);
    void setRotationX(float a);
    void setRotationY(float a);
    void setRotationZ(float a);
    void setScale(float x, float y, float z);
    void setTranslation(float x, float y, float z);
    // this := a x b. this may be b only when a is a pure scale or translation.
    void multiply(const MoTransformMatrix& a, const MoTransformMatrix& b);
    // Returns false and leaves the matrix unchanged (apart from the tiny-value
    // pre-pass) when it is singular.
    bool invert();
    // (x, y, z, 1) x M without division by w; in and out may be one vector.
    void transformPoint(const MoVector3& in, MoVector3& out) const {
        const float x = in.x, y = in.y, z = in.z;
        out.x = x * m[0] + y * m[4] + z * m[8] + m[12];
        out.y = x * m[1] + y * m[5] + z * m[9] + m[13];
        out.z = x * m[2] + y * m[6] + z * m[10] + m[14];
    }

    float m[16];
};

void MoMultiplyMatrix4(const float a[16], const float b[16], float out[16]);

// Non-zero winding rule with a ray towards +x. distanceOut, when given, gets
// 10000000.0 (no distance is computed).
bool MoPointInPolygonWinding(const MoVector2& point, std::uint32_t count, const MoVector2* vertices,
                             float* distanceOut);
bool MoIsCircleOnLine(const MoVector2& centre, int radius, const MoVector2& a, const MoVector2& b);
bool MoIsPointInCircle(const MoVector2& point, float radius, const MoVector2& centre);
