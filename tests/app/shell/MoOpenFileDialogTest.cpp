// The program's open and save panels: the file-name rules applied to what
// the user chose, answered through the user-interface layer's presenter.
#include "app/foundation/MoFileDialog.h"

#include "app/foundation/MoPath.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/foundation/MoShellFlags.h"
#include "app/shell/MoNativeDialogs.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The program's panels on the shell's, answered with `answer` (an empty
// one cancels).
class OpenFileDialog : public testing::Test {
protected:
    // Two hooks work in a chain: MoOpenFileDialog calls the installed panel, the panel makes a
    // request, and the presenter answers it. The name rules are then checked on what
    // MoOpenFileDialog hands back.
    void SetUp() override {
        Application->Initialize();
        previousPanel = MoSetFilePanel(MoOpenFileDialogOSX);
        previous = MoSetFilePresenter([this](const TMoFileRequest& request, std::vector<UnicodeString>& chosen) {
            requests.push_back(request);
            modalWhileOpen = gDoesAnyDialogShowModal;
            if (answer.IsEmpty()) return false;
            chosen.push_back(answer);
            return true;
        });
    }
    // Both hooks are global and the presenter captures this fixture, so neither may stay installed
    // after the test.
    void TearDown() override {
        MoSetFilePresenter(previous);
        MoSetFilePanel(std::move(previousPanel));
    }

    MoFilePanel previousPanel;
    TMoFilePresenter previous;
    std::vector<TMoFileRequest> requests;
    UnicodeString answer;
    bool modalWhileOpen = false;
    // Collects the messages raised by the name rules, so that tests can count them and read their
    // text id, type and arguments.
    MoRecordingMessagePresenter messages{MoQueryResult::OK};
};

}  // namespace

// On save, a name that does not end in the default extension has it appended, even behind another
// one, so a.jpg becomes a.jpg.png. On open, it is added only to a name that has no extension, so
// notes.md stays as it is. An empty default turns the rule off in both directions.
TEST_F(OpenFileDialog, ChosenNamesFollowTheDefaultExtension) {
    struct Case {
        const char* what;
        bool isSave;
        const char16_t* defaultExt;
        const char16_t* chosen;
        const char16_t* want;
    };
    const Case cases[] = {
        {"save without an extension gets the default", true, u"png", u"/out/a", u"/out/a.png"},
        {"save with another extension gets the default after it", true, u"png", u"/out/a.jpg", u"/out/a.jpg.png"},
        {"save with the default keeps it", true, u"png", u"/out/a.png", u"/out/a.png"},
        {"open without an extension gets the default", false, u"txt", u"/doc/readme", u"/doc/readme.txt"},
        {"open with another extension keeps it", false, u"txt", u"/doc/notes.md", u"/doc/notes.md"},
        {"no default extension leaves the path", true, u"", u"/out/a.jpg", u"/out/a.jpg"},
        {"no default extension on open leaves the path", false, u"", u"/doc/readme", u"/doc/readme"},
        {"backslashes become slashes", false, u"", u"/doc\\sub\\x.txt", u"/doc/sub/x.txt"},
    };
    for (const Case& c : cases) {
        MoOpenFileDialogParams params;
        params.isSave = c.isSave;
        params.defaultExt = c.defaultExt;
        params.initialPath = u"/start/";
        answer = c.chosen;
        EXPECT_TRUE(MoOpenFileDialog(params)) << c.what;
        EXPECT_EQ(params.fileName, c.want) << c.what;
        // Asserted rather than expected, because the next check dereferences results, which stays
        // unset when nothing was chosen.
        ASSERT_TRUE(params.results) << c.what;
        // The list carries the corrected name, the same as fileName, and not the raw one the
        // presenter gave.
        EXPECT_EQ(*params.results, std::vector<UnicodeString>{c.want}) << c.what;
    }
    // Covers the whole table: correcting a name is silent, and only a refusal raises a message.
    EXPECT_TRUE(messages.requests().empty());
}

// A refusal returns false just as a cancel does, so the message is what tells them apart. The name
// .png counts as empty because nothing stands before the extension.
TEST_F(OpenFileDialog, BadNamesAreRefusedWithTheirMessage) {
    struct Case {
        const char* what;
        const char16_t* chosen;
        const char16_t* textId;
    };
    const Case cases[] = {
        {"an extension only", u"/out/.png", u"Message_ErrorFileNameEmpty"},
        {"an invalid character", u"/out/a:b.png", u"Message_ErrorFileNameInvalid"},
    };
    for (const Case& c : cases) {
        // The recorder keeps the messages of earlier cases, so each case is judged by a growth of
        // exactly one.
        const std::size_t before = messages.requests().size();
        MoOpenFileDialogParams params;
        params.isSave = true;
        params.defaultExt = u"png";
        answer = c.chosen;
        EXPECT_FALSE(MoOpenFileDialog(params)) << c.what;
        ASSERT_EQ(messages.requests().size(), before + 1) << c.what;
        EXPECT_EQ(messages.requests().back().textId, c.textId) << c.what;
        EXPECT_EQ(messages.requests().back().type, MoMsgDlgType::Error) << c.what;
    }
    // Message 2011 names the characters it refuses.
    EXPECT_EQ(messages.requests().back().arguments, std::vector<UnicodeString>{MoPath::invalidFileNameChars()});
}

TEST_F(OpenFileDialog, CancelChoosesNothingAndTheModalFlagComesBack) {
    MoOpenFileDialogParams params;
    // A cancel leaves this value in place, so a caller has to go by the return value and not by
    // whether fileName is filled.
    params.fileName = u"/kept";
    EXPECT_FALSE(MoOpenFileDialog(params));
    EXPECT_EQ(params.fileName, u"/kept");
    EXPECT_FALSE(params.results);
    EXPECT_TRUE(modalWhileOpen);
    EXPECT_FALSE(gDoesAnyDialogShowModal);

    // A flag already set stays set afterwards.
    gDoesAnyDialogShowModal = true;
    answer = u"/doc/a.txt";
    EXPECT_TRUE(MoOpenFileDialog(params));
    EXPECT_TRUE(gDoesAnyDialogShowModal);
    // The call restored the raised flag it had found. The flag is global, so it is lowered by hand
    // here, or the checks below would start with it up.
    gDoesAnyDialogShowModal = false;

    // Without a panel everything counts as cancelled.
    MoFilePanel panel = MoSetFilePanel(MoFilePanel());
    EXPECT_FALSE(MoFilePanelAvailable());
    EXPECT_FALSE(MoOpenFileDialog(params));
    EXPECT_FALSE(gDoesAnyDialogShowModal);
    MoSetFilePanel(std::move(panel));
}

TEST_F(OpenFileDialog, SavePanelsStartAtTheInitialPathWithTheDefaultExtension) {
    MoOpenFileDialogParams params;
    params.isSave = true;
    params.defaultExt = u"png";
    params.filter = u"Images|*.png";
    params.initialPath = u"/out/picture";
    // Cancelled, since no answer is set, but the request has been recorded by then.
    EXPECT_FALSE(MoOpenFileDialog(params));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, TMoFileRequest::Kind::Save);
    EXPECT_EQ(requests[0].fileName, u"picture.png");
    // The extended path is written back to the caller's params even though the dialog was
    // cancelled.
    EXPECT_EQ(params.initialPath, u"/out/picture.png");
}
