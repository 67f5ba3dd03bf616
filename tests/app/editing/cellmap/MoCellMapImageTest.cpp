/*
 * Checks images, the bitmap cache, cell thumbnails and how a cell map follows its image and its
 * file. Most tests draw a small picture, save it as a PNG in a temporary folder and load it
 * through an image object, which takes its bitmap from a cache keyed by name. Loading normally
 * also asks the installed texture queue for an upload, and the image stays busy until
 * OnTextureLoadFinished is called. FakeTextureQueue stands in for the rendering side, so a test
 * decides when that happens and can count requests and releases. The last tests change the size or
 * the file behind a cell map and check which cells move, stay or go.
 */
#include "app/foundation/MoPath.h"
#include "app/imaging/moimglib/MoImgLib.h"
#include "app/imaging/qdimg/QdiLoadImage.h"
#include "app/model/MoBitmapCacheMng.h"
#include "app/model/MoCellMapTexture.h"
#include "app/model/MoTextureRequests.h"
#include "app/project/MoProject.h"
#include "platform/ui/Bitmap.h"
#include "tests/app/editing/cellmap/MoCellMapTestUtil.h"
#include "tests/app/foundation/MoTestTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <utility>

namespace {

// Hands out fake texture objects and records what it was asked.
class FakeTextureQueue : public MoTextureRequests {
public:
    // Installing returns the queue that was active before, which the destructor puts back; fakes
    // must therefore end in the reverse order of their creation. previous_ is the last member, so
    // the others are ready when the queue is installed.
    FakeTextureQueue() : previous_(install(this)) {}
    ~FakeTextureQueue() override { install(previous_); }
    MoGLTexture* getBgImageTexture(MoBgImage* image) override {
        requested.push_back(image);
        pending.push_back(image);
        // The result is the address of an int dressed up as a texture. It serves for comparison
        // and must not be dereferenced. The index is taken after the push, so the first request
        // gets slot 1, and addresses repeat after eight requests.
        return reinterpret_cast<MoGLTexture*>(&slots[requested.size() % 8]);
    }
    bool releaseTexture(MoGLTexture* texture) override {
        released.push_back(texture);
        return true;
    }
    // Drops an image from the waiting list, so that a later upload run does not call an image that
    // is gone.
    void forgetImage(MoBgImage* image) override { std::erase(pending, image); }
    // The uploads, as the render step does them.
    bool runPendingUploads() override {
        // An empty queue returns false and is not counted in runs.
        if (pending.empty()) return false;
        ++runs;
        // The list is emptied before the callbacks run, so a callback may add or forget images
        // without disturbing this loop.
        for (MoBgImage* image : std::exchange(pending, {})) image->OnTextureLoadFinished();
        return true;
    }
    std::vector<MoBgImage*> requested;
    std::vector<MoBgImage*> pending;
    std::vector<MoGLTexture*> released;
    int runs = 0;
    int slots[8] = {};

private:
    MoTextureRequests* previous_;
};

void writePng(const std::string& file, int width, int height, TAlphaColor color) {
    TBitmap bitmap(width, height);
    bitmap.Clear(color);
    MoBitmapFiles::SaveToFile(bitmap, UnicodeString(file));
}

} // namespace

TEST(MoBgImage, SupportedExtensionsAndFilter) {
    // The case of the extension does not matter.
    for (const char16_t* yes : {u"a.PNG", u"b.Webp", u"c.tif"}) EXPECT_TRUE(MoBgImage::isSupportedImageFile(yes));
    // "jpeg" is refused although "jpg" is on the list, and a name without an extension is refused
    // as well.
    for (const char16_t* no : {u"d.jpeg", u"noext"}) EXPECT_FALSE(MoBgImage::isSupportedImageFile(no));
    EXPECT_EQ(MoBgImage::supportedExtensions(), u"*.bmp;*.gif;*.jpg;*.psd;*.png;*.pvr;*.tga;*.tif;*.webp");
    // The list appears twice, once in the visible label and once behind the bar as the pattern.
    EXPECT_EQ(MoBgImage::defaultFileFilter(), u"Image files (" + MoBgImage::supportedExtensions() + u")|" +
                                                  MoBgImage::supportedExtensions());
}

