// Test executables that play effect parts or draw effects have the effect
// runtime and its debug drawing for their whole run, as the program has them
// from its start-up routine.

#include "app/effectrender/MoEffectRuntime.h"
#include "app/effectrender/MoGLEffectDebugDraw.h"
#include "app/effects/MoEffectDebugDraw.h"

#include <gtest/gtest.h>

namespace {

class MoEffectRuntimeTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        previous_ = MoSetEffectRendererMaker(&MoMakeEffectRuntime);
        previousDebugDraw_ = MoSetEffectDebugDraw(&MoGLEffectDebugDraw());
    }
    void TearDown() override {
        MoSetEffectDebugDraw(previousDebugDraw_);
        MoSetEffectRendererMaker(previous_);
    }

private:
    MoEffectRendererMaker previous_ = nullptr;
    MoEffectDebugDraw* previousDebugDraw_ = nullptr;
};

const ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new MoEffectRuntimeTestEnvironment);

} // namespace
