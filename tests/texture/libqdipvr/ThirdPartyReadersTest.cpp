// Readers we did not write judge the encoders' output: Debian's etc1tool
// decodes ETC1 written as PKM, and Mesa decodes ETC1, ETC2, punch-through
// and RGBA/EAC textures and 16-bit levels uploaded through the EGL back
// end. Both must see exactly what the kit's decoder (and qdipvr05) sees.

#include "texture/libqdipvr/etclib2.h"
#include "texture/libqdipvr/etcpack_main.h"
#include "texture/libqdipvr/qdipvr.h"

#include "platform/gl/MoGLPlatform.h"
#include "platform/texkit/EtcDecoder.h"
#include "tests/texture/libqdipvr/TextureFixtures.h"
#include "tests/texture/libqdipvr/TexturePng.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Both sides are multiples of 4, because the helpers walk whole 4x4 blocks: 16 across and 12 down
// make 192. Halved for the second mipmap level they give 32 x 24, still whole blocks. Both also
// fit in one byte, which the PKM header below relies on.
constexpr int kWidth = 64, kHeight = 48;  // enough blocks for every ETC2 mode

// Cuts the image into 4x4 blocks, left to right and top to bottom, and appends 8 code bytes for
// each, so 64 x 48 pixels become 1536 bytes. A side that is no multiple of 4 would lose its
// remainder in the division.
std::vector<uint8_t> etc1Codes(const std::vector<uint8_t>& bgra, int width, int height)
{
    qdipvr::etclib2_open();
    qdipvr::etclib2_set_option(5);
    std::vector<uint8_t> codes;
    for (int by = 0; by < height / 4; ++by)
        for (int bx = 0; bx < width / 4; ++bx) {
            qdipvr::ETC_RGBA4 block[16];
            // Copies one row of four pixels, 16 bytes, into the block. For bx = 1, by = 1, y = 2
            // in a 64-pixel-wide image the source offset is (6 * 64 + 4) * 4 = 1552.
            for (int y = 0; y < 4; ++y)
                std::memcpy(&block[y * 4], &bgra[(size_t(by * 4 + y) * size_t(width) + size_t(bx * 4)) * 4], 16);
            uint8_t code[8];
            qdipvr::etclib2_encode(block, code);
            codes.insert(codes.end(), code, code + 8);
        }
    return codes;
}

// RGBA pixels of ETC codes as the kit's decoder reads them.
std::vector<uint8_t> kitDecode(const std::vector<uint8_t>& codes, int width, int height, int kind)
{
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    // The kind selects both the decoder's mode and the distance between blocks in the codes, so it
    // must match the way they were encoded.
    const size_t blockBytes = size_t(qdipvr::kEtc2BlockBytes[kind]);
    for (int by = 0; by < height / 4; ++by)
        for (int bx = 0; bx < width / 4; ++bx) {
            uint8_t block[64];
            // The decoder fills 16 pixels of four bytes, so each row of the block lies 16 bytes
            // after the one before. They are compared as RGBA without a swap, unlike the BGRA
            // chain from qdipvr05.
            qdipvr::etcpack_decode(&codes[(size_t(by) * size_t(width / 4) + size_t(bx)) * blockBytes], block, kind);
            for (int y = 0; y < 4; ++y)
                std::memcpy(&rgba[(size_t(by * 4 + y) * size_t(width) + size_t(bx * 4)) * 4], block + y * 16, 16);
        }
    return rgba;
}

// What etc1tool decodes from ETC1 codes of a width x height image.
texfixture::Rgb etc1toolDecode(const uint8_t* codes, size_t size, const std::string& name)
{
    // The codes go to the tool and come back through files, named after the caller's label. The
    // header is built from kWidth and kHeight, so the codes must belong to an image of that size.
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "etc1_ours";
    std::filesystem::create_directories(dir);
    const std::string pkm = (dir / (name + ".pkm")).string(), png = (dir / (name + ".png")).string();
    {
        // The inner scope closes the stream before the command starts; otherwise the last bytes
        // could still sit in its buffer when etc1tool opens the file.
        std::ofstream out(pkm, std::ios::binary);
        // After the magic, the version "10" and a zero format come four big-endian 16-bit numbers:
        // the padded width and height, then the real ones. Padded and real agree because the sides
        // are multiples of 4, and the high bytes are 0 because both sides are below 256.
        const uint8_t header[16] = {'P', 'K', 'M', ' ', '1', '0', 0, 0, 0, kWidth, 0, kHeight, 0, kWidth, 0, kHeight};
        out.write(reinterpret_cast<const char*>(header), 16);
        out.write(reinterpret_cast<const char*>(codes), std::streamsize(size));
    }
    EXPECT_EQ(std::system(("etc1tool '" + pkm + "' --decode -o '" + png + "' >/dev/null").c_str()), 0);
    return texfixture::readPng(png);
}

