// The splash on a screen of scale 2: the double-size picture, drawn at the
// design size.
#include "app/shell/MoSplash.h"

#include "platform/ui/Bitmap.h"
#include "platform/ui/Media.h"
#include "platform/ui/Platform.h"
#include "platform/ui/Shapes.h"
#include "tests/app/shell/MoShellTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Before the application object exists.
int main(int argc, char** argv) {
    // Qt reads this variable when its application object is created, which happens only inside the
    // test. The last argument replaces a value inherited from the environment.
    setenv("QT_SCALE_FACTOR", "2", 1);
    MoOwnInstanceList instances;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

TEST(SplashOnAScale2Screen, ShowsTheDoubleSizePictureAtTheDesignSize) {
    Application->Initialize();
    ASSERT_EQ(MoGetScreenScale(), 2.0f);
    MoSplashManager::start(new TMediaPlayer(nullptr));
    ASSERT_NE(SplashForm, nullptr);
    // The argument is the scale: the picture for scale 2 measures 900 by 700, twice the 450 by 350
    // that the form keeps as its size.
    const TBitmap* doubled = SplashForm->Image1->MultiResBitmap(2);
    EXPECT_EQ(doubled->Width(), 900);
    EXPECT_EQ(doubled->Height(), 700);
    EXPECT_EQ(SplashForm->designWidth, 450);
    EXPECT_EQ(SplashForm->Width(), 450);
    EXPECT_EQ(SplashForm->Height(), 350);
    EXPECT_EQ(SplashForm->Image1->Width(), 450);
    MoSplashManager::end();
}
