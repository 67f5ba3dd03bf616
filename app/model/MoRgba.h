#pragma once
// RGBA colour with components in the order red, green, blue, alpha:
// MoRgba<float> (0 to 1) colours everything drawn with OpenGL,
// MoRgba<unsigned char> (0 to 255) is the stored and preference form,
// packed as ARGB (alpha in the top byte).

#include <cstdint>

template <class T>
struct MoRgba;

template <>
struct MoRgba<float> {
    float r = 0.5f, g = 0.5f, b = 0.5f, a = 1.0f;

    MoRgba() = default;
    MoRgba(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}

    void fromARGB(std::uint32_t argb) {
        a = float((argb >> 24) & 0xFF) / 255.0f;
        r = float((argb >> 16) & 0xFF) / 255.0f;
        g = float((argb >> 8) & 0xFF) / 255.0f;
        b = float(argb & 0xFF) / 255.0f;
    }
    std::uint32_t toARGB() const {
        auto byte = [](float v) { return std::uint32_t(std::int32_t(v * 255.0f)) & 0xFF; };
        return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
    }
    friend bool operator==(const MoRgba& x, const MoRgba& y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
};

template <>
struct MoRgba<unsigned char> {
    unsigned char r = 128, g = 128, b = 128, a = 255;

    MoRgba() = default;
    MoRgba(unsigned char r_, unsigned char g_, unsigned char b_, unsigned char a_) : r(r_), g(g_), b(b_), a(a_) {}

    std::uint32_t toARGB() const { return std::uint32_t(a) << 24 | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b; }
    void fromARGB(std::uint32_t argb) {
        a = (argb >> 24) & 0xFF;
        r = (argb >> 16) & 0xFF;
        g = (argb >> 8) & 0xFF;
        b = argb & 0xFF;
    }
    friend bool operator==(const MoRgba& x, const MoRgba& y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
};
