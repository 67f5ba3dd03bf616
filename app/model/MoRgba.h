#pragma once
// Colour records: MoRgba<float> (0 to 1) colours everything drawn with
// OpenGL; MoRgba<unsigned char> is the stored form, an 8-bit colour that
// documents store as its packed ARGB number.

#include "app/serialization/MoValueTextForms.h"

#include <cstdint>

template <typename T>
class MoRgba;

template <>
class MoRgba<unsigned char> {
public:
    std::uint32_t toARGB() const {
        return std::uint32_t(a) << 24 | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b;
    }
    void fromARGB(std::uint32_t value) {
        a = static_cast<unsigned char>(value >> 24);
        r = static_cast<unsigned char>(value >> 16);
        g = static_cast<unsigned char>(value >> 8);
        b = static_cast<unsigned char>(value);
    }

    bool save(MoXmlOutputArchive& archive, unsigned int) const { return MoSaveColorText(archive, toARGB()); }
    // False, leaving the colour as it was, for a text that is not hexadecimal.
    bool load(MoXmlInputArchive& archive, unsigned int) {
        std::uint32_t value;
        if (!MoLoadColorText(archive, &value)) return false;
        fromARGB(value);
        return true;
    }

    unsigned char r = 128;
    unsigned char g = 128;
    unsigned char b = 128;
    unsigned char a = 255;
};

template <>
class MoRgba<float> {
public:
    MoRgba() = default;
    MoRgba(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}

    // Each component from its byte divided by 255.
    void fromARGB(std::uint32_t argb) {
        a = float((argb >> 24) & 0xFF) / 255.0f;
        r = float((argb >> 16) & 0xFF) / 255.0f;
        g = float((argb >> 8) & 0xFF) / 255.0f;
        b = float(argb & 0xFF) / 255.0f;
    }
    // Each component times 255, truncated, low 8 bits.
    std::uint32_t toARGB() const {
        auto byte = [](float v) { return std::uint32_t(std::int32_t(v * 255.0f)) & 0xFF; };
        return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
    }
    friend bool operator==(const MoRgba& x, const MoRgba& y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }

    float r = 0.5f;
    float g = 0.5f;
    float b = 0.5f;
    float a = 1.0f;
};
