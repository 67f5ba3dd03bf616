/*
 * Feeds small hand-built motions through the C source, canvas and Lua savers and checks the places
 * where a rule changes the output: flags, clipping, limits, rectangle numbering, padding and
 * escaping. The helpers form one path: partXml and attributeXml build XML, motionWith wraps it in
 * a document and loads it from a temporary file, cSource saves the motion as C text and arrayOf
 * cuts one array out of that text. The canvas and Lua tests use a saver object instead and end its
 * scope before they read the stream, so whatever its destructor writes is included.
 */
#include "Converter/src/common/Canvas2dSaver.h"
#include "Converter/src/common/Cocos2dSaver.h"
#include "Converter/src/common/CoronaSaver.h"
#include "Converter/src/common/MoaxLoader.h"
#include "tests/Converter/common/ConverterTestSupport.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

namespace {

// A motion of one frame: a root and the parts given, each present at frame 0.
std::shared_ptr<const mo::MoMotion> motionWith(const std::string& parts, const std::string& images = "")
{
    // The tests use the returned motion after dir has gone out of scope, so they must not count on
    // m.moax still being there.
    convtest::TempDir dir;
    const std::string text = "<MotiloomMotion><Header><EndFrame>0</EndFrame><BaseTickTime>30</BaseTickTime></Header>"
                             "<ImageList>" + images + "</ImageList><Parts><Part Root=\"1\"><Type>0</Type><Name>root</Name><ID>0</ID>"
                             "<Attributes><Attribute Tag=\"PRIO\"><Key Time=\"0\"><Value>0</Value></Key></Attribute></Attributes></Part>"
                             + parts + "</Parts></MotiloomMotion>";
    MoaxLoader::ResultCode code;
    auto motion = MoaxLoader::load(dir.write("m.moax", text).string(), &code);
    EXPECT_TRUE(motion);
    return motion;
}

// Both strings are pasted in unescaped, so callers pass well-formed XML. The PRIO value equals the
// id, which keeps parts with different ids from sharing a priority.
std::string partXml(int id, const std::string& fields, const std::string& attributes = "")
{
    return "<Part><Type>0</Type><ID>" + std::to_string(id) + "</ID><ParentID>0</ParentID>" + fields
           + "<Attributes><Attribute Tag=\"PRIO\"><Key Time=\"0\"><Value>" + std::to_string(id)
           + "</Value></Key></Attribute>" + attributes + "</Attributes></Part>";
}

// The key text is the inner XML of the Key element, so even a plain number has to bring its own
// Value element.
std::string attributeXml(const std::string& tag, const std::string& key)
{
    return "<Attribute Tag=\"" + tag + "\"><Key Time=\"0\">" + key + "</Key></Attribute>";
}

// The name "m" becomes the prefix of the generated symbols, which is why the tests look for
// m_partFrameData_0 and the like.
std::string cSource(const std::shared_ptr<const mo::MoMotion>& motion, Cocos2dSaver::Options options = {})
{
    std::ostringstream os;
    Cocos2dSaver::save(os, false, textenc::UTF8N, options, motion, nullptr, "m", "h");
    return os.str();
}

// Returns the lines between the braces of the first array whose declaration ends in the given
// name. An array that was not written gives "(none)", which cannot be confused with an empty body.
std::string arrayOf(const std::string& source, const std::string& name)
{
    const auto start = source.find(name + "[] = {\n");
    if (start == std::string::npos)
        return "(none)";
    // Seven is the length of "[] = {" and its newline, so body is the first character of the first
    // row.
    const auto body = start + name.size() + 7;
    return source.substr(body, source.find("\n};", body) - body);
}

// A picture of 32 by 16, whose centre is 16,8. Parts with that origin need no origin items in
// their C records.
const std::string kArea = "<PictArea><Left>0</Left><Top>0</Top><Right>32</Right><Bottom>16</Bottom></PictArea>";

} // namespace