TEST(MoBgImage, MissingFileGivesAPlaceholderOfTheExpectedSize) {
    MoTestFolder folder;
    const MoTestTexts texts;
    FakeTextureQueue queue;
    struct Case {
        MoIntPoint expected;
        int width, height;
    };
    // Each side falls back to 8 on its own when no size is expected: {0, 300} gives 8 x 300.
    for (const Case& c : {Case{{0, 0}, 8, 8}, Case{{0, 300}, 8, 300}}) {
        MoLogRecorder log;
        MoBgImage image;
        image.path = folder.path("missing.png");
        image.expectedSize = c.expected;
        EXPECT_FALSE(image.load());
        ASSERT_NE(image.bitmap, nullptr);
        EXPECT_EQ(image.bitmap->Width(), c.width);
        EXPECT_EQ(image.bitmap->Height(), c.height);
        EXPECT_EQ(image.bitmap->Pixel(0, 0), 0xFF800080u);
        // A failed load still leaves a bitmap to draw, so a non-null bitmap does not mean that the
        // image is loaded.
        EXPECT_FALSE(image.isLoaded());
        EXPECT_TRUE(image.loadFailed);
        EXPECT_EQ(image.errorCode, 100);
        EXPECT_EQ(log.matching(MoLogLevel::error, MoPath::toMessagePath(image.path)).size(), 1u);
        EXPECT_EQ(log.matching(MoLogLevel::error, u"Cannot open file.").size(), 1u);
    }
}

TEST(MoBgImage, TooBigImageNamesItsPathInTheMessage) {
    MoTestFolder folder;
    const MoTestTexts texts;
    writePng(folder.file("big.png"), 16, 16, 0xFF000000);
    // The limits are shared by the process. exchange lowers them and returns the old values, which
    // go back right after the load, before the checks. The picture is 16 wide against a limit of
    // 4, and a PNG's signature alone takes up the 8 bytes allowed.
    const int savedWidth = QDI_MAX_LOADABLE_WIDTH.exchange(4);
    const int savedSize = moimglib::MAX_LOADABLE_FSIZE.exchange(8);
    MoLogRecorder log;
    MoBgImage image;
    image.path = folder.path("big.png");
    EXPECT_FALSE(image.load());
    QDI_MAX_LOADABLE_WIDTH.store(savedWidth);
    moimglib::MAX_LOADABLE_FSIZE.store(savedSize);
    EXPECT_EQ(image.errorCode, 104);
    // The text has one place, for the path: the limits must not take it.
    const auto lines = log.matching(MoLogLevel::error, u"Failed to load file.");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(log.matching(MoLogLevel::error, MoPath::toMessagePath(image.path)).size(), 1u);
}

TEST(MoBgImage, APsdWhoseLayersHoldNoPixelDataOpensAsItsMergedImage) {
    // Eight 4096 x 4096 layers in 682 bytes: the decoder refuses their empty
    // channels before it makes a bitmap for them, and the older loader gives
    // the 6 x 4 merged image.
    MoTestFolder folder;
    FakeTextureQueue queue;
    // The stored sample has no extension, so the copy gets the name .psd under which the image is
    // to be opened.
    std::filesystem::copy_file(std::string(std::getenv("MOTILOOM_TEST_DATA")) +
                                   "/../../fuzz/imaging/regressions/fuzz_qdi_psd/8_layers_4096x4096_in_682_bytes",
                               folder.file("hollow.psd"));
    MoBgImage image;
    image.path = folder.path("hollow.psd");
    EXPECT_TRUE(image.load());
    EXPECT_EQ(image.getSize(), MoIntPoint(6, 4));
    // The load left an upload waiting; it is finished here, while the image and the queue both
    // still exist.
    image.waitWhileBusy();
}

