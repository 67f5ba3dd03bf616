// The property-list writer and the sheet's files: exact bytes of the frame
// tables (the property list and the Lua table, trimmed and not), the
// ordinal order of keys, and the files read back by the engines' own kind
// of readers (plistlib, lua5.4, pngcheck and Pillow) with every frame cut
// from the sheet equal to the frame it was made of.

#include "app/export/MoSpriteSheetFiles.h"
#include "tests/app/export/ExportTestSupport.h"
#include "tests/app/export/SheetTestSupport.h"
#include "tests/app/imaging/QdiTestSupport.h"

#include "app/foundation/MoAtomicFile.h"
#include "app/foundation/MoOutputFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using MoPlistArchive::value;

// Every expected property list below starts with this text, so a change to the writer's header is
// made here once.
const std::string kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";

std::string plistOf(const value& root) {
    MoPlistArchive::Archive archive;
    archive.version = u"1.0";
    archive.root = root;
    return archive.text();
}

// Keys are added out of order on purpose. Ordinal order compares code units, so B (0x42) comes
// before a (0x61), and ab comes between a and b.
TEST(PlistArchiveTest, WritesKeysInOrdinalOrderAndEachKindAsItsElement) {
    value root{MoPlistArchive::dictionary()};
    root[u"b"] = u"2";
    root[u"B"] = u"1";
    root[u"a"] = u"<&>";
    root[u"ab"] = std::int32_t(-5);
    root[u"zero"] = std::int32_t(0);
    root[u"yes"] = true;
    root[u"no"] = false;
    root[u"empty"] = value{MoPlistArchive::dictionary()};
    // Asking for a key that is not there adds it, and the first append turns the new value into an
    // array.
    value& members = root[u"list"];
    members.append(u"x");
    members.append(std::int32_t(7));
    EXPECT_EQ(plistOf(root), kHead +
                                 "\t<dict>\n"
                                 "\t\t<key>B</key>\n\t\t<string>1</string>\n"
                                 "\t\t<key>a</key>\n\t\t<string>&lt;&amp;&gt;</string>\n"
                                 "\t\t<key>ab</key>\n\t\t<integer>-5</integer>\n"
                                 "\t\t<key>b</key>\n\t\t<string>2</string>\n"
                                 "\t\t<key>empty</key>\n\t\t<dict />\n"
                                 "\t\t<key>list</key>\n\t\t<array>\n\t\t\t<string>x</string>\n\t\t\t<integer>7</integer>\n\t\t</array>\n"
                                 "\t\t<key>no</key>\n\t\t<false />\n"
                                 "\t\t<key>yes</key>\n\t\t<true />\n"
                                 "\t\t<key>zero</key>\n\t\t<integer>0</integer>\n"
                                 "\t</dict>\n"
                                 "</plist>\n");
    // A copy is deep: changing the original afterwards leaves it as it was.
    const value copy = root;
    // The copy's text is taken before the original changes. The last check of the group shows that
    // the original's text did change, so the equality before it means something.
    const std::string before = plistOf(copy);
    root[u"list"].append(true);
    root[u"zz"] = u"late";
    EXPECT_EQ(plistOf(copy), before);
    EXPECT_NE(plistOf(root), before);
    // Keys beyond the basic plane sort by their code units.
    value wide{MoPlistArchive::dictionary()};
    // U+FF41 is the single unit FF41, while U+1F600 is the pair D83D DE00. D83D is the smaller, so
    // the emoji comes first, although its code point and its UTF-8 bytes (F0 against EF) are the
    // greater.
    wide[u"\uFF41"] = true;
    wide[u"\U0001F600"] = true;
    const std::string text = plistOf(wide);
    EXPECT_LT(text.find("\xF0\x9F\x98\x80"), text.find("\xEF\xBD\x81"));
}

// The entry of the worked example: rendered 64 x 64, margin 2, visible box
// 10..30 x 20..50, placed at (100, 200); without trimming as MakeUp leaves it.
std::unique_ptr<MoPackedTextureBuilder> workedExample(bool trim) {
    // Builds the entry by hand, without running the packer, so the expected numbers depend only on
    // the table writers and on sourceRect.
    auto builder = std::make_unique<MoPackedTextureBuilder>();
    builder->sheetWidth = 1024;
    builder->sheetHeight = 512;
    MoPackedTextureEntry e;
    e.width = e.height = 64;
    e.margin = 2;
    // Only the left and top follow the flag. The right and bottom stay at 30 and 50 even when
    // nothing is trimmed, so the untrimmed size must come from width and height.
    e.trimLeft = trim ? 10 : 0;
    e.trimTop = trim ? 20 : 0;
    e.trimRight = 30;
    e.trimBottom = 50;
    // Trimmed, this is the visible box widened by the margin: 8..32 x 18..52, or 24 x 34.
    // Untrimmed, it is the whole image with its margin: -2..66 both ways, or 68 x 68.
    const MoPackedTextureEntry::Rect source = e.sourceRect(trim);
    e.packedLeft = 100;
    e.packedTop = 200;
    e.packedRight = 100 + source.right - source.left;
    e.packedBottom = 200 + source.bottom - source.top;
    // The placed rectangle is the source box moved by the packed position, so trimmed it starts at
    // 108, 218 and not at 100, 200. The property list shows it as sourceColorRect.
    e.placedRect = {source.left + 100, source.top + 200, source.right + 100, source.bottom + 200};
    e.placed = true;
    builder->entries.push_back(std::move(e));
    return builder;
}

