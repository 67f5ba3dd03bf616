#pragma once
// Small value records of the converters' motion model.

#include <cstdint>

namespace mo {

// The magnitude within which the converters take the integers of a motion
// that they compute with (frame numbers, ids, picture areas, origins, vertex
// offsets): each is exact as a single-precision float, and sums of a few of
// them stay far inside 32 bits.
constexpr int32_t kIntegerLimit = 1 << 24;

struct MoPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool isZero() const { return x == 0 && y == 0; }
};

struct MoPointF {
    float x = 0.0f;
    float y = 0.0f;
    bool isZero() const { return x == 0.0f && y == 0.0f; }
};

struct MoSize {
    int32_t width = 0;
    int32_t height = 0;
};

struct MoRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    MoRect() = default;
    MoRect(int32_t l, int32_t t, int32_t r, int32_t b, bool normalizeIt);

    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    void normalize();
    // Touching edges overlap and give a zero-width or zero-height rect.
    static MoRect intersect(const MoRect& a, const MoRect& b);
};

bool operator<(const MoRect& a, const MoRect& b);
bool operator==(const MoRect& a, const MoRect& b);

struct MoColor {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    static uint8_t clip(int32_t v);
    // Rounds half up (adds 0.5, truncates); NaN gives 0.
    static uint8_t clip(float f);
};

struct MoCurve {
    enum Type : int32_t { None = 0, Linear = 1, Hermite = 2, Bezier = 3 };

    Type type = None;
    float startT = 0.0f;
    float startV = 0.0f;
    float endT = 0.0f;
    float endV = 0.0f;

    MoCurve() = default;
    explicit MoCurve(Type t) : type(t) {}
    MoCurve(Type t, float sT, float sV, float eT, float eV)
        : type(t), startT(sT), startV(sV), endT(eT), endV(eV) {}
};

} // namespace mo
