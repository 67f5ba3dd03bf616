// A project file dropped on the editor takes the current project's place
// through the opener the start-up routine installs: the question about
// unsaved changes first, then the opening.
#include "tests/app/editing/MoEditingTestUtil.h"

#include "app/compat/MoProjectOpen.h"
#include "app/editing/MoProjectOpener.h"
#include "app/model/MoBgImage.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class MoReplaceProjectTest : public MoEditingTest {
protected:
    void SetUp() override {
        MoEditingTest::SetUp();
        // Bitmaps only: no GL texture queue runs here.
        previousLoadOption_ = MoBgImage::m_iLoadOption;
        MoBgImage::m_iLoadOption = 1;
        previousOpener_ = MoSetProjectOpener(&MoReplaceProject);
        openHeroProject();
        fs::create_directories(folder.file("in"));
    }
    void TearDown() override {
        MoSetProjectOpener(previousOpener_);
        MoBgImage::m_iLoadOption = previousLoadOption_;
        MoEditingTest::TearDown();
    }
    // A copy of the fixture image outside the project.
    UnicodeString image(const std::string& name) {
        fs::copy_file(folder.file("hero/images/sheet.png"), folder.file("in/" + name));
        return folder.path("in/" + name);
    }
    int count(const UnicodeString& id) const {
        const auto ids = messageIds();
        return static_cast<int>(std::count(ids.begin(), ids.end(), id));
    }
    std::string file(const std::string& relative) const { return folder.file("hero/" + relative); }

private:
    MoProjectOpener previousOpener_ = nullptr;
    int previousLoadOption_ = 0;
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

    const auto savedAt = fs::last_write_time(file("hero.mopj"));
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
