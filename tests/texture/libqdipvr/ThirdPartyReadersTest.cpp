// Readers we did not write judge the encoders' codes: Debian's etc1tool
// decodes ETC1 written as PKM, and Mesa decodes ETC1, ETC2, punch-through
// and RGBA/EAC textures uploaded through the EGL back end. Both must see
// exactly what the kit's decoder sees.

#include "texture/libqdipvr/etclib2.h"
#include "texture/libqdipvr/etcpack_main.h"

#include "platform/gl/MoGLPlatform.h"
#include "platform/texkit/EtcDecoder.h"
#include "tests/texture/libqdipvr/TextureFixtures.h"
#include "tests/texture/libqdipvr/TexturePng.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 64, kHeight = 48;  // enough blocks for every ETC2 mode

std::vector<uint8_t> etc1Codes(const std::vector<uint8_t>& bgra, int width, int height)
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
std::vector<uint8_t> kitDecode(const std::vector<uint8_t>& codes, int width, int height, int kind)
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

TEST(Etc1tool, DecodesOurEtc1CodesExactlyAsTheKitDoes)
{
    if (std::system("command -v etc1tool >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "etc1tool is not installed (scripts/deps.d/texture.txt)";
    const std::vector<uint8_t> image = texfixture::photoLike(kWidth, kHeight);
    const std::vector<uint8_t> codes = etc1Codes(image, kWidth, kHeight);

    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "etc1_ours";
    std::filesystem::create_directories(dir);
    const std::string pkm = (dir / "ours.pkm").string(), png = (dir / "ours.png").string();
    {
        std::ofstream out(pkm, std::ios::binary);
        const uint8_t header[16] = {'P', 'K', 'M', ' ', '1', '0', 0, 0, 0, kWidth, 0, kHeight, 0, kWidth, 0, kHeight};
        out.write(reinterpret_cast<const char*>(header), 16);
        out.write(reinterpret_cast<const char*>(codes.data()), std::streamsize(codes.size()));
    }
    ASSERT_EQ(std::system(("etc1tool '" + pkm + "' --decode -o '" + png + "' >/dev/null").c_str()), 0);
    const texfixture::Rgb theirs = texfixture::readPng(png);
    ASSERT_EQ(theirs.width, uint32_t(kWidth));
    const std::vector<uint8_t> ours = kitDecode(codes, kWidth, kHeight, 0);
    for (size_t i = 0; i < size_t(kWidth * kHeight); ++i)
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(theirs.pixels[i * 3 + size_t(c)], ours[i * 4 + size_t(c)]) << "pixel " << i << " channel " << c;
}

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

}  // namespace
