#include "app/foundation/MoHelp.h"

#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/foundation/MoPreferences.h"
#include "MoTestTexts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// A resource folder with its own help index, and an "xdg-open" on PATH that
// notes the address it was given instead of opening it.
class MoHelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::path(std::getenv("HOME")) / info->name();
        fs::remove_all(root);
        fs::create_directories(root / "res");
        fs::create_directories(root / "bin");
        opened = root / "opened.txt";
        // Streaming a path puts it in double quotes, which also quotes it for the shell. The full
        // /bin/mv is needed because PATH holds only the test's bin folder, and moving a finished
        // file keeps the reader from seeing half an address.
        std::ofstream(root / "bin/xdg-open") << "#!/bin/sh\nprintf '%s' \"$1\" > " << opened << ".tmp && /bin/mv "
                                             << opened << ".tmp " << opened << "\n";
        fs::permissions(root / "bin/xdg-open", fs::perms::owner_all);
        texts.emplace();  // the shipped texts, before the resources move
        // Replaces PATH instead of adding to it, so no real opener can be found.
        setenv("PATH", (root / "bin").c_str(), 1);
        setenv("MOTILOOM_RES", (root / "res").c_str(), 1);
        // The sections cover a page relative to Base, a full http address, an ftp address and a
        // section with no page.
        writeIndex("[HELP]\nBase=https://help.test/$$LANG$$/manual\n"
                   "[HELP_Option]\nPAGE=$$LANG$$/option.html\n"
                   "[HELP_CurveEditor]\nPAGE=http://elsewhere.test/curve.html\n"
                   "[HELP_MeshEditor]\nPAGE=ftp://x/mesh.html\n"
                   "[HELP_CellEditor]\n");
    }
    void TearDown() override { unsetenv("MOTILOOM_RES"); }

    void writeIndex(const std::string& text) { std::ofstream(root / "res/MoHelpIndex.dat") << text; }

    // The address the opener received, or "" when none came within a while.
    std::string openedAddress() {
        // Waits at most 200 times 10 ms, about two seconds; if the file never comes, the stream
        // stays unopened and the result is empty.
        for (int i = 0; i < 200 && !fs::exists(opened); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(opened);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Optional so that SetUp can choose the moment of its construction; a plain member would be
    // built before SetUp runs.
    std::optional<MoTestTexts> texts;
    fs::path root, opened;
};

}  // namespace

TEST_F(MoHelpTest, OpensThePageOfTheKey) {
    MoRecordingMessagePresenter presenter;
    struct Case { const char16_t* key; int language; const char* want; };
    const Case cases[] = {
        {u"Option", 1, "https://help.test/en/manual/en/option.html"},
        {u"Option", 2, "https://help.test/zh/manual/zh/option.html"},
        {u"CurveEditor", 0, "http://elsewhere.test/curve.html"},
        {u"MeshEditor", 1, "https://help.test/en/manual/ftp://x/mesh.html"},
    };
    struct Preferences final : MoPreferenceSource {
        MoLanguage language() const override { return chosen; }
        MoLanguage chosen = MoLanguage::en;
    } preferences;
    MoPreferenceSource* previous = MoSetPreferenceSource(&preferences);
    for (const auto& c : cases) {
        // Without this, the next wait would end at once with the address of the case before.
        fs::remove(opened);
        preferences.chosen = static_cast<MoLanguage>(c.language);
        showHelpPage(c.key);
        EXPECT_EQ(openedAddress(), c.want);
    }
    // The source was handed over as a pointer to a local object, so the previous one has to be
    // back before this function returns.
    MoSetPreferenceSource(previous);
    EXPECT_TRUE(presenter.requests().empty());
}

TEST_F(MoHelpTest, NoticeWhenThereIsNoPage) {
    MoRecordingMessagePresenter presenter;
    showHelpPage(u"option");             // keys compare with case
    showHelpPage(u"CellEditor");         // section without PAGE
    showHelpPage(u"NotAHelpKey");
    writeIndex("[HELP]\nBase=file://" + (root / "pages").string() + "/\n[HELP_Option]\nPAGE=missing.html\n");
    showHelpPage(u"Option");             // a local page that does not exist
    fs::remove(root / "res/MoHelpIndex.dat");
    showHelpPage(u"Option");             // no help index at all
    // Five calls, five notices: each of the failures above is reported once and in the same words.
    ASSERT_EQ(presenter.requests().size(), 5u);
    for (const auto& r : presenter.requests()) {
        EXPECT_EQ(r.type, MoMsgDlgType::Custom);
        EXPECT_EQ(r.buttons, MoMsgDlgBtn::OK);
        EXPECT_EQ(r.text, u"This command cannot be used with the beta version.");
    }
    EXPECT_FALSE(fs::exists(opened));
}

TEST_F(MoHelpTest, LocalPageThatExistsIsOpened) {
    fs::create_directories(root / "pages");
    std::ofstream(root / "pages/option.html") << "<html></html>";
    // Base has no trailing slash here, while the test above writes one; a slash is put in between
    // when the address is joined.
    writeIndex("[HELP]\nBase=file://" + (root / "pages").string() + "\n[HELP_Option]\nPAGE=option.html\n");
    showHelpPage(u"Option");
    EXPECT_EQ(openedAddress(), "file://" + (root / "pages/option.html").string());
}