TEST(MoBgImage, ALayeredPsdWhoseMergedImageEndsEarlyIsRefused) {
    // Three 8 x 8 layers of 16 bits, the last 100 bytes of the merged image
    // cut off: the decoder refuses it before it hands over a layer, and the
    // older loader reads no 16-bit documents.
    MoTestFolder folder;
    const MoTestTexts texts;
    FakeTextureQueue queue;
    std::filesystem::copy_file(std::string(std::getenv("MOTILOOM_TEST_DATA")) +
                                   "/../../fuzz/imaging/regressions/fuzz_qdi_psd/3_layers_merged_image_cut_short",
                               folder.file("cut.psd"));
    MoLogRecorder log;
    MoBgImage image;
    image.path = folder.path("cut.psd");
    EXPECT_FALSE(image.load());
    EXPECT_FALSE(image.isLoaded());
    // Two loaders turn the file down, but the user sees one error with the path.
    EXPECT_EQ(log.matching(MoLogLevel::error, MoPath::toMessagePath(image.path)).size(), 1u);
}

TEST(MoBgImage, TwoImagesOfOnePathShareOneBitmapAndTexture) {
    MoTestFolder folder;
    FakeTextureQueue queue;
    writePng(folder.file("a.png"), 4, 2, 0xFF112233);
    {
        MoBgImage first, second;
        first.path = second.path = folder.path("a.png");
        EXPECT_TRUE(first.load());
        EXPECT_TRUE(first.isBusy());   // upload pending until the render thread is done
        // The callback is made by hand, as the render step would do it, so the second image finds
        // a finished texture in the cache and is not busy.
        first.OnTextureLoadFinished();
        EXPECT_TRUE(second.load());
        EXPECT_FALSE(second.isBusy());
        EXPECT_EQ(first.bitmap, second.bitmap);
        EXPECT_EQ(first.texture, second.texture);
        EXPECT_EQ(queue.requested.size(), 1u);
        // Both images count as users of the one cache entry.
        EXPECT_EQ(MoBitmapCacheMng::GetSelf().GetRefCount(first.bitmapName), 2);
        EXPECT_EQ(first.getSize(), MoIntPoint(4, 2));
        // One user remains, so the texture must not be released yet.
        first.release();
        EXPECT_TRUE(queue.released.empty());
    }
    // The second image was destroyed at the end of the block; as the last user it gave the texture
    // back, once.
    EXPECT_EQ(queue.released.size(), 1u);
}

TEST(MoBgImage, BitmapOnlyLoadingAsksForNoTexture) {
    MoTestFolder folder;
    FakeTextureQueue queue;
    writePng(folder.file("b.png"), 2, 2, 0x80FF0000);
    // load() is called without arguments, so the option works through this object, which has to be
    // alive during the load.
    const MoBgImage::LoadOptionSetObject bitmapOnly(1);
    MoCellMapTexture image;
    MoProject project;
    image.project = &project;
    image.path = folder.path("b.png");
    EXPECT_TRUE(image.load());
    EXPECT_FALSE(image.isBusy());
    EXPECT_TRUE(queue.requested.empty());
    EXPECT_FALSE(image.premultiplied);
    // SubString counts from 1, so starting at Length() - 13 takes the last 14 characters. The
    // suffix gives the plain bitmap a cache name of its own, apart from the premultiplied one of
    // the same file.
    EXPECT_EQ(image.bitmapName.SubString(image.bitmapName.Length() - 13, 14), u"@BaseImageOnly");
}

