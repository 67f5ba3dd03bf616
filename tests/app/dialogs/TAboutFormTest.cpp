// The about box: its version text and size, the links behind the picture,
// and the main window's splash-video player, which the splash and the box
// only borrow: it outlives the splash and goes back however the box closes.

#include "app/dialogs/TAboutForm.h"
#include "app/foundation/MoAppVersion.h"
#include "app/shell/MoSplash.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Media.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "tests/app/dialogs/MoDialogTestScene.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

class AboutForm : public MoDialogScene {};

TEST_F(AboutForm, ShowsTheVersionWithTheBuildNumberAndClosesWithOk) {
    TAboutForm form(nullptr);
    EXPECT_EQ(::AboutForm, &form);
    EXPECT_EQ(form.Caption(), u"About Velqar Motiloom");
    EXPECT_EQ(form.ClientWidth(), 450);
    EXPECT_EQ(form.ClientHeight(), 400);
    EXPECT_EQ(form.VersionEdit->Text(), u"Version : " + getBundleVersion() + u".1133");
    EXPECT_TRUE(form.VersionEdit->ReadOnly());
    EXPECT_FALSE(form.SplashMediaPlayerControl->HitTest());
    whileShown<TAboutForm>([](TAboutForm& shown) {
        EXPECT_TRUE(grab(&shown, u"AboutForm"));
        MoUiTest::Click(shown.Button1);
    });
    EXPECT_EQ(MoShowModal(&form), mrOk);
}

// The player the splash borrowed is still the main window's once the
// splash ended; every way out of the box takes it off the video control,
// and the next box borrows it again.
TEST_F(AboutForm, EveryWayOutHandsTheBorrowedPlayerBack) {
    auto player = std::make_unique<TMediaPlayer>(nullptr);
    MoSplashManager::start(player.get());
    MoSplashManager::end();
    ASSERT_EQ(MoSplashManager::player(), player.get());
    player->Stop();   // still alive: the splash did not free it

    const struct {
        const char* way;
        std::function<void(TAboutForm&)> close;
    } ways[] = {
        {"OK", [](TAboutForm& f) { MoUiTest::Click(f.Button1); }},
        {"close box", [](TAboutForm& f) { f.Close(); }},
        {"Escape", [](TAboutForm& f) { MoUiTest::KeyPress(&f, vkEscape); }},
        {"Return", [](TAboutForm& f) { MoUiTest::KeyPress(&f, vkReturn); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        TAboutForm form(nullptr);
        whileShown<TAboutForm>([&](TAboutForm& shown) {
            EXPECT_EQ(shown.SplashMediaPlayerControl->MediaPlayer(), player.get());
            EXPECT_FALSE(shown.SplashMediaPlayerControl->Visible()) << "no media: the still picture shows";
            w.close(shown);
        });
        MoShowModal(&form);
        EXPECT_FALSE(form.Visible());
        EXPECT_EQ(form.SplashMediaPlayerControl->MediaPlayer(), nullptr);
    }
    MoSplashManager::withdrawPlayer();
    EXPECT_EQ(MoSplashManager::player(), nullptr);
    TAboutForm alone(nullptr);
    whileShown<TAboutForm>([](TAboutForm& shown) {
        EXPECT_EQ(shown.SplashMediaPlayerControl->MediaPlayer(), nullptr) << "no main window, no player";
        shown.Close();
    });
    MoShowModal(&alone);
}

// The picture and the video's place open the home page, the notice and the
// hot corner at the top right the maker's page (a stand-in opener records).
TEST_F(AboutForm, TheLinksOpenTheirAddresses) {
    const fs::path dir = fs::temp_directory_path() / ("mo_about_" + std::to_string(::getpid()));
    const fs::path bin = dir / "bin", record = dir / "opened";
    fs::create_directories(bin);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" << record.string() << "\"\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const std::string oldPath = std::getenv("PATH");
    ::setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
    auto lines = [&] {
        std::ifstream in(record);
        std::vector<std::string> read;
        for (std::string line; std::getline(in, line);) read.push_back(line);
        return read;
    };

    TAboutForm form(nullptr);
    const std::string home = "https://www.motiloom.example/en/", maker = "https://www.velqar.example/en/";
    const struct {
        const char* where;
        TControl* control;
        TPointF at;
        std::string address;
    } clicks[] = {
        {"picture", form.Image1, TPointF(5, 200), home},
        {"video", form.HitLayout, TPointF(210, 120), home},
        {"notice", form.CopyrightDesc, TPointF(400, 9), maker},
        {"top right", form.Layout1, TPointF(70, 16), maker},
    };
    whileShown<TAboutForm>([&](TAboutForm& shown) {
        std::size_t count = 0;
        for (const auto& c : clicks) {
            SCOPED_TRACE(c.where);
            MoUiTest::Click(c.control, c.at);
            ++count;
            for (int i = 0; i < 500 && lines().size() < count; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const std::vector<std::string> opened = lines();
            ASSERT_EQ(opened.size(), count);
            EXPECT_EQ(opened.back(), c.address);
        }
        shown.Close();
    });
    MoShowModal(&form);
    ::setenv("PATH", oldPath.c_str(), 1);
    fs::remove_all(dir);
}

}  // namespace