// A record is a row of 16-bit words, with the low half of a 32-bit value first: flags (two words),
// part id plus one, left, top, width, height, x and y as floats (two words each), then the items
// that the flags announce. A value at its default sets no flag and adds no word, so the "at rest"
// record stops after y.
TEST(Cocos2dSaver, RecordFlagsAndItems)
{
    struct Case {
        const char* what;
        std::string fields, attributes, record;
    };
    // The origin default is half the size, rounded down: for width 5 an origin of 2 is left out,
    // while 3 sets 0x10 and is appended. Opacity 0.5 becomes 0x7f, since 127.5 is cut to 127, and
    // the flip is the bare flag 0x2 without an item. Width 32 - 40 = -8 is stored as left 0xfff8
    // (-8) with width 8. The colour is packed as 0x04010203, alpha on top, so its words are 0x203
    // and 0x401; with alpha 0 it is dropped. Of the four vertex corners only the moved one is
    // written, as -1 and 2.
    const Case cases[] = {
        {"at rest", kArea + "<OriginX>16</OriginX><OriginY>8</OriginY>", "", "  0,0,0x2,0,0,0x20,0x10,0,0,0,0"},
        {"odd width, origin 2", "<PictArea><Left>0</Left><Top>0</Top><Right>5</Right><Bottom>2</Bottom></PictArea><OriginX>2</OriginX><OriginY>1</OriginY>", "",
         "  0,0,0x2,0,0,0x5,0x2,0,0,0,0"},
        {"odd width, origin 3", "<PictArea><Left>0</Left><Top>0</Top><Right>5</Right><Bottom>2</Bottom></PictArea><OriginX>3</OriginX><OriginY>1</OriginY>", "",
         "  0x10,0,0x2,0,0,0x5,0x2,0,0,0,0,0x3"},
        {"half transparent, flipped", kArea + "<OriginX>16</OriginX><OriginY>8</OriginY>",
         attributeXml("TRAN", "<Value>0.5</Value>") + attributeXml("FLPV", "<Value>1</Value>"),
         "  0x202,0,0x2,0,0,0x20,0x10,0,0,0,0,0x7f"},
        {"width turned negative", kArea + "<OriginX>0</OriginX><OriginY>0</OriginY>", attributeXml("IMGW", "<Value>-40</Value>"),
         "  0x30,0,0x2,0xfff8,0,0x8,0x10,0,0,0,0,0,0x10"},
        {"whole colour without alpha", kArea + "<OriginX>16</OriginX><OriginY>8</OriginY>",
         attributeXml("PCOL", "<Type>1</Type><Blend>1</Blend><Value><Red>1</Red><Green>2</Green><Blue>3</Blue><Alpha>0</Alpha></Value>"),
         "  0,0,0x2,0,0,0x20,0x10,0,0,0,0"},
        {"whole colour", kArea + "<OriginX>16</OriginX><OriginY>8</OriginY>",
         attributeXml("PCOL", "<Type>1</Type><Blend>1</Blend><Value><Red>1</Red><Green>2</Green><Blue>3</Blue><Alpha>4</Alpha></Value>"),
         "  0x4000,0,0x2,0,0,0x20,0x10,0,0,0,0,0x1,0x203,0x401"},
        {"vertex", kArea + "<OriginX>16</OriginX><OriginY>8</OriginY>",
         attributeXml("VERT", "<TopLeft><X>0</X><Y>0</Y></TopLeft><TopRight><X>0</X><Y>0</Y></TopRight>"
                              "<BottomLeft><X>0</X><Y>0</Y></BottomLeft><BottomRight><X>-1</X><Y>2</Y></BottomRight>"),
         "  0x2000,0,0x2,0,0,0x20,0x10,0,0,0,0,0xffff,0x2"},
    };
    for (const Case& c : cases) {
        const std::string source = cSource(motionWith(partXml(1, c.fields, c.attributes)));
        EXPECT_EQ(arrayOf(source, "m_partFrameData_0"), c.record) << c.what;
    }
}

// Undrawn parts normally leave no record, so a frame holding just the root and a hidden part has
// no array at all. The affine option keeps both, marked with flag 0x4.
TEST(Cocos2dSaver, AffineKeepsUndrawnPartsAndFailsOnAnUnknownBlend)
{
    auto motion = motionWith(partXml(1, kArea + "<OriginX>16</OriginX><OriginY>8</OriginY>", attributeXml("HIDE", "<Value>1</Value>")));
    EXPECT_EQ(arrayOf(cSource(motion), "m_partFrameData_0"), "(none)");
    // The first option is the affine one; the second, used in the image test, keeps the folder in
    // image paths.
    const std::string affine = cSource(motion, {true, false});
    EXPECT_EQ(arrayOf(affine, "m_partFrameData_0"), "  0x4,0,0x1,0,0,0,0,0,0,0,0,\n  0x4,0,0x2,0,0,0x20,0x10,0,0,0,0");
    // After the signature come 5 and the file flags, which are 8 for an affine save.
    EXPECT_NE(affine.find("MOData m_partsData = {\n  {0xffffffff, 0x4d4f4241},\n  5,\n  8,\n"), std::string::npos);

    // The motion is built outside the EXPECT_THROW, so the unknown blend has to pass the loader
    // and fail in the saver.
    auto blend5 = motionWith(partXml(1, kArea, attributeXml("PCOL", "<Type>1</Type><Blend>4</Blend><Value><Red>1</Red><Green>2</Green><Blue>3</Blue><Alpha>4</Alpha></Value>")));
    EXPECT_THROW(cSource(blend5), std::logic_error);
}

