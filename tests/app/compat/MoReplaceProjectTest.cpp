// A project file dropped on the editor takes the current project's place
// through the opener the start-up routine installs: the question about
// unsaved changes first, then the opening.
#include "tests/app/editing/MoEditingTestUtil.h"

#include "app/compat/MoProjectOpen.h"
#include "app/editing/MoProjectOpener.h"

#include <chrono>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class MoReplaceProjectTest : public MoHeroProjectTest {
protected:
    void SetUp() override {
        MoHeroProjectTest::SetUp();
        previousOpener_ = MoSetProjectOpener(&MoReplaceProject);
    }
    void TearDown() override {
        MoSetProjectOpener(previousOpener_);
        MoHeroProjectTest::TearDown();
    }

private:
    MoProjectOpener previousOpener_ = nullptr;
};

// A project file dropped first takes the current project's place once its
// changes are dealt with; nothing else of the list is imported.
TEST_F(MoReplaceProjectTest, ADroppedProjectFileOpensInPlaceOfTheCurrentOne) {
    fs::copy(folder.file("hero"), folder.file("other"), fs::copy_options::recursive);
    const UnicodeString other = folder.path("other/hero.mopj");
    MoProject* const first = &project();
    first->setDirty(true);

    messages.queuePress(MoMsgDlgBtn::Cancel);
    gEditOperations->importFiles({other, image("z.png")}, true);
    EXPECT_EQ(&project(), first) << "cancelled";
    EXPECT_TRUE(first->modified);
    EXPECT_EQ(project().findImage(u"z.png"), nullptr);

    // Both files an hour old: a save within the file system's clock tick
    // would otherwise leave the time as it was.
    const auto savedAt = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(file("hero.mopj"), savedAt);
    fs::last_write_time(folder.file("other/hero.mopj"), savedAt);
    messages.queuePress(MoMsgDlgBtn::No);
    gEditOperations->importFiles({other}, true);
    ASSERT_NE(gController.project, nullptr);
    EXPECT_EQ(project().path, other);
    EXPECT_EQ(fs::last_write_time(file("hero.mopj")), savedAt) << "No saves nothing";

    // Yes saves the changes first.
    project().setDirty(true);
    gEditOperations->importFiles({folder.path("hero/hero.mopj")}, true);
    ASSERT_NE(gController.project, nullptr);
    EXPECT_EQ(project().path, folder.path("hero/hero.mopj"));
    EXPECT_EQ(count(u"Message_QuerySaveAllFiles"), 3);
    EXPECT_GT(fs::last_write_time(folder.file("other/hero.mopj")), savedAt);
}

} // namespace
