// The hover animation of an image: the pointer entering runs it to the stop
// bitmap, leaving runs it back, and its end is reported once per run.
#include "platform/ui/Animations.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Drives a bitmap animation through a shown form with simulated pointer moves, and tells from the
// animation's state and one pixel of the image which way it ran. The fixture builds the form,
// image and animation anew for each test. A test moves the pointer and, where a run has to end,
// turns the event loop with runOut before it reads the result.
void fill(TBitmap* bitmap, TAlphaColor colour) {
    bitmap->SetSize(4, 4);
    bitmap->Clear(colour);
}

// Turns the event loop until the animation has ended (at most a second).
void runOut(const TBitmapAnimation* animation) {
    // The loop gives up rather than hang: a run that does not end shows in the caller's checks of
    // the finish count and the pixel.
    for (int i = 0; i < 100 && animation->Running(); ++i) {
        MoUiTest::ProcessEvents(10);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

class HoverAnimation : public testing::Test {
protected:
    void SetUp() override {
        form.SetBounds(100, 100, 200, 100);
        image = new TImage(&form);
        image->SetBounds(20, 20, 40, 40);
        form.AddObject(image);
        animation = new TBitmapAnimation(image);
        // Opaque black and opaque white, so one pixel is enough to tell which end a run reached.
        fill(animation->StartValue(), 0xFF000000);
        fill(animation->StopValue(), 0xFFFFFFFF);
        animation->SetDuration(0.1f);
        animation->SetTrigger(u"IsMouseOver=true");
        animation->SetTriggerInverse(u"IsMouseOver=false");
        animation->OnFinish = [this](TObject* sender) {
            ++finished;
            EXPECT_EQ(sender, animation);
        };
        image->AddObject(animation);
        image->SetBitmap(animation->StartValue());
        form.Show();
        MoUiTest::ProcessEvents();
    }

    TForm form{nullptr};
    TImage* image = nullptr;
    TBitmapAnimation* animation = nullptr;
    int finished = 0;
};

TEST_F(HoverAnimation, EnteringRunsToTheStopBitmapAndLeavingRunsBack) {
    // The image covers 20 to 60 on both axes of the form: 40, 40 is over it, and 150, 80 below is
    // off it.
    MoUiTest::MouseMoveTo(&form, {40, 40});
    EXPECT_TRUE(animation->Running());
    EXPECT_FALSE(animation->Inverse());
    runOut(animation);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(image->Bitmap()->Pixel(1, 1), 0xFFFFFFFFu);

    MoUiTest::MouseMoveTo(&form, {150, 80});
    EXPECT_TRUE(animation->Inverse());
    runOut(animation);
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(image->Bitmap()->Pixel(1, 1), 0xFF000000u);
}

TEST_F(HoverAnimation, KeepsTheImagesOwnHoverHandlersAndStopsWhenDisabled) {
    // Handlers set before the animation joined still run.
    TForm other(nullptr);
    auto* button = new TImage(&other);
    button->SetBounds(0, 0, 30, 30);
    other.AddObject(button);
    int entered = 0, left = 0;
    button->OnMouseEnter = [&](TObject*) { ++entered; };
    button->OnMouseLeave = [&](TObject*) { ++left; };
    auto* hover = new TBitmapAnimation(button);
    hover->SetTrigger(u"IsMouseOver=true");
    hover->SetTriggerInverse(u"IsMouseOver=false");
    button->AddObject(hover);
    other.SetBounds(400, 100, 100, 100);
    other.Show();
    // The button covers 0 to 30, so the first move enters it and the second leaves it.
    MoUiTest::MouseMoveTo(&other, {10, 10});
    MoUiTest::MouseMoveTo(&other, {80, 80});
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(left, 1);

    animation->SetEnabled(false);
    MoUiTest::MouseMoveTo(&form, {40, 40});
    EXPECT_FALSE(animation->Running());
}

}  // namespace
