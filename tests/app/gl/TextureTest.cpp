// Textures made and released through the manager's queues, filled in the
// next render pass.

#include "GLTestSupport.h"

#include "app/gl/MoGLTexture.h"
#include "app/model/MoBgImage.h"
#include "app/model/MoBitmapCacheMng.h"
#include "platform/ui/Bitmap.h"

#include <GL/glew.h>

#include <vector>

namespace {

// In the program the bitmap cache owns an image's texture and releases it
// after the image went; here the fixture does, at the end of each test.
std::vector<MoGLTexture*> gCachedTextures;

// An image with a bitmap of its own, as if decoded, waiting for its upload.
class TestImage : public MoBgImage {
public:
    TestImage(int w, int h, TAlphaColor color, TPixelFormat format = TPixelFormat::BGRA)
        : owned(std::make_unique<TBitmap>(w, h, format)) {
        owned->Clear(color);
        bitmap = owned.get();
        path = u"images/test.png";
        busy.store(true);
    }
    ~TestImage() override {
        forget();
        if (texture)
            gCachedTextures.push_back(texture);
        texture = nullptr;
        bitmap = nullptr;
    }
    // As the bitmap cache does: the old texture goes, a new one is asked for.
    bool reload(const MoDocumentIoOptions*) override {
        ++reloads;
        if (texture)
            MoGLTextureManager::instance()->releaseTexture(texture);
        ask();
        return true;
    }
    void release() override {}
    MoGLTexture* ask() { return texture = MoGLTextureManager::instance()->getBgImageTexture(this); }
    void forget() {
        if (MoGLTextureManager::exists())
            MoGLTextureManager::instance()->forgetImage(this);
    }
    std::unique_ptr<TBitmap> owned;
    int reloads = 0;
};

class TextureTest : public GLViewFixture {
protected:
    void TearDown() override {
        if (MoGLTextureManager::exists())
            for (MoGLTexture* texture : gCachedTextures)
                manager().releaseTexture(texture);
        gCachedTextures.clear();
        MoGLTextureManager::destroy();
        GLViewFixture::TearDown();
    }
    MoGLTextureManager& manager() { return *MoGLTextureManager::instance(); }
};

TEST_F(TextureTest, SameImageTwiceGivesOneTextureQueuedOnce) {
    TestImage image(4, 4, TAlphaColors::Red);
    MoGLTexture* first = image.ask();
    EXPECT_EQ(manager().getBgImageTexture(&image), first);
    EXPECT_EQ(manager().pendingLoads(), 1u);
    EXPECT_EQ(first->getTexId(), -1);
    inPass([] {});
    EXPECT_NE(first->getTexId(), -1);
    EXPECT_FALSE(image.isBusy());
}

TEST_F(TextureTest, NonPowerOfTwoImageSitsTopLeftInAZeroPaddedTexture) {
    const TAlphaColor color = TAlphaColorRec::Make(10, 20, 30, 200);
    for (TPixelFormat format : {TPixelFormat::BGRA, TPixelFormat::RGBA}) {
        TestImage image(300, 200, color, format);
        MoGLTexture* texture = manager().getBgImageTexture(&image);
        EXPECT_EQ(texture->getTexWidth(), 512);
        EXPECT_EQ(texture->getTexHeight(), 256);
        EXPECT_EQ(texture->getImgSize().x, 300);
        EXPECT_EQ(texture->getImgSize().y, 200);
        std::vector<std::uint8_t> back(512 * 256 * 4, 0xEE);
        inPass([&] {
            glBindTexture(GL_TEXTURE_2D, texture->getTexId());
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
        });
        auto px = [&](int x, int y) { return &back[(std::size_t(y) * 512 + x) * 4]; };
        for (auto [x, y] : {std::pair{0, 0}, {299, 0}, {0, 199}, {299, 199}}) {
            EXPECT_EQ(px(x, y)[0], 10);
            EXPECT_EQ(px(x, y)[1], 20);
            EXPECT_EQ(px(x, y)[2], 30);
            EXPECT_EQ(px(x, y)[3], 200);
        }
        for (auto [x, y] : {std::pair{300, 0}, {511, 255}, {0, 200}, {299, 255}})
            EXPECT_EQ(px(x, y)[3], 0) << x << "," << y;
        manager().releaseTexture(texture);
    }
}

TEST_F(TextureTest, ReleaseBeforeAnyPassFreesWithoutAGLName) {
    TestImage image(8, 8, TAlphaColors::Blue);
    MoGLTexture* texture = manager().getBgImageTexture(&image);
    manager().releaseTexture(texture);
    manager().releaseTexture(texture);
    EXPECT_EQ(manager().pendingLoads(), 0u);
    EXPECT_EQ(manager().pendingDeletes(), 1u);
    inPass([] {});
    EXPECT_EQ(manager().pendingDeletes(), 0u);
    EXPECT_EQ(log.count("Failed"), 0);
    // Asking again makes a new texture.
    EXPECT_EQ(manager().pendingLoads(), 0u);
    image.ask();
    EXPECT_EQ(manager().pendingLoads(), 1u);
}

TEST_F(TextureTest, ReleasedNameIsDeletedInTheNextPassAndAtShutDownWithAContext) {
    TestImage a(8, 8, TAlphaColors::Blue), b(8, 8, TAlphaColors::Red);
    MoGLTexture* ta = manager().getBgImageTexture(&a);
    MoGLTexture* tb = manager().getBgImageTexture(&b);
    inPass([] {});
    const GLuint nameA = ta->getTexId(), nameB = tb->getTexId();
    manager().releaseTexture(ta);
    bool aAlive = true;
    inPass([&] { aAlive = glIsTexture(nameA); });
    EXPECT_FALSE(aAlive);
    // Destroyed on this thread, where no context is current: the manager
    // borrows the main view's context for the deletion.
    MoGLTextureManager::destroy();
    bool bAlive = true;
    inPass([&] { bAlive = glIsTexture(nameB); });
    EXPECT_FALSE(bAlive);
    EXPECT_EQ(log.count("Failed"), 0);
}

TEST_F(TextureTest, RequestRunKeepsTheMainViewRenderingUntilTheManagerRan) {
    manager().requestRun();
    manager().requestRun();
    EXPECT_FALSE(MoGLTextureManager::isRunIdle());
    EXPECT_TRUE(gGLViewManager->Slot(0).alwaysRendering.load());
    inPass([] {});
    EXPECT_TRUE(MoGLTextureManager::isRunIdle());
    EXPECT_FALSE(gGLViewManager->Slot(0).alwaysRendering.load());
}

TEST_F(TextureTest, ManagerIsTheInstalledRequestQueueWhileItExists) {
    EXPECT_EQ(MoTextureRequests::instance(), &manager());
    MoGLTextureManager::destroy();
    EXPECT_EQ(MoTextureRequests::instance(), nullptr);
}

TEST_F(TextureTest, PendingUploadsRunOnTheCallingThreadWithoutDrawing) {
    TestImage image(4, 4, TAlphaColors::Red);
    MoGLTexture* texture = image.ask();
    const int drawsBefore = draws;
    image.waitWhileBusy();
    EXPECT_FALSE(image.isBusy());
    EXPECT_NE(texture->getTexId(), -1);
    EXPECT_EQ(draws, drawsBefore);
    // Nothing queued: no progress, so a waiter stops.
    EXPECT_FALSE(manager().runPendingUploads());
}

TEST_F(TextureTest, ForgottenImageIsNotReachedByItsQueuedUpload) {
    auto image = std::make_unique<TestImage>(4, 4, TAlphaColors::Red);
    MoGLTexture* texture = image->ask();
    image.reset();
    EXPECT_EQ(texture->getImgSize().x, 0);
    inPass([] {});
    EXPECT_NE(texture->getTexId(), -1);
    // A new image at any address gets a texture of its own.
    TestImage other(2, 2, TAlphaColors::Blue);
    EXPECT_NE(other.ask(), texture);
}

TEST_F(TextureTest, ClearMakesEveryImageReloadOnce) {
    TestImage images[3] = {{4, 4, TAlphaColors::Red}, {4, 4, TAlphaColors::Red}, {4, 4, TAlphaColors::Red}};
    for (TestImage& image : images)
        image.ask();
    manager().clear();
    for (TestImage& image : images)
        EXPECT_EQ(image.reloads, 1);
    EXPECT_EQ(manager().pendingLoads(), 3u);
}

// The pixels go only once the texture holds them and no other image shares
// the bitmap; the image keeps its size for the drawing that follows.
TEST_F(TextureTest, DroppedPixelsLeaveTheSizeAndTheTexture) {
    const TAlphaColor color = TAlphaColorRec::Make(10, 20, 30, 200);
    TestImage image(300, 200, color, TPixelFormat::RGBA);
    MoBitmapCacheMng& cache = MoBitmapCacheMng::GetSelf();
    image.bitmapName = u"dropped-pixels-test";
    ASSERT_TRUE(cache.AddBitmap(image.bitmapName, image.owned.release()));
    image.dropPixels();   // no texture yet: the pixels are the only copy
    EXPECT_EQ(image.bitmap->Width(), 300);
    MoGLTexture* texture = image.ask();
    image.dropPixels();   // not uploaded yet
    EXPECT_EQ(image.bitmap->Width(), 300);
    inPass([] {});
    ASSERT_FALSE(image.isBusy());
    ASSERT_EQ(cache.GetBitmap(image.bitmapName), image.bitmap);
    image.dropPixels();   // another image uses the bitmap
    EXPECT_EQ(image.bitmap->Width(), 300);
    cache.RemoveBitmap(image.bitmapName);

    image.dropPixels();
    EXPECT_EQ(image.bitmap->Width(), 0);
    EXPECT_EQ(image.getWidth(), 300);
    EXPECT_EQ(image.getHeight(), 200);
    EXPECT_EQ(image.getSize().x, 300);
    EXPECT_EQ(image.getSize().y, 200);
    EXPECT_EQ(texture->getImgSize().x, 300);
    std::vector<std::uint8_t> back(512 * 256 * 4, 0);
    inPass([&] {
        glBindTexture(GL_TEXTURE_2D, texture->getTexId());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
    });
    const std::uint8_t* last = &back[(std::size_t(199) * 512 + 299) * 4];
    EXPECT_EQ(std::vector<std::uint8_t>(last, last + 4), (std::vector<std::uint8_t>{10, 20, 30, 200}));
    cache.RemoveBitmap(image.bitmapName);
}

}  // namespace
