// The update settings, the sending settings and the update and news
// window: what each shows of the stored options and the check's result and
// what OK stores (the feed's reading: tests/app/update/MoUpdateNewsTest.cpp).

#include "app/dialogs/TSendLogSettingsDialog.h"
#include "app/dialogs/TUpdateForm.h"
#include "app/dialogs/TUpdateSettingForm.h"
#include "app/foundation/MoEnums.h"
#include "app/settings/MoOptions.h"
#include "platform/os/MoLaunch.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/UiTest.h"
#include "tests/app/foundation/MoTestTexts.h"
#include "tests/app/stats/MoStatsTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

void grab(TCommonCustomForm* form, const char* name) {
    const std::filesystem::path folder = std::filesystem::path(MO_ARTIFACT_DIR) / "forms";
    std::filesystem::create_directories(folder);
    MoUiTest::ProcessEvents();
    EXPECT_TRUE(MoUiTest::GrabToPng(form, UnicodeString((folder / (std::string(name) + ".png")).string().c_str())));
}

// Shows the form modally; `during` acts inside it and closes it.
int show(TCommonCustomForm* form, const std::function<void()>& during) {
    MoUiTest::Later(during);
    return form->ShowModal();
}

class UpdateDialogs : public testing::Test {
protected:
    void SetUp() override {
        if (!Application->Initialized()) Application->Initialize();
        gOptions = &options;
        previousOpener_ = moSetDefaultHandlerOpener([this](const std::string& target) {
            opened.push_back(target);
            return true;
        });
    }
    void TearDown() override {
        MoSetUpdateChecker({});
        moSetDefaultHandlerOpener(previousOpener_);
        MoUiTest::ProcessEvents();
        gOptions = nullptr;
    }

    MoTestTexts texts;
    MoOptions options;
    std::vector<std::string> opened;

private:
    MoDefaultHandlerOpener previousOpener_;
};

TEST_F(UpdateDialogs, UpdateSettingsShowTheStoredModeAndOkStoresTheChoice) {
    enum Close { ok, cancel, escape };
    const struct {
        int stored;
        int checked;  // 1 to 3
        int click;    // 0: none, else the radio button
        Close close;
        int after;
    } cases[] = {
        {5, 2, 0, ok, 1},     {0, 1, 0, ok, 0}, {2, 3, 0, ok, 2},
        {1, 2, 3, cancel, 1}, {1, 2, 1, ok, 0}, {1, 2, 3, escape, 1},
    };
    for (const auto& c : cases) {
        options.updateMode = c.stored;
        TUpdateSettingForm form(nullptr);
        TRadioButton* buttons[] = {form.RadioButton1, form.RadioButton2, form.RadioButton3};
        int checked = 0;
        show(&form, [&] {
            for (int i = 0; i < 3; ++i)
                if (buttons[i]->IsChecked()) checked = i + 1;
            if (c.stored == 5) grab(&form, "UpdateSettingForm");
            if (c.click) MoUiTest::Click(buttons[c.click - 1]);
            if (c.close == escape)
                MoUiTest::KeyPress(&form, vkEscape);
            else
                MoUiTest::Click(c.close == ok ? form.Button1 : form.Button2);
        });
        EXPECT_EQ(checked, c.checked) << c.stored;
        EXPECT_EQ(options.updateMode, c.after) << c.stored;
    }
    EXPECT_EQ(TUpdateSettingForm(nullptr).Caption().ToUtf8(), "Quendrith Update Settings");
}

