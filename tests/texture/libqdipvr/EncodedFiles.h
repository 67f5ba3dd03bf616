#pragma once
// Test support of the texture encoders: ETC codes of an image and what the
// kit reads from them, and PVR file images written by qdipvr08 with the
// chain qdipvr05 reads back. Shared by the tests of the third-party
// readers that judge them (etc1tool here, Mesa in tests/platform/gl).

#include "texture/libqdipvr/etclib2.h"
#include "texture/libqdipvr/etcpack_main.h"
#include "texture/libqdipvr/qdipvr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace texfixture {

// ETC1 codes (level 5) of a BGRA image whose sides are multiples of 4.
inline std::vector<uint8_t> etc1Codes(const std::vector<uint8_t>& bgra, int width, int height)
{
    qdipvr::etclib2_open();
    qdipvr::etclib2_set_option(5);
    std::vector<uint8_t> codes;
    for (int by = 0; by < height / 4; ++by)
        for (int bx = 0; bx < width / 4; ++bx) {
            qdipvr::ETC_RGBA4 block[16];
            for (int y = 0; y < 4; ++y)
                std::memcpy(&block[y * 4], &bgra[(size_t(by * 4 + y) * size_t(width) + size_t(bx * 4)) * 4], 16);
            uint8_t code[8];
            qdipvr::etclib2_encode(block, code);
            codes.insert(codes.end(), code, code + 8);
        }
    return codes;
}

// RGBA pixels of ETC codes as the kit's decoder reads them.
inline std::vector<uint8_t> kitDecode(const std::vector<uint8_t>& codes, int width, int height, int kind)
{
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    const size_t blockBytes = size_t(qdipvr::kEtc2BlockBytes[kind]);
    for (int by = 0; by < height / 4; ++by)
        for (int bx = 0; bx < width / 4; ++bx) {
            uint8_t block[64];
            qdipvr::etcpack_decode(&codes[(size_t(by) * size_t(width / 4) + size_t(bx)) * blockBytes], block, kind);
            for (int y = 0; y < 4; ++y)
                std::memcpy(&rgba[(size_t(by * 4 + y) * size_t(width) + size_t(bx * 4)) * 4], block + y * 16, 16);
        }
    return rgba;
}

// Options of qdipvr08 for a type and PVR version (0: v2, 1: v3).
inline QDIPVR_ENCODE_OPTION encodeOptions(int type, int version)
{
    QDIPVR_ENCODE_OPTION option;
    qdipvr06(&option);
    option.type = type;
    option.pvr_version = version;
    return option;
}

// A file image from qdipvr08 and the BGRA chain qdipvr05 reads from it.
struct Written {
    std::vector<uint8_t> file, chain;
    size_t dataOffset = 0;
};

inline Written writeAndRead(const std::vector<uint8_t>& source, int width, int height, int levels,
                            QDIPVR_ENCODE_OPTION option)
{
    option.use_mipmap = levels > 1;
    Written w;
    w.file.resize(qdipvr07(width, height, levels, &option));
    EXPECT_EQ(qdipvr08(source.data(), source.size(), width, height, levels, w.file.data(), w.file.size(), &option), 0);
    int readWidth = 0, readHeight = 0, count = 0;
    EXPECT_EQ(qdipvr03(w.file.data(), w.file.size(), &readWidth, &readHeight, &count), 0);
    w.chain.resize(size_t(qdipvr04(readWidth, readHeight, count)));
    EXPECT_EQ(qdipvr05(w.file.data(), w.file.size(), w.chain.data(), w.chain.size()), 0);
    const uint32_t first = uint32_t(w.file[0]) | uint32_t(w.file[1]) << 8 | uint32_t(w.file[2]) << 16 |
                           uint32_t(w.file[3]) << 24;
    w.dataOffset = 52 + (first == 0x03525650 ? w.file[48] : 0);
    return w;
}

// BGRA pixels as RGBA (and back).
inline std::vector<uint8_t> bgraToRgba(std::vector<uint8_t> pixels)
{
    for (size_t i = 0; i < pixels.size(); i += 4)
        std::swap(pixels[i], pixels[i + 2]);
    return pixels;
}

}  // namespace texfixture
