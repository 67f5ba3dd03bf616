// Outputs of the small walk motion (a root and an arm, three frames),
// written out by hand from the output formats.

#include "Converter/src/common/Canvas2dSaver.h"
#include "Converter/src/common/Cocos2dSaver.h"
#include "Converter/src/common/CoronaSaver.h"
#include "Converter/src/common/MoaxLoader.h"
#include "tests/Converter/common/ConverterTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The motion comes from the shared data file walk.moax, so a change there alters the expected text
// of each golden test.
std::shared_ptr<const mo::MoMotion> walk()
{
    MoaxLoader::ResultCode code;
    auto motion = MoaxLoader::load(convtest::dataPath("walk.moax").string(), &code);
    EXPECT_TRUE(motion);
    return motion;
}

// Builds the expected binary piece by piece. Each method returns the object itself, so that calls
// can be chained in file order.
struct Bytes {
    std::string data;
    // Low byte first: 0x1234 is stored as 34 12, whatever the byte order of the machine running
    // the test.
    Bytes& u16(uint16_t v) { data += char(v & 0xFF); data += char(v >> 8); return *this; }
    // The low half goes first, which makes the four bytes little-endian as a whole.
    Bytes& u32(uint32_t v) { return u16(uint16_t(v & 0xFFFF)).u16(uint16_t(v >> 16)); }
    // Adds no terminator; callers append the zero byte and any padding with zeros().
    Bytes& text(const std::string& t) { data += t; return *this; }
    Bytes& zeros(size_t n) { data.append(n, '\0'); return *this; }
};

} // namespace

// Each inner array of moa is one frame. The root draws nothing and so has no record, yet it stays
// in the parts list, where the arm is number 1. Defaults are cut only from the end of a record:
// the final 2, the blend, forces the two zero flips and even the opacity 1.0 of frame 0 to be
// written.
TEST(SaverGolden, JavaScript)
{
    // The stream is declared outside the block so that it outlives the saver and can be read once
    // the saver is gone.
    std::ostringstream os;
    {
        Canvas2dSaver saver(os, textenc::SJIS, {false, false}, "Created by test");
        auto motion = walk();
        saver.writeImageList(motion, "walk");
        saver.writeAnimation(motion, nullptr, "walk");
    }
    EXPECT_EQ(os.str(),
              "// Created by test\n"
              "var walk_images = ['arm.png'];\n"
              "var walk_animation = {\n"
              "fps: 30,\n"
              "parts: ['root','arm'],\n"
              "moa: [\n"
              "[\n"
              "[1,0,0,0,32,16,10.0,0.0,0.0,2.0,1.0,16,8,0,0,1.0,2]\n"
              "],\n"
              "[\n"
              "[1,0,0,0,32,16,15.0,0.0,0.0,2.0,1.0,16,8,0,0,0.750000,2]\n"
              "],\n"
              "[\n"
              "[1,0,0,0,32,16,20.0,0.0,0.0,2.0,1.0,16,8,0,0,0.500000,2]\n"
              "]\n"
              "]\n"
              "};\n");
}

// The same records as in the script, inside a single object with quoted member names. JSON has no
// comments, so the header text given to the saver does not appear.
TEST(SaverGolden, Json)
{
    std::ostringstream os;
    {
        Canvas2dSaver saver(os, textenc::UTF8N, {true, true}, "Created by test");
        auto motion = walk();
        // This passes the image list itself, where the other tests pass the motion; both forms
        // must give the same kind of list.
        saver.writeImageList(motion->getImageList(), "walk");
        saver.writeAnimation(motion, nullptr, "walk");
    }
    EXPECT_EQ(os.str(),
              "{\n"
              "\"images\":[\"arm.png\"],\n"
              "\"name\": \"walk\",\n"
              "\"animation\": {\n"
              "\"fps\": 30,\n"
              "\"CanvasWidth\": 320,\n"
              "\"CanvasHeight\": 240,\n"
              "\"MarginWidth\": 0,\n"
              "\"MarginHeight\": 0,\n"
              "\"parts\": [\"root\",\"arm\"],\n"
              "\"moa\": [\n"
              "[\n"
              "[1,0,0,0,32,16,10.0,0.0,0.0,2.0,1.0,16,8,0,0,1.0,2]\n"
              "],\n"
              "[\n"
              "[1,0,0,0,32,16,15.0,0.0,0.0,2.0,1.0,16,8,0,0,0.750000,2]\n"
              "],\n"
              "[\n"
              "[1,0,0,0,32,16,20.0,0.0,0.0,2.0,1.0,16,8,0,0,0.500000,2]\n"
              "]\n"
              "]\n"
              "}\n"
              "}\n");
}

