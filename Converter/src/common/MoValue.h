#pragma once
// Keyframe values of the motion model, one kind per attribute form.

#include "Converter/src/common/MoGeometry.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace mo {

class MoValue {
public:
    virtual ~MoValue() = default;
};

class MoFloatValue : public MoValue {
public:
    MoFloatValue() = default;
    explicit MoFloatValue(float v) : value(v) {}
    float value = 0.0f;
};

// Corner offsets: top-left, top-right, bottom-left, bottom-right.
class MoVertex4Value : public MoValue {
public:
    std::array<MoPoint, 4> points{};
};

class MoColorBlendValue : public MoValue {
public:
    enum Type : int32_t { NoColorBlend = 0, WholeColorBlend = 1, VertexColorBlend = 2 };

    int32_t type = NoColorBlend;
    int32_t blend = 0;                  // blend operation code as loaded (1 to 5)
    std::array<MoColor, 4> colors{};    // corners as in MoVertex4Value
};

class MoUserDataValue : public MoValue {
public:
    std::optional<int32_t> number;
    std::optional<MoRect> rect;
    std::optional<MoPoint> point;
    std::optional<std::string> string;  // Shift_JIS, as the loader converted it

    bool hasData() const { return number || rect || point || string; }
};

} // namespace mo
