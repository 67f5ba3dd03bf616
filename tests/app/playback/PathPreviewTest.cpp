// The path preview's key frames, fade frame and points, and its markers
// read back off screen.

#include "app/gl/MoOffscreenCapture.h"
#include "app/playback/AnimeStatePathPreview.h"
#include "platform/ui/Bitmap.h"
#include "tests/app/gl/GLTestSupport.h"
#include "tests/app/playback/MoPlaybackFixture.h"

#include <GL/glew.h>

namespace {

using K = MoAttributeKind;

struct Preview {
    explicit Preview(MoAnime* anime) { preview.initialize(anime); }
    AnimeStatePathPreview preview;
};

std::vector<int> xs(const std::vector<MoIntPoint>& points) {
    std::vector<int> out;
    for (const MoIntPoint& p : points) out.push_back(p.x);
    return out;
}

// Key frames come as the POSX frames followed by the POSY frames, not sorted by time, and the fade
// frame is the last entry of that list. Keys at x 0 and 10 and y 5 give 0, 10, 5 and so fade frame
// 5; without a key on the part it is 1.
TEST(PathPreviewTest, KeyFramesAndFadeFrame) {
    struct Case {
        std::vector<std::pair<K, int>> keys;
        std::vector<int> keyFrames;
        int fadeFrame;
    } cases[] = {
        {{{K::POSX, 0}, {K::POSX, 10}, {K::POSY, 5}}, {0, 10, 5}, 5},
        {{{K::POSX, 0}}, {0, 20}, 20},   // one key: the frame count joins it
        {{}, {}, 1},                      // moving with its parent only
        {{{K::POSX, 3}, {K::POSX, 7}, {K::POSY, 0}}, {3, 7, 0}, 0},
    };
    for (const Case& c : cases) {
        MoPlaybackScene scene;
        MoPart* parent = scene.addPart(u"parent", MoPartType::null);
        MoPart* part = scene.addPart(u"part", MoPartType::null, parent);
        // The parent moves linearly by one unit a frame, from 0 to 19, and the part's own keys are
        // all 0, so the path's x at a frame equals the frame number.
        scene.key(scene.walk, parent, K::POSX, 0, 0.0f);
        scene.key(scene.walk, parent, K::POSX, 19, 19.0f);
        for (auto [kind, frame] : c.keys) scene.key(scene.walk, part, kind, frame, 0.0f);
        Preview p(scene.walk);
        ASSERT_TRUE(p.preview.SetTargetPart(part));
        p.preview.update();
        EXPECT_EQ(p.preview.getKeyFrames(), c.keyFrames);
        EXPECT_EQ(p.preview.getFadeFrame(), c.fadeFrame);
        // Each key frame has a point, also the joined frame count 20, which lies past the end
        // frame 19.
        EXPECT_EQ(p.preview.getKeyPoints().size(), c.keyFrames.size());
        ASSERT_EQ(p.preview.getPathPoints().size(), 20u);
        EXPECT_EQ(p.preview.getPathPoints()[7].x, 7);   // the parent carries it
    }
}

// The values tell truncation from flooring and rounding: -0.7 becomes 0 where flooring gives -1,
// and 2.9 becomes 2 where rounding gives 3.
TEST(PathPreviewTest, PositionsTruncateTowardZeroAndStrangersHaveNoPath) {
    MoPlaybackScene scene;
    MoPart* part = scene.addPart(u"part", MoPartType::null);
    scene.key(scene.walk, part, K::POSX, 0, -0.7f);
    scene.key(scene.walk, part, K::POSX, 10, 9.3f);
    scene.key(scene.walk, part, K::POSY, 0, 2.9f);
    Preview p(scene.walk);
    ASSERT_TRUE(p.preview.SetTargetPart(part));
    p.preview.update();
    EXPECT_EQ(p.preview.getPathPoints()[0].x, 0);
    EXPECT_EQ(p.preview.getPathPoints()[0].y, 2);
    // The POSY key shares frame 0 with a POSX key and adds no second point, so three keys give two
    // points.
    EXPECT_EQ(xs(p.preview.getKeyPoints()), (std::vector<int>{0, 9}));

    MoPart stranger;
    EXPECT_FALSE(p.preview.SetTargetPart(&stranger));
    p.preview.update();   // keeps nothing to draw
    EXPECT_EQ(p.preview.getPathPoints().size(), 20u);
}

class PathPreviewDrawTest : public GLViewFixture {};

TEST_F(PathPreviewDrawTest, MarkersAtTheKeysUnlessTheFadeFrameIsZero) {
    for (bool zeroLast : {false, true}) {
        MoPlaybackScene scene;
        MoPart* part = scene.addPart(u"part", MoPartType::null);
        scene.key(scene.walk, part, K::POSX, zeroLast ? 3 : 10, 20.0f);
        scene.key(scene.walk, part, K::POSX, 5, -20.0f);
        // This key ends the key frame list with 0 and so makes the fade frame 0, although there
        // are also keys at frames 3 and 5.
        if (zeroLast) scene.key(scene.walk, part, K::POSY, 0, 0.0f);
        Preview p(scene.walk);
        ASSERT_TRUE(p.preview.SetTargetPart(part));
        p.preview.update();
        MoOffscreenCapture capture;
        capture.backgroundColor = MoRgba<float>(0, 0, 0, 1);
        inPass([&] {
            capture.Create(0, 0, 64, 32, 0, 0);
            capture.Begin();
            p.preview.SetLayoutZoom(2.0f);
            p.preview.draw(1, false, false);
            capture.End();
        });
        // The capture is 64 by 32 pixels of four bytes with the origin in the middle, so x 20 lies
        // at row 16, column 52, byte offset 4304, even at a layout zoom of 2.
        const std::uint8_t* px = capture.getPixels() + (16 * 64 + 32 + 20) * 4;   // the key at x 20
        if (!zeroLast) {
            EXPECT_NEAR(px[0], 230, 2);
            EXPECT_EQ(px[1], 0);
            EXPECT_NEAR(px[2], 230, 2);
        } else {
            EXPECT_EQ(px[0] + px[1] + px[2], 0);   // last key frame 0: nothing drawn
        }
    }
}

} // namespace