// Blending is stated once per part in the parts table, not in the records, so here trailing
// defaults really fall away: frame 0 ends at the x scale 2.0, while frames 1 and 2 must write the
// y scale 1.0 to reach their opacity. The first number in a record is the part id plus one.
TEST(SaverGolden, Lua)
{
    std::ostringstream os;
    {
        CoronaSaver saver(os, textenc::UTF8N, {false, false, false}, "Created by test");
        auto motion = walk();
        saver.writeImageList(motion, "walk");
        saver.writeAnimation(motion, nullptr, "walk");
    }
    // User data is keyed by frame number as a string: frame 1 carries the number 5 and the text
    // "hi".
    EXPECT_EQ(os.str(),
              "-- Created by test\n"
              "walk_images = { 'arm.png' }\n"
              "walk_animation = {\n"
              "fps = 30,\n"
              "parts = { { name='root', imageNo=0, blendMode='mix' }, { name='arm', imageNo=0, blendMode='add' } },\n"
              "moa = {\n"
              "{\n"
              "  { 2,0,0,10.0,0.0,0,0,0.0,2.0 }\n"
              "},\n"
              "{\n"
              "  { 2,0,0,15.0,0.0,0,0,0.0,2.0,1.0,0.750000 }\n"
              "},\n"
              "{\n"
              "  { 2,0,0,20.0,0.0,0,0,0.0,2.0,1.0,0.500000 }\n"
              "}\n"
              "},\n"
              "imageOptions = {\n"
              "  {\n"
              "    frames = {\n"
              "      { x = 0, y = 0, width = 32, height = 16 }\n"
              "    }\n"
              "  }\n"
              "},\n"
              "userdata = { \n"
              "[\"1\"]={ni=5,s=\"hi\"},\n"
              "}\n"
              "}\n"
              "\n");
}

// Floats appear as two words, low half first: x = 10 is 0x41200000 and so 0,0x4120. Flag 0x80
// announces the x scale and 0x200 the opacity, so frames 1 and 2 have 0x280 and one more word,
// 0.75 * 255 cut to 191 (0xbf) and 0.5 * 255 cut to 127 (0x7f). The origin 16,8 is the centre of
// the 32 by 16 picture and needs no item.
TEST(SaverGolden, CSource)
{
    std::ostringstream os;
    Cocos2dSaver::save(os, false, textenc::UTF8, {}, walk(), nullptr, "walk", "Created by test");
    // References are written as distances from walk_partsData, not as pointers. The tables name
    // that symbol before it is defined, hence the extern line at the top of the output.
    const std::string offset = " - (char*)&walk_partsData)";
    EXPECT_EQ(os.str(),
              "// Created by test\n"
              "extern MOData walk_partsData;\n"
              "\n"
              "static const char walk_image_0[] = \"arm.png\";\n"
              "const char* walk_images[] = {\n"
              "  walk_image_0,\n"
              "  0\n"
              "};\n"
              "static const mo_offset walk_imageData[] = {\n"
              "  (mo_offset)((char*)walk_image_0" + offset + ",\n"
              "  0\n"
              "};\n"
              "\n"
              "static const mo_u16 walk_partFrameData_0[] = {\n"
              "  0x80,0,0x2,0,0,0x20,0x10,0,0x4120,0,0,0,0x4000\n"
              "};\n"
              "static const mo_u16 walk_userData_1[] = {\n"
              "  0x9,0x2,0x5,0,0x2,0x6968,0\n"
              "};\n"
              "static const mo_u16 walk_partFrameData_1[] = {\n"
              "  0x280,0,0x2,0,0,0x20,0x10,0,0x4170,0,0,0,0x4000,0xbf\n"
              "};\n"
              "static const mo_u16 walk_partFrameData_2[] = {\n"
              "  0x280,0,0x2,0,0,0x20,0x10,0,0x41a0,0,0,0,0x4000,0x7f\n"
              "};\n"
              "static const MOFrameData walk_frameData[] = {\n"
              "  { (mo_offset)((char*)walk_partFrameData_0" + offset + ", 0, 1, 0 },\n"
              "  { (mo_offset)((char*)walk_partFrameData_1" + offset + ", (mo_offset)((char*)walk_userData_1" + offset + ", 1, 1 },\n"
              "  { (mo_offset)((char*)walk_partFrameData_2" + offset + ", 0, 1, 0 }\n"
              "};\n"
              "static const char walk_partName0[] = \"root\";\n"
              "static const char walk_partName1[] = \"arm\";\n"
              "static const MOPartData walk_partData[] = {\n"
              "  { (mo_offset)((char*)walk_partName0" + offset + ", 1, 0, 0, 1, 0 },\n"
              "  { (mo_offset)((char*)walk_partName1" + offset + ", 2, 1, 0, 0, 2 }\n"
              "};\n"
              "MOData walk_partsData = {\n"
              "  {0xffffffff, 0x4d4f4241},\n"
              "  5,\n"
              "  4,\n"
              "  (mo_offset)((char*)walk_partData" + offset + ",\n"
              "  (mo_offset)((char*)walk_frameData" + offset + ",\n"
              "  (mo_offset)((char*)walk_imageData" + offset + ",\n"
              "  2,\n"
              "  3,\n"
              "  30\n"
              "};\n"
              "\n");
}