// The three strings are what trimming changes. The source size is {68,68} either way: 64 and a
// margin of 2 on both sides.
std::string framesPlist(const std::string& frame, const std::string& offset, const std::string& colorRect) {
    return kHead +
           "\t<dict>\n"
           "\t\t<key>frames</key>\n"
           "\t\t<dict>\n"
           "\t\t\t<key>frame000</key>\n"
           "\t\t\t<dict>\n"
           "\t\t\t\t<key>frame</key>\n\t\t\t\t<string>" + frame + "</string>\n"
           "\t\t\t\t<key>offset</key>\n\t\t\t\t<string>" + offset + "</string>\n"
           "\t\t\t\t<key>rotated</key>\n\t\t\t\t<false />\n"
           "\t\t\t\t<key>sourceColorRect</key>\n\t\t\t\t<string>" + colorRect + "</string>\n"
           "\t\t\t\t<key>sourceSize</key>\n\t\t\t\t<string>{68,68}</string>\n"
           "\t\t\t</dict>\n"
           "\t\t</dict>\n"
           "\t\t<key>metadata</key>\n"
           "\t\t<dict>\n"
           "\t\t\t<key>format</key>\n\t\t\t<integer>2</integer>\n"
           "\t\t\t<key>realTextureFileName</key>\n\t\t\t<string>hero.png</string>\n"
           "\t\t\t<key>size</key>\n\t\t\t<string>{1024,512}</string>\n"
           "\t\t\t<key>textureFileName</key>\n\t\t\t<string>hero.png</string>\n"
           "\t\t</dict>\n"
           "\t</dict>\n"
           "</plist>\n";
}

// The position is 100, 200 with and without trimming, so only the size and the source corner are
// parameters.
std::string framesLua(int w, int h, int sourceX, int sourceY) {
    const auto n = [](int v) { return std::to_string(v); };
    return "local sheetData = {}\n"
           "sheetData.frames = {\n"
           "\t\t\t{\n"
           "\t\t\t\tx = 100,\n"
           "\t\t\t\ty = 200,\n"
           "\t\t\t\twidth = " + n(w) + ",\n"
           "\t\t\t\theight = " + n(h) + ",\n"
           "\t\t\t\tsourceX = " + n(sourceX) + ",\n"
           "\t\t\t\tsourceY = " + n(sourceY) + ",\n"
           "\t\t\t\tsourceWidth = 68,\n"
           "\t\t\t\tsourceHeight = 68,\n"
           "\t\t\t},\n"
           "\t}\n"
           "return sheetData\n";
}

TEST(SheetFilesTest, TheWorkedExampleIsWrittenByteForByte) {
    const auto trimmed = workedExample(true);
    // The offset runs from the centre of the full image to the centre of the trimmed one. Across
    // it is 10 - (68 - 24) / 2 = -12. Down it is 20 - (68 - 34) / 2 = 3, written as -3 because the
    // sign of y is turned round.
    EXPECT_EQ(MoSheetPropertyList(*trimmed, u"hero").text(),
              framesPlist("{{100,200},{24,34}}", "{-12,-3}", "{{108,218},{24,34}}"));
    // The Lua table gives the corner of the visible box, 10 and 20, without the margin that the
    // property list's rectangle includes.
    EXPECT_EQ(MoSheetLuaTable(*trimmed), framesLua(24, 34, 10, 20));
    const auto whole = workedExample(false);
    EXPECT_EQ(MoSheetPropertyList(*whole, u"hero").text(),
              framesPlist("{{100,200},{68,68}}", "{0,0}", "{{98,198},{68,68}}"));
    EXPECT_EQ(MoSheetLuaTable(*whole), framesLua(68, 68, 0, 0));

    // An odd difference of sizes: its half truncates toward zero.
    const auto odd = workedExample(true);
    // The placed width becomes 19, so the difference is 49, its half 24 and the offset -14. The
    // packed rectangle keeps its width, which shows that the offset is worked out from the placed
    // one.
    odd->entries[0].placedRect.right -= 5;
    EXPECT_EQ(MoSheetFrameOf(odd->entries[0]).ox, 10 - (68 - 19) / 2);
}

