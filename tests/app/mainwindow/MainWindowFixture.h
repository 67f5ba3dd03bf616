#pragma once
// One main window per test program, made as the program makes it (the
// panels, tool windows and panes included) and shown 1280 x 800 off screen;
// each test starts from the built-in arrangement.

#include "app/foundation/MoFile.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/editing/MoController.h"
#include "app/mainwindow/TMainForm.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoBgImage.h"
#include "app/project/MoProject.h"
#include "app/views/source/TSourceListFloating.h"
#include "app/settings/MoOptions.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Menus.h"
#include "platform/ui/UiTest.h"
#include "tests/app/project/MoFixtureProject.h"
#include "tests/app/shell/MoShellTestSupport.h"
#include "tests/platform/rtl/MoTestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <memory>
#include <vector>

class MainWindowFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        useLargeOffscreenScreen();
        instances_ = new MoOwnInstanceList;
        Application->Initialize();
        // The product data folder, as the program's log makes it at start:
        // an opened project writes its signal settings there.
        MoPath::createDirectory(getProductDataFolder(false));
        if (!gOptions) gOptions = new MoOptions();
        gOptions->updateMode = 0;
        new TMainForm(nullptr);
        Application->SetMainForm(MainForm);
        // The start-up notices and any other box are answered, not shown.
        MoSetOwnMessageDialog(nullptr);
        messages_ = new MoRecordingMessagePresenter(MoQueryResult::No);
        MainForm->SetBounds(40, 40, 1280, 800);
        MainForm->Show();
        MoUiTest::ProcessEvents();
    }
    static void TearDownTestSuite() {
        if (MainForm) {
            MainForm->Close();
            if (MainForm) MainForm->Free();
        }
        MoUiTest::ProcessEvents();
        Application->ResumeAfterTerminateForTest();
        delete messages_;
        messages_ = nullptr;
        delete instances_;
        instances_ = nullptr;
        std::error_code ignored;
        if (!config_.empty()) std::filesystem::remove(config_, ignored);
    }
    void SetUp() override {
        ASSERT_NE(MainForm, nullptr);
        MainForm->SetFullScreen(false);
        MainForm->SetWindowState(TWindowState::wsNormal);
        MainForm->SetBounds(40, 40, 1280, 800);
        MainForm->ResetLayoutSettings();
        MoUiTest::ProcessEvents();
    }

    // A right click on the document's row of the Project panel, then the
    // context menu's entry of the command.
    static void chooseFromContextMenu(const void* document, const UnicodeString& command) {
        TTreeView* tree = SourceListFloating->CategoryTree();
        MoSourceListItem* row = nullptr;
        for (MoSourceListItem* item : SourceListFloating->FindObjectItems(document))
            if (item->TreeView() == tree) row = item;
        ASSERT_NE(row, nullptr);
        const TRectF r = row->AbsoluteRect();
        const TPointF p = tree->AbsoluteToLocal(TPointF{r.Left + 30, r.Top + tree->ItemHeight() / 2});
        rightClickAndChoose(tree, p, command);
    }
    // A right click on the control at the point, then the enabled entry of
    // the command in the menu it pops up.
    static void rightClickAndChoose(TControl* control, const TPointF& at, const UnicodeString& command) {
        bool chosen = false;
        MoUiTest::SetPopupMenuChooser([&](const std::vector<TMenuItem*>& items) -> TMenuItem* {
            for (TMenuItem* item : items)
                if (item->TagString() == command && item->Enabled()) {
                    chosen = true;
                    return item;
                }
            return nullptr;
        });
        MoUiTest::MouseDown(control, at, mbRight);
        MoUiTest::MouseUp(control, at, mbRight);
        MoUiTest::ProcessEvents(20);
        MoUiTest::SetPopupMenuChooser(nullptr);
        ASSERT_TRUE(chosen) << command.ToUtf8();
    }
    // The playback scene (tests/data/playback/scene) copied into the folder
    // and made the current project, "Turn" shown; pixels without textures,
    // as no view of these tests draws. Null when it did not load.
    static MoProject* openPlaybackScene(MoTestFolder& folder) {
        std::filesystem::copy(std::string(std::getenv("MOTILOOM_TEST_DATA")) + "/playback/scene", folder.file("scene"),
                              std::filesystem::copy_options::recursive);
        auto project = std::make_unique<MoProject>(folder.path("scene/scene.mopj"));
        {
            const MoBgImage::LoadOptionSetObject bitmapOnly(1);
            if (!moLoadFixtureProject(*project)) return nullptr;
        }
        gController.SetCurrentProject(project.get(), false);
        gController.SetCurrentAnime(project->animepacks_.begin()->second->anime(u"Turn"));
        MoUiTest::ProcessEvents(20);
        return project.release();
    }

    // The off-screen platform's screen is 800 x 800 by default: too small
    // for a main window of 1280 x 800 that layouts keep on the screen.
    static void useLargeOffscreenScreen() {
        const char* platform = std::getenv("QT_QPA_PLATFORM");
        if (platform && std::string(platform) != "offscreen") return;
        const std::filesystem::path config = std::filesystem::temp_directory_path() /
                                             ("motiloom-offscreen-" + std::to_string(getpid()) + ".json");
        std::ofstream(config) << R"({"screens": [{"name": "main", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                                 R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
        setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.string()).c_str(), 1);
        config_ = config;
    }

    static inline MoOwnInstanceList* instances_ = nullptr;
    static inline MoRecordingMessagePresenter* messages_ = nullptr;
    static inline std::filesystem::path config_;
};
