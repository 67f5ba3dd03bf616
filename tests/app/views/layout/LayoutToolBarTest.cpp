// The canvas's GL tool bar: its frames and tabs, what its controls do when
// pressed through the canvas, the texts the canvas sets every frame, and
// the frame statistics drawn over it.

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoUsageStatsHost.h"
#include "app/gl/MoFrameTimeMeter.h"
#include "app/model/MoAnime.h"
#include "app/project/MoProject.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/shell/GxGuiShell.h"
#include "app/views/layout/MoLayoutToolBar.h"
#include "tests/app/views/layout/LayoutCanvasScene.h"

#include <memory>
#include <string>

namespace {

using K = MoAttributeKind;

// Narrows each 32-bit character to one byte up to the terminating zero, so the result can be
// compared with a plain literal. Only ASCII survives the cast, which is enough for the strings
// compared in these tests.
std::string text(const MoGLWidgets::Label* label) {
    std::string out;
    for (const char32_t* c = label->text; *c; ++c) out += static_cast<char>(*c);
    return out;
}

// Exact comparison with no tolerance: a label's colour has to arrive unchanged, bit for bit.
bool same(const MoRgba<float>& a, const MoRgba<float>& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Works the tool bar without drawing, at a fixed size of 800 by 600. The coordinates in these
// tests are tool bar pixels with the origin at the top left.
class LayoutToolBarTest : public LayoutCanvasScene {
protected:
    // The saved switches are set before the tool bar is made because it takes its frames'
    // visibility from them at creation. A test that wants other switches has to make a new tool
    // bar, as the first one does.
    void SetUp() override {
        options.layoutViewSettings.timeTabOn = options.layoutViewSettings.infoTabOn = true;
        options.layoutViewSettings.fpsTabOn = true;
        core.toolBar.reset(MoCreateLayoutToolBar());
        bar = core.toolBar.get();
        bar->SetSize(800, 600);
    }
    // Turns tool bar pixels into the canvas's coordinates, whose origin is the centre and whose y
    // points up: (50, 5) is pressed at (-350, 295). The halves 400 and 300 fit only the 800 by 600
    // size. The closing Relayout moves the controls, so the next click meets them where the last
    // one sent them.
    void click(int x, int y) {
        press(float(x) - 400, 300 - float(y));
        release(float(x) - 400, 300 - float(y));
        bar->Relayout();
    }
    // Borrowed from core.toolBar, which owns the tool bar; it has to be fetched again after each
    // reset that a test goes on clicking through.
    MoLayoutToolBar* bar = nullptr;
    MoFakeUsageStats stats{&log};
};

TEST_F(LayoutToolBarTest, WithEveryFrameOffOnlyTheTabsShow) {
    options.layoutViewSettings.timeTabOn = options.layoutViewSettings.infoTabOn = false;
    options.layoutViewSettings.fpsTabOn = false;
    // The tool bar of SetUp was made with the frames on, so it is replaced now that the switches
    // are off.
    core.toolBar.reset(MoCreateLayoutToolBar());
    bar = core.toolBar.get();
    bar->SetSize(800, 600);
    EXPECT_FALSE(bar->timeFrame->visible || bar->infoFrame->visible || bar->statsFrame->visible);
    // 584 is 16 pixels above the bottom edge at 600, so both tabs stay on the canvas while their
    // frames are hidden.
    EXPECT_EQ(bar->timeTab->layoutPosition.y, 584) << "along the bottom edge";
    EXPECT_EQ(bar->infoTab->layoutPosition.y, 584);
    EXPECT_EQ(bar->statsTab->position.y, -2);
    EXPECT_EQ(bar->setupModeButton->position.y, 14);
    EXPECT_EQ(bar->playbackButtons[0]->layoutPosition.y, 604) << "the content falls below the canvas";

    click(50, 5);   // the stats tab
    // Showing the stats frame pushes its tab and the mode button down by the same 60 pixels: -2 to
    // 58 and 14 to 74. Hiding it has to bring both back.
    EXPECT_TRUE(bar->statsFrame->visible);
    EXPECT_EQ(bar->statsTab->position.y, 58);
    EXPECT_EQ(bar->setupModeButton->position.y, 74);
    EXPECT_TRUE(options.layoutViewSettings.fpsTabOn);
    click(50, 590);   // the information tab
    EXPECT_TRUE(options.layoutViewSettings.infoTabOn);
    click(50, 542 - 8);   // its tab, now above the shown frame
    EXPECT_FALSE(options.layoutViewSettings.infoTabOn);
    // The tab now starts at 58, so the second press aims at 66; the first one's y of 5 would meet
    // the frame instead.
    click(50, 66);
    EXPECT_EQ(bar->statsTab->position.y, -2);
    EXPECT_EQ(bar->setupModeButton->position.y, 14);

    core.toolBar.reset(MoCreateLayoutToolBar());
    // The last click turned the statistics off, and the new tool bar reads that from the options.
    // It is reached through core.toolBar because bar was not fetched again.
    EXPECT_FALSE(core.toolBar->statsFrame->visible) << "a new tool bar starts as saved";
}

TEST_F(LayoutToolBarTest, ControlsActOnPlayerCanvasAndController) {
    MoPart* part = addPart(u"part");
    key(part, K::SIZX, 0, 40);
    key(part, K::SIZY, 0, 40);
    open();
    viewSize(800, 600);
    // The host table is global and outlives this fixture, so the pointer to its member has to be
    // taken out again at the end of the test.
    MoGetControllerHosts().usageStats = &stats;
    MoAnimePlayer* player = MoAnimePlayer::instance();
    bar->SetSize(800, 600);

    // The information lines choose what the arrow keys change.
    core.keyOperationActive = true;
    // The lines are 16 pixels apart at 554, 570 and 586, but the modes don't follow their order:
    // position is 0, scale 2 and rotation 1. The first press also has to end a key operation that
    // is under way.
    click(100, 570);
    EXPECT_EQ(core.keyControlMode, 2) << "scale line";
    EXPECT_FALSE(core.keyOperationActive);
    click(100, 586);
    EXPECT_EQ(core.keyControlMode, 1) << "rotation line";
    click(100, 554);
    EXPECT_EQ(core.keyControlMode, 0) << "position line";

    // Play and stop; the loop button sets the player's flag and the command.
    click(377 + 3 * 24, 576);
    EXPECT_TRUE(player->playing);
    // Buttons stand 24 pixels apart from 377, so a button's index gives its x: 2 stops at 425, 3
    // plays at 449, and 6, the loop button, is at 521.
    click(377 + 2 * 24, 576);
    EXPECT_FALSE(player->playing);
    player->loop = true;
    // The flag was set behind the tool bar's back; Update carries it to the button, so the next
    // click starts from a checked button and switches the loop off.
    bar->Update();
    click(521, 576);
    EXPECT_FALSE(player->loop);
    EXPECT_FALSE(gGxGuiShell->IsCommandChecked(u"AnimeToggleLoop"));
    click(521, 576);
    EXPECT_TRUE(player->loop);
    EXPECT_TRUE(gGxGuiShell->IsCommandChecked(u"AnimeToggleLoop"));

    // The mode button switches, and is counted.
    click(50, 86);
    EXPECT_TRUE(gController.IsModeSetup());
    EXPECT_EQ(stats.triggers, std::vector<std::string>{"glbutton_Layout"});
    // In setup mode playback does nothing; the loop button flips and is put
    // back by the next frame.
    click(377 + 3 * 24, 576);
    EXPECT_FALSE(player->playing);
    // Pressed without click(), whose Relayout would put the button back before its flipped state
    // could be seen.
    press(521 - 400, 300 - 576);
    release(521 - 400, 300 - 576);
    EXPECT_EQ(bar->playbackButtons[6]->checked, 0);
    EXPECT_TRUE(player->loop);
    bar->Relayout();
    EXPECT_EQ(bar->playbackButtons[6]->checked, 1) << "Relayout ends with Update";

    // A frame takes a press on its empty area; the canvas gets none.
    select({part}, part);
    // The point lies inside the stats frame and well off the 40 by 40 part. If the press reached
    // the canvas it would clear the selection, as it does below once the frame is hidden.
    click(300, 30);
    EXPECT_EQ(core.partsSelecter.selectedParts, std::vector<MoPart*>{part});
    bar->statsFrame->visible = false;
    bar->Relayout();
    click(300, 30);
    EXPECT_TRUE(core.partsSelecter.selectedParts.empty()) << "a hidden frame lets it through";
    MoGetControllerHosts().usageStats = nullptr;
}

TEST_F(LayoutToolBarTest, FrameCounterText) {
    struct Case {
        const char* what;
        int current, last, count, rate;
        const char* text;
    } cases[] = {
        {"two seconds", 12, 59, 60, 30, "0012 / 0059 (0060, 2.000sec)\n"},
        {"no frames", 0, -1, 0, 30, "0000 / 0000 (0000, 0.000sec)\n"},
        {"no rate", 5, 9, 10, 0, "0005 / 0009 (0010, 0.000sec)\n"},
    };
    // The seconds are count divided by rate: 60 / 30 gives 2.000. A rate of 0 gives 0.000 instead
    // of a division by zero, and a last frame of -1 prints as 0000.
    for (const Case& c : cases) {
        bar->SetFrameCounter(c.current, c.last, c.count, c.rate);
        EXPECT_EQ(text(bar->frameCounterLabel), c.text) << c.what;
    }

    // The canvas counts the play range when one is set.
    open();
    MoAnimePlayer* player = MoAnimePlayer::instance();
    player->decoder->currentFrame = 3.7f;
    core.updateFrameCounter();
    // Frame 3.7 counts as 3, cut and not rounded; ten frames at 30 a second last 0.333 seconds.
    EXPECT_EQ(text(bar->frameCounterLabel), "0003 / 0009 (0010, 0.333sec)\n");
    // The animation ends at frame 9, so a range of 10 to 19 lies wholly outside it and the whole
    // animation is counted as before.
    player->setPlayRange(true, 10, 19);
    core.updateFrameCounter();
    EXPECT_EQ(text(bar->frameCounterLabel), "0003 / 0009 (0010, 0.333sec)\n");
    // Both ends belong to the range: 2 to 5 is four frames, and 4 / 30 gives 0.133 seconds. The
    // last frame shown stays that of the animation.
    player->setPlayRange(true, 2, 5);
    core.updateFrameCounter();
    EXPECT_EQ(text(bar->frameCounterLabel), "0003 / 0009 (0004, 0.133sec)\n");
    // The player is a single shared object, so the range is taken off again for the tests that
    // follow.
    player->setPlayRange(false, 0, 0);
}

TEST_F(LayoutToolBarTest, InformationLinesTakeTheProjectsDigitsSafely) {
    open();
    const MoRgba<float> white(1, 1, 1, 1);
    struct Case {
        const char* what;
        int digits;
        const char* position;
    } cases[] = {
        {"two", 2, "(W) XY Position ( 12.50, -3.00 )"},
        {"none: width four", 0, "(W) XY Position (   12,   -3 )"},
        {"below zero reads as none", -3, "(W) XY Position (   12,   -3 )"},
        {"forty reads as nine", 40, "(W) XY Position ( 12.500000000, -3.000000000 )"},
    };
    // The setting is read at each call, so changing it between calls is enough. Without decimals a
    // number is padded to four characters and 12.5 shows as 12; a setting above nine is held at
    // nine.
    for (const Case& c : cases) {
        project->settings_.useDecimalDigit = c.digits;
        bar->SetXYPositon(12.5f, -3.0f, white);
        EXPECT_EQ(text(bar->positionLabel), c.position) << c.what;
    }
    project->settings_.useDecimalDigit = 3;
    bar->SetXYScale(1.0f, 0.5f, white);
    EXPECT_EQ(text(bar->scaleLabel), "(R) XY Scale ( 1.000, 0.500 )");
    bar->SetRotationZ(-90.0f, white);
    EXPECT_EQ(text(bar->rotationLabel), "(E) Z Rotation ( -90.000 )");
}

TEST_F(LayoutToolBarTest, TheLineTheArrowKeysChangeTakesTheGizmoColour) {
    MoPart* part = addPart(u"part");
    key(part, K::POSX, 0, 7);
    key(part, K::ROTZ, 0, 30);
    open();
    const MoRgba<float> gizmo = MoLayoutCore::getLayoutColor("Gizmo"), white(1, 1, 1, 1);
    // Mode 1 is the rotation line, the same number a click on that line sets.
    core.keyControlMode = 1;
    core.updateInformationControl();
    EXPECT_TRUE(same(bar->rotationLabel->textColor, gizmo));
    EXPECT_TRUE(same(bar->positionLabel->textColor, white));
    EXPECT_TRUE(same(bar->scaleLabel->textColor, white));
    // The part has a position of 7, but with no selection the lines show zeros instead of any
    // part's values.
    EXPECT_EQ(text(bar->positionLabel), "(W) XY Position ( 0.00, 0.00 )") << "nothing selected";

    select({part}, part);
    core.updateInformationControl();
    EXPECT_EQ(text(bar->positionLabel), "(W) XY Position ( 7.00, 0.00 )");
    EXPECT_EQ(text(bar->rotationLabel), "(E) Z Rotation ( 30.00 )");
}

} // namespace

namespace {

// Compares red, green and blue and leaves alpha out. The tolerance takes up the rounding of
// blended colours.
bool near(const std::uint8_t* p, int r, int g, int b, int tolerance = 2) {
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
}

class LayoutToolBarGLTest : public LayoutGLScene {
protected:
    // Grid, ruler and canvas frame are switched off so that a sampled pixel holds the background
    // or the tool bar and nothing else.
    void SetUp() override {
        MoLayoutViewSettings& view = options.layoutViewSettings;
        view.timeTabOn = view.infoTabOn = view.fpsTabOn = true;
        view.showGrid = view.showRuler = view.showCanvasFrame = false;
        core.toolBar.reset(MoCreateLayoutToolBar());
        walk->settings.canvasSize = MoIntPoint{4000, 4000};   // no darkened band
    }
    // Frame times of 40 ms after one slow frame, or all at the given time.
    static void frameTimes(std::uint32_t slowest, std::uint32_t average) {
        // The meter is shared and is fed a made-up clock in milliseconds, so the bars don't depend
        // on the machine's speed. Thirty equal frames bring the average to the given time even
        // after a slower first one, while that one stays the slowest.
        MoFrameTimeMeter& meter = getFrameTimeMeter();
        std::uint32_t now = 0;
        meter.Reset(now);
        meter.Update(now += slowest);
        for (int i = 0; i < 30; ++i) meter.Update(now += average);
    }
};

TEST_F(LayoutToolBarGLTest, FramesBlendOverTheCanvasAndTheBarsMeasureTheBudget) {
    open();
    makeView(800, 600);
    frameTimes(40, 40);
    // In this draw the fill's 0.2, or 51 of 255, mixes with the background: 0.7 * 51 + 0.3 * 96 is
    // 64.5, within the tolerance of 64.
    render();
    // Fill (0.2, 0.2, 0.2) at 0.7 over the background (96, 96, 96).
    EXPECT_TRUE(near(pixel(300, 595), 64, 64, 64)) << int(pixel(300, 595)[0]);

    // 30 fps: a budget of 33.3 ms; the average bar is 100 pixels a budget,
    // drawn over rows 45 to 53 from the left of the stats frame (16), the
    // slowest frame's below it over rows 53 to 56.
    struct Case {
        const char* what;
        std::uint32_t slowest, average;
        int length;
        std::uint8_t r, g, b;
        int slowLength;
    } cases[] = {
        {"40 ms: magenta", 40, 40, 120, 255, 0, 255, 120},
        {"60 ms: red", 60, 60, 180, 255, 0, 0, 180},
        {"20 ms: blue", 20, 20, 60, 0, 0, 255, 60},
        {"a 100 ms frame: the slow bar is full", 100, 40, 120, 255, 0, 255, 210},
    };
    // A bar's length is time / 33.3 * 100: 40 ms gives 120 pixels and 60 ms gives 180, while 100
    // ms would give 300 and is held at 210. Each end is sampled 3 pixels inside and 3 outside, so
    // for 120 pixels the columns are 133 and 139.
    for (const Case& c : cases) {
        frameTimes(c.slowest, c.average);
        render();
        EXPECT_TRUE(near(pixel(16 + c.length - 3, 48), c.r, c.g, c.b)) << c.what;
        EXPECT_FALSE(near(pixel(16 + c.length + 3, 48), c.r, c.g, c.b)) << c.what;
        EXPECT_TRUE(near(pixel(16 + c.slowLength - 3, 55), 204, 51, 51)) << c.what;
        EXPECT_FALSE(near(pixel(16 + c.slowLength + 3, 55), 204, 51, 51)) << c.what;
    }

    // Hidden, the stats frame has no statistics over it.
    core.toolBar->statsFrame->visible = false;
    // The last case left the average at 40 ms, so column 133 would still be magenta if the bars
    // were drawn.
    render();
    EXPECT_FALSE(near(pixel(16 + 117, 48), 255, 0, 255));
}

TEST_F(LayoutToolBarGLTest, PicturesOfBothLooks) {
    MoPart* part = addPart(u"part");
    key(part, K::SIZX, 0, 120);
    key(part, K::SIZY, 0, 80);
    key(part, K::POSX, 0, 40.5f);
    key(part, K::ROTZ, 0, 15);
    open();
    select({part}, part);
    makeView(800, 600);
    frameTimes(45, 36);
    render();
    savePicture("LayoutToolBar-anim");
    gController.ChangeSetupMode(true);
    render();
    // Checked after a render because the mode was changed on the controller and not on the tool
    // bar. Apart from this flag the test only saves pictures to look at.
    EXPECT_TRUE(core.toolBar->IsSetupMode());
    savePicture("LayoutToolBar-setup");
}

} // namespace
