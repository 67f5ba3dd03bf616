#pragma once
// The byte forms of RIFF files, which both AVI writers lay out in buffers:
// little-endian words and four-character codes.

#include <cstdint>
#include <cstring>

namespace moimglib {

inline void le16(std::uint8_t* p, std::uint16_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}

inline void le32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}

inline void le64(std::uint8_t* p, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = std::uint8_t(v >> (8 * i));
}

// The four characters of the code.
inline void putFourCC(std::uint8_t* p, const char* code) { std::memcpy(p, code, 4); }

// The code as the little-endian word whose bytes are its characters.
inline std::uint32_t fourCCWord(const char* code) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | std::uint8_t(code[i]);
    return value;
}

}  // namespace moimglib
