// The sprite-sheet job over the playback fixture: every frame of the range
// in the builder as rendered (transparent background, straight colour), the
// sheet and its tables read back with each cell equal to its frame, and the
// area limit ending the job after the frame that passes it.

#include "tests/app/export/RenderJobScene.h"

#include "app/export/MoSpriteSheetFiles.h"
#include "app/export/SpriteSheetFrameHook.h"
#include "app/foundation/MoOutputFile.h"
#include "tests/app/imaging/QdiTestSupport.h"

#include <gtest/gtest.h>

namespace {

class SpriteSheetJobTest : public RenderJobScene {
protected:
    // A job of frames 0 to 10 into a builder of that sheet size.
    std::shared_ptr<MoRenderOutcome> runJob(const std::shared_ptr<MoPackedTextureBuilder>& builder, int step = 1) {
        auto* job = makeJob<SpriteSheetFrameHook>();
        job->request.frameStep = step;
        job->sheetBuilder = builder;
        return run(job);
    }
    static std::shared_ptr<MoPackedTextureBuilder> builderOf(int width, int height) {
        auto builder = std::make_shared<MoPackedTextureBuilder>();
        builder->sheetWidth = width;
        builder->sheetHeight = height;
        return builder;
    }
};

TEST_F(SpriteSheetJobTest, EveryFrameOfTheRangeLandsInTheSheetAsRendered) {
    for (int step : {1, 3}) {
        auto builder = builderOf(1024, 1024);
        const auto outcome = runJob(builder, step);
        EXPECT_FALSE(outcome->aborted);
        ASSERT_EQ(builder->entries.size(), step == 1 ? 11u : 4u);
        EXPECT_EQ(builder->entries[0].width, 128);
        EXPECT_EQ(builder->entries[0].height, 96);
    }

    auto builder = builderOf(512, 512);
    ASSERT_TRUE(builder->createSheet());
    builder->margin = 2;
    builder->borderPadding = 2;
    builder->shapePadding = 2;
    runJob(builder);
    builder->MakeUp(false, true, 1);
    std::vector<std::string> frames;
    for (std::size_t i = 0; i < builder->entries.size(); ++i) {
        std::vector<std::uint8_t> png;
        ASSERT_TRUE(MoEncodeSheetPng(*builder->entries[i].bitmap, png));
        frames.push_back(file("captured" + std::to_string(i) + ".png"));
        ASSERT_TRUE(MoWriteWholeFile(UnicodeString(frames.back()), png.data(), png.size()));
    }
    const UnicodeString out = UnicodeString(folder.string());
    for (int format : {0, 1}) {
        ASSERT_TRUE(MoWriteSheetFiles(out, u"turn", format, *builder).empty());
        std::vector<std::string> argv{"/usr/bin/python3", "-B",
                                      std::string(MO_SOURCE_DIR) + "/tests/app/export/check_sheet.py",
                                      file("turn.png"), file(format == 0 ? "turn.plist" : "turn.lua")};
        argv.insert(argv.end(), frames.begin(), frames.end());
        std::string report;
        EXPECT_TRUE(qditest::run(argv, &report)) << report;
    }
}

TEST_F(SpriteSheetJobTest, TheJobEndsAfterTheFrameWhoseAreaPassesTwiceTheSheet) {
    auto all = builderOf(4096, 4096);
    runJob(all);
    ASSERT_EQ(all->entries.size(), 11u);
    // Twice the sheet exactly the first three frames' boxes: the limit is
    // reached, not passed, until the fourth.
    int sum = 0;
    for (int i = 0; i < 3; ++i) sum += all->entries[i].trimWidth * all->entries[i].trimHeight;
    ASSERT_EQ(sum % 2, 0);
    auto limited = builderOf(sum / 2, 1);
    const auto outcome = runJob(limited);
    EXPECT_TRUE(outcome->aborted);
    EXPECT_EQ(limited->entries.size(), 4u);
    EXPECT_EQ(outcome->framesWritten, 4);
    auto roomy = builderOf(sum / 2 + 1, 10);
    EXPECT_FALSE(runJob(roomy)->aborted);
}

}  // namespace