TEST(MoBitmapCacheMng, EntriesCountTheirUsers) {
    MoBitmapCacheMng& cache = MoBitmapCacheMng::GetSelf();
    FakeTextureQueue queue;
    // The test does not delete this bitmap: it is handed to the cache and goes with its last user.
    // The other one lives on the stack, so the cache must not take it.
    auto* bitmap = new TBitmap(1, 1);
    TBitmap other(1, 1);
    EXPECT_TRUE(cache.AddBitmap(u"cache-test", bitmap));
    // False means that the name exists and the new bitmap is not taken, yet the call still adds a
    // user. That is why two removals succeed below and the third fails.
    EXPECT_FALSE(cache.AddBitmap(u"cache-test", &other));
    auto* t1 = reinterpret_cast<MoGLTexture*>(&queue.slots[0]);
    auto* t2 = reinterpret_cast<MoGLTexture*>(&queue.slots[1]);
    EXPECT_TRUE(cache.SetTexture(u"cache-test", t1));
    // The first texture stays; a second one for the same name is refused.
    EXPECT_FALSE(cache.SetTexture(u"cache-test", t2));
    EXPECT_EQ(cache.GetTexture(u"cache-test"), t1);
    EXPECT_EQ(cache.GetBitmap(u"cache-test"), bitmap);
    EXPECT_TRUE(cache.RemoveBitmap(u"cache-test"));
    EXPECT_TRUE(cache.RemoveBitmap(u"cache-test"));
    EXPECT_FALSE(cache.RemoveBitmap(u"cache-test"));
    EXPECT_EQ(cache.GetBitmap(u"cache-test"), nullptr);
    // The texture is released once, with the last user and not with each removal.
    EXPECT_EQ(queue.released, (std::vector<MoGLTexture*>{t1}));
}

TEST(MoCellMapTexture, PremultipliesOnceAsTheProjectAsks) {
    MoTestFolder folder;
    FakeTextureQueue queue;
    {
        TBitmap source(3, 1);
        TBitmapData data;
        ASSERT_TRUE(source.Map(TMapAccess::Write, data));
        // Three pixels of four bytes, alpha last. With alpha 128 the 200 becomes 200 * 128 / 255 =
        // 100 and the 100 becomes 50; alpha 255 changes nothing, and alpha 0 turns the colour
        // black. The bitmap has a single row, so the bytes can be copied without regard to the
        // pitch.
        const std::uint8_t bytes[12] = {200, 100, 0, 128, 10, 20, 30, 255, 90, 80, 70, 0};
        std::copy(bytes, bytes + 12, static_cast<std::uint8_t*>(data.Data));
        source.Unmap(data);
        MoBitmapFiles::SaveToFile(source, folder.path("p.png"));
    }
    MoProject project;
    project.settings_.convertImageToPMA = true;
    MoCellMapTexture image;
    image.project = &project;
    image.path = folder.path("p.png");
    ASSERT_TRUE(image.load());
    EXPECT_TRUE(image.premultiplied);
    EXPECT_EQ(image.bitmapName.SubString(image.bitmapName.Length() - 13, 14), u"@PreBlendAlpha");
    TBitmapData data;
    ASSERT_TRUE(image.bitmap->Map(TMapAccess::Read, data));
    const auto* p = static_cast<const std::uint8_t*>(data.Data);
    EXPECT_EQ(std::vector<int>(p, p + 12), (std::vector<int>{100, 50, 0, 128, 10, 20, 30, 255, 0, 0, 0, 0}));
    image.bitmap->Unmap(data);
    // The premultiplied flag has to stop this call: a second pass would turn the 100 into 50 and
    // darken the image.
    image.premultiplyAlpha();   // no second pass
    ASSERT_TRUE(image.bitmap->Map(TMapAccess::Read, data));
    EXPECT_EQ(static_cast<const std::uint8_t*>(data.Data)[0], 100);
    image.bitmap->Unmap(data);
}

