// Mesa judges the texture encoders through the EGL back end: ETC1, ETC2,
// punch-through and RGBA/EAC textures and 16-bit levels uploaded as written
// read back as the kit's decoder (and qdipvr05) reads them.

#include "platform/gl/MoGLPlatform.h"
#include "tests/platform/texkit/TextureFixtures.h"
#include "tests/texture/libqdipvr/EncodedFiles.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace texfixture;

constexpr int kWidth = 64, kHeight = 48;  // enough blocks for every ETC2 mode

class Mesa : public ::testing::Test {
protected:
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
        const std::vector<uint8_t> ours = kitDecode(codes, kWidth, kHeight, std::max(c.kind, 0));
        EXPECT_EQ(readBack(c.format, codes, kWidth, kHeight), ours) << c.what;
    }
}

TEST_F(Mesa, ReadsTheWrittenFilesAsQdipvr05Does)
{
    const std::vector<uint8_t> level0 = texfixture::photoLike(kWidth, kHeight, true),
                               level1 = texfixture::photoLike(kWidth / 2, kHeight / 2, true);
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
    auto codes = [](std::vector<uint8_t> rgba, const int* bits) {
        for (size_t i = 0; i < rgba.size(); ++i)
            rgba[i] = uint8_t(rgba[i] >> (8 - bits[i % 4]));
        return rgba;
    };
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (const Packed& p : packed)
        for (int version = 0; version <= 1; ++version) {
            const Written written = writeAndRead(chain, kWidth, kHeight, 2, encodeOptions(p.type, version));
            const uint8_t* data = written.file.data() + written.dataOffset;
            size_t chainAt = 0;
            for (int level = 0, w = kWidth, h = kHeight; level < 2; ++level, w /= 2, h /= 2) {
                GLuint texture = 0;
                glGenTextures(1, &texture);
                glBindTexture(GL_TEXTURE_2D, texture);
                glTexImage2D(GL_TEXTURE_2D, 0, GLint(p.format), w, h, 0, p.format, p.glType, data);
                std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
                glPixelStorei(GL_PACK_ALIGNMENT, 1);
                glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
                glDeleteTextures(1, &texture);
                const std::vector<uint8_t> ours(written.chain.begin() + ptrdiff_t(chainAt),
                                                written.chain.begin() + ptrdiff_t(chainAt + rgba.size()));
                EXPECT_EQ(codes(rgba, p.bits), codes(bgraToRgba(ours), p.bits))
                    << p.what << " v" << version + 2 << " level " << level;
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
        const Written written = writeAndRead(level0, kWidth, kHeight, 1, encodeOptions(b.type, 1));
        const std::vector<uint8_t> payload(written.file.begin() + ptrdiff_t(written.dataOffset), written.file.end());
        EXPECT_EQ(readBack(b.format, payload, kWidth, kHeight), bgraToRgba(written.chain)) << b.what;
    }
}

}  // namespace
