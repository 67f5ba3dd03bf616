// The queries whose "do not ask again" box is stored in the preferences.
#include "app/editing/MoController.h"
#include "app/editing/MoQueryGoNotUndoable.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/project/MoProject.h"
#include "app/settings/MoOptions.h"
#include "app/model/MoCellMapAutoLoad.h"
#include "tests/app/foundation/MoTestTexts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// Checks two confirmation queries, the one before a command that cannot be undone and the one
// before a cell map is loaded, and how ticking the box in them reaches the preferences. The
// fixture loads the global options from a file of its own before each test and destroys them
// afterwards. A test installs a presenter that answers in place of the user, calls the query, then
// compares its return value, gOptions and the text saved on disk.
class Queries : public testing::Test {
protected:
    void SetUp() override {
        // Tests of this file run side by side: each process its own file.
        optionPath = std::filesystem::temp_directory_path() / ("mo_queries_options_" + std::to_string(getpid()) + ".moop");
        // A process that had the same id may have left its file behind; the check for an empty
        // file would then read old options.
        std::filesystem::remove(optionPath);
        MoOptions::loadFromFile(UnicodeString(optionPath.string()), true, nullptr, MoDocumentBase::defaultIoOptions);
    }
    void TearDown() override {
        MoOptions::destroy();
        std::filesystem::remove(optionPath);
    }
    std::string savedOptions() const {
        std::ifstream in(optionPath);
        std::stringstream s;
        // With no file on disk nothing is inserted and the result is an empty string, so "not
        // saved" and "saved empty" look the same to the tests.
        s << in.rdbuf();
        return s.str();
    }

    MoTestTexts texts;
    std::filesystem::path optionPath;
};

}  // namespace

TEST_F(Queries, NotUndoableQueryTickedAndAnsweredNoSavesTheOption) {
    MoRecordingMessagePresenter presenter(MoQueryResult::No);
    struct Ticks : MoMessagePresenter {
        int present(const MoMessageRequest& request, MoMsgDlgHandler*) override {
            caption = request.checkBoxText;
            if (request.checkBox) *request.checkBox = true;
            return MoQueryResult::No;
        }
        UnicodeString caption;
    } ticks;
    MoMessagePresenter* previous = MoSetMessagePresenter(&ticks);
    EXPECT_FALSE(MoQueryGoNotUndoableCommand()) << "No: the command does not run";
    EXPECT_EQ(ticks.caption, u"Do not show this message again.");
    EXPECT_TRUE(gOptions->dontQueryGoNotUndoableCommand);
    EXPECT_NE(savedOptions().find("<dontQueryGoNotUndoableCommand>1<"), std::string::npos);
    // With the recorder back in place, a second question would be recorded and answered No. The
    // true result and the empty request list together show that the stored option decided.
    MoSetMessagePresenter(previous);
    EXPECT_TRUE(MoQueryGoNotUndoableCommand()) << "not asked again";
    EXPECT_TRUE(presenter.requests().empty());
}

TEST_F(Queries, CellMapQueryShowsRelativePathsInTheProjectsCellMapFolder) {
    auto* project = new MoProject(u"/work/hero/hero.mopj");
    gController.SetCurrentProject(project, true);
    MoRecordingMessagePresenter presenter(MoQueryResult::Yes);
    EXPECT_TRUE(MoQueryCellMapAutoLoad(u"maps/body.moce"));
    EXPECT_TRUE(MoQueryCellMapAutoLoad(u"/elsewhere/face.moce"));
    ASSERT_EQ(presenter.requests().size(), 2u);
    EXPECT_EQ(presenter.requests()[0].textId, u"Message_QueryCellMapAutoLoad");
    // The relative path is shown below the project's cell map folder, while the absolute one in
    // the second request is shown unchanged.
    EXPECT_EQ(presenter.requests()[0].arguments,
              std::vector<UnicodeString>{project->getBaseDirectory(MoBaseDirType::cellMap) + u"/maps/body.moce"});
    EXPECT_EQ(presenter.requests()[1].arguments, std::vector<UnicodeString>{u"/elsewhere/face.moce"});
    EXPECT_FALSE(presenter.requests()[0].checkBoxText.IsEmpty());
    EXPECT_TRUE(savedOptions().empty()) << "unchanged options are not saved";
    // The controller has to let go of the project before it is deleted, or it would keep a pointer
    // to freed memory.
    gController.SetCurrentProject(nullptr, true);
    delete project;
}

TEST_F(Queries, CellMapQueryTickedSkipsLaterQuestions) {
    struct Ticks : MoMessagePresenter {
        int present(const MoMessageRequest& request, MoMsgDlgHandler*) override {
            ++asked;
            if (request.checkBox) *request.checkBox = true;
            return MoQueryResult::No;
        }
        int asked = 0;
    } ticks;
    MoMessagePresenter* previous = MoSetMessagePresenter(&ticks);
    EXPECT_FALSE(MoQueryCellMapAutoLoad(u"/maps/a.moce"));
    // The presenter would answer No again, so true can only come from the stored option: a ticked
    // box means loading without asking, even though the first answer was No.
    EXPECT_TRUE(MoQueryCellMapAutoLoad(u"/maps/b.moce"));
    EXPECT_EQ(ticks.asked, 1);
    EXPECT_TRUE(gOptions->cellMapAutoLoad);
    EXPECT_NE(savedOptions().find("cellMapAutoLoad"), std::string::npos);
    MoSetMessagePresenter(previous);
}