// qdipvr06 gets the structure first, so that nothing it stores can replace the type and version
// set after it. Version 0 stands for a v2 file and 1 for v3, as the "version + 2" in the failure
// messages shows.
QDIPVR_ENCODE_OPTION encodeOptions(int type, int version)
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
    // Position in file of the first byte of texture data, behind the header and any metadata.
    size_t dataOffset = 0;
};

// The source holds its levels back to back in BGRA, largest first. The options arrive as a copy,
// so setting use_mipmap leaves the caller's alone. Checks here are EXPECT, since ASSERT cannot be
// used in a function that returns a value.
Written writeAndRead(const std::vector<uint8_t>& source, int levels, QDIPVR_ENCODE_OPTION option)
{
    option.use_mipmap = levels > 1;
    Written w;
    w.file.resize(qdipvr07(kWidth, kHeight, levels, &option));
    EXPECT_EQ(qdipvr08(source.data(), source.size(), kWidth, kHeight, levels, w.file.data(), w.file.size(), &option), 0);
    int width = 0, height = 0, count = 0;
    EXPECT_EQ(qdipvr03(w.file.data(), w.file.size(), &width, &height, &count), 0);
    // The chain is sized from what qdipvr03 read in the file, not from the arguments, so the
    // header's size and level count take part in the test.
    w.chain.resize(size_t(qdipvr04(width, height, count)));
    EXPECT_EQ(qdipvr05(w.file.data(), w.file.size(), w.chain.data(), w.chain.size()), 0);
    // Puts the first word together in little-endian order whatever the host's own order is.
    // 0x03525650 is the bytes 'P', 'V', 'R', 3, which open a v3 file.
    const uint32_t first = uint32_t(w.file[0]) | uint32_t(w.file[1]) << 8 | uint32_t(w.file[2]) << 16 |
                           uint32_t(w.file[3]) << 24;
    // Both header versions take 52 bytes. In v3 the metadata size stands at offset 48 and is read
    // here as a single byte, so it has to stay below 256; 15 bytes of metadata would put the data
    // at 67.
    w.dataOffset = 52 + (first == 0x03525650 ? w.file[48] : 0);
    return w;
}

// Swaps the first and third byte of each pixel and leaves green and alpha: {10, 20, 30, 255}
// becomes {30, 20, 10, 255}. The argument is a copy, so the caller's pixels stay as they were.
std::vector<uint8_t> bgraToRgba(std::vector<uint8_t> pixels)
{
    for (size_t i = 0; i < pixels.size(); i += 4)
        std::swap(pixels[i], pixels[i + 2]);
    return pixels;
}

