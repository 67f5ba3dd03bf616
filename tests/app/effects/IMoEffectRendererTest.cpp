/*
 * Checks that the base renderer can be used on its own, with neutral defaults and simple play,
 * pause and loop states.
 */
#include "app/effects/IMoEffectRenderer.h"

#include <gtest/gtest.h>

TEST(IMoEffectRendererTest, DefaultsAndPlayStates) {
    IMoEffectRenderer renderer;
    EXPECT_EQ(renderer.getFrame(), 0.0f);
    EXPECT_EQ(renderer.getCurrentFPS(), 30);
    EXPECT_EQ(renderer.getVersion(), 0);
    EXPECT_EQ(renderer.getDrawParticleNum() + renderer.getUpdateParticleNum() + renderer.getMaxDrawParticle() +
                  renderer.getLayoutDrawParticleNum() + renderer.getUpdateTime(),
              0);
    EXPECT_FALSE(renderer.isInfinity());

    renderer.play();
    renderer.pause();
    EXPECT_FALSE(renderer.isplay());
    EXPECT_TRUE(renderer.ispause());
    // Stopping does not clear the pause: ispause() stays true until the play() that follows.
    renderer.stop();
    EXPECT_TRUE(renderer.ispause());
    renderer.play();
    EXPECT_TRUE(renderer.isplay());
    EXPECT_FALSE(renderer.ispause());
    renderer.setLoop(true);
    EXPECT_TRUE(renderer.isloop());
}