TEST(MoCellMapTexture, PathsAndTextureAvailability) {
    MoProject project;
    project.projectDirectory = u"/p";
    MoCellMapTexture image;
    image.project = &project;
    // A relative path is joined to the project's image directory, while an absolute one is used as
    // it stands.
    image.path = u"img/a.png";
    EXPECT_EQ(image.GetFullPath(), MoPath::combine(project.getBaseDirectory(MoBaseDirType::image), u"img/a.png"));
    image.path = u"/abs/b.png";
    EXPECT_EQ(image.GetFullPath(), u"/abs/b.png");

    struct Case {
        int width, height;
        bool available;
    };
    // Both sides must be powers of two, and 1 counts as one. 100 x 128 fails by its width; 131072
    // is a power of two but too large.
    for (const Case& c : {Case{1, 1, true}, Case{256, 1024, true}, Case{100, 128, false}, Case{131072, 4, false}}) {
        TBitmap bitmap(c.width, c.height);
        // The image merely borrows this stack bitmap. It must be detached before the loop body
        // ends, or the image would be left pointing at a destroyed bitmap.
        image.bitmap = &bitmap;
        image.loaded = true;
        EXPECT_EQ(image.isTextureAvailable(), c.available) << c.width << "x" << c.height;
        image.loaded = false;
        EXPECT_FALSE(image.isTextureAvailable());
        image.bitmap = nullptr;
    }
}

TEST(MoBgImage, ReleaseWhileTheUploadIsQueuedRunsItFirst) {
    MoTestFolder folder;
    FakeTextureQueue queue;
    writePng(folder.file("q.png"), 2, 2, 0xFF000000);
    MoBgImage image;
    image.path = folder.path("q.png");
    ASSERT_TRUE(image.load());
    ASSERT_TRUE(image.isBusy());
    // The upload still refers to this image, so release has to finish it first. One run and an
    // empty list show that no callback is left for an image that has given up its bitmap.
    image.release();
    EXPECT_EQ(queue.runs, 1);
    EXPECT_FALSE(image.isBusy());
    EXPECT_TRUE(queue.pending.empty());
}

namespace {

TAlphaColor pixelOf(TBitmap* bitmap, int x, int y) { return bitmap->Pixel(x, y); }

} // namespace

TEST(MoCellThumbnail, WaitsForTheUploadAndRedrawsOnlyOnChange) {
    MoTestFolder folder;
    FakeTextureQueue queue;
    {
        TBitmap sheet(8, 4);
        sheet.Clear(0xFF0000FF);
        TBitmapData data;
        ASSERT_TRUE(sheet.Map(TMapAccess::ReadWrite, data));
        // Rows are found through Pitch, which need not equal the width times four.
        for (int y = 0; y < 4; ++y)   // right half red
            for (int x = 4; x < 8; ++x)
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(data.Data) + y * data.Pitch)[x] = 0xFFFF0000;
        sheet.Unmap(data);
        MoBitmapFiles::SaveToFile(sheet, folder.path("t.png"));
    }
    MoProject project;
    auto* image = new MoCellMapTexture();
    image->path = folder.path("t.png");
    project.addImage(image);
    ASSERT_TRUE(image->load());
    ASSERT_TRUE(image->isBusy());
    MoCellMap map;
    // Binding needs the finished bitmap, so the call returns with the image no longer busy.
    map.setTexture(image, {}, true);   // waits for the upload
    EXPECT_FALSE(image->isBusy());
    MoCell* cell = moAddCell(map, u"c");
    cell->pos = {0, 0};
    cell->size = {4, 4};
    TBitmap* thumb = cell->updateBitmap();
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->Width(), 4);
    EXPECT_EQ(pixelOf(thumb, 0, 0), 0xFF0000FFu);
    // Clearing the bitmap from outside makes a redraw visible: if the pixel is still 0 after
    // updateBitmap, the cell reused its picture.
    thumb->Clear(0);   // a redraw would paint it again
    EXPECT_EQ(cell->updateBitmap(), thumb);
    EXPECT_EQ(pixelOf(thumb, 0, 0), 0u);
    // A new position calls for a redraw; the size is the same, and so is the bitmap object.
    cell->pos = {4, 0};
    EXPECT_EQ(cell->updateBitmap(), thumb);
    EXPECT_EQ(pixelOf(thumb, 1, 1), 0xFFFF0000u);
    // A mesh cell shows the box of its outline.
    cell->ismesh = true;
    // Outline points count from the cell's position, here {4, 0}. In x the box runs from 4 - 4.9 =
    // -0.9 to 4 - 2 = 2, in y from 0 to 2.5. Cut toward zero this gives position 0 0 and size 2 x
    // 2, which lies in the blue half.
    cell->outerPoint = {{-4.9f, 0}, {-2, 2.5f}};
    cell->updateBitmap();
    EXPECT_EQ(cell->bitmapPos, MoIntPoint(0, 0));
    EXPECT_EQ(cell->bitmapSize, MoIntPoint(2, 2));
    EXPECT_EQ(pixelOf(thumb, 0, 0), 0xFF0000FFu);
    // The map lets go of the image while the project that holds it still exists.
    map.setTexture(nullptr, {}, true);
}

