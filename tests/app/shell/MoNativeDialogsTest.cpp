// The folder chooser and the open and save panels, answered by the user
// interface layer's file presenter.
#include "app/shell/MoNativeDialogs.h"

#include "app/foundation/MoFileDialog.h"
#include "app/foundation/MoShellFlags.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TOSXFolderDlgBase.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Answers every file request with `answer` (cancels when empty) and notes
// what was asked and how the program looked meanwhile.
class FilePanels : public testing::Test {
protected:
    void SetUp() override {
        Application->Initialize();
        // The presenter captures this fixture, so it must not stay installed after the test; the
        // one it replaces is kept for TearDown to put back.
        previous = MoSetFilePresenter([this](const TMoFileRequest& request, std::vector<UnicodeString>& chosen) {
            requests.push_back(request);
            // Sampled while the request is being answered, because the flag is expected to be down
            // again once the dialog call returns.
            modalWhileOpen = gDoesAnyDialogShowModal;
            // The cast gives null when there is no modal form or when the top one is of another
            // type, so true means that the folder dialog's own form is hosting the panel.
            hostWhileOpen = dynamic_cast<TOSXFolderDlgBase*>(MoGetTopModalForm()) != nullptr;
            if (answer.IsEmpty()) return false;
            chosen.push_back(answer);
            return true;
        });
    }
    void TearDown() override { MoSetFilePresenter(previous); }

    TMoFilePresenter previous;
    std::vector<TMoFileRequest> requests;
    UnicodeString answer;
    bool modalWhileOpen = false;
    bool hostWhileOpen = false;
};

}  // namespace

