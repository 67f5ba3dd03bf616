// Test executables that play effect parts have the effect runtime for their
// whole run, as the program has it from its start-up routine.

#include "app/effectrender/MoEffectRuntime.h"

#include <gtest/gtest.h>

namespace {

class MoEffectRuntimeTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override { previous_ = MoSetEffectRendererMaker(&MoMakeEffectRuntime); }
    void TearDown() override { MoSetEffectRendererMaker(previous_); }

private:
    MoEffectRendererMaker previous_ = nullptr;
};

const ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new MoEffectRuntimeTestEnvironment);

} // namespace
