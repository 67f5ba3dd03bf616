#pragma once
// Colour record. Documents store an 8-bit colour as its packed ARGB number.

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
