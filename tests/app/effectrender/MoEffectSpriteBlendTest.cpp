// Effect particles blend as premultiplied images exactly when the project
// of their cell says its images blend so.

#include "app/effectrender/MoEffectSprite.h"
#include "app/project/MoProject.h"

#include <gtest/gtest.h>

TEST(MoEffectSpriteBlend, PremultipliedBlendingFollowsTheProject) {
    EXPECT_FALSE(MoEffectProjectBlendsPMA(nullptr)) << "no project";
    for (bool blend : {false, true}) {
        MoProject project;
        project.settings_.blendImageAsPMA = blend;
        project.settings_.convertImageToPMA = !blend;
        EXPECT_EQ(MoEffectProjectBlendsPMA(&project), blend);
    }
}
