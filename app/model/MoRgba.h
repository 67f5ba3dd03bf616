#pragma once
// Colour record with 8-bit or float components. Documents store an 8-bit
// colour as its packed ARGB number; drawing uses the float form.

#include "app/serialization/MoValueTextForms.h"
#include "platform/bitmap/Types.h"
#include "platform/rtl/SysUtils.h"

#include <cstdint>

template <typename T>
class MoRgba;

template <>
class MoRgba<unsigned char> {
public:
    MoRgba() = default;
    MoRgba(unsigned char r_, unsigned char g_, unsigned char b_, unsigned char a_) : r(r_), g(g_), b(b_), a(a_) {}
    MoRgba(const MoRgba&) = default;
    MoRgba& operator=(const MoRgba&) = default;
    virtual ~MoRgba() = default;

    virtual UnicodeString ToString() const {
        return u"r: " + IntToStr(r) + u" g: " + IntToStr(g) + u" b: " + IntToStr(b) + u" a: " + IntToStr(a) + u" ";
    }
    virtual operator UnicodeString() const { return ToString(); }

    std::uint32_t toARGB() const {
        return std::uint32_t(a) << 24 | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b;
    }
    void fromARGB(std::uint32_t value) {
        a = static_cast<unsigned char>(value >> 24);
        r = static_cast<unsigned char>(value >> 16);
        g = static_cast<unsigned char>(value >> 8);
        b = static_cast<unsigned char>(value);
    }
    // The user interface's colours: alpha on top, blue lowest.
    void fromAlphaColor(const TAlphaColorRec& color) {
        r = color.R();
        g = color.G();
        b = color.B();
        a = color.A();
    }
    TAlphaColorRec toAlphaColorRec() const { return TAlphaColorRec(toARGB()); }
    TAlphaColor toAlphaColor() const { return toAlphaColorRec().Color; }

    bool save(MoXmlOutputArchive& archive, unsigned int) const { return MoSaveColorText(archive, toARGB()); }
    // False, leaving the colour as it was, for a text that is not hexadecimal.
    bool load(MoXmlInputArchive& archive, unsigned int) {
        std::uint32_t value;
        if (!MoLoadColorText(archive, &value)) return false;
        fromARGB(value);
        return true;
    }

    friend bool operator==(const MoRgba& x, const MoRgba& y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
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
    // Each 8-bit component times 1/255, as fromARGB takes them.
    explicit MoRgba(const MoRgba<unsigned char>& c);
    MoRgba(const MoRgba&) = default;
    MoRgba& operator=(const MoRgba&) = default;
    virtual ~MoRgba() = default;

    virtual UnicodeString ToString() const {
        return u"r: " + FloatToStr(r) + u" g: " + FloatToStr(g) + u" b: " + FloatToStr(b) + u" a: " + FloatToStr(a) +
               u" ";
    }
    virtual operator UnicodeString() const { return ToString(); }

    // Each 8-bit field times 1/255; the round trip with toARGB gives every
    // 8-bit value back.
    void fromARGB(std::uint32_t value);
    // Each component times 255, truncated; only the low 8 bits are kept
    // (components outside 0..1 are not clamped).
    std::uint32_t toARGB() const;

    float r = 0.5f;
    float g = 0.5f;
    float b = 0.5f;
    float a = 1.0f;
};
