// The two image choosers: what they ask the file panel and what they hand
// back.
#include "app/model/MoImageFileDialogs.h"

#include "app/foundation/MoFileDialog.h"
#include "app/model/MoBgImage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Answers the panel with `answer` (cancels when empty) and keeps what it
// was asked.
class ImagePanels : public testing::Test {
protected:
    void SetUp() override {
        previous = MoSetFilePanel([this](const MoOpenFileDialogParams& params, UnicodeString& path) {
            asked.push_back(params);
            // The path is overwritten even on a cancel, so code under test that copied the path
            // without looking at the returned false would lose its old value.
            path = answer;
            return !answer.IsEmpty();
        });
    }
    void TearDown() override { MoSetFilePanel(std::move(previous)); }

    MoFilePanel previous;
    std::vector<MoOpenFileDialogParams> asked;
    UnicodeString answer;
};

}  // namespace

TEST_F(ImagePanels, ReferenceImageOpensAtTheCurrentPathWithItsExtension) {
    struct Case {
        const char* what;
        const char16_t* current;
        const char16_t* defaultExt;
    };
    const Case cases[] = {
        {"an image keeps its extension", u"/p/images/sheet.jpg", u"jpg"},
        {"a folder defaults to png", u"/p/images/", u"png"},
    };
    for (const Case& c : cases) {
        asked.clear();
        // The answer has no extension, so the one in the result must have been added from the
        // default: other becomes other.jpg for the first case and other.png for the folder.
        answer = u"/p/images/other";
        UnicodeString result = u"kept";
        EXPECT_TRUE(MoSelectRefImageFile(c.current, result)) << c.what;
        ASSERT_EQ(asked.size(), 1u) << c.what;
        EXPECT_FALSE(asked[0].isSave) << c.what;
        EXPECT_EQ(asked[0].initialPath, c.current) << c.what;
        EXPECT_EQ(asked[0].defaultExt, c.defaultExt) << c.what;
        EXPECT_EQ(asked[0].filter, MoBgImage::defaultFileFilter()) << c.what;
        EXPECT_EQ(result, UnicodeString(u"/p/images/other.") + c.defaultExt) << c.what;
    }
    // On a cancel the function returns false and leaves the caller's string as it was.
    answer = UnicodeString();
    UnicodeString result = u"kept";
    EXPECT_FALSE(MoSelectRefImageFile(u"/p/images/", result));
    EXPECT_EQ(result, u"kept");
}

TEST_F(ImagePanels, DestinationIsASavePanelFilteredByTheExtension) {
    answer = u"/p/images/copy";
    EXPECT_EQ(MoSelectImageDestFile(u"/p/images/sheet.png"), u"/p/images/copy.png");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].isSave);
    EXPECT_TRUE(asked[0].noOverwritePrompt);
    EXPECT_EQ(asked[0].filter, u"Image file (*.png)|*.png");
    EXPECT_EQ(asked[0].initialPath, u"/p/images/sheet.png");

    // Without an extension the pattern and the default stay empty.
    asked.clear();
    answer = u"/p/images/copy";
    // With no extension to take over, the chosen name comes back unchanged, without a trailing
    // dot, though the filter pattern still shows its bare dot.
    EXPECT_EQ(MoSelectImageDestFile(u"/p/images/sheet"), u"/p/images/copy");
    EXPECT_EQ(asked[0].filter, u"Image file (*.)|*.");
    EXPECT_EQ(asked[0].defaultExt, u"");

    // This chooser returns the path itself and has no success flag, so a cancel is reported as an
    // empty string.
    answer = UnicodeString();
    EXPECT_EQ(MoSelectImageDestFile(u"/p/images/sheet.png"), u"");
}