TEST(Cocos2dSaver, ImagesUserDataAndHeaderPadding)
{
    const std::string image = "<Image Id=\"3\" Path=\"img/a.png\" Width=\"1\" Height=\"1\" Bpp=\"32\"/>";
    auto motion = motionWith(partXml(1, "", attributeXml("UDAT", "<String>abc</String>") + attributeXml("HIDE", "<Value>1</Value>")), image);
    const std::string source = cSource(motion);
    EXPECT_NE(source.find("static const char m_image_3[] = \"a.png\";"), std::string::npos);
    EXPECT_NE(cSource(motion, {false, true}).find("m_image_3[] = \"img/a.png\";"), std::string::npos);
    // The words are flag 0x8 for a string, part id plus one, length 3, then the bytes in pairs
    // with the first in the low half: "ab" is 0x6261, and "c" shares its word with a zero byte.
    EXPECT_EQ(arrayOf(source, "m_userData_0"), "  0x8,0x2,0x3,0x6261,0x63");
    // A frame with user data and nothing to draw.
    EXPECT_NE(source.find("  { 0, (mo_offset)((char*)m_userData_0 - (char*)&m_partsData), 0, 1 }"), std::string::npos);

    auto empty = motionWith("");
    // Without images the offset table still holds its closing 0.
    EXPECT_EQ(arrayOf(cSource(empty), "static const mo_offset m_imageData"), "  0");
    // The binary header takes 64 bytes, and the text with its zero byte is padded to a multiple of
    // 64. With 63 characters it fills 64 bytes and the first image name starts at 128; one
    // character more pushes it to 192.
    for (auto [header, imageOffset] : {std::pair{std::string(63, 'h'), 128}, std::pair{std::string(64, 'h'), 192}}) {
        std::stringstream os;
        Cocos2dSaver::save(os, true, textenc::UTF8, {}, motionWith("", image), nullptr, "m", header);
        const std::string data = os.str();
        // The explicit length 6 keeps the zero byte in the comparison, so the name's terminator is
        // checked too.
        EXPECT_EQ(data.substr(imageOffset, 6), std::string("a.png\0", 6));
    }
    std::stringstream none;
    Cocos2dSaver::save(none, true, textenc::UTF8, {}, empty, nullptr, "m", "h");
    EXPECT_EQ(none.str().substr(128, 4), std::string(4, '\0'));  // an image table of its terminator alone
}

TEST(Canvas2dSaver, ClipsToTheImageAndWarns)
{
    // The picture runs from 100 to 140 in an image 120 wide, so the width written is 20 instead of
    // 40.
    const std::string image = "<Image Id=\"0\" Path=\"a.png\" Width=\"120\" Height=\"64\" Bpp=\"32\"/>";
    auto motion = motionWith(partXml(1, "<PictArea><Left>100</Left><Top>0</Top><Right>140</Right><Bottom>16</Bottom></PictArea><Name>arm</Name>"),
                             image);
    std::ostringstream os;
    std::ostringstream err;
    // std::cerr outlives err, so its own buffer has to be put back before the test returns.
    auto* old = std::cerr.rdbuf(err.rdbuf());
    {
        Canvas2dSaver saver(os, textenc::UTF8N, {true, false}, "h");
        saver.writeAnimation(motion, nullptr, "walk");
    }
    std::cerr.rdbuf(old);
    EXPECT_NE(os.str().find("[1,0,100,0,20,16,0.0,0.0,0.0,1.0,1.0]"), std::string::npos) << os.str();
    // The warning names the animation, the part and the frame whose picture goes beyond the image,
    // and the comparison allows it once only.
    EXPECT_EQ(err.str(), "アニメ:walk パーツ名:arm フレーム:0 の参照元基準位置・サイズが画像サイズを超えています\n");
}

// Each offset is held at 16777216 (2 to the 24th) before it is added: the width is 32 + 16777216 =
// 16777248. The origin x of 0 would be dropped at the end of a record, but has to be written here
// because origin y follows it.
TEST(Canvas2dSaver, OffsetsFarBeyondTheirKeysAreHeldAtTheLimit)
{
    // A curve can carry a picture offset or origin far beyond any key.
    auto motion = motionWith(partXml(1, kArea, attributeXml("IMGX", "<Value>1e10</Value>")
                                                   + attributeXml("IMGW", "<Value>3e38</Value>")
                                                   + attributeXml("ORFY", "<Value>-1e10</Value>")));
    std::ostringstream os;
    {
        Canvas2dSaver saver(os, textenc::UTF8N, {true, false}, "h");
        saver.writeAnimation(motion, nullptr, "walk");
    }
    EXPECT_NE(os.str().find("[1,0,16777216,0,16777248,16,0.0,0.0,0.0,1.0,1.0,0,-16777216]"), std::string::npos)
        << os.str();
}