// The cell's image holds the texture's pixels (made alpha-multiplied by
// the upload) as a canvas draws them over transparency, and nothing where
// its box reaches past the texture.
TEST(MoCellThumbnail, HoldsTheTexturePixelsAsDrawnAndNothingOutsideIt) {
    MoTestFolder folder;
    FakeTextureQueue queue;
    // The alphas are 0, 0x80, 0xFF and 0x40, so the row covers a transparent, an opaque and two
    // translucent pixels.
    const TAlphaColor row[] = {0x00FF8040, 0x80FF4010, 0xFF123456, 0x40808080};
    {
        TBitmap sheet(4, 2);
        TBitmapData data;
        ASSERT_TRUE(sheet.Map(TMapAccess::ReadWrite, data));
        for (int x = 0; x < 4; ++x) {
            data.SetPixel(x, 0, row[x]);
            data.SetPixel(x, 1, 0xFF00FF00);
        }
        sheet.Unmap(data);
        MoBitmapFiles::SaveToFile(sheet, folder.path("t.png"));
    }
    MoProject project;
    auto* image = new MoCellMapTexture();
    image->path = folder.path("t.png");
    project.addImage(image);
    ASSERT_TRUE(image->load());
    MoCellMap map;
    map.setTexture(image, {}, true);
    MoCell* cell = moAddCell(map, u"c");
    // The box starts one column left of the 4 x 2 texture and reaches one row below it. Thumbnail
    // column 0 is therefore empty, columns 1 to 4 show texture columns 0 to 3, and row 1 lies
    // outside.
    cell->pos = {-1, 1};
    cell->size = {5, 2};
    TBitmap* thumb = cell->updateBitmap();
    ASSERT_NE(thumb, nullptr);
    ASSERT_EQ(thumb->Width(), 5);
    ASSERT_EQ(thumb->Height(), 2);
    EXPECT_EQ(pixelOf(thumb, 0, 0), 0u) << "left of the texture";
    EXPECT_EQ(pixelOf(thumb, 1, 0), 0xFF00FF00u);
    EXPECT_EQ(pixelOf(thumb, 4, 0), 0xFF00FF00u);
    EXPECT_EQ(pixelOf(thumb, 2, 1), 0u) << "below the texture";
    cell->pos = {0, 0};
    cell->size = {4, 1};
    // The size has changed, so the pointer is fetched anew instead of relying on the earlier one.
    thumb = cell->updateBitmap();
    EXPECT_EQ(pixelOf(thumb, 0, 0), 0u) << "transparent comes out black";
    // The comparison is with the image's bitmap and not with row, since the upload has multiplied
    // the translucent colours by their alpha. The opaque pixel alone keeps its written value, as
    // checked below.
    for (int x = 1; x < 4; ++x) EXPECT_EQ(pixelOf(thumb, x, 0), pixelOf(image->bitmap, x, 0)) << x;
    EXPECT_EQ(pixelOf(thumb, 2, 0), 0xFF123456u);
    map.setTexture(nullptr, {}, true);
}

