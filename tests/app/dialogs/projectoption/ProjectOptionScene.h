#pragma once
// The settings dialog over a copy of the hero project: a GUI shell, the
// English UI texts, message boxes answered from a queue and recorded, and
// a home (and so a product data folder) of each test's own.

#include "app/dialogs/TProjectOption.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/foundation/MoStringTable.h"
#include "app/settings/MoOptions.h"
#include "tests/app/editing/MoRecordingHosts.h"
#include "tests/app/serialization/MoSerializationTestUtil.h"
#include "tests/app/shell/GxSceneShell.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class MoProject;

class ProjectOptionScene : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the dialog with the step inside it; the step presses OK or
    // Cancel (nothing pressed: Cancel). The result of Execute.
    bool run(TProjectOptionMode mode, ProjectOptionPage page, const std::function<void(TProjectOption&)>& step);
    // The text ids of the message boxes shown so far.
    std::vector<UnicodeString> asked() const;
    // Grabs the form to artifacts/forms/<name>.png.
    void grab(TCommonCustomForm* form, const std::string& name);
    // Writes a file below the product data folder; returns its path.
    std::string writeDataFile(const std::string& relative, const std::string& text);
    // Plug-in player profiles (the <profile> elements of one file), loaded.
    void installProfiles(const std::string& profiles);

    MoTestFolder folder;
    MoOptions options;
    MoCallLog log;
    MoFakeMainWindow mainWindow{&log};
    GxSceneShell shell;
    std::unique_ptr<MoRecordingMessagePresenter> presenter;
    MoProject* project = nullptr;

private:
    bool profilesInstalled_ = false;
};
