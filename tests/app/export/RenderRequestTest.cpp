// The render request and the job made of it, as the render dialog and
// motool render-files both make it: the output size from the settings'
// percents of the canvas and its expansions, the frames, names and colour a
// render opens with, and what the job of each kind writes and keeps.

#include "tests/app/export/RenderJobScene.h"

#include "app/export/MoRenderRequest.h"
#include "tests/app/export/ExportTestSupport.h"
#include "tests/app/imaging/QdiTestSupport.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoRenderingSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

namespace fs = std::filesystem;

class RenderRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        MoGLTaskRunner::myInst = &runner;   // jobs take their ids from it
        pack.path = u"anime/scene.moae";
        turn.name = u"Turn";
        turn.animePack = &pack;
        turn.settings.canvasSize = MoIntPoint{128, 96};
    }
    void TearDown() override {
        turn.animePack = nullptr;
        MoGLTaskRunner::myInst = nullptr;
    }

    MoGLTaskRunner runner;
    MoAnimePack pack;
    MoAnime turn;
    MoRenderingSettings settings;
};

TEST_F(RenderRequestTest, SizeIsThePercentOfTheCanvasAndItsExpansions) {
    struct Row {
        const char* what;
        MoIntPoint canvas;
        int percentW, percentH;
        int expansion[4];   // up, down, left, right
        int width, height;
    } rows[] = {
        {"the canvas at 100 %", {128, 96}, 100, 100, {0, 0, 0, 0}, 128, 96},
        {"up 10 and left 20 widen the reference", {320, 240}, 100, 100, {10, 0, 20, 0}, 340, 250},
        {"each side at 150 %, truncated", {100, 50}, 150, 150, {1, 2, 3, 4}, 160, 79},
        {"width and height scaled apart", {128, 96}, 50, 60, {0, 0, 0, 0}, 64, 57},
        // 29 x 0.01 is a little below 0.29 in double precision, as the
        // dialog's boxes compute it.
        {"a percent that truncates below its exact value", {100, 100}, 29, 100, {0, 0, 0, 0}, 28, 100},
        {"ten times the canvas", {320, 240}, 1000, 1000, {0, 0, 0, 0}, 3200, 2400},
        {"a percent too small for one pixel", {50, 50}, 1, 2, {0, 0, 0, 0}, 0, 1},
    };
    int MoRenderingSettings::*const sides[4] = {&MoRenderingSettings::imageSizeExpansion0,
                                                &MoRenderingSettings::imageSizeExpansion1,
                                                &MoRenderingSettings::imageSizeExpansion2,
                                                &MoRenderingSettings::imageSizeExpansion3};
    for (const Row& row : rows) {
        turn.settings.canvasSize = row.canvas;
        settings.imageSizeRatioW = row.percentW;
        settings.imageSizeRatioH = row.percentH;
        for (int side = 0; side < 4; ++side) settings.*sides[side] = row.expansion[side];
        const MoRenderRequest request = MoRenderRequestFor(settings, turn, MoRenderKind::pngs);
        EXPECT_EQ(request.width, row.width) << row.what;
        EXPECT_EQ(request.height, row.height) << row.what;
    }
}

TEST_F(RenderRequestTest, KindIsTheSettingsOnesAndOtherwiseTheOneGiven) {
    struct Row {
        const char* what;
        const char16_t* outputType;
        MoRenderKind otherwise, kind;
    } rows[] = {
        {"a kind the settings name", u"GIF", MoRenderKind::avi, MoRenderKind::gif},
        {"another the settings name", u"PNGs", MoRenderKind::apng, MoRenderKind::pngs},
        {"a name in other letters", u"gif", MoRenderKind::avi2, MoRenderKind::avi2},
        {"no name", u"", MoRenderKind::apng, MoRenderKind::apng},
    };
    for (const Row& row : rows) {
        settings.outputType = row.outputType;
        EXPECT_EQ(MoRenderRequestFor(settings, turn, row.otherwise).kind, row.kind) << row.what;
    }
    // The settings keep the names letter for letter, as the dialog reads them.
    for (const char16_t* other : {u"MOV", u"PNG", u"AVI 2", u"avi", u"Gif", u"pngs", u"Apng"}) {
        settings.outputType = other;
        EXPECT_EQ(MoRenderRequestFor(settings, turn, MoRenderKind::avi2).kind, MoRenderKind::avi2);
    }
}

