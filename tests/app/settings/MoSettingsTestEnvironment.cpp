// Test executables that make options read the preferences and the new
// projects' defaults from them for their whole run, as the program does from
// its start-up routine.

#include "app/foundation/MoPreferences.h"
#include "app/project/MoProjectDefaults.h"
#include "app/settings/MoOptionsSources.h"

#include <gtest/gtest.h>

namespace {

class MoSettingsTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        previousPreferences_ = MoSetPreferenceSource(&MoOptionsPreferenceSource());
        previousDefaults_ = MoSetProjectDefaultsSource(&MoOptionsProjectDefaults());
    }
    void TearDown() override {
        MoSetProjectDefaultsSource(previousDefaults_);
        MoSetPreferenceSource(previousPreferences_);
    }

private:
    MoPreferenceSource* previousPreferences_ = nullptr;
    MoProjectDefaultsSource* previousDefaults_ = nullptr;
};

const ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new MoSettingsTestEnvironment);

} // namespace
