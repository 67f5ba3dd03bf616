// The render request and the job made of it, as the render dialog and
// motool render-files both make it: the output size from the settings'
// percents of the canvas and its expansions, the job of each kind with the
// alpha it keeps, and the frames, names and colour a render opens with.

#include "app/export/AVIRenderer.h"
#include "app/export/MoPreviewOutputTask.h"
#include "app/export/MoRenderRequest.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoRenderingSettings.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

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
        const std::unique_ptr<MoRenderFrameTask> job = MoMakeRenderJob(request, turn);
        EXPECT_EQ(job->outputWidth(), row.width) << row.what;
        EXPECT_EQ(job->outputHeight(), row.height) << row.what;
        for (int side = 0; side < 4; ++side) EXPECT_EQ(job->expansion[side], row.expansion[side]) << row.what;
    }
}

TEST_F(RenderRequestTest, EachKindGetsItsJobAndKeepsAlphaUnlessItIsAGif) {
    struct Row {
        const char* name;
        MoRenderKind kind;
        bool keepsAlpha;
    } rows[] = {
        {"PNGs", MoRenderKind::pngs, true}, {"AVI", MoRenderKind::avi, true}, {"AVI2", MoRenderKind::avi2, true},
        {"GIF", MoRenderKind::gif, false},  {"APNG", MoRenderKind::apng, true},
    };
    for (const Row& row : rows)
        for (const bool asked : {true, false}) {
            MoRenderKind kind = MoRenderKind::avi2;
            ASSERT_TRUE(MoRenderKindNamed(UnicodeString(row.name), &kind)) << row.name;
            EXPECT_EQ(kind, row.kind) << row.name;
            EXPECT_EQ(MoRenderKindName(kind), UnicodeString(row.name));
            EXPECT_EQ(MoRenderKindKeepsAlpha(kind), row.keepsAlpha) << row.name;
            settings.addAlphaChanel = asked;
            settings.outputType = UnicodeString(row.name);
            MoRenderRequest request = MoRenderRequestFor(settings, turn, MoRenderKind::avi2);
            EXPECT_EQ(request.kind, kind) << row.name;
            request.loopCount = 3;
            const std::unique_ptr<MoRenderFrameTask> job = MoMakeRenderJob(request, turn);
            EXPECT_EQ(job->alpha, asked && row.keepsAlpha) << row.name << " asked " << asked;
            EXPECT_EQ(job->drawBackground, !job->alpha) << row.name << " asked " << asked;
            auto* images = dynamic_cast<MoPreviewOutputTask*>(job.get());
            EXPECT_EQ(dynamic_cast<AVIRenderer*>(job.get()) != nullptr, kind == MoRenderKind::avi) << row.name;
            EXPECT_EQ(dynamic_cast<AVIRenderer2*>(job.get()) != nullptr, kind == MoRenderKind::avi2) << row.name;
            EXPECT_EQ(images != nullptr,
                      kind == MoRenderKind::pngs || kind == MoRenderKind::gif || kind == MoRenderKind::apng)
                << row.name;
            EXPECT_EQ(job->gif, kind == MoRenderKind::gif) << row.name;
            EXPECT_EQ(job->apng, kind == MoRenderKind::apng) << row.name;
            EXPECT_EQ(job->loopCount, kind == MoRenderKind::apng ? 3 : 0) << "only APNG plays a count";
        }
    MoRenderKind kind = MoRenderKind::avi;
    // The settings keep the names letter for letter, as the dialog reads them.
    for (const char* other : {"MOV", "", "PNG", "AVI 2", "avi", "Gif", "pngs", "Apng"}) {
        EXPECT_FALSE(MoRenderKindNamed(UnicodeString(other), &kind)) << other;
    }
    EXPECT_EQ(kind, MoRenderKind::avi) << "a name of no kind leaves the kind";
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
    request.outputFolder = u"/out";
    request.frameStep = 3;
    const std::unique_ptr<MoRenderFrameTask> job = MoMakeRenderJob(request, turn);
    EXPECT_EQ(job->outputFolder, u"/out");
    EXPECT_EQ(job->baseName, u"scene_Turn");
    EXPECT_EQ(job->startFrame, 2);
    EXPECT_EQ(job->endFrame, 8);
    EXPECT_EQ(job->frameStep, 3);
    EXPECT_EQ(job->startFileNumber, 40);
    EXPECT_EQ(job->currentFrame, 0);
    EXPECT_EQ(job->framesPerSecond, 24);
    EXPECT_EQ(job->backgroundColor.toARGB(), 0xFF0A141Eu);

    // A separator in a name would lead into another folder.
    turn.name = u"a/b";
    EXPECT_EQ(MoRenderBaseName(turn), u"scene_a_b");
    turn.animePack = nullptr;
    EXPECT_EQ(MoRenderBaseName(turn), u"_a_b");
}

}  // namespace