TEST(SheetFilesTest, KeysSortOrdinallyWhileTheLuaTableKeepsRenderOrder) {
    MoPackedTextureBuilder builder;
    builder.sheetWidth = builder.sheetHeight = 4096;
    // 1001 entries reach the first index with four digits. Each entry's x is its own index, so a
    // position in the Lua text tells which entry stands there.
    for (int i = 0; i < 1001; ++i) {
        MoPackedTextureEntry e;
        e.width = e.height = 4;
        e.trimRight = e.trimBottom = 4;
        e.packedLeft = i;
        e.placedRect = {i, 0, i + 4, 4};
        e.placed = true;
        builder.entries.push_back(std::move(e));
    }
    const std::string plist = MoSheetPropertyList(builder, u"n").text();
    const std::size_t k100 = plist.find("<key>frame100</key>"), k1000 = plist.find("<key>frame1000</key>"),
                      k101 = plist.find("<key>frame101</key>"), k999 = plist.find("<key>frame999</key>");
    // The number is padded to three digits but not cut to them, so entry 1000 is frame1000 and
    // sorts between frame100 and frame101.
    ASSERT_NE(k1000, std::string::npos);
    EXPECT_LT(k100, k1000);
    EXPECT_LT(k1000, k101);
    EXPECT_LT(k101, k999);
    const std::string lua = MoSheetLuaTable(builder);
    // The comma belongs to the search: without it, x = 100 would also match x = 1000.
    EXPECT_LT(lua.find("x = 999,"), lua.find("x = 1000,"));
    EXPECT_LT(lua.find("x = 100,"), lua.find("x = 101,"));
}

class SheetFilesOnDisk : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::path(qditest::makeTempDir());
    }
    void TearDown() override { fs::remove_all(folder); }

    // Three frames of different sizes and boxes, packed and drawn.
    void build(bool trim, int margin, int algorithm) {
        // A test may build several times. A new builder keeps the frames and the sheet of the
        // round before out of this one.
        builder = std::make_unique<MoPackedTextureBuilder>();
        builder->sheetWidth = 128;
        builder->sheetHeight = 64;
        ASSERT_TRUE(builder->createSheet());
        builder->margin = margin;
        builder->borderPadding = 2;
        builder->shapePadding = 1;
        // The boxes differ in what trimming can cut: uneven borders on the first, nothing on the
        // second, and all but a strip 2 wide and 23 high on the third.
        const struct { int w, h, l, t, r, b; } frames[] = {{33, 20, 3, 5, 30, 17}, {16, 16, 0, 0, 16, 16}, {40, 25, 9, 2, 11, 25}};
        for (const auto& f : frames)
            ASSERT_TRUE(builder->addImage(*sheettest::image(f.w, f.h, f.l, f.t, f.r, f.b, 0xC0000000, true)));
        builder->MakeUp(false, trim, algorithm);
        frameFiles.clear();
        for (std::size_t i = 0; i < builder->entries.size(); ++i) {
            const std::string path = (folder / ("frame" + std::to_string(i) + ".png")).string();
            std::vector<std::uint8_t> png;
            // These files are the reference for the reader script: each holds an entry's own
            // bitmap, encoded apart from the sheet.
            ASSERT_TRUE(MoEncodeSheetPng(*builder->entries[i].bitmap, png));
            ASSERT_TRUE(MoWriteWholeFile(UnicodeString(path), png.data(), png.size()));
            frameFiles.push_back(path);
        }
    }
    // Hands the script the sheet, one table and then the frame files in the order of the entries.
    // What it prints is shown only when it fails.
    bool readersAgree(const std::string& data) {
        std::vector<std::string> argv{"/usr/bin/python3", "-B", std::string(MO_SOURCE_DIR) + "/tests/app/export/check_sheet.py",
                                      (folder / "hero.png").string(), (folder / data).string()};
        argv.insert(argv.end(), frameFiles.begin(), frameFiles.end());
        std::string output;
        const bool ok = qditest::run(argv, &output);
        if (!ok) ADD_FAILURE() << output;
        return ok;
    }

    fs::path folder;
    std::unique_ptr<MoPackedTextureBuilder> builder;
    std::vector<std::string> frameFiles;
};

