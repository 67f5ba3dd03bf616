/*
 * Gives each test a home folder of its own with a copy of the hero project, a running GUI shell
 * and a presenter that records message boxes instead of showing them. SetUp builds these in order,
 * with HOME set before the shell starts, and TearDown takes them down again. Since Execute blocks
 * while the dialog is open, run queues the test's step first and then enters it. The other methods
 * read the recorded messages, save pictures and write plug-in files.
 */
#include "tests/app/dialogs/projectoption/ProjectOptionScene.h"
#include "tests/app/project/MoFixtureProject.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/foundation/MoFile.h"
#include "app/model/MoPlayerSettings.h"
#include "app/model/MoSignal.h"
#include "app/project/MoProject.h"
#include "app/serialization/MoEnumLabels.h"
#include "app/shell/GxGuiShell.h"
#include "platform/ui/UiTest.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

void ProjectOptionScene::SetUp() {
    // Plug-in files of one test never reach another running beside it.
    std::filesystem::create_directories(folder.file("home"));
    setenv("HOME", folder.file("home").c_str(), 1);
    GxSceneShell::Setup setup;
    setup.undoOrder = false;
    ASSERT_NO_FATAL_FAILURE(shell.start(options, mainWindow, setup));
    presenter = std::make_unique<MoRecordingMessagePresenter>(MoQueryResult::OK);
    // The window size and the last page are static and outlive a test, so both are set to known
    // values here.
    TProjectOption::ResetWindowSettings();
    TProjectOption::setLastPage(ProjectOptionPage::Compatibility);

    std::filesystem::copy(std::string(std::getenv("MOTILOOM_TEST_DATA")) + "/project/hero", folder.file("hero"),
                          std::filesystem::copy_options::recursive);
    project = new MoProject(folder.path("hero/hero.mopj"));
    gController.project = project;
    ASSERT_TRUE(moLoadFixtureProject(*project));
}

void ProjectOptionScene::TearDown() {
    // The controller only borrows the project, so its pointer is cleared before the fixture
    // deletes the object.
    gController.project = nullptr;
    delete project;
    if (profilesInstalled_) {
        // Deleting the files is not enough: the reload makes the loaded profiles drop the plug-in
        // ones too.
        std::filesystem::remove_all(std::string(getProductDataFolder(false).ToUtf8()) + "/plugins/player_settings");
        MoPlayerSettings::loadAll();
    }
    MoSignal::destroy();
    presenter.reset();
    shell.stop();
}

bool ProjectOptionScene::run(TProjectOptionMode mode, ProjectOptionPage page,
                             const std::function<void(TProjectOption&)>& step) {
    MoUiTest::Later([step] {
        MoUiTest::ProcessEvents(5);
        TProjectOption* dialog = TProjectOption::openDialog();
        ASSERT_NE(dialog, nullptr);
        step(*dialog);
        // Without a result the dialog would stay open and Execute would not return.
        if (dialog->ModalResult() == mrNone) dialog->SetModalResult(mrCancel);
    });
    return TProjectOption::Execute(nullptr, mode, page);
}

std::vector<UnicodeString> ProjectOptionScene::asked() const {
    std::vector<UnicodeString> ids;
    for (const MoMessageRequest& request : presenter->requests())
        ids.push_back(request.textId.IsEmpty() ? request.text : request.textId);
    return ids;
}

void ProjectOptionScene::grab(TCommonCustomForm* form, const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(MO_ARTIFACT_DIR) / "forms";
    std::filesystem::create_directories(dir);
    MoUiTest::ProcessEvents(20);
    EXPECT_TRUE(MoUiTest::GrabToPng(form, UnicodeString((dir / (name + ".png")).string().c_str())));
}

std::string ProjectOptionScene::writeDataFile(const std::string& relative, const std::string& text) {
    const std::filesystem::path path = std::filesystem::path(getProductDataFolder(false).ToUtf8()) / relative;
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

void ProjectOptionScene::installProfiles(const std::string& profiles) {
    writeDataFile("plugins/player_settings/fixture.mo-playersettings",
                  "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<list>\n" + profiles + "</list>\n");
    // Set before the load is checked, so TearDown cleans up even if loading fails.
    profilesInstalled_ = true;
    ASSERT_TRUE(MoPlayerSettings::loadAll());
}
