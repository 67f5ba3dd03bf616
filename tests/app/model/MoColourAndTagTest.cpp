/*
 * Tests colours and the tags that carry them, from packed integers up to XML. The colour test pins
 * the channel order and the rounding of the byte and float forms. The tag test then relies on that
 * packing, because a tag's colour is stored in the file as eight hex digits in ARGB order. It
 * writes tags, checks the text, and reads back a hand-written file in which one tag has no colour.
 */
#include "app/model/MoBaseDirType.h"
#include "app/model/MoRgba.h"
#include "app/model/MoTag.h"
#include "app/serialization/MoXmlInputArchive.h"
#include "app/serialization/MoXmlOutputArchive.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

TEST(MoColourTest, PackedAndFloatForms) {
    MoRgba<unsigned char> grey;
    EXPECT_EQ(grey.toARGB(), 0xFF808080u);
    // The two defaults differ by one level once packed, 80 for bytes and 7F for floats, so default
    // colours of the two forms do not compare equal as integers.
    EXPECT_EQ(MoRgba<float>().toARGB(), 0xFF7F7F7Fu);
    MoRgba<unsigned char> c;
    c.fromARGB(0x12345678);
    // The constructor takes red, green, blue, alpha, while the packed form has alpha on top:
    // 0x12345678 gives alpha 12, red 34, green 56 and blue 78.
    EXPECT_EQ(c, MoRgba<unsigned char>(0x34, 0x56, 0x78, 0x12));
    EXPECT_EQ(c.toARGB(), 0x12345678u);
    MoRgba<unsigned char> fromUi;
    fromUi.fromAlphaColor(TAlphaColorRec(TAlphaColorRec::Make(3, 2, 1, 4)));
    EXPECT_EQ(fromUi, MoRgba<unsigned char>(3, 2, 1, 4));
    EXPECT_EQ(fromUi.toAlphaColor(), 0x04030201u);
    EXPECT_EQ(fromUi.toAlphaColorRec().B(), 1);
    static_assert(MoBaseDirTypeOf<MoSequencePack>() == MoBaseDirTypeOf<MoAnimePack>());
    static_assert(MoBaseDirTypeOf<MoCellMapTexture>() == MoBaseDirType::image);
    EXPECT_EQ(grey.ToString(), UnicodeString(u"r: 128 g: 128 b: 128 a: 255 "));

    // Packing a float drops the fraction, so a level that came back slightly below its whole
    // number would lose a step. All 256 levels are tried in the four channels.
    for (std::uint32_t v = 0; v < 256; ++v) {
        MoRgba<float> f;
        f.fromARGB(v << 24 | v << 16 | v << 8 | v);
        EXPECT_EQ(f.toARGB(), v << 24 | v << 16 | v << 8 | v) << v;
    }
    MoRgba<float> outside;
    outside.r = 1.0f, outside.g = -0.1f, outside.b = 1.5f, outside.a = 0;
    // Values outside 0 to 1 wrap and are not clamped. -0.1 * 255 is -25.5, cut to -25, whose low
    // byte is E7; 1.5 * 255 is 382.5, cut to 382 or 0x17E, whose low byte is 7E.
    EXPECT_EQ(outside.toARGB(), 0x00FFE77Eu);
}

TEST(MoTagTest, TextColourEqualityAndXml) {
    struct Case { unsigned char r, g, b; bool white; };
    // Pure red, green and blue have the same channel average, yet green needs black text and the
    // other two need white, so the channels must be weighted. The tag's own alpha of 7 must not
    // reach the text colour.
    const Case cases[] = {{128, 128, 128, false}, {255, 0, 0, true}, {0, 255, 0, false}, {0, 0, 255, true}};
    for (const Case& c : cases) {
        MoTag tag;
        tag.color = MoRgba<unsigned char>(c.r, c.g, c.b, 7);
        const unsigned char v = c.white ? 255 : 0;
        EXPECT_EQ(tag.textColor(), MoRgba<unsigned char>(v, v, v, 255)) << int(c.r) << " " << int(c.g);
    }
    MoTag a, b;
    a.name = b.name = u"done";
    // The tags now differ in alpha alone, which is enough to make them unequal.
    b.color.a = 254;
    EXPECT_FALSE(a == b);
    EXPECT_EQ(MoTag::maxNameLength(), 16);

    const std::string path = (std::filesystem::temp_directory_path() /
                              ("mo-tag-" + std::to_string(::getpid()) + ".xml"))
                                 .string();
    std::vector<MoTag> tags(2);
    tags[0].name = u"red";
    tags[0].color = MoRgba<unsigned char>(255, 0, 0, 255);
    tags[1].name = u"grey";
    {
        MoXmlOutputArchive out{UnicodeString(path)};
        out.createRootElement(u"R", u"", u"1", u"");
        out.saveContainer(makeXmlNameValue(u"cellTags", tags));
        ASSERT_TRUE(out.saveDocument());
    }
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    // The colour is written as ARGB hex, and the tabs are part of the expected text, so a change
    // of nesting or indentation fails here too.
    EXPECT_NE(text.str().find("<value>\n\t\t\t<name>red</name>\n\t\t\t<color>FFFF0000</color>"), std::string::npos);

    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded. The second tag has no color element and must keep the default grey.
    std::ofstream(path) << "<R><cellTags><value><name>a</name><color>FF00FF00</color></value>"
                           "<value><name>b</name></value></cellTags></R>";
    MoXmlInputArchive in;
    in.logMissingValues = false;
    ASSERT_TRUE(in.loadDocument(UnicodeString(path)));
    in.readRootElement(nullptr, nullptr, nullptr, nullptr);
    std::vector<MoTag> read;
    in.loadContainer(makeXmlNameValue(u"cellTags", read));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].color.toARGB(), 0xFF00FF00u);
    EXPECT_EQ(read[1].name, UnicodeString(u"b"));
    EXPECT_EQ(read[1].color.toARGB(), 0xFF808080u);
    std::remove(path.c_str());
}
