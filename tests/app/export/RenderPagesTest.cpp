// The pages beside rendered images: the HTML5 page filled from a template
// of the resources, the fixed page of the animated kinds, and the
// replacement that always ends.

#include "tests/app/export/RenderJobScene.h"

#include "app/export/MoPreviewExporter.h"
#include "tests/app/export/ExportTestSupport.h"
#include "platform/ui/Bitmap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using exporttest::readText;

// The exporter finds its template through MOTILOOM_RES, so each test points that variable at a
// resource folder of its own inside the scene's folder and fills it as it needs.
class RenderPagesTest : public RenderJobScene {
protected:
    void SetUp() override {
        // The scene goes first: resources is built from the folder it provides.
        RenderJobScene::SetUp();
        resources = folder / "res";
        // An ofstream creates no folders, so without this writeTemplate would write nothing and
        // report nothing.
        fs::create_directories(resources / "template");
        ::setenv("MOTILOOM_RES", resources.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("MOTILOOM_RES");
        RenderJobScene::TearDown();
    }
    void writeTemplate(const std::string& text) {
        // Binary mode keeps the line ends just as the test gives them. The unnamed stream closes
        // at the end of the statement, so the file is complete before the exporter opens it.
        std::ofstream(resources / "template" / "template_html5.txt", std::ios::binary) << text;
    }
    // Fills the page for a 320 x 240 target and returns its text, read from the base name plus
    // .html in the scene's folder.
    std::string html5(const UnicodeString& base, int fileNumber, int start, int end, int step) {
        exporter.targetWidth = 320;
        exporter.targetHeight = 240;
        EXPECT_EQ(exporter.OutputPreviewHTML5(UnicodeString(folder.string()), base, fileNumber, start, end, step),
                  MoPageWritten::written);
        return readText((folder / (base.ToUtf8() + ".html")).string());
    }

    fs::path resources;
    MoPreviewExporter exporter;
};

TEST_F(RenderPagesTest, Html5PageFillsEveryPlaceholderAndEndsLinesWithLineFeeds) {
    writeTemplate("<{%d1}x{%d2} every {%d3} ms>\r\n{%s1}[{%d1}]\r\n");
    // The 33 ms belong to a step of 1. The second call below has a step of 5 and expects 165,
    // which is 5 x 33: the step multiplies milliseconds that are already whole.
    EXPECT_EQ(html5(u"walk", 0, 0, 2, 1),
              "<320x240 every 33 ms>\n"
              "\t\t\t\t'./walk_0000.png',\n\t\t\t\t'./walk_0001.png',\n\t\t\t\t'./walk_0002.png',\n"
              "[320]\n");
    // One frame when start and end are the same; the numbers follow the
    // start file number.
    EXPECT_EQ(html5(u"one", 41, 7, 7, 5), "<320x240 every 165 ms>\n\t\t\t\t'./one_0041.png',\n[320]\n");
}

TEST_F(RenderPagesTest, Html5PageTakesNamesAsTheyAre) {
    writeTemplate("{%s1}");
    // Its UTF-8 bytes; a placeholder in the name stays, and the
    // replacement ends.
    EXPECT_EQ(html5(u"\u6b69\u304f", 0, 0, 0, 1), "\t\t\t\t'./\xe6\xad\xa9\xe3\x81\x8f_0000.png',\n");
    // Inserted text is not searched again. If it were, each pass would find the {%s1} that the
    // name has just brought in.
    EXPECT_EQ(html5(u"a{%s1}", 0, 0, 1, 1), "\t\t\t\t'./a{%s1}_0000.png',\n\t\t\t\t'./a{%s1}_0001.png',\n");
    // A template without placeholders is written unchanged.
    writeTemplate("plain\n");
    EXPECT_EQ(html5(u"plain", 0, 0, 3, 1), "plain\n");
}

TEST_F(RenderPagesTest, Html5PageNeedsItsTemplateAndAnAnimation) {
    LogRecorder recorder;
    exporter.targetWidth = exporter.targetHeight = 10;
    EXPECT_EQ(exporter.OutputPreviewHTML5(UnicodeString(folder.string()), u"none", 0, 0, 1, 1),
              MoPageWritten::notNeeded);
    // The missing template is noticed before the page is created, so no empty file stays behind.
    EXPECT_FALSE(fs::exists(folder / "none.html"));
    EXPECT_EQ(recorder.count("OutputPreviewHTML5: cannot open file: template_html5.txt"), 1);

    writeTemplate("{%s1}");
    // The template exists from here on, which leaves the missing animation as the one reason for
    // notNeeded.
    MoAnimePlayer::instance()->change(nullptr);
    EXPECT_EQ(exporter.OutputPreviewHTML5(UnicodeString(folder.string()), u"none", 0, 0, 1, 1),
              MoPageWritten::notNeeded);
    EXPECT_FALSE(fs::exists(folder / "none.html"));
    // A folder that takes no file: the page is not written.
    MoAnimePlayer::instance()->change(turn);
    EXPECT_EQ(exporter.OutputPreviewHTML5(UnicodeString((folder / "missing").string()), u"x", 0, 0, 1, 1),
              MoPageWritten::failed);
}

TEST_F(RenderPagesTest, AnimatedKindsShareOneFixedPage) {
    const UnicodeString dir(folder.string());
    // The APNG page names walk0007.png, and 7 is 3 + 4, the two numbers passed here. The GIF page
    // shows neither.
    ASSERT_TRUE(exporter.OutputPreviewGIFHTML(dir, u"walk", 3, 4));
    ASSERT_TRUE(exporter.OutputPreviewAPNGHTML(dir, u"walk", 3, 4));
    const std::string page = "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"UTF-8\">\n</head>\n"
                             "<body>\n<img src=\"{%s1}\">\n</body>\n</html>\n";
    ASSERT_EQ(page.size(), 112u);
    auto with = [&](const std::string& image) {
        std::string text = page;
        // 5 is the length of {%s1}. The lambda works on a copy, so page still holds its
        // placeholder for the second call.
        text.replace(text.find("{%s1}"), 5, image);
        return text;
    };
    EXPECT_EQ(readText((folder / "walk_gif.html").string()), with("./walk.gif"));
    EXPECT_EQ(readText((folder / "walk_png.html").string()), with("./walk0007.png"));
}

// An empty search text matches at every position, so it has to leave the text alone. A replacement
// that contains the search text ends only if the search goes on behind what was inserted.
TEST(ReplaceAllString, ReplacesEveryOccurrenceAndAlwaysEnds) {
    struct Row {
        const char* what;
        std::string text, find, replacement, result;
    } rows[] = {
        {"twice", "a{x}b{x}", "{x}", "1", "a1b1"},
        {"replacement holds the text", "{x}{x}", "{x}", "<{x}>", "<{x}><{x}>"},
        {"nothing to find", "abc", "", "z", "abc"},
        {"not there", "abc", "d", "z", "abc"},
        {"line ends", "a\r\n\r\nb", "\r\n", "\n", "a\n\nb"},
    };
    for (const Row& row : rows) {
        // The replacement changes its argument in place, and the row is const.
        std::string text = row.text;
        MoPreviewExporter::replaceAllString(text, row.find, row.replacement);
        EXPECT_EQ(text, row.result) << row.what;
    }
}

}  // namespace
