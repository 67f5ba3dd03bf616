// The optimise dialog: the lists show the nearest size and padding of the
// option and give their values back, the folder box governs the subfolder
// box and empties the paths, a chosen input proposes an output, and
// Convert refuses paths that cannot be used.

#include "app/dialogs/TProjectOptimizeDialog.h"
#include "app/foundation/MoFileDialog.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "tests/app/foundation/MoTestTexts.h"
#include "tests/platform/rtl/MoTestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using Dialog = TProjectOptimizeDialog;

// Checks the static conversions between option values and list positions without building a
// dialog. A value that is not in a list goes up to the next entry: 257 gives index 1, which reads
// back as 512, and 3000 gives index 4, which reads back as 4096. Values above the largest entry
// take the last one.
TEST(ProjectOptimizeDialogLists, SizesAndPaddingsMapBothWays) {
    const std::pair<int, int> sizes[] = {{0, 0},    {256, 0},  {257, 1},  {512, 1},  {1000, 2}, {2048, 3},
                                         {3000, 4}, {4096, 4}, {4097, 5}, {9000, 5}};
    for (const auto& [size, index] : sizes) EXPECT_EQ(Dialog::LimitSizeToIndex(size), index) << size;
    // An index outside the list is held to its ends: -1 gives 256 and 9 gives 8192.
    const std::pair<int, int> limits[] = {{-1, 256}, {0, 256}, {1, 512}, {3, 2048}, {4, 4096}, {5, 8192}, {9, 8192}};
    for (const auto& [index, size] : limits) EXPECT_EQ(Dialog::IndexToLimitSize(index), size) << index;
    // The entries are 0, 2, 4 and 8, again rounded up: 3 goes to index 2, read back as 4, and 5 to
    // index 3, read back as 8. Negative paddings become 0.
    const std::pair<int, int> paddings[] = {{-3, 0}, {0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {100, 3}};
    for (const auto& [padding, index] : paddings) EXPECT_EQ(Dialog::PaddingToIndex(padding), index) << padding;
    const std::pair<int, int> back[] = {{-1, 0}, {0, 0}, {1, 2}, {2, 4}, {3, 8}, {4, 8}};
    for (const auto& [index, padding] : back) EXPECT_EQ(Dialog::IndexToPadding(index), padding) << index;
}

// The proposal puts an "optimized" folder beside the project folder and repeats the project
// folder's name inside it. For a file the project folder is the one that holds it, for a folder
// input it is the input itself, so the flag decides how far up to go. A trailing slash makes no
// difference.
TEST(ProjectOptimizeDialogLists, AChosenInputProposesASiblingOptimizedFolder) {
    struct Case {
        const char16_t* input;
        bool folder;
        const char16_t* output;
    };
    const Case cases[] = {
        {u"/a/b/Proj/x.mopj", false, u"/a/b/optimized/Proj/x.mopj"},
        {u"/a/b/Proj", true, u"/a/b/optimized/Proj"},
        {u"/a/b/Proj/", true, u"/a/b/optimized/Proj"},
    };
    for (const Case& c : cases) EXPECT_EQ(Dialog::ProposeOutput(c.input, c.folder), UnicodeString(c.output)) << UnicodeString(c.input).ToUtf8();
}

// Runs the real dialog, but with the file panel replaced by a function that returns a prepared
// answer and with messages recorded. Each test passes an option in through show(), acts while the
// dialog is open, and reads the result from the modal result, the controls or GetOption().
class ProjectOptimizeDialog : public testing::Test {
protected:
    void SetUp() override {
        if (!Application->Initialized()) Application->Initialize();
        dialog = std::make_unique<Dialog>(nullptr);
        // Notes what the dialog asked for and answers with panelAnswer. An empty answer returns
        // false, as if the user had left the panel without choosing.
        previousPanel_ = MoSetFilePanel([this](const MoOpenFileDialogParams& params, UnicodeString& path) {
            panels.push_back(params);
            path = panelAnswer;
            return !path.IsEmpty();
        });
    }
    // The replacement captures this fixture, so the former panel has to be back before the fixture
    // is destroyed.
    void TearDown() override { MoSetFilePanel(std::move(previousPanel_)); }
    // Shows the dialog with the option; `during` acts inside it and closes it.
    int show(const MoProjectOptimizer::Option& option, const std::function<void()>& during) {
        // The option goes in before the dialog is shown, so the action queued next already finds
        // the controls filled.
        dialog->SetOption(option);
        MoUiTest::Later(during);
        return dialog->ShowModal();
    }
    // Text of the entry the box is on; it needs an entry to be selected.
    static UnicodeString shown(TPopupBox* box) { return box->Items()->Get(box->ItemIndex()); }

    MoTestTexts texts;
    // Collects the messages raised by the dialog, with OK as the answer, so a refusal can be
    // checked by its count and its text id.
    MoRecordingMessagePresenter messages{MoQueryResult::OK};
    std::unique_ptr<Dialog> dialog;
    std::vector<MoOpenFileDialogParams> panels;
    UnicodeString panelAnswer;

private:
    MoFilePanel previousPanel_;
};

// Rounding on the way in and reading on the way out: the option holds values the lists do not
// have, and GetOption() is read after Cancel.
TEST_F(ProjectOptimizeDialog, ShowsTheNearestListItemsAndCancelStillReadsTheControls) {
    MoProjectOptimizer::Option option;
    // These three are not list entries: 3000 is shown as 4096, a padding of 3 as 4, and 9000 as 8,
    // the largest padding.
    option.limitSize = 3000;
    option.borderPadding = 3;
    option.shapePadding = 9000;
    option.keepSquare = true;
    option.inputPath = u"/work/in/hero.mopj";
    option.outputPath = u"/work/out/hero.mopj";
    std::vector<UnicodeString> lists;
    bool subFoldersEnabled = true;
    UnicodeString input;
    EXPECT_EQ(show(option,
                   [&] {
                       // Read while the dialog is open and before any control is touched, so the
                       // lists show what SetOption made of the option.
                       lists = {shown(dialog->ComboBoxLimitSize), shown(dialog->ComboBoxBorderPadding),
                                shown(dialog->ComboBoxShapePadding)};
                       subFoldersEnabled = dialog->CheckBoxProcSubFolders->Enabled();
                       input = dialog->TextBoxInput->Text();
                       const std::filesystem::path folder = std::filesystem::path(MO_ARTIFACT_DIR) / "forms";
                       std::filesystem::create_directories(folder);
                       MoUiTest::ProcessEvents();
                       EXPECT_TRUE(MoUiTest::GrabToPng(
                           dialog.get(), UnicodeString((folder / "ProjectOptimizeDialog.png").string().c_str())));
                       // Entry 1 stands for 512, which is the limit expected after Cancel.
                       dialog->ComboBoxLimitSize->SetItemIndex(1);
                       MoUiTest::Click(dialog->CheckBoxCombineCellMap);
                       MoUiTest::Click(dialog->ButtonCancel);
                   }),
              mrCancel);
    EXPECT_EQ(lists, (std::vector<UnicodeString>{u"4096", u"4", u"8"}));
    EXPECT_FALSE(subFoldersEnabled);
    EXPECT_EQ(input, u"/work/in/hero.mopj") << "the paths survive the folder box being set";
    EXPECT_EQ(dialog->ComboBoxLimitSize->Items()->Count(), 6);
    // GetOption() follows the controls however the dialog was closed, so a caller has to look at
    // the modal result to know whether the choices were confirmed. The padding comes back as 4,
    // the entry shown, and not as the 3 that was passed in.
    const MoProjectOptimizer::Option& read = dialog->GetOption();
    EXPECT_EQ(read.limitSize, 512);
    EXPECT_FALSE(read.combineCellMap);
    EXPECT_TRUE(read.keepSquare);
    EXPECT_EQ(read.borderPadding, 4);
    EXPECT_EQ(read.outputPath, u"/work/out/hero.mopj");
}

TEST_F(ProjectOptimizeDialog, TheFolderBoxGovernsTheSubfolderBoxAndEmptiesBothPaths) {
    MoProjectOptimizer::Option option;
    option.inputIsFolder = true;
    option.procSubFolders = true;
    option.inputPath = u"/work/in";
    option.outputPath = u"/work/out";
    // Each variable starts with the opposite of what is expected, so the checks fail if the action
    // inside the dialog does not run.
    bool enabledBefore = false, checkedBefore = false, enabledAfter = true, checkedAfter = true;
    UnicodeString input = u"?", output = u"?";
    show(option, [&] {
        enabledBefore = dialog->CheckBoxProcSubFolders->Enabled();
        checkedBefore = dialog->CheckBoxProcSubFolders->IsChecked();
        // The option opened with this box checked, so one click turns folder input off. That
        // disables and unchecks the subfolder box and empties both paths, which belonged to the
        // other kind of input.
        MoUiTest::Click(dialog->CheckBoxInputIsFolder);
        enabledAfter = dialog->CheckBoxProcSubFolders->Enabled();
        checkedAfter = dialog->CheckBoxProcSubFolders->IsChecked();
        input = dialog->TextBoxInput->Text();
        output = dialog->TextBoxOutput->Text();
        MoUiTest::Click(dialog->ButtonCancel);
    });
    EXPECT_TRUE(enabledBefore);
    EXPECT_TRUE(checkedBefore);
    EXPECT_FALSE(enabledAfter);
    EXPECT_FALSE(checkedAfter);
    EXPECT_EQ(input, u"");
    EXPECT_EQ(output, u"");
}

TEST_F(ProjectOptimizeDialog, ConvertRefusesUnusablePathsAndTakesGoodOnes) {
    MoTestFolder folder;
    const std::string project = folder.file("Proj/x.mopj");
    std::filesystem::create_directories(folder.file("Proj"));
    // An empty file will do, as the input only has to exist for Convert to accept it.
    std::ofstream(project) << "";
    struct Case {
        const char* what;
        UnicodeString input, output;
        const char16_t* message;   // null: accepted
    };
    const UnicodeString good = UnicodeString(project);
    // The test creates no folder for this output, and the path still has to be accepted.
    const UnicodeString goodOut = folder.path("optimized/Proj/x.mopj");
    // Each refused case spoils one path and keeps the other good, so the message can be put down
    // to that path. The last case shows that the good pair passes.
    const Case cases[] = {
        {"empty input", u"", goodOut, u"Message_ErrorFileNameEmpty"},
        {"a relative input", u"Proj/x.mopj", goodOut, u"Message_ErrorFileOpenFailed"},
        {"a relative output", good, u"out/x.mopj", u"Message_ErrorFileCreateFailed"},
        {"a bad character in a folder", good, folder.path("o|ut/x.mopj"), u"Message_ErrorFilePathInvalid"},
        {"a missing input", folder.path("Proj/none.mopj"), goodOut, u"Message_ErrorFileNotFound"},
        {"usable paths", good, goodOut, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorder keeps its messages across the cases, so each round compares with the count
        // it started from.
        const std::size_t shownBefore = messages.requests().size();
        // Stays at -1 if the action does not run, which is neither of the two outcomes, open or
        // closed.
        int stillOpen = -1;
        MoProjectOptimizer::Option option;
        const int result = show(option, [&] {
            MoUiTest::Click(dialog->TextBoxInput);
            dialog->TextBoxInput->SetText(c.input);
            dialog->TextBoxOutput->SetText(c.output);
            MoUiTest::Click(dialog->ButtonOK);
            stillOpen = dialog->ModalResult() == mrNone ? 1 : 0;
            // A refused Convert leaves the dialog open, and ShowModal returns only when it closes.
            // Cancel ends it, which is why the refused cases expect mrCancel.
            if (stillOpen) MoUiTest::Click(dialog->ButtonCancel);
        });
        if (c.message) {
            // An ASSERT, because the next line reads the last request and there has to be one.
            ASSERT_EQ(messages.requests().size(), shownBefore + 1);
            EXPECT_EQ(messages.requests().back().textId, c.message);
            EXPECT_EQ(stillOpen, 1);
            EXPECT_EQ(result, mrCancel);
        } else {
            EXPECT_EQ(messages.requests().size(), shownBefore);
            EXPECT_EQ(result, mrOk);
            EXPECT_EQ(dialog->GetOption().inputPath, good);
        }
    }
}

TEST_F(ProjectOptimizeDialog, ChoosingAnInputFileProposesTheOutputOnlyWhenItIsEmpty) {
    // The panel gives this same path both times, so a different outcome of the second browse comes
    // from what the output box holds.
    panelAnswer = u"/a/b/Proj/x.mopj";
    UnicodeString proposed, kept;
    // A default option, so the output box is empty when the first file is chosen.
    show({}, [&] {
        MoUiTest::Click(dialog->ButtonInputBrowse);
        proposed = dialog->TextBoxOutput->Text();
        // Stands for a path typed by the user; the second browse must not replace it with a
        // proposal.
        dialog->TextBoxOutput->SetText(u"/mine/y.mopj");
        MoUiTest::Click(dialog->ButtonInputBrowse);
        kept = dialog->TextBoxOutput->Text();
        MoUiTest::Click(dialog->ButtonCancel);
    });
    EXPECT_EQ(proposed, u"/a/b/optimized/Proj/x.mopj");
    EXPECT_EQ(kept, u"/mine/y.mopj");
    // Guards the two front() calls below, which need at least one recorded panel.
    ASSERT_FALSE(panels.empty());
    // The input is browsed with an open panel, not a save panel, and the default extension is
    // given without its dot.
    EXPECT_FALSE(panels.front().isSave);
    EXPECT_EQ(panels.front().defaultExt, u"mopj");
}

}  // namespace
