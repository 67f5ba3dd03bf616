/*
 * Feeds shader descriptions, plain text with one "key: value" pair per line, to the parser and to
 * the file reader. Most tests append a few lines to a minimal valid description and look at the
 * one field those lines change. The rest check that the file reader refuses what is not a regular
 * file, and that a shipped description reads with its Japanese names.
 */
#include "app/settings/MoShaderInfo.h"
#include "app/foundation/MoShellUtil.h"

#include "MoSettingsTestUtil.h"
#include "tests/platform/rtl/MoTestHostileFiles.h"

#include <filesystem>

namespace {

// Without ok, a refused text fails the calling test. With ok, the result goes to the caller, which
// may expect a refusal.
MoShaderDescription parse(const std::string& text, MoLanguage language = MoLanguage::en, bool* ok = nullptr) {
    MoShaderDescription description;
    const bool read = MoParseShaderInfo(text, language, description);
    if (ok) *ok = read;
    else EXPECT_TRUE(read) << text;
    return description;
}

// Parses on its own, so a test adds just the lines it is about. An added line with the same key
// replaces the one here, since the last pair wins.
const std::string kRequired = "id: glow\nname: Glow\nvs: glow.vert\nfs: glow.frag\n";

} // namespace

TEST(MoShaderInfo, PairsAreTrimmedAndTheLastOneWins) {
    // The text starts with a byte order mark and mixes tabs, spaces and CRLF ends. "id = other"
    // has no colon and so is no pair, which is why the id stays "glow". The unknown key does not
    // fail the parse.
    const MoShaderDescription d =
        parse("\xEF\xBB\xBF \t id \t:\t glow \r\nname: First\r\nname: Glow\r\n\r\nvs: sub/glow.vert\r\nfs: glow.frag"
              "\r\nid = other\r\nurl: http://x\r\nunknown: 1\r\n");
    EXPECT_EQ(d.id, u"glow");
    EXPECT_EQ(d.name, u"Glow");
    EXPECT_EQ(d.vs, u"sub/glow.vert");
    EXPECT_EQ(d.fs, u"glow.frag");
    // Bytes after a zero byte are not read.
    EXPECT_EQ(parse(kRequired + std::string("name: Cut", 9) + '\0' + "name: Hidden\n").name, u"Cut");
}

