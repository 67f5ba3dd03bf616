// Test executables that link the controller have its timeline rows and view
// pass installed for their whole run, as the program has from its start-up
// routine.

#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoControllerViewSink.h"
#include "app/selection/MoFrameControlSelection.h"
#include "app/undo/MoViewSink.h"

#include <gtest/gtest.h>

namespace {

class MoEditingTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        previousRowSource_ = MoSetTimelineRowSource(MoHostsTimelineRowSource());
        previousViewSink_ = MoSetViewSink(MoControllerViewSink::shared());
    }
    void TearDown() override {
        MoSetViewSink(previousViewSink_);
        MoSetTimelineRowSource(previousRowSource_);
    }

private:
    MoTimelineRowSource* previousRowSource_ = nullptr;
    MoViewSink* previousViewSink_ = nullptr;
};

const ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new MoEditingTestEnvironment);

} // namespace