TEST_F(SheetFilesOnDisk, TheReadersFindEveryFrameWhereTheTablesSay) {
    const UnicodeString out = UnicodeString(folder.string());
    struct Run {
        bool trim;
        int margin, algorithm, format;
        const char* data;
    };
    // Format 0 writes the property list and format 1 the Lua table. Over the four runs each format
    // meets both algorithms.
    for (const Run& r : {Run{true, 2, 0, 0, "hero.plist"}, Run{false, 1, 1, 1, "hero.lua"}, Run{true, 0, 1, 0, "hero.plist"},
                         Run{true, 3, 0, 1, "hero.lua"}}) {
        build(r.trim, r.margin, r.algorithm);
        EXPECT_TRUE(MoWriteSheetFiles(out, u"hero", r.format, *builder).empty());
        // Every round overwrites hero.png, so a table fits the image only until the next round.
        // The check must follow its own write.
        EXPECT_TRUE(readersAgree(r.data)) << r.data << " trim " << r.trim << " margin " << r.margin;
    }
    // Both tables stand beside each other: writing one leaves the other.
    EXPECT_EQ(exporttest::filesIn(folder.string()).count("hero.plist"), 1u);
    EXPECT_EQ(exporttest::filesIn(folder.string()).count("hero.lua"), 1u);
    // Another format index writes the image alone.
    fs::remove(folder / "hero.png");
    // What the rounds above wrote must go first, or the exact list of files below would count it.
    fs::remove(folder / "hero.lua");
    fs::remove(folder / "hero.plist");
    // The result lists the paths that could not be written, so empty means success. An unknown
    // format is not a failure.
    EXPECT_TRUE(MoWriteSheetFiles(out, u"hero", 2, *builder).empty());
    EXPECT_EQ(exporttest::filesIn(folder.string()), (std::set<std::string>{"frame0.png", "frame1.png", "frame2.png", "hero.png"}));
}

TEST_F(SheetFilesOnDisk, FilesThatCannotBeWrittenAreReportedInOrder) {
    build(true, 0, 0);
    const UnicodeString missing = UnicodeString((folder / "no" / "such").string());
    const std::vector<UnicodeString> failed = MoWriteSheetFiles(missing, u"hero", 1, *builder);
    // Stops the test before the indexing below if the list is shorter. The image is tried first,
    // and its failure does not keep the table from being tried.
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_EQ(failed[0], missing + u"/hero.png");
    EXPECT_EQ(failed[1], missing + u"/hero.lua");
    EXPECT_FALSE(fs::exists(folder / "no"));
}

// An export killed while it wrote (where the file system names temporary
// files from the start) left its temporary file: the next export into that
// folder removes it before it writes.
TEST_F(SheetFilesOnDisk, AnExportRemovesWhatAKilledExportLeftInItsFolder) {
    build(true, 0, 0);
    // The child exits at once and is waited for, which yields the id of a process that has really
    // ended. _exit leaves the buffers and exit handlers copied from the parent alone.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    // The temporary name is made with the ended child's id, as if that process had left the file.
    std::ofstream(folder / MoAtomicFile::temporaryName(int(child), 3)) << "half a sheet";
    EXPECT_TRUE(MoWriteSheetFiles(UnicodeString(folder.string()), u"hero", 1, *builder).empty());
    // The exact set shows two things: the old temporary file is gone, and this export left none of
    // its own.
    EXPECT_EQ(exporttest::filesIn(folder.string()),
              (std::set<std::string>{"frame0.png", "frame1.png", "frame2.png", "hero.lua", "hero.png"}));
}

// The sheet's pixels, in the builder's words, are the image's straight
// colour and alpha.
TEST(SheetFilesTest, TheSheetImageHoldsTheColourAndAlphaOfEveryPixel) {
    // The visible box covers columns 1 and 2 of three, so column 0 stays transparent. The colour
    // word is alpha 80, red 20, green 40, blue 60, in hex.
    const std::unique_ptr<TBitmap> sheet = sheettest::image(3, 2, 1, 0, 3, 2, 0x80204060);
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(MoEncodeSheetPng(*sheet, png));
    // The process id in the name keeps test processes that run at the same time from sharing the
    // file.
    const fs::path path = fs::temp_directory_path() / ("mo-sheet-colour-" + std::to_string(::getpid()) + ".png");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    int width = 0, height = 0;
    qditest::Bytes rgba;
    ASSERT_TRUE(qditest::pillowRGBA(path.string(), &width, &height, &rgba));
    fs::remove(path);
    ASSERT_EQ(rgba.size(), 3u * 2 * 4);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const std::uint8_t* p = &rgba[std::size_t(y * 3 + x) * 4];
            const std::vector<int> got{p[0], p[1], p[2], p[3]};
            // Straight colour means the channels are not multiplied by alpha. Multiplied by 0x80
            // they would read 0x10, 0x20, 0x30.
            const std::vector<int> want = x == 0 ? std::vector<int>{0, 0, 0, 0} : std::vector<int>{0x20, 0x40, 0x60, 0x80};
            EXPECT_EQ(got, want) << x << ", " << y;
        }
}

}  // namespace