TEST(MoShaderInfo, RequiredKeysAndLanguageNames) {
    struct Case { std::string text; MoLanguage language; bool ok; const char16_t* name; };
    // An id containing a colon is refused, as is a text without id or fs. A name for the chosen
    // language can stand in for the plain one, so "name-en" alone is enough for en but not for ja.
    // In the last row zh has no name of its own and falls back to "Glow".
    const Case cases[] = {
        {"name: Glow\nvs: a\nfs: b\n", MoLanguage::en, false, u""},
        {"id: a:b\nname: Glow\nvs: a\nfs: b\n", MoLanguage::en, false, u""},
        {"id: x\nname: Glow\nvs: a\n", MoLanguage::en, false, u""},
        {"id: x\nname-en: Glow EN\nvs: a\nfs: b\n", MoLanguage::en, true, u"Glow EN"},
        {"id: x\nname-en: Glow EN\nvs: a\nfs: b\n", MoLanguage::ja, false, u""},
        {"id: x\nname: Glow\nname-ja: グロー\nvs: a\nfs: b\n", MoLanguage::ja, true, u"グロー"},
        {"id: x\nname: Glow\nname-ja: グロー\nvs: a\nfs: b\n", MoLanguage::zh, true, u"Glow"},
    };
    for (const Case& c : cases) {
        bool ok = false;
        const MoShaderDescription d = parse(c.text, c.language, &ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (ok) {
            EXPECT_EQ(d.name, c.name) << c.text;
        }
    }
    // Keys count parameters from 1 and the arrays from 0, so p3 lands in name[2]. The English name
    // beats the plain one, and a parameter without a name keeps an empty one.
    const MoShaderDescription d = parse(kRequired + "p3name: Power\np3name-en: Strength\np4name: Size\n");
    EXPECT_EQ(d.info.name[2], u"Strength");
    EXPECT_EQ(d.info.name[3], u"Size");
    EXPECT_EQ(d.info.name[0], u"");
}

TEST(MoShaderInfo, FlagsNumbersAndConsistentRanges) {
    struct Flag { const char* value; bool want; };
    // Just "0" and "false", in either case shown, switch a parameter off. Other words count as on,
    // even "no" and "off".
    for (const Flag& f : {Flag{"FALSE", false}, Flag{"0", false}, Flag{"false", false}, Flag{"no", true},
                          Flag{"off", true}, Flag{"1", true}, Flag{"Yes", true}}) {
        EXPECT_EQ(parse(kRequired + "p2enable: " + f.value + "\n").info.enable[1], f.want) << f.value;
    }
    // Without the key the parameter is off.
    EXPECT_FALSE(parse(kRequired).info.enable[1]);

    struct Number { const char* lines; float min, max, def; };
    // A number is read as far as it goes, so "0.5abc" is 0.5 and "letters" is 0, while the
    // overflowing 1e999 leaves the default of -1. Afterwards the range is made consistent: a
    // minimum of 5 over a maximum of 2 lifts the maximum to 5, and the default value is moved into
    // the range, as 9 becomes 1 and 0 becomes 0.5 in the second row.
    const Number numbers[] = {
        {"", -1, 1, 0},
        {"p1min: 0.5abc\n", 0.5f, 1, 0.5f},
        {"p1min: letters\n", 0, 1, 0},
        {"p1min: 1e999\n", -1, 1, 0},
        {"p1min: -2E1\np1max: 0x10\n", -20, 16, 0},
        {"p1min: 5\np1max: 2\n", 5, 5, 5},
        {"p1def: 9\n", -1, 1, 1},
        {"p1def: -9\n", -1, 1, -1},
    };
    for (const Number& n : numbers) {
        const MoShaderParamInfo info = parse(kRequired + n.lines).info;
        EXPECT_EQ(info.min[0], n.min) << n.lines;
        EXPECT_EQ(info.max[0], n.max) << n.lines;
        EXPECT_EQ(info.def[0], n.def) << n.lines;
    }
}

// A pipe, a folder, a device or a socket named as a description is
// refused at once, as a missing file.
TEST(MoShaderInfo, WhatIsNoRegularFileIsRefusedAtOnce) {
    MoTestFolder folder;
    // The entries carry a valid description, so a refusal comes from the kind of file and not from
    // its text.
    const MoHostileFiles files(folder.folder(), ".mo-shaderinfo", kRequired);
    for (const MoHostileEntry& entry : files.entries()) {
        MoShaderDescription d;
        bool read = false;
        EXPECT_TRUE(files.returnsWithoutWaiting(
            [&] { read = MoReadShaderInfo(UnicodeString(entry.path), MoLanguage::en, d); }))
            << entry.what << " held the reader";
        // Entries with refusal 0 must read normally. For the others the description stays empty,
        // as the id shows.
        EXPECT_EQ(read, entry.refusal == 0) << entry.what;
        EXPECT_EQ(d.id, entry.refusal == 0 ? u"glow" : u"") << entry.what;
    }
}

TEST(MoShaderInfo, ShippedDescriptionsRead) {
    MoShaderDescription d;
    ASSERT_TRUE(MoReadShaderInfo(MoGetBundleResourcePath(u"shader/grayscale.mo-shaderinfo"), MoLanguage::ja, d));
    EXPECT_EQ(d.id, u"grayscale");
    EXPECT_EQ(d.name, u"グレースケール");
    EXPECT_TRUE(d.info.enable[0]);
    EXPECT_EQ(d.info.name[0], u"適用量");
    EXPECT_EQ(d.info.def[0], 1.0f);
    // The fragment shader's name is relative to the shader folder, so it is joined to that folder
    // before the check.
    EXPECT_TRUE(std::filesystem::exists(MoGetBundleResourcePath(u"shader/" + d.fs).ToUtf8()));
    EXPECT_FALSE(MoReadShaderInfo(MoGetBundleResourcePath(u"shader/none.mo-shaderinfo"), MoLanguage::ja, d));
}
