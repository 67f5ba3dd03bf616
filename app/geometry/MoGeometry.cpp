#include "app/geometry/MoGeometry.h"

#include <cmath>
#include <cstring>
#include <utility>

void MoTransformMatrix::setIdentity() {
    static const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    set(identity);
}

void MoTransformMatrix::get(float out[16]) const { std::memcpy(out, m, sizeof m); }

void MoTransformMatrix::set(const float in[16]) { std::memcpy(m, in, sizeof m); }

void MoTransformMatrix::setRotationX(float a) {
    const float c = std::cos(a), s = std::sin(a);
    const float r[16] = {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1};
    set(r);
}

void MoTransformMatrix::setRotationY(float a) {
    const float c = std::cos(a), s = std::sin(a);
    const float r[16] = {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1};
    set(r);
}

void MoTransformMatrix::setRotationZ(float a) {
    const float c = std::cos(a), s = std::sin(a);
    const float r[16] = {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    set(r);
}

void MoTransformMatrix::setScale(float x, float y, float z) {
    const float r[16] = {x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1};
    set(r);
}

void MoTransformMatrix::setTranslation(float x, float y, float z) {
    setIdentity();
    m[12] = x;
    m[13] = y;
    m[14] = z;
}

void MoMultiplyMatrix4(const float a[16], const float b[16], float out[16]) {
    // Entry by entry, each stored before the next is computed: callers rely on
    // this order when out is b and a is a pure scale or translation.
    for (int i = 0; i < 16; ++i) {
        const int r = i / 4, c = i % 4;
        out[i] = a[4 * r] * b[c] + a[4 * r + 1] * b[4 + c] + a[4 * r + 2] * b[8 + c] +
                 a[4 * r + 3] * b[12 + c];
    }
}

namespace {

// The same sums as MoMultiplyMatrix4 for an out that is neither input, so a
// row's four entries can be computed side by side.
void multiplyDistinct(const float* __restrict a, const float* __restrict b, float* __restrict out) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[4 * r + c] = a[4 * r] * b[c] + a[4 * r + 1] * b[4 + c] + a[4 * r + 2] * b[8 + c] +
                             a[4 * r + 3] * b[12 + c];
}

} // namespace

void MoTransformMatrix::multiply(const MoTransformMatrix& a, const MoTransformMatrix& b) {
    if (this == &a || this == &b) MoMultiplyMatrix4(a.m, b.m, m);
    else multiplyDistinct(a.m, b.m, m);
}

bool MoTransformMatrix::invert() {
    for (float& v : m) {
        if (v > 0.0f && v < 1e-12f) v = 0.00001f;
        else if (v < 0.0f && v > -1e-12f) v = -0.00001f;
    }
    double A[4][4], I[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            A[r][c] = m[4 * r + c];
            I[r][c] = r == c ? 1.0 : 0.0;
        }
    // Gauss-Jordan with partial pivoting: a zero on the diagonal (an exact
    // quarter turn, say) does not stop a regular matrix from being inverted.
    for (int k = 0; k < 4; ++k) {
        int pivot = k;
        for (int j = k + 1; j < 4; ++j)
            if (std::fabs(A[j][k]) > std::fabs(A[pivot][k])) pivot = j;
        if (A[pivot][k] == 0.0) return false;
        if (pivot != k) {
            std::swap(A[pivot], A[k]);
            std::swap(I[pivot], I[k]);
        }
        const double p = A[k][k];
        for (int c = 0; c < 4; ++c) {
            A[k][c] /= p;
            I[k][c] /= p;
        }
        for (int j = 0; j < 4; ++j) {
            if (j == k) continue;
            const double f = A[j][k];
            for (int c = 0; c < 4; ++c) {
                A[j][c] -= f * A[k][c];
                I[j][c] -= f * I[k][c];
            }
        }
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m[4 * r + c] = static_cast<float>(I[r][c]);
    return true;
}

bool MoPointInPolygonWinding(const MoVector2& point, std::uint32_t count, const MoVector2* vertices,
                             float* distanceOut) {
    if (distanceOut) *distanceOut = 10000000.0f;
    if (count == 0) return false;
    MoVector2 prev = vertices[0];
    bool prevRight = point.x <= prev.x;
    bool prevAbove = point.y <= prev.y;
    int winding = 0;
    for (std::uint32_t i = 1; i <= count; ++i) {
        const MoVector2& cur = vertices[i % count];
        const bool curRight = point.x <= cur.x;
        const bool curAbove = point.y <= cur.y;
        if (prevAbove != curAbove) {
            bool crosses;
            if (prevRight == curRight) {
                crosses = prevRight;
            } else {
                const float x = prev.x + (cur.x - prev.x) * (point.y - prev.y) / (cur.y - prev.y);
                crosses = x >= point.x;
            }
            if (crosses) winding += prevAbove ? -1 : 1;
        }
        prev = cur;
        prevRight = curRight;
        prevAbove = curAbove;
    }
    return winding != 0;
}

bool MoIsCircleOnLine(const MoVector2& centre, int radius, const MoVector2& a, const MoVector2& b) {
    const float r = static_cast<float>(radius);
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float ax = centre.x - a.x, ay = centre.y - a.y;
    const float bx = centre.x - b.x, by = centre.y - b.y;
    const float lenA2 = ax * ax + ay * ay;
    if (ax * dx + ay * dy <= 0.0f) return r * r >= lenA2;
    if (bx * -dx + by * -dy <= 0.0f) return r * r >= bx * bx + by * by;
    const float len = std::sqrt(dx * dx + dy * dy);
    const float p = (ax * dx + ay * dy) / len;
    return r * r >= lenA2 - p * p;
}

bool MoIsPointInCircle(const MoVector2& point, float radius, const MoVector2& centre) {
    const float dx = point.x - centre.x, dy = point.y - centre.y;
    double distance = 10000000.0;
    if (!std::isnan(dx) && !std::isnan(dy))
        distance = std::sqrt(double(dx) * double(dx) + double(dy) * double(dy));
    return distance < radius;
}