TEST_F(RenderRequestTest, FramesNamesAndColourComeFromTheAnimationAndTheSettings) {
    turn.settings.startFrame = 2;
    turn.settings.endFrame = 8;
    turn.settings.outStartNum = 40;
    turn.settings.fps = 24;
    settings.bgColor = MoRgba<unsigned char>(10, 20, 30, 255);
    settings.outputFolder = u"/kept";
    MoRenderRequest request = MoRenderRequestFor(settings, turn, MoRenderKind::avi);
    EXPECT_EQ(request.baseName, u"scene_Turn");
    EXPECT_EQ(request.outputFolder, u"/kept");
    EXPECT_EQ(request.startFrame, 2);
    EXPECT_EQ(request.endFrame, 8);
    EXPECT_EQ(request.frameStep, 1);
    EXPECT_EQ(request.startFileNumber, 40);
    EXPECT_EQ(request.background.toARGB(), 0xFF0A141Eu);

    // A separator in a name would lead into another folder.
    turn.name = u"a/b";
    EXPECT_EQ(MoRenderBaseName(turn), u"scene_a_b");
    turn.animePack = nullptr;
    EXPECT_EQ(MoRenderBaseName(turn), u"_a_b");
}

// Each kind, asked for by its settings name with alpha and a loop count,
// renders through the job made of the request: the files of its kind in the
// request's folder under its base name (the kind's decisive file among
// them), an alpha channel where the kind keeps one, the loop count where it
// plays one, and the animation's rate.
class RenderRequestJobsTest : public RenderJobScene {};

TEST_F(RenderRequestJobsTest, EachKindWritesItsFilesAndKeepsWhatItKeeps) {
    struct Row {
        const char16_t* name;
        std::set<std::string> files;   // frames 0 and 1, base name B, first file number 0
        const char* picture;   // null: a movie
        const char* read;      // Pillow: the mode, a transparent colour, the loop
    } rows[] = {
        {u"PNGs", {"B.html", "B_0000.png", "B_0001.png"}, "B_0000.png", "RGBA False None"},
        {u"AVI", {"B.avi"}, nullptr, nullptr},
        {u"AVI2", {"B.avi"}, nullptr, nullptr},
        {u"GIF", {"B.gif", "B_gif.html"}, "B.gif", "P False 0"},
        {u"APNG", {"B0000.png", "B_png.html"}, "B0000.png", "RGBA False 3"},
    };
    turn->settings.fps = 24;
    MoRenderingSettings settings;
    settings.addAlphaChanel = true;
    for (const Row& row : rows) {
        SCOPED_TRACE(UnicodeString(row.name).ToUtf8());
        fs::remove_all(folder);
        fs::create_directories(folder);
        settings.outputType = row.name;
        MoRenderRequest request = MoRenderRequestFor(settings, *turn, MoRenderKind::pngs);
        request.outputFolder = UnicodeString(folder.string());
        request.baseName = u"B";
        request.startFileNumber = 0;
        request.startFrame = 0;
        request.endFrame = 1;
        request.loopCount = 3;
        ASSERT_FALSE(run(MoMakeRenderJob(request, *turn).release())->failed);
        EXPECT_EQ(exporttest::filesIn(folder.string()), row.files);
        const UnicodeString decisive = MoRenderKindOf(request.kind).decisiveFile(request.outputFolder, u"B");
        EXPECT_EQ(row.files.count(fs::path(decisive.ToUtf8()).filename().string()), 1u) << decisive.ToUtf8();
        if (!row.picture) {
            int frames = 0;
            EXPECT_TRUE(exporttest::ffprobeFrames(file("B.avi"), &frames));
            EXPECT_EQ(frames, 2);
            if (request.kind == MoRenderKind::avi2) {
                EXPECT_EQ(exporttest::parseOpenDml(file("B.avi")).microSecPerFrame, 41666u) << "24 frames a second";
            }
            continue;
        }
        std::string read;
        ASSERT_TRUE(qditest::run({"/usr/bin/python3", "-c",
                                  "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\n"
                                  "print(im.mode, 'transparency' in im.info, im.info.get('loop'))",
                                  file(row.picture)},
                                 &read));
        EXPECT_EQ(read, std::string(row.read) + "\n");
    }
    turn->settings.fps = 30;
}

}  // namespace
