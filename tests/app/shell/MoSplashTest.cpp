// The splash window through the user-interface layer's test driver.
#include "app/shell/MoSplash.h"

#include "platform/ui/Bitmap.h"
#include "platform/ui/Media.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "tests/platform/rtl/MoTestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Drives the splash window through start, play, skip and end, and checks what is visible at each
// step. The splash manager keeps one global form, so the fixture ends it after each test and lets
// pending events run, which is when a closed form goes away. Tests that need a playing splash use
// a player with a file name; the others use an empty player.
class Splash : public testing::Test {
protected:
    void SetUp() override { Application->Initialize(); }
    void TearDown() override {
        MoSplashManager::end();
        MoUiTest::ProcessEvents();
    }
    // A player whose file exists; no media back end needs to read it.
    TMediaPlayer* playerWithMedia() {
        const std::string file = scratch.file("splash.mp4");
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before the player is given its name.
        std::ofstream(file) << "not a real video";
        auto* player = new TMediaPlayer(nullptr);
        player->SetFileName(UnicodeString(file));
        return player;
    }

    MoTestFolder scratch;
};

}  // namespace

TEST_F(Splash, ShowsThePictureCentredAndIsGrabbedForReview) {
    MoSplashManager::start(new TMediaPlayer(nullptr));
    ASSERT_NE(SplashForm, nullptr);
    EXPECT_FALSE(SplashForm->Visible()) << "made hidden";
    EXPECT_EQ(SplashForm->Width(), 450);
    EXPECT_EQ(SplashForm->Height(), 350);
    // The left edge shares the remaining width equally: on a screen 1280 wide it would be (1280 -
    // 450) / 2 = 415.
    EXPECT_EQ(SplashForm->Left(), (Screen->Width() - 450) / 2);
    MoSplashManager::play();
    EXPECT_TRUE(SplashForm->Visible());
    EXPECT_TRUE(SplashForm->shown);
    EXPECT_FALSE(MoSplashManager::isPlaying()) << "no media: the start-up does not wait";
    MoUiTest::ProcessEvents();
    const std::unique_ptr<TBitmap> shot =
        MoUiTest::Grab(SplashForm, UnicodeString(MO_ARTIFACT_DIR) + u"/forms/SplashForm.png");
    EXPECT_EQ(shot->Width(), 450);
    // The mask drops the alpha byte, so only the colour counts. Row 345 is close to the bottom of
    // the 350 rows.
    EXPECT_EQ(shot->Pixel(5, 345) & 0xFFFFFF, 0xD6DBE4u & 0xFFFFFF) << "the picture's light foot";
}

TEST_F(Splash, EndBeforePlayClosesTheUnshownWindow) {
    MoSplashManager::start(playerWithMedia());
    // A copy of the pointer is kept to look at the form after end(). It is valid only until events
    // are processed, when the form is freed and SplashForm becomes null.
    TSplashForm* form = SplashForm;
    MoSplashManager::end();
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(form->shown);
    EXPECT_FALSE(MoSplashManager::isPlaying());
    MoSplashManager::end();  // again: nothing
    MoUiTest::ProcessEvents();
    EXPECT_EQ(SplashForm, nullptr) << "the closed window goes";
}

TEST_F(Splash, AClickSkipsOnlyOnceTheSplashMaySkip) {
    MoSplashManager::start(playerWithMedia());
    MoSplashManager::play();
    TControl* video = MoUiTest::Find(SplashForm, u"SplashMediaPlayerControl");
    MoUiTest::Click(video);
    EXPECT_FALSE(SplashForm->skipRequested) << "not skippable yet";
    EXPECT_EQ(SplashForm->Cursor(), crDefault);

    MoSplashManager::setSkippable(true);
    EXPECT_EQ(SplashForm->Cursor(), crHandPoint);
    MoUiTest::Click(MoUiTest::Find(SplashForm, u"Image1"), TPointF(5, 5));
    EXPECT_TRUE(SplashForm->skipRequested);
    EXPECT_FALSE(MoSplashManager::isPlaying());
    // The form, the picture and the video each have a cursor of their own, so each must change
    // once the skip is accepted.
    for (TCursor cursor : {SplashForm->Cursor(), SplashForm->Image1->Cursor(), video->Cursor()})
        EXPECT_EQ(cursor, crAppStart);
}