TEST(MoCellMapSize, ScalingTruncatesTowardZero) {
    MoCellMap map;
    MoCell* a = moAddCell(map, u"a");
    a->pos = {3, 3};
    a->size = {5, 5};
    MoCell* b = moAddCell(map, u"b");
    b->pos = {-3, 0};
    // The factor is 1.5 on both sides: 3 becomes 4.5 and then 4, 5 becomes 7.5 and then 7. The -3
    // becomes -4.5 and then -4, where rounding down would give -5.
    map.scaleCells({100, 50}, {150, 75}, true);
    EXPECT_EQ(map.pixelSize, MoIntPoint(150, 75));
    EXPECT_EQ(a->pos, MoIntPoint(4, 4));
    EXPECT_EQ(a->size, MoIntPoint(7, 7));
    EXPECT_EQ(b->pos, MoIntPoint(-4, 0));

    a->ismesh = true;
    a->outerPoint = {{10.7f, 2.2f}};
    // Outline points lose their fractions even when the size does not change: 10.7 becomes 10.
    map.scaleCells({100, 100}, {100, 100}, true);
    EXPECT_EQ(a->outerPoint[0].x, 10.0f);
    EXPECT_EQ(a->outerPoint[0].y, 2.0f);

    // An old width of 0 allows no ratio. The height doubles from 50 to 100, so y goes from 4 to 8.
    map.scaleCells({0, 50}, {64, 100}, true);   // no width factor: x stays
    EXPECT_EQ(a->pos, MoIntPoint(4, 8));
    // With false the rectangles stay where they are, but the UVs follow the new size: x 4 over a
    // width of 128.
    map.scaleCells({64, 100}, {128, 200}, false);
    EXPECT_EQ(a->pos, MoIntPoint(4, 8));
    EXPECT_EQ(a->uv[0].x, 4.0f / 128);
}

TEST(MoCellMapSize, TheAnswerDecidesSizeAndRectangles) {
    struct Case {
        int answer;
        MoIntPoint pixelSize, pos;
        bool accepted;
        size_t animationRequests;
    };
    std::vector<MoAnime*> none;
    // Yes scales the cells and asks for the animations to follow, No takes over the new size
    // alone, and Cancel leaves the map as it was and reports the change as not accepted.
    for (const Case& c : {Case{MoQueryResult::Yes, {200, 100}, {20, 20}, true, 1},
                          Case{MoQueryResult::No, {200, 100}, {10, 10}, true, 0},
                          Case{MoQueryResult::Cancel, {100, 50}, {10, 10}, false, 0}}) {
        MoRecordingMessagePresenter presenter(c.answer);
        size_t requests = 0;
        // The hook is static and captures locals of this loop by reference. Each round replaces
        // it, and it is cleared after the loop so that no later test calls into a finished one.
        MoCellMap::requestResizeAnimations = [&](const std::vector<MoAnime*>&, const MoVector3& ratio, MoCellMap*) {
            ++requests;
            EXPECT_EQ(ratio.x, 2.0f);
        };
        MoCellMap map;
        map.pixelSize = {100, 50};
        moAddCell(map, u"a")->pos = {10, 10};
        // Starts as the opposite of the expected answer, so a call that forgot to write the result
        // would fail the check.
        bool accepted = !c.accepted;
        map.onImageSizeChanged({100, 50}, {200, 100}, &accepted);
        EXPECT_EQ(map.pixelSize, c.pixelSize) << c.answer;
        EXPECT_EQ(map.findCellByName(u"a")->pos, c.pos) << c.answer;
        EXPECT_EQ(accepted, c.accepted) << c.answer;
        EXPECT_EQ(requests, c.animationRequests) << c.answer;
        EXPECT_EQ(presenter.requests().size(), 1u);
    }
    MoCellMap::requestResizeAnimations = nullptr;
}

