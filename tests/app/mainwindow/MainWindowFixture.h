#pragma once
// One main window per test program, made as the program makes it (the
// panels, tool windows and panes included) and shown 1280 x 800 off screen;
// each test starts from the built-in arrangement.

#include "app/foundation/MoFile.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/mainwindow/TMainForm.h"
#include "app/views/source/TSourceListFloating.h"
#include "app/settings/MoOptions.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Menus.h"
#include "platform/ui/UiTest.h"
#include "tests/app/shell/MoShellTestSupport.h"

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
        bool chosen = false;
        MoUiTest::SetPopupMenuChooser([&](const std::vector<TMenuItem*>& items) -> TMenuItem* {
            for (TMenuItem* item : items)
                if (item->TagString() == command && item->Enabled()) {
                    chosen = true;
                    return item;
                }
            return nullptr;
        });
        const TRectF r = row->AbsoluteRect();
        const TPointF p = tree->AbsoluteToLocal(TPointF{r.Left + 30, r.Top + tree->ItemHeight() / 2});
        MoUiTest::MouseDown(tree, p, mbRight);
        MoUiTest::MouseUp(tree, p, mbRight);
        MoUiTest::ProcessEvents(20);
        MoUiTest::SetPopupMenuChooser(nullptr);
        ASSERT_TRUE(chosen) << command.ToUtf8();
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