// A filter is a description, a bar and then patterns separated by semicolons. The result lists the
// bare extensions, and an empty list stands for no restriction.
TEST(MoFilterExtensions, TakesThePatternsAfterTheFirstBar) {
    struct Case { const char* what; const char16_t* filter; std::vector<UnicodeString> want; };
    const Case cases[] = {
        {"one pattern", u"Text files (*.txt)|*.txt", {u"txt"}},
        {"two patterns in order", u"Images|*.png;*.jpg", {u"png", u"jpg"}},
        {"no bar restricts nothing", u"*.png", {}},
        {"empty", u"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(MoFilterExtensions(c.filter), c.want) << c.what;
}

TEST_F(FilePanels, FolderChooserIsModalWhileOpenAndKeepsTheFolderOnCancel) {
    // Differs from both the start folder and the later answer, so a write to it on cancel would
    // show.
    UnicodeString folder = u"/kept";
    EXPECT_FALSE(MoSelectFolderDialog(nullptr, u"Choose", u"/start", folder));
    EXPECT_EQ(folder, u"/kept");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, TMoFileRequest::Kind::Folder);
    EXPECT_EQ(requests[0].title, u"Choose");
    EXPECT_EQ(requests[0].initialDir, u"/start");
    // Both values were noted inside the presenter. The flag itself is read next, to show that a
    // cancelled dialog lowers it too.
    EXPECT_TRUE(modalWhileOpen && hostWhileOpen);
    EXPECT_FALSE(gDoesAnyDialogShowModal);

    answer = u"/home/me/Pictures";
    EXPECT_TRUE(MoSelectFolderDialog(nullptr, u"Choose", u"/start", folder));
    EXPECT_EQ(folder, u"/home/me/Pictures");
}

TEST_F(FilePanels, OpenAndSavePanelsStartAtThePathWithTheFilter) {
    MoOpenFileDialogParams open;
    open.initialPath = u"/work/project/a.mopj";
    open.title = u"Open";
    open.filter = u"Projects|*.mopj;*.moae";
    UnicodeString path = u"/kept";
    EXPECT_FALSE(MoOpenFileDialogOSX(open, path));
    EXPECT_EQ(path, u"/kept");
    answer = u"/work/project/b.mopj";
    EXPECT_TRUE(MoOpenFileDialogOSX(open, path));
    EXPECT_EQ(path, u"/work/project/b.mopj");

    MoOpenFileDialogParams save;
    save.isSave = true;
    save.initialPath = u"/work/out/movie.avi";
    save.filter = u"Movies|*.avi";
    answer = u"/work/out/final";
    EXPECT_TRUE(MoOpenFileDialogOSX(save, path));
    EXPECT_EQ(path, u"/work/out/final.avi") << "a name without an extension gets the first one";

    // The cancelled open, the answered open and the save each made one request, which puts the
    // save at index 2.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].kind, TMoFileRequest::Kind::Open);
    EXPECT_EQ(requests[0].initialDir, u"/work/project/");
    EXPECT_EQ(requests[0].title, u"Open");
    EXPECT_EQ(requests[0].filter, u"Projects|*.mopj;*.moae");
    EXPECT_EQ(requests[2].kind, TMoFileRequest::Kind::Save);
    // The save request splits its path into a folder without the closing slash and a file name,
    // whereas the open request above keeps the slash in /work/project/.
    EXPECT_EQ(requests[2].initialDir, u"/work/out");
    EXPECT_EQ(requests[2].fileName, u"movie.avi");
    EXPECT_TRUE(modalWhileOpen && hostWhileOpen);
    EXPECT_FALSE(gDoesAnyDialogShowModal);
}

// A caller that asks about an existing file itself (Save As, New Project)
// turns the save panel's own question off: the user is asked once. An open
// panel never asks.
TEST_F(FilePanels, TheSavePanelAsksBeforeOverwritingOnlyForACallerThatDoesNot) {
    const struct {
        const char* what;
        bool isSave, noOverwritePrompt, panelAsks;
    } cases[] = {
        {"a save panel", true, false, true},
        {"a save panel whose caller asks", true, true, false},
        {"an open panel", false, false, false},
    };
    for (const auto& c : cases) {
        MoOpenFileDialogParams params;
        params.isSave = c.isSave;
        params.noOverwritePrompt = c.noOverwritePrompt;
        params.initialPath = u"/work/out/a.moae";
        UnicodeString path;
        // Emptied for each case, so that index 0 is the request this case made.
        requests.clear();
        // No answer is set, so the panel is cancelled. The presenter records the request before it
        // cancels, and the request is what this test examines.
        MoOpenFileDialogOSX(params, path);
        ASSERT_EQ(requests.size(), 1u) << c.what;
        EXPECT_EQ(requests[0].overwritePrompt, c.panelAsks) << c.what;
    }
}

TEST_F(FilePanels, PanelsOfferAtMostTheFirstHundredExtensions) {
    MoOpenFileDialogParams params;
    params.filter = u"Many|";
    // Builds *.e0;*.e1 and so on up to *.e119, 120 patterns in all, with a semicolon before each
    // but the first.
    for (int i = 0; i < 120; ++i) params.filter += (i ? u";*.e" : u"*.e") + IntToStr(i);
    UnicodeString path;
    MoOpenFileDialogOSX(params, path);
    ASSERT_EQ(requests.size(), 1u);
    // Numbering starts at 0, so *.e99 is the hundredth pattern and the last to be offered. Pos
    // gives 0 for text that is not found, which is what *.e100 must give.
    EXPECT_NE(requests[0].filter.Pos(u"*.e99"), 0);
    EXPECT_EQ(requests[0].filter.Pos(u"*.e100"), 0);

    requests.clear();
    params.filter = u"*.png";
    MoOpenFileDialogOSX(params, path);
    EXPECT_EQ(requests[0].filter, u"") << "no bar: the panel is not restricted";
}

TEST_F(FilePanels, TheProgramsFileDialogsReachThePanels) {
    // The program's dialog reaches the screen through whichever panel is installed, so the shell's
    // function is set here. The setting outlives the test, hence the former panel is put back at
    // the end.
    MoFilePanel before = MoSetFilePanel(MoOpenFileDialogOSX);
    answer = u"/images/a.png";
    MoOpenFileDialogParams params;
    params.initialPath = u"/images/";
    EXPECT_TRUE(MoOpenFileDialog(params));
    EXPECT_EQ(params.fileName, u"/images/a.png");
    MoSetFilePanel(std::move(before));
}