TEST(Etc1tool, DecodesOurEtc1CodesExactlyAsTheKitDoes)
{
    if (std::system("command -v etc1tool >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "etc1tool is not installed (scripts/deps.d/texture.txt)";
    const std::vector<uint8_t> image = texfixture::photoLike(kWidth, kHeight);
    const std::vector<uint8_t> codes = etc1Codes(image, kWidth, kHeight);
    const texfixture::Rgb theirs = etc1toolDecode(codes.data(), codes.size(), "blocks");
    // Has to stop the test on failure, because the loop below indexes the tool's pixels by our own
    // dimensions.
    ASSERT_EQ(theirs.width, uint32_t(kWidth));
    // Kind 0 is ETC2 RGB, which reads ETC1 codes unchanged. The tool gives three bytes a pixel and
    // the kit four, hence the strides of 3 and 4 in the loop, which leaves alpha out.
    const std::vector<uint8_t> ours = kitDecode(codes, kWidth, kHeight, 0);
    for (size_t i = 0; i < size_t(kWidth * kHeight); ++i)
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(theirs.pixels[i * 3 + size_t(c)], ours[i * 4 + size_t(c)]) << "pixel " << i << " channel " << c;

    // The ETC1 payload of a type-2 file decodes as qdipvr05 reads the file.
    for (int version = 0; version <= 1; ++version) {
        const Written written = writeAndRead(image, 1, encodeOptions(QDIPVR_TYPE_ETC1, version));
        // ETC1 takes 8 bytes for 16 pixels, half a byte each, so the payload is 64 * 48 / 2 = 1536
        // bytes from dataOffset.
        const texfixture::Rgb payload = etc1toolDecode(written.file.data() + written.dataOffset,
                                                       size_t(kWidth * kHeight / 2), "file");
        ASSERT_EQ(payload.width, uint32_t(kWidth));
        EXPECT_EQ(payload.pixels, texfixture::rgbOf(written.chain, kWidth, kHeight).pixels) << "v" << version + 2;
    }
}

class Mesa : public ::testing::Test {
protected:
    // The order matters: the back end is chosen before the platform starts, and the context is
    // current before glewInit, which looks up the GL functions through it.
    void SetUp() override
    {
        MoGLPlatform::UseBackend(MoGLBackend::Egl);
        ASSERT_NE(MoGLPlatform::Initialize(), 0);
        view_ = MoGLPlatform::NewView();
        ASSERT_TRUE(view_->CreateContext(MoGLPixelFormat{}, nullptr));
        ASSERT_TRUE(view_->CreateView(nullptr, 0, 0, 16, 16));
        ASSERT_TRUE(view_->Activate());
        glewExperimental = GL_TRUE;
        ASSERT_TRUE(MoGLPlatform::IsGlewInitSuccess(glewInit()));
    }
    void TearDown() override
    {
        // TearDown runs even when an ASSERT in SetUp returned early, so the view may not exist
        // yet.
        if (view_)
            view_->Deactivate();
    }

    // Uploads compressed data and reads the texture back as RGBA.
    std::vector<uint8_t> readBack(GLenum format, const std::vector<uint8_t>& data, int width, int height)
    {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, GLsizei(data.size()), data.data());
        std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        // Read after both the upload and the read-back, so it catches either failing, such as a
        // data size that does not fit the format and dimensions.
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        glDeleteTextures(1, &texture);
        return rgba;
    }

    std::unique_ptr<MoGLNativeView> view_;
};

TEST_F(Mesa, ReadsEveryEtcKindAsTheKitDoes)
{
    const std::vector<uint8_t> image = texfixture::photoLike(kWidth, kHeight, true);
    struct Case {
        const char* what;
        GLenum format;
        int kind;  // -1: ETC1 from our own encoder
    } const cases[] = {
        {"ETC1 (as ETC2 RGB)", GL_COMPRESSED_RGB8_ETC2, -1},
        {"ETC2 RGB", GL_COMPRESSED_RGB8_ETC2, 0},
        {"ETC2 RGBA", GL_COMPRESSED_RGBA8_ETC2_EAC, 1},
        {"ETC2 punch-through", GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2, 2},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> codes;
        if (c.kind < 0) {
            codes = etc1Codes(image, kWidth, kHeight);
        } else {
            qdipvr::etcpack_set_option(3);
            codes.resize(size_t(kWidth / 4) * (kHeight / 4) * size_t(qdipvr::kEtc2BlockBytes[c.kind]));
            ASSERT_EQ(qdipvr::etcpack_conv_etc2(image.data(), image.size(), kWidth, kHeight, c.kind, codes.data(),
                                                codes.size(), nullptr, nullptr),
                      1);
            qdipvr::etcpack_set_option(1);
        }
        // ETC1 has kind -1, which is no valid index for the block sizes; it becomes 0, since ETC2
        // RGB decodes ETC1 codes as they are.
        const std::vector<uint8_t> ours = kitDecode(codes, kWidth, kHeight, std::max(c.kind, 0));
        EXPECT_EQ(readBack(c.format, codes, kWidth, kHeight), ours) << c.what;
    }
}

TEST_F(Mesa, ReadsTheWrittenFilesAsQdipvr05Does)
{
    const std::vector<uint8_t> level0 = texfixture::photoLike(kWidth, kHeight, true),
                               level1 = texfixture::photoLike(kWidth / 2, kHeight / 2, true);
    // Level 1 follows level 0 without a gap: 12288 + 3072 = 15360 bytes.
    std::vector<uint8_t> chain(level0);
    chain.insert(chain.end(), level1.begin(), level1.end());
    // 16-bit levels, as OpenGL's packed types (first channel in the top
    // bits). Mesa widens a channel by repeating its bits, the kit by
    // rounding v * 255 / (2^n - 1); both keep the code in the top n bits,
    // which must agree.
    struct Packed {
        const char* what;
        int type;
        GLenum format, glType;
        int bits[4];
    } const packed[] = {
        {"RGBA 4444", QDIPVR_TYPE_RGBA4444, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, {4, 4, 4, 4}},
        {"RGBA 5551", QDIPVR_TYPE_RGBA5551, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, {5, 5, 5, 1}},
        {"RGB 565", QDIPVR_TYPE_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, {5, 6, 5, 8}},
    };
    // Reduces each channel to its top n bits. The 5-bit code 3 widens to 24 by repeated bits and
    // to 25 by rounding, and both give 3 again after the shift by 3. The 8 for the alpha of RGB
    // 565 means no shift, so that alpha is compared whole.
    auto codes = [](std::vector<uint8_t> rgba, const int* bits) {
        for (size_t i = 0; i < rgba.size(); ++i)
            rgba[i] = uint8_t(rgba[i] >> (8 - bits[i % 4]));
        return rgba;
    };
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (const Packed& p : packed)
        for (int version = 0; version <= 1; ++version) {
            const Written written = writeAndRead(chain, 2, encodeOptions(p.type, version));
            const uint8_t* data = written.file.data() + written.dataOffset;
            size_t chainAt = 0;
            for (int level = 0, w = kWidth, h = kHeight; level < 2; ++level, w /= 2, h /= 2) {
                GLuint texture = 0;
                glGenTextures(1, &texture);
                glBindTexture(GL_TEXTURE_2D, texture);
                // Each level is uploaded as level 0 of its own texture, so it can be read back
                // without a complete mipmap chain.
                glTexImage2D(GL_TEXTURE_2D, 0, GLint(p.format), w, h, 0, p.format, p.glType, data);
                std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
                glPixelStorei(GL_PACK_ALIGNMENT, 1);
                glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
                glDeleteTextures(1, &texture);
                const std::vector<uint8_t> ours(written.chain.begin() + ptrdiff_t(chainAt),
                                                written.chain.begin() + ptrdiff_t(chainAt + rgba.size()));
                EXPECT_EQ(codes(rgba, p.bits), codes(bgraToRgba(ours), p.bits))
                    << p.what << " v" << version + 2 << " level " << level;
                // The two cursors move at different speeds: the file has two bytes a pixel and the
                // decoded chain four. After level 0 they have advanced 6144 and 12288 bytes.
                data += size_t(w) * size_t(h) * 2;
                chainAt += rgba.size();
            }
        }
    // ETC payloads of v3 files.
    struct Block {
        const char* what;
        int type;
        GLenum format;
    } const blocks[] = {
        {"ETC1", QDIPVR_TYPE_ETC1, GL_COMPRESSED_RGB8_ETC2},
        {"ETC2 RGB", QDIPVR_TYPE_ETC2_RGB, GL_COMPRESSED_RGB8_ETC2},
        {"ETC2 RGBA", QDIPVR_TYPE_ETC2_RGBA, GL_COMPRESSED_RGBA8_ETC2_EAC},
        {"ETC2 RGB A1", QDIPVR_TYPE_ETC2_RGBA1, GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2},
    };
    for (const Block& b : blocks) {
        const Written written = writeAndRead(level0, 1, encodeOptions(b.type, 1));
        // With a single level the payload is everything from dataOffset to the end of the file.
        // Its size is passed on to GL, so surplus bytes would make the upload fail.
        const std::vector<uint8_t> payload(written.file.begin() + ptrdiff_t(written.dataOffset), written.file.end());
        EXPECT_EQ(readBack(b.format, payload, kWidth, kHeight), bgraToRgba(written.chain)) << b.what;
    }
}

}  // namespace