TEST(MoCellMapSize, BindingAnImageTakesItsSizeAndQueuesAResize) {
    MoTestFolder folder;
    FakeTextureQueue queue;
    writePng(folder.file("i.png"), 200, 100, 0xFF000000);
    MoProject project;
    auto* image = new MoCellMapTexture();
    image->path = folder.path("i.png");
    project.addImage(image);
    ASSERT_TRUE(image->load());
    // Finishes the upload by hand, so that binding the image below has nothing to wait for.
    image->OnTextureLoadFinished();

    std::vector<std::pair<MoIntPoint, MoIntPoint>> queued;
    MoCellMap::requestResizeCellMaps = [&](const MoIntPoint& o, const MoIntPoint& n, MoCellMap*) {
        queued.emplace_back(o, n);
    };
    // The first map has no size yet and simply takes that of the image. The second has 100 x 50,
    // which differs from 200 x 100, so its cells may need scaling and a resize is queued.
    MoCellMap fresh, sized;
    fresh.setTexture(image, {}, true);
    EXPECT_EQ(fresh.pixelSize, MoIntPoint(200, 100));
    EXPECT_TRUE(queued.empty());
    sized.pixelSize = {100, 50};
    sized.setTexture(image, {}, true);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].first, MoIntPoint(100, 50));
    EXPECT_EQ(queued[0].second, MoIntPoint(200, 100));
    // The map already has the new size although the resize itself has only been queued.
    EXPECT_EQ(sized.pixelSize, MoIntPoint(200, 100));
    EXPECT_EQ(image->useCount, 2);
    MoCellMap::requestResizeCellMaps = nullptr;

    fresh.setTexture(nullptr, {}, true);
    // The use count falls from 2 to 0 over these two calls. The project then drops the image, so
    // the raw pointer must not be used afterwards.
    sized.setTexture(nullptr, {}, true);   // the last user removes the image
    EXPECT_EQ(project.findImage(folder.path("i.png")), nullptr);
}

TEST(MoCellMapReload, KeepsIdentityAppendsAndDetaches) {
    MoTestFolder folder;
    MoRecordingMessagePresenter presenter(MoQueryResult::Yes);
    // Against the second text, arm moves and loses its pivot element, leg disappears, eye is new,
    // and the texture settings are left out.
    const std::string before = moCellMapXml("<overrideTexSettings>1</overrideTexSettings><wrapMode>mirror</wrapMode>",
                                            "<cell><name>arm</name><pos>1 1</pos><pivot>0.5 0.5</pivot></cell>"
                                            "<cell><name>leg</name><pos>2 2</pos></cell>");
    const std::string after = moCellMapXml("", "<cell><name>arm</name><pos>9 9</pos></cell>"
                                               "<cell><name>eye</name><pos>3 3</pos></cell>");
    moWriteFile(folder.file("r.moce"), before);
    auto map = std::make_unique<MoCellMap>();
    map->path = folder.path("r.moce");
    map->skipImageLoad = true;
    ASSERT_TRUE(map->loadFromFile(map->path, MoSerializable(false)));
    // Images are skipped for the first load only; the flag is put back before the reload.
    map->skipImageLoad = false;
    // Raw pointers are kept on purpose: the reload must update the existing cell objects, as
    // others may hold pointers to them.
    MoCell* arm = map->findCellByName(u"arm");
    MoCell* leg = map->findCellByName(u"leg");
    const std::weak_ptr<MoProjectItem> legHandle = leg->self;

    moWriteFile(folder.file("r.moce"), after);
    // Cleared first, so that the modified mark found at the end can come from nothing but the
    // reload.
    map->setDirty(false);
    ASSERT_TRUE(map->reload(nullptr));
    EXPECT_EQ(map->findCellByName(u"arm"), arm);
    EXPECT_EQ(arm->pos, MoIntPoint(9, 9));
    EXPECT_EQ(arm->pivot.x, 0.5f);   // no pivot in the file: kept
    ASSERT_EQ(map->cellList.size(), 2u);
    EXPECT_EQ(map->cellList.back()->name, u"eye");
    EXPECT_EQ(map->findCellByName(u"leg"), nullptr);
    // leg is out of the list and cannot be found by name, but the object still exists, so pointers
    // to it stay valid for as long as the map lives.
    EXPECT_TRUE(leg->removed);
    EXPECT_FALSE(legHandle.expired());
    EXPECT_EQ(map->wrapMode, MoTexWrapMode::mirror);   // no overrideTexSettings in the file
    EXPECT_TRUE(map->modified);
    map.reset();
    EXPECT_TRUE(legHandle.expired());   // freed with the map
}