// Rectangles are numbered per picture, and equal ones share a number: parts 1 and 2 get 0 and part
// 3 gets 1, while part 4 starts again at 0 in picture 2. Part 5 has a negative picture id and
// yields neither a record nor a rectangle.
TEST(CoronaSaver, RectangleSlotsAndNegativePictureIds)
{
    const std::string origin = "<OriginX>4</OriginX><OriginY>4</OriginY>";
    const std::string area = origin + "<PictArea><Left>0</Left><Top>0</Top><Right>8</Right><Bottom>8</Bottom></PictArea>";
    const std::string other = origin + "<PictArea><Left>8</Left><Top>0</Top><Right>16</Right><Bottom>8</Bottom></PictArea>";
    auto motion = motionWith(partXml(1, area) + partXml(2, area) + partXml(3, other) + partXml(4, "<PicID>2</PicID>" + area)
                             + partXml(5, "<PicID>-1</PicID>" + area));
    std::ostringstream os;
    {
        CoronaSaver saver(os, textenc::UTF8N, {true, true, false}, "h");
        saver.writeAnimation(motion, nullptr, "walk");
    }
    const std::string out = os.str();
    EXPECT_NE(out.find("module(...,package.seeall)\nwalk = {\n"), std::string::npos);
    EXPECT_NE(out.find("{\n  { 2,0,0,0.0,0.0 },\n  { 3,0,0,0.0,0.0 },\n  { 4,0,1,0.0,0.0 },\n  { 5,0,0,0.0,0.0 }\n}"),
              std::string::npos) << out;
    // Picture 1 is used by no part but keeps an empty entry, so that an entry's position still
    // equals its picture id.
    EXPECT_NE(out.find("imageOptions = {\n  {\n    frames = {\n      { x = 0, y = 0, width = 8, height = 8 },\n"
                       "      { x = 8, y = 0, width = 8, height = 8 }\n    }\n  },\n  {\n    frames = {\n    }\n  },\n"
                       "  {\n    frames = {\n      { x = 0, y = 0, width = 8, height = 8 }\n    }\n  }\n}\n}\n\n"),
              std::string::npos) << out;
}

TEST(TextSavers, NamesAreEscapedAndIdentifiersMadeValid)
{
    // The name holds both kinds of quote, a back-slash and, through the character reference, a
    // line feed. Each language escapes just the quote that encloses its own strings: the single
    // one in the scripts and Lua, the double one in C.
    auto motion = motionWith(partXml(1, "<Name>a'b\"c\\d&#10;e</Name>"),
                             "<Image Id=\"0\" Path=\"it's.png\" Width=\"1\" Height=\"1\" Bpp=\"32\"/>");
    // Shift_JIS output keeps the back-slash (glibc reads 0x5C of Shift_JIS as a yen sign).
    std::ostringstream js, lua, c;
    {
        // With the second option set the variable is _1st_walk, without the _animation ending that
        // the Lua output has.
        Canvas2dSaver saver(js, textenc::SJIS, {false, true}, "h");
        saver.writeImageList(motion, "1st-walk");
        saver.writeAnimation(motion, nullptr, "1st-walk");
    }
    {
        CoronaSaver saver(lua, textenc::SJIS, {}, "h");
        saver.writeImageList(motion, "1st-walk");
        saver.writeAnimation(motion, nullptr, "1st-walk");
    }
    Cocos2dSaver::save(c, false, textenc::SJIS, {}, motion, nullptr, "1st-walk", "h");
    EXPECT_NE(js.str().find("var _1st_walk_images = ['it\\'s.png'];\nvar _1st_walk = {"), std::string::npos) << js.str();
    EXPECT_NE(js.str().find("parts: ['root','a\\'b\"c\\\\d\\ne'],"), std::string::npos) << js.str();
    EXPECT_NE(lua.str().find("_1st_walk_images = { 'it\\'s.png' }\n_1st_walk_animation = {"), std::string::npos);
    EXPECT_NE(lua.str().find("name='a\\'b\"c\\\\d\\ne'"), std::string::npos) << lua.str();
    EXPECT_NE(c.str().find("static const char _1st_walk_partName1[] = \"a'b\\\"c\\\\d\\ne\";"), std::string::npos) << c.str();
}
