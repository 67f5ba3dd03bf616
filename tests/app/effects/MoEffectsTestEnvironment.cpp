// Test executables that read effects have the element registry for their
// whole run, as the program has it from its start-up routine.

#include "app/effects/MoEffectElementFactory.h"

#include <gtest/gtest.h>

namespace {

class MoEffectsTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override { createEffectElementRegistry(); }
    void TearDown() override { destroyEffectElementRegistry(); }
};

const ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new MoEffectsTestEnvironment);

} // namespace