TEST_F(UpdateDialogs, SendingSettingsOkAppliesAndSavesReturnIsOkEscapeChangesNothing) {
    MoRecordingLogClient client;
    client.dataPath = "/home/u/Documents/Quendrith/qdlog/Velqar Motiloom";
    const std::filesystem::path file = std::filesystem::path(std::getenv("HOME")) / "prefs.moop";
    std::filesystem::remove(file);
    options.path = UnicodeString(file.string().c_str());
    options.sendUsageStatistics = true;
    {
        TSendLogSettingsDialog dialog(nullptr);
        EXPECT_EQ(SendLogSettingsDialog, &dialog);
        bool shown = false;
        EXPECT_EQ(show(&dialog, [&] {
                      shown = dialog.selectSend->IsChecked() && !dialog.selectNotUse->IsChecked() &&
                              dialog.outFilepath->Text() == UnicodeString::FromUtf8(client.dataPath) &&
                              !dialog.outFilepath->Enabled();
                      grab(&dialog, "SendLogSettingsDialog");
                      MoUiTest::Click(dialog.BtnFind);
                      MoUiTest::Click(dialog.selectNotUse);
                      MoUiTest::KeyPress(&dialog, vkEscape);
                  }),
                  mrCancel);
        EXPECT_TRUE(shown);
        EXPECT_EQ(dialog.Caption().ToUtf8(), "About Sending Usage Statistics");
    }
    EXPECT_EQ(SendLogSettingsDialog, nullptr);
    EXPECT_TRUE(options.sendUsageStatistics);
    EXPECT_FALSE(std::filesystem::exists(file)) << "Escape saves nothing";
    ASSERT_EQ(opened.size(), 1u) << "Open Saved Folder keeps the dialog open";
    EXPECT_EQ(opened[0], "/home/u/Documents/Quendrith/qdlog") << "the folder is revealed in its parent";

    // Return is OK also while Open Saved Folder, focused as the dialog
    // opens, has the focus.
    for (const bool byReturn : {false, true}) {
        options.sendUsageStatistics = true;
        client.calls.clear();
        std::filesystem::remove(file);
        TSendLogSettingsDialog dialog(nullptr);
        EXPECT_EQ(show(&dialog, [&] {
                      MoUiTest::Click(dialog.selectNotUse);
                      if (byReturn) {
                          dialog.BtnFind->SetFocus();
                          EXPECT_EQ(dialog.Focused(), dialog.BtnFind);
                          MoUiTest::KeyPress(&dialog, vkReturn);
                          if (dialog.ModalResult() == mrNone) dialog.SetModalResult(mrAbort);
                      } else {
                          MoUiTest::Click(dialog.OkButton);
                      }
                  }),
                  mrOk)
            << byReturn;
        EXPECT_EQ(opened.size(), 1u) << "no folder opened by Return";
        EXPECT_FALSE(options.sendUsageStatistics) << byReturn;
        EXPECT_NE(std::find(client.calls.begin(), client.calls.end(), "disable 1"), client.calls.end()) << byReturn;
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_NE(text.str().find("sendUsageStatistics"), std::string::npos) << byReturn;
    }
}

const char kFeed[] =
    "<rss><channel><lastBuildDate>d</lastBuildDate>"
    "<item><title>beta only</title><link>https://www.motiloom.example/b</link><filter>Beta</filter></item>"
    "<item><title>a file</title><link>file:///etc/passwd</link></item>"
    "<item><title>news</title><link>https://www.motiloom.example/n</link><category domain=\"x\">news</category>"
    "<pubDate>Fri, 31 Jan 2020 10:00:00 GMT</pubDate></item>"
    "</channel></rss>";

TEST_F(UpdateDialogs, UpdateWindowShowsTheCheckAndOpensOnlyWebLinks) {
    MoSetUpdateChecker([](MoUpdateCheckParams& params) {
        params.checked = true;
        params.feedText = kFeed;
        params.messages[u"NoUpdateMessage"] = u"You have the latest version.";
    });
    TUpdateForm form(nullptr, false);
    EXPECT_EQ(form.Caption().ToUtf8(), "Quendrith Update");
    EXPECT_EQ(form.TabControl1->TabIndex(), 1) << "checked without a newer version: the news";
    ASSERT_EQ(form.ListBox1->Count(), 1);
    ASSERT_EQ(form.ListBox2->Count(), 2) << "the Beta item is not listed";
    ASSERT_EQ(form.newsLinks.size(), 2u);
    show(&form, [&] {
        grab(&form, "UpdateForm");
        form.ListBox2->SetItemIndex(0);
        form.OpenUrl();
        form.ListBox2->SetItemIndex(1);
        form.OpenUrl();
        MoUiTest::KeyPress(&form, vkEscape);
    });
    ASSERT_EQ(opened.size(), 1u) << "a file: link is not opened";
    EXPECT_EQ(opened[0], "https://www.motiloom.example/n");
    EXPECT_EQ(form.iconCache.count("news"), 1u);
    EXPECT_NE(form.iconCache["news"], nullptr);
}

TEST_F(UpdateDialogs, UpdateWindowOfAFailedOrNewerCheck) {
    MoSetUpdateChecker([](MoUpdateCheckParams& params) { params.messages[u"CheckFailMessage"] = u"No server."; });
    {
        TUpdateForm form(nullptr, false);
        EXPECT_EQ(form.TabControl1->TabIndex(), 0);
        EXPECT_EQ(form.ListBox1->Count(), 1);
        EXPECT_EQ(form.ListBox2->Count(), 0);
    }
    MoSetUpdateChecker([](MoUpdateCheckParams& params) {
        params.checked = params.updateAvailable = true;
        params.latestVersion = u"6.6.0";
    });
    TUpdateForm form(nullptr, false);
    EXPECT_EQ(form.TabControl1->TabIndex(), 0);
    ASSERT_EQ(form.ListBox1->Count(), 2) << "the text and the download button";
    auto* version = dynamic_cast<TLabel*>(form.ListBox1->ListItems(0)->ChildList().front());
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->Text(), u"Found the most recent version (Version 6.6.0).");
}

}  // namespace