// Holds the same data as the C source, laid out in one block with offsets from its start. The
// offsets in the header and tables depend on the size of everything placed before them, so one
// more byte anywhere moves the later ones.
TEST(SaverGolden, Binary)
{
    std::stringstream os;
    Cocos2dSaver::save(os, true, textenc::UTF8, {}, walk(), nullptr, "walk", "Created by test");
    Bytes expected;
    // Header: parts at 292, frames at 244, images at 136; flags 4 (a blended part).
    expected.u32(0xFFFFFFFF).u32(0x4d4f4241).u32(5).u32(4).u32(292).u32(244).u32(136).u16(2).u16(3).u16(30).zeros(30);
    // The 15 characters start at 64, after the fixed header; the 49 zeros hold the terminator and
    // fill up to 128.
    expected.text("Created by test").zeros(128 - 64 - 15);
    expected.text("arm.png").zeros(1);                          // 128
    // One entry pointing at the name, then the 0 that ends the table; the first record follows at
    // 144.
    expected.u32(128).u32(0);                                   // image table at 136
    // Frame 0 at 144: flags 0x80 (scale x), id 2, 0,0,32,16, x 10, y 0, scale x 2.
    expected.u32(0x80).u16(2).u16(0).u16(0).u16(32).u16(16).u32(0x41200000).u32(0).u32(0x40000000).zeros(2);
    // Frame 1: user data at 172 (number 5, string "hi"), parts at 188 with opacity 191.
    expected.u16(9).u16(2).u32(5).u16(2).text("hi").zeros(2).zeros(2);
    // The opacity word takes the place of the two padding bytes in frame 0, so each of the three
    // records is 28 bytes long and stays aligned to four: 188 + 28 = 216.
    expected.u32(0x280).u16(2).u16(0).u16(0).u16(32).u16(16).u32(0x41700000).u32(0).u32(0x40000000).u16(191);
    // Frame 2 at 216, opacity 127.
    expected.u32(0x280).u16(2).u16(0).u16(0).u16(32).u16(16).u32(0x41a00000).u32(0).u32(0x40000000).u16(127);
    // Frame table at 244.
    expected.u32(144).u32(0).u16(1).u16(0).u32(188).u32(172).u16(1).u16(1).u32(216).u32(0).u16(1).u16(0);
    // Names are zero-terminated and padded to four bytes: "root" needs five and takes eight, "arm"
    // fits in four.
    expected.text("root").zeros(4).text("arm").zeros(1);       // names at 280 and 288
    // Part table at 292.
    expected.u32(280).u16(1).u16(0).u16(0).u16(1).u16(0).u16(0);
    // Ids are stored plus one, so the arm is 2 with parent 1, and the root's parent 0 means none.
    // The last zero has no counterpart in the C table; it rounds the row up to 16 bytes.
    expected.u32(288).u16(2).u16(1).u16(0).u16(0).u16(2).u16(0);
    EXPECT_EQ(os.str(), expected.data);
}
