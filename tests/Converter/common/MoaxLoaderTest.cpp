/*
 * Feeds small XML motions, written as strings, through MoaxLoader::load and checks the result
 * code, the header values, the part tree, the keys and the exceptions. The fixture works in
 * layers: attribute() wraps keys in a root part, root() wraps a part body in a whole document, and
 * load() writes the text to a temporary file and checks the code. Tests that expect an exception,
 * or that need a path of their own, call the loader directly. Three kinds of failure are kept
 * apart: an error code with no motion, NoError with no motion, and a thrown exception.
 */
#include "Converter/src/common/MoaxLoader.h"
#include "Converter/src/common/XmlUtil.h"
#include "tests/Converter/common/ConverterTestSupport.h"
#include "tests/platform/rtl/MoTestHostileFiles.h"

#include <gtest/gtest.h>

#include <bit>

using namespace mo;

namespace {

// A complete header for tests about something else. Both elements are needed, because a header
// without BaseTickTime gives no motion at all.
const char* const kHeader = "<Header><EndFrame>9</EndFrame><BaseTickTime>30</BaseTickTime></Header>";

// gtest builds a new fixture object for each test, so m_dir is not shared between tests. Within
// one test every text goes to the same name, m.moax, so only the latest one is on disk.
class MoaxLoaderTest : public ::testing::Test {
protected:
    // Returns null when the loader gives no motion, and lets exceptions through. A wrong code is
    // only recorded as a failure and does not stop the test, so callers must check the pointer
    // before they use it.
    std::shared_ptr<MoMotion> load(const std::string& text, MoaxLoader::ResultCode expected = MoaxLoader::NoError)
    {
        // Starting from NoError would hide a loader that returns without ever writing the code.
        MoaxLoader::ResultCode code = MoaxLoader::ResultCode(-1);
        auto motion = MoaxLoader::load(m_dir.write("m.moax", text).string(), &code);
        EXPECT_EQ(code, expected);
        return motion;
    }

    // A motion whose root part holds `partBody`.
    MoNodePtr root(const std::string& partBody, const std::string& declaration = "")
    {
        // The declaration has to come first, because XML allows it only at the very start of a
        // document. The part already has Type 0 and ID 0, so partBody should hold other fields.
        auto motion = load(declaration + "<MotiloomMotion>" + kHeader + "<Parts><Part Root=\"1\"><Type>0</Type><ID>0</ID>"
                           + partBody + "</Part></Parts></MotiloomMotion>");
        // This can't be an ASSERT, because gtest's fatal checks return without a value and so
        // compile only in void functions. The null return lets the calling test stop itself.
        EXPECT_TRUE(motion && motion->getRootNode());
        return motion ? motion->getRootNode() : nullptr;
    }

    // The attribute of the root part read from one Attribute element.
    MoAttributePtr attribute(const std::string& tag, const std::string& keys, int32_t tagNo)
    {
        // The keys are pasted in as they are, so callers write whole Key elements. The tag text
        // picks what the loader reads and tagNo picks what is looked up; the two must name the
        // same attribute, or the result is null.
        MoNodePtr node = root("<Attributes><Attribute Tag=\"" + tag + "\">" + keys + "</Attribute></Attributes>");
        return node ? node->getAttribute(tagNo) : nullptr;
    }

    convtest::TempDir m_dir;
};

// Nothing is checked here: Value must be the type that the attribute's tag stores, and a key must
// sit exactly at this frame. find() does not go to a near key, and its Invalid result must not be
// dereferenced. The reference is to the value held by the timeline, so keep the attribute alive
// while using it.
template <typename Value>
const Value& valueAt(const MoAttributePtr& attribute, int32_t frame)
{
    return static_cast<const Value&>(*attribute->timeline->find(frame)->value);
}

} // namespace

// Repeated elements follow two rules here. The second ImageList replaces the first, so image 7 is
// gone although it is complete. The second ScreenSize lacks MarginHeight, and an incomplete size
// does not replace the complete one before it, so the canvas stays 640 wide.
TEST_F(MoaxLoaderTest, HeadersAndImageListsAnywhereTheLastOneCounts)
{
    auto motion = load("<MotiloomMotion><Parts/><ImageList><Image Id=\"7\" Path=\"x.png\" Width=\"1\" Height=\"1\" Bpp=\"8\"/></ImageList>"
                       "<ImageList><Image Id=\"1\" Path=\"img\\body.png\" Width=\"64\" Height=\"32\" Bpp=\"32\"/>"
                       "<Image Id=\"2\" Path=\"b.png\" Width=\"64\" Height=\"32\"/>"
                       "<Image Id=\"3\" Path=\"c.png\" Width=\"64\" Height=\"32\" Bpp=\"32\"/></ImageList>"
                       "<!-- a comment --><Header><EndFrame> 12 </EndFrame><BaseTickTime>24</BaseTickTime><OptionState>"
                       "<ScreenSize><CanvasWidth>640</CanvasWidth><CanvasHeight>480</CanvasHeight><MarginWidth>8</MarginWidth><MarginHeight>4</MarginHeight></ScreenSize>"
                       "<ScreenSize><CanvasWidth>1</CanvasWidth><CanvasHeight>1</CanvasHeight><MarginWidth>1</MarginWidth></ScreenSize>"
                       "</OptionState></Header></MotiloomMotion>");
    ASSERT_TRUE(motion);
    // EndFrame is the number of the last frame and counting starts at 0, so 12 makes 13 frames.
    // The spaces around the number are ignored.
    EXPECT_EQ(motion->getTotalFrame(), 13);
    EXPECT_EQ(motion->getBaseTickTime(), 24);
    EXPECT_EQ(motion->getCanvasWidth(), 640);
    EXPECT_EQ(motion->getMarginHeight(), 4);
    // An empty Parts element still gives a motion, only one without a root node.
    EXPECT_FALSE(motion->getRootNode());
    ASSERT_EQ(motion->getImageList()->size(), 1u);  // image 2 lacks Bpp and ends the list
    const MoImage& image = *motion->getImageList()->getImages()[0];
    EXPECT_EQ(image.getId(), 1);
    // The file holds a backslash, which the loader turns into a slash.
    EXPECT_EQ(image.getPath(), "img/body.png");
    EXPECT_EQ(image.getSize().height, 32);
}

// These files load with NoError, which load() expects by default, and yet give a null motion. A
// caller that looks only at the code would go on to use a null pointer.
TEST_F(MoaxLoaderTest, UnusableHeadersGiveNoMotion)
{
    // A number has to be a whole integer that fits: 1.5 and 12px are not cut down to 1 and 12, and
    // 99999999999 is too large for 32 bits. The last three cases have no Parts element either,
    // which would throw under a good header, so the header is judged first.
    const std::string cases[] = {
        // The second Header lacks BaseTickTime, although the first was complete.
        std::string("<MotiloomMotion>") + kHeader + "<Header><EndFrame>3</EndFrame></Header><Parts/></MotiloomMotion>",
        "<MotiloomMotion><Parts/></MotiloomMotion>",
        "<MotiloomMotion><Header><EndFrame>1.5</EndFrame><BaseTickTime>30</BaseTickTime></Header></MotiloomMotion>",
        "<MotiloomMotion><Header><EndFrame>12px</EndFrame><BaseTickTime>30</BaseTickTime></Header></MotiloomMotion>",
        "<MotiloomMotion><Header><EndFrame>99999999999</EndFrame><BaseTickTime>30</BaseTickTime></Header></MotiloomMotion>",
    };
    for (const std::string& text : cases)
        EXPECT_FALSE(load(text)) << text;

    // A screen size needs its four elements together. With only CanvasWidth given it is dropped as
    // a whole, so the width reads 0 and not 5, but the motion itself is kept. EndFrame 0 still
    // means one frame.
    auto incomplete = load(std::string("<MotiloomMotion><Header><EndFrame>0</EndFrame><BaseTickTime>1</BaseTickTime>"
                                       "<OptionState><ScreenSize><CanvasWidth>5</CanvasWidth></ScreenSize></OptionState>"
                                       "</Header><Parts/></MotiloomMotion>"));
    ASSERT_TRUE(incomplete);
    EXPECT_EQ(incomplete->getCanvasWidth(), 0);
    EXPECT_EQ(incomplete->getTotalFrame(), 1);
    EXPECT_FALSE(incomplete->hasImageList());
}

// A pipe, a folder, a device or a socket named as a motion is refused at
// once as a file that cannot be read, declaring no encoding; a link to a
// motion loads it.
TEST_F(MoaxLoaderTest, WhatIsNoRegularFileIsAReadError)
{
    // The text is a full motion with a declared encoding, so that an entry leading to it has both
    // an encoding and a motion to show.
    const MoHostileFiles files(m_dir.path(), ".moax",
                               std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><MotiloomMotion>") + kHeader +
                                   "<Parts/></MotiloomMotion>");
    for (const MoHostileEntry& entry : files.entries()) {
        std::string encoding;
        std::shared_ptr<MoMotion> motion;
        MoaxLoader::ResultCode code = MoaxLoader::ResultCode(-1);
        // Both calls run inside the closure because each takes the path, and opening a pipe can
        // block until a writer comes. The results are written to variables outside it, to be
        // compared once it has returned.
        EXPECT_TRUE(files.returnsWithoutWaiting([&] {
            encoding = xmlutil::getEncoding(entry.path);
            motion = MoaxLoader::load(entry.path, &code);
        })) << entry.what << " held the loader";
        // A refusal of 0 marks an entry that has to load; for any other entry the encoding is
        // empty and the code is XmlReadError.
        EXPECT_EQ(encoding, entry.refusal == 0 ? "UTF-8" : "") << entry.what;
        EXPECT_EQ(code, entry.refusal == 0 ? MoaxLoader::NoError : MoaxLoader::XmlReadError) << entry.what;
        EXPECT_EQ(bool(motion), entry.refusal == 0) << entry.what;
    }
}

// A missing file and text that is not well-formed XML are reported through the code. An empty
// file, a foreign root element and a motion without Parts are thrown as exceptions instead, so
// callers need to handle both ways.
TEST_F(MoaxLoaderTest, ReadErrorsAndMissingNodes)
{
    // The code pointer is optional; with null the failure shows only in the returned pointer.
    EXPECT_FALSE(MoaxLoader::load((m_dir / "missing.moax").string(), nullptr));
    // Set to the opposite of what is expected, so the comparison proves that the loader wrote it.
    MoaxLoader::ResultCode code = MoaxLoader::NoError;
    MoaxLoader::load((m_dir / "missing.moax").string(), &code);
    EXPECT_EQ(code, MoaxLoader::XmlReadError);
    EXPECT_FALSE(load("plain text", MoaxLoader::XmlReadError));
    EXPECT_FALSE(load(std::string("<MotiloomMotion>") + kHeader + "<Parts>", MoaxLoader::XmlReadError));
    for (const std::string& text : {std::string(""), std::string("<Other/>"),
                                    std::string("<MotiloomMotion>") + kHeader + "</MotiloomMotion>"}) {
        // Left without a value because it is never read: the call is expected to throw.
        MoaxLoader::ResultCode ignored;
        EXPECT_THROW(MoaxLoader::load(m_dir.write("m.moax", text).string(), &ignored), std::exception) << text;
    }
}

// One part mixes good, unreadable and incomplete fields. A bad field falls back to its default on
// its own and costs neither the part nor the fields around it.
TEST_F(MoaxLoaderTest, PartFieldsAndTheirDefaults)
{
    MoNodePtr node = root("<Name> arm </Name><ParentID>x</ParentID><PicID>3</PicID>"
                          "<PictArea><Left>10</Left><Top>5</Top><Right>2</Right><Bottom>1</Bottom></PictArea>"
                          "<OriginX>4</OriginX><TransBlendType>7</TransBlendType><InheritType>2</InheritType>");
    ASSERT_TRUE(node);
    // The element says Type 0, but Root="1" takes precedence and makes it the root.
    EXPECT_EQ(node->getType(), MoPart::Root);
    // Texts keep their outer spaces, unlike numbers such as EndFrame.
    EXPECT_EQ(node->getName(), " arm ");
    // The text x is no number, so the parent id becomes -1.
    EXPECT_EQ(node->getParentId(), -1);
    EXPECT_EQ(node->getPicId(), 3);
    // Edges given the wrong way round are swapped: Left 10 and Right 2 become 2 and 10, Top 5 and
    // Bottom 1 become 1 and 5. The expected rect is built with false, which keeps its edges as
    // written, so it does not depend on the swap being tested.
    EXPECT_EQ(node->getPicArea(), MoRect(2, 1, 10, 5, false));
    EXPECT_TRUE(node->getOrigin().isZero());   // OriginY missing
    EXPECT_EQ(node->getAlphaBlend(), 0);       // blend 7 becomes 0

    // Joining the names gives one string that shows both which parts were kept and where they were
    // placed. An empty string stands for a motion without a root.
    struct Case {
        std::string parts;
        std::string tree;  // names in pre-order
    };
    // The first three cases show what makes a root. Type 1 is enough without the Root attribute,
    // and Root="yes" does not get in its way. With Type 0 the attribute has to do the work, and
    // yes does not count as 1, so no root is found.
    const Case cases[] = {
        {"<Part><Type>1</Type><Name>r</Name><ID>0</ID></Part><Part><Type>0</Type><Name>a</Name><ID>1</ID><ParentID>0</ParentID></Part>", "ra"},
        {"<Part Root=\"yes\"><Type>1</Type><Name>r</Name><ID>0</ID></Part>", "r"},
        {"<Part Root=\"yes\"><Type>0</Type><Name>r</Name><ID>0</ID></Part>", ""},
        // A part without a usable Type is left out; its siblings stay.
        {"<Part Root=\"1\"><Type>0</Type><Name>r</Name><ID>0</ID></Part><Part><Name>x</Name><ID>1</ID><ParentID>0</ParentID></Part>"
         "<Part><Type>zero</Type><Name>y</Name><ID>2</ID><ParentID>0</ParentID></Part>"
         "<Part><Type>0</Type><Name>b</Name><ID>3</ID><ParentID>0</ParentID></Part>", "rb"},
    };
    for (const Case& c : cases) {
        auto motion = load(std::string("<MotiloomMotion>") + kHeader + "<Parts>" + c.parts + "</Parts></MotiloomMotion>");
        ASSERT_TRUE(motion);
        std::string names;
        // listTreeNodes gives an empty list for a null root, so the case without a root needs no
        // branch of its own.
        for (const MoNodePtr& n : utilities::listTreeNodes(motion->getRootNode()))
            names += n->getName();
        EXPECT_EQ(names, c.tree) << c.parts;
    }
}

TEST_F(MoaxLoaderTest, InheritFlagAndBlendRange)
{
    // The flag is read as a number: any text that is no number counts as false, and 2 shows that
    // true is not limited to 1.
    const std::pair<std::string, bool> inherit[] = {{"<InheritType>0</InheritType>", false},
                                                    {"<InheritType>yes</InheritType>", false},
                                                    {"<InheritType>2</InheritType>", true}};
    for (const auto& [element, expected] : inherit) {
        // Root and child carry the same element. Only the child can show what was read, because
        // the root's flag is forced to true.
        auto motion = load(std::string("<MotiloomMotion>") + kHeader + "<Parts><Part Root=\"1\"><Type>0</Type><ID>0</ID>"
                           + element + "</Part><Part><Type>0</Type><ID>5</ID><ParentID>0</ParentID>" + element
                           + "</Part></Parts></MotiloomMotion>");
        ASSERT_TRUE(motion && motion->getRootNode());
        EXPECT_TRUE(motion->getRootNode()->isInheritEach());  // the root always inherits on its own
        ASSERT_EQ(motion->getRootNode()->getChildren().size(), 1u);
        EXPECT_EQ(motion->getRootNode()->getChildren()[0]->isInheritEach(), expected) << element;
    }
    // A blend outside the range goes to 0 and not to the nearest limit, so 7 does not become the
    // highest blend.
    for (const auto& [blend, expected] : {std::pair{"3", 3}, std::pair{"-1", 0}, std::pair{"7", 0}, std::pair{"2", 2}}) {
        MoNodePtr n = root(std::string("<TransBlendType>") + blend + "</TransBlendType>");
        ASSERT_TRUE(n);
        EXPECT_EQ(n->getAlphaBlend(), expected) << blend;
    }
}

// A fault in an attribute and a fault in a key have different reach. An attribute that can't be
// used is skipped and the next one is read, while a key that can't be used ends the keys of its
// attribute.
TEST_F(MoaxLoaderTest, AttributesAndKeys)
{
    // Tags are compared with their case, so posx is unknown, and the second attribute has no tag
    // at all. Neither stops POSY and POSX from being read after them.
    MoNodePtr node = root("<Attributes><Attribute Tag=\"posx\"><Key Time=\"0\"><Value>1</Value></Key></Attribute>"
                          "<Attribute><Key Time=\"0\"><Value>1</Value></Key></Attribute>"
                          "<Attribute Tag=\"POSY\" Inherit=\"50\"><Key Time=\"0\"><Value>1</Value></Key>"
                          "<Key Time=\"5\"/><Key Time=\"10\"><Value>3</Value></Key></Attribute>"
                          "<Attribute Tag=\"POSX\"><Key Time=\"2\"><Value>90</Value></Key><Key Time=\"2\"><Value>7</Value></Key></Attribute>"
                          "</Attributes>");
    ASSERT_TRUE(node);
    EXPECT_FALSE(node->getAttribute(MoAttributeTag::SCAX));
    MoAttributePtr posY = node->getAttribute(MoAttributeTag::POSY);
    ASSERT_TRUE(posY);
    EXPECT_EQ(posY->inheritedPercent, 50.0f);
    EXPECT_EQ(posY->timeline->getLastFrameNo(), 0);  // the key at 5 lacks a value and ends the keys
    MoAttributePtr posX = node->getAttribute(MoAttributeTag::POSX);
    ASSERT_TRUE(posX);
    // Without an Inherit attribute the percentage stays an empty optional, which is different from
    // 0 percent.
    EXPECT_FALSE(posX->inheritedPercent);
    // Two keys share frame 2, and the later one in the file wins: 7 replaces 90.
    EXPECT_EQ(valueAt<MoFloatValue>(posX, 2).value, 7.0f);

    MoAttributePtr angle = attribute("ANGL", "<Key Time=\"0\"><Value>90</Value></Key>", MoAttributeTag::ANGL);
    ASSERT_TRUE(angle);
    // The file holds degrees and the model radians, so 90 becomes half of pi. Comparing the bits
    // also catches a change in the last digit of the conversion, which gtest's float comparison
    // would let pass.
    EXPECT_EQ(std::bit_cast<uint32_t>(valueAt<MoFloatValue>(angle, 0).value), std::bit_cast<uint32_t>(1.5707964f));
}

TEST_F(MoaxLoaderTest, CurveTypesAndParameters)
{
    struct Case {
        std::string attributes;
        MoCurve::Type type;
        float startT, startV, endT, endV;
    };
    // No CurveType means no curve, but a type out of range, such as 9 or -1, becomes Linear. In
    // the last row CurveStartV stands alone and is not taken, so startV is 0 and not 1.5; compare
    // the row before, where CurveStartT is present and CurveEndV is kept.
    const Case cases[] = {
        {"", MoCurve::None, 0, 0, 0, 0},
        {"CurveType=\"9\"", MoCurve::Linear, 0, 0, 0, 0},
        {"CurveType=\"-1\"", MoCurve::Linear, 0, 0, 0, 0},
        {"CurveType=\"3\"", MoCurve::Bezier, 0, 0, 0, 0},
        {"CurveType=\"2\" CurveStartT=\"1\" CurveStartV=\"2\" CurveEndT=\"-3\" CurveEndV=\"4.5\"", MoCurve::Hermite, 1, 2, -3, 4.5f},
        // A partial set takes the missing parameters as 0.
        {"CurveType=\"3\" CurveStartT=\"1.5\" CurveEndV=\"2\"", MoCurve::Bezier, 1.5f, 0, 0, 2},
        {"CurveType=\"3\" CurveStartV=\"1.5\"", MoCurve::Bezier, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        MoAttributePtr a = attribute("POSX", "<Key Time=\"0\" " + c.attributes + "><Value>1</Value></Key>", MoAttributeTag::POSX);
        // The next line reads through find(0), so a key has to be there first.
        ASSERT_TRUE(a && a->timeline->hasTimeline()) << c.attributes;
        const MoCurve& curve = a->timeline->find(0)->curve;
        EXPECT_EQ(curve.type, c.type) << c.attributes;
        EXPECT_EQ(curve.startT, c.startT) << c.attributes;
        EXPECT_EQ(curve.startV, c.startV) << c.attributes;
        EXPECT_EQ(curve.endT, c.endT) << c.attributes;
        EXPECT_EQ(curve.endV, c.endV) << c.attributes;
    }
}

// Type decides which colour elements a key needs: 0 none, 1 a single Value, 2 one element for each
// corner. Keys whose colours do not match their type can't be read.
TEST_F(MoaxLoaderTest, ColourBlendKeys)
{
    const std::string red = "<Red>255</Red><Green>0</Green><Blue>0</Blue><Alpha>255</Alpha>";
    MoAttributePtr whole = attribute("PCOL", "<Key Time=\"0\"><Type>1</Type><Blend>0</Blend><Value>" + red + "</Value></Key>",
                                     MoAttributeTag::PCOL);
    ASSERT_TRUE(whole);
    const auto& w = valueAt<MoColorBlendValue>(whole, 0);
    EXPECT_EQ(w.type, 1);
    // The blend is held one higher than the file has it, so 0 becomes 1.
    EXPECT_EQ(w.blend, 1);
    // The single colour of type 1 is copied to all the corners.
    for (const MoColor& c : w.colors)
        EXPECT_TRUE(c.r == 255 && c.g == 0 && c.a == 255);

    MoAttributePtr wrapped = attribute("PCOL", "<Key Time=\"0\"><Type>2</Type><Blend>4</Blend>"
                                       "<TopLeft><Red>300</Red><Green>-1</Green><Blue>0</Blue><Alpha>256</Alpha></TopLeft>"
                                       "<TopRight>" + red + "</TopRight><BottomLeft>" + red + "</BottomLeft>"
                                       "<BottomRight>" + red + "</BottomRight></Key>", MoAttributeTag::PCOL);
    ASSERT_TRUE(wrapped);
    const MoColor& tl = valueAt<MoColorBlendValue>(wrapped, 0).colors[0];
    // Channels keep only their low eight bits and are not clamped: 300 - 256 = 44, -1 becomes 255
    // and 256 becomes 0. An alpha of 256 therefore ends up fully transparent.
    EXPECT_EQ(tl.r, 44);
    EXPECT_EQ(tl.g, 255);
    EXPECT_EQ(tl.a, 0);
    // 4 is the last blend accepted and is held as 5; a 5 in the file is refused below.
    EXPECT_EQ(valueAt<MoColorBlendValue>(wrapped, 0).blend, 5);

    MoAttributePtr none = attribute("PCOL", "<Key Time=\"0\"><Type>0</Type><Blend>2</Blend></Key>", MoAttributeTag::PCOL);
    // Type 0 is read without any colour element, and alpha is then 0.
    EXPECT_EQ(valueAt<MoColorBlendValue>(none, 0).colors[3].a, 0);

    // Keys that cannot be read end the key list.
    for (const std::string& key : std::vector<std::string>{"<Type>1</Type><Blend>5</Blend><Value>" + red + "</Value>",
                                   "<Type>3</Type><Blend>0</Blend>",
                                   "<Type>1</Type><Blend>0</Blend><Value><Red>1</Red></Value>",
                                   "<Type>2</Type><Blend>0</Blend><TopLeft>" + red + "</TopLeft>"}) {
        // In turn: a blend past 4, an unknown type, a colour with one of its four channels, and a
        // corner type with one of its four corners.
        MoAttributePtr bad = attribute("PCOL", "<Key Time=\"0\">" + key + "</Key>", MoAttributeTag::PCOL);
        // The attribute itself survives a bad key, so it is present with an empty timeline. Code
        // that finds an attribute can't take it for granted that it has keys.
        ASSERT_TRUE(bad);
        EXPECT_FALSE(bad->timeline->hasTimeline()) << key;
    }
}

TEST_F(MoaxLoaderTest, VertexAndUserDataKeys)
{
    MoAttributePtr vertex = attribute("VERT", "<Key Time=\"1\"><TopLeft><X>1</X><Y>2</Y></TopLeft><TopRight><X>3</X><Y>4</Y></TopRight>"
                                      "<BottomLeft><X>5</X><Y>6</Y></BottomLeft><BottomRight><X>7</X><Y>-8</Y></BottomRight></Key>"
                                      "<Key Time=\"2\"><TopLeft><X>1</X></TopLeft></Key>", MoAttributeTag::VERT);
    ASSERT_TRUE(vertex);
    // Points are held in the order top left, top right, bottom left, bottom right, which makes
    // index 3 the last corner.
    EXPECT_EQ(valueAt<MoVertex4Value>(vertex, 1).points[3].y, -8);
    // The key at 2 has a point without Y and lacks the other corners, so it ends the list and
    // frame 1 stays the last.
    EXPECT_EQ(vertex->timeline->getLastFrameNo(), 1);

    // Each field of a user data key is optional, and a bad one is dropped by itself. In the key at
    // 1 the number x and the point without Y are left out, while the rect beside them is kept.
    MoAttributePtr data = attribute("UDAT", "<Key Time=\"0\"><Point><X>3</X><Y>4</Y></Point></Key>"
                                    "<Key Time=\"1\"><Rect><Left>10</Left><Top>0</Top><Right>2</Right><Bottom>5</Bottom></Rect>"
                                    "<Number>x</Number><Point><X>1</X></Point></Key><Key Time=\"2\"/>",
                                    MoAttributeTag::UDAT);
    ASSERT_TRUE(data);
    const auto& onlyPoint = valueAt<MoUserDataValue>(data, 0);
    EXPECT_TRUE(onlyPoint.point && onlyPoint.point->x == 3 && onlyPoint.point->y == 4);
    EXPECT_FALSE(onlyPoint.number || onlyPoint.rect || onlyPoint.string);
    const auto& reversed = valueAt<MoUserDataValue>(data, 1);
    ASSERT_TRUE(reversed.rect);
    EXPECT_EQ(reversed.rect->left, 10);  // not normalised
    EXPECT_FALSE(reversed.number || reversed.point);
    // A key without any data still counts as a key here, whereas a POSY key without a value ends
    // the list.
    EXPECT_FALSE(valueAt<MoUserDataValue>(data, 2).hasData());
}

TEST_F(MoaxLoaderTest, TextsAreHeldInShiftJis)
{
    // Written as escapes so that the bytes stay the same whatever encoding the compiler assumes
    // for this source. The six UTF-8 bytes become four in Shift_JIS.
    const std::string nihon = "\xe6\x97\xa5\xe6\x9c\xac";
    const std::string body = "<Name>" + nihon + "</Name><Attributes><Attribute Tag=\"UDAT\"><Key Time=\"0\"><String>"
                             + nihon + "</String></Key></Attribute></Attributes>";
    // The declaration is what starts the conversion, and it covers names and key strings alike.
    MoNodePtr declared = root(body, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    ASSERT_TRUE(declared);
    EXPECT_EQ(declared->getName(), "\x93\xfa\x96\x7b");
    EXPECT_EQ(*valueAt<MoUserDataValue>(declared->getAttribute(MoAttributeTag::UDAT), 0).string, "\x93\xfa\x96\x7b");

    // With no declaration nothing is converted, and the name keeps its bytes as they were in the
    // file.
    MoNodePtr undeclared = root(body);
    ASSERT_TRUE(undeclared);
    EXPECT_EQ(undeclared->getName(), nihon);

    // The byte FF can't occur in UTF-8, so the conversion fails and the whole name is emptied; the
    // good letter before it is not kept. It also shows that the encoding name may be in lower
    // case.
    MoNodePtr broken = root("<Name>a\xff</Name>", "<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->getName(), "");
}

TEST_F(MoaxLoaderTest, ShiftJisImagePathsKeepTheirCharacters)
{
    // 表 is 95 5C in Shift_JIS: only the separator becomes a slash.
    const std::string image = std::string(kHeader) + "<ImageList><Image Id=\"0\" Path=\"img\\\x95\x5c.png\" Width=\"1\" Height=\"1\" Bpp=\"32\"/>"
                              "</ImageList><Parts/></MotiloomMotion>";
    // With this declaration 95 5C is passed over as one character, so its second byte is not
    // mistaken for a backslash.
    auto declared = load("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><MotiloomMotion>" + image);
    ASSERT_TRUE(declared && declared->hasImageList());
    EXPECT_EQ(declared->getImageList()->getImages().at(0)->getPath(), "img/\x95\x5c.png");

    // Without a Shift_JIS declaration the path is replaced byte by byte.
    auto undeclared = load("<MotiloomMotion>" + image);
    ASSERT_TRUE(undeclared && undeclared->hasImageList());
    // Here the 5C inside the character is replaced too: 95 5C turns into 95 2F, which is no longer
    // the same character.
    EXPECT_EQ(undeclared->getImageList()->getImages().at(0)->getPath(), "img/\x95/.png");
}

TEST_F(MoaxLoaderTest, NumbersTheConvertersComputeWithStayInTheirRanges)
{
    // A motion of `endFrame` whose root part holds `fields`.
    auto motion = [](const std::string& endFrame, const std::string& fields) {
        // The tick time, width and height sit at the ends of the 32-bit range in each case. Since
        // some of these motions are accepted, those fields are shown to have no narrower limit.
        // The part has no ID, so a case can supply its own.
        return "<MotiloomMotion><Header><EndFrame>" + endFrame + "</EndFrame><BaseTickTime>2147483647</BaseTickTime>"
               "<OptionState><ScreenSize><CanvasWidth>2147483647</CanvasWidth><CanvasHeight>-2147483648</CanvasHeight>"
               "<MarginWidth>0</MarginWidth><MarginHeight>0</MarginHeight></ScreenSize></OptionState></Header>"
               "<Parts><Part Root=\"1\"><Type>0</Type>" + fields + "</Part></Parts></MotiloomMotion>";
    };
    auto key = [](const std::string& tag, const std::string& time, const std::string& value) {
        return "<Attributes><Attribute Tag=\"" + tag + "\"><Key Time=\"" + time + "\">" + value + "</Key></Attribute></Attributes>";
    };
    // Only the X of the first corner varies, so a refusal that names X can come from no other
    // value.
    auto vertex = [](const std::string& x) {
        return "<TopLeft><X>" + x + "</X><Y>0</Y></TopLeft><TopRight><X>0</X><Y>0</Y></TopRight>"
               "<BottomLeft><X>0</X><Y>0</Y></BottomLeft><BottomRight><X>0</X><Y>0</Y></BottomRight>";
    };
    struct Case {
        const char* what;
        std::string text;
        std::string refusal;  // empty: read
    };
    // Limits are tried with the value on them and the value just past them. EndFrame stops at
    // 65534 because the frame count is one more, 65535, the largest 16-bit number; -1 gives a
    // count of 0 and is allowed. PicID has the usual lower limit but a much smaller upper one. The
    // expected texts hold the element's name, the value and both limits, so changing the message
    // breaks these cases.
    const Case cases[] = {
        {"the last frame a 16-bit frame count holds", motion("65534", ""), ""},
        {"no frame at all", motion("-1", ""), ""},
        {"a frame past the 16-bit count", motion("65535", ""), "EndFrame 65535 is outside -1 to 65534"},
        {"the largest end frame", motion("2147483647", ""), "EndFrame 2147483647 is outside -1 to 65534"},
        {"a negative frame count", motion("-2", ""), "EndFrame -2 is outside -1 to 65534"},
        {"the largest id", motion("0", "<ID>2147483647</ID>"), "ID 2147483647 is outside -16777216 to 16777216"},
        {"ids at the limit", motion("0", "<ID>16777216</ID><ParentID>-16777216</ParentID>"), ""},
        {"a parent id past the limit", motion("0", "<ParentID>-16777217</ParentID>"), "ParentID -16777217 is outside -16777216 to 16777216"},
        {"the last picture id", motion("0", "<PicID>65535</PicID>"), ""},
        {"a picture id past it", motion("0", "<PicID>65536</PicID>"), "PicID 65536 is outside -16777216 to 65535"},
        {"a picture area edge", motion("0", "<PictArea><Left>0</Left><Top>0</Top><Right>16777217</Right><Bottom>0</Bottom></PictArea>"),
         "Right 16777217 is outside -16777216 to 16777216"},
        {"the smallest origin", motion("0", "<OriginX>0</OriginX><OriginY>-2147483648</OriginY>"),
         "OriginY -2147483648 is outside -16777216 to 16777216"},
        {"the smallest key time", motion("0", key("POSX", "-2147483648", "<Value>1</Value>")),
         "Time -2147483648 is outside -16777216 to 16777216"},
        {"key times at the limit", motion("0", key("POSX", "16777216", "<Value>1</Value>")), ""},
        {"a vertex offset", motion("0", key("VERT", "0", vertex("16777217"))), "X 16777217 is outside -16777216 to 16777216"},
        // Numbers only copied or compared keep the whole range.
        {"user data and kinds", motion("0", "<TransBlendType>2147483647</TransBlendType>"
                                            + key("UDAT", "0", "<Number>2147483647</Number><Point><X>-2147483648</X><Y>0</Y></Point>")),
         ""},
    };
    for (const Case& c : cases) {
        const std::string path = m_dir.write("m.moax", c.text).string();
        // An accepted case must also return a motion. It runs outside the try block, so an
        // exception here ends the test as a failure and the later cases are not run.
        if (c.refusal.empty()) {
            MoaxLoader::ResultCode code;
            EXPECT_TRUE(MoaxLoader::load(path, &code)) << c.what;
            continue;
        }
        try {
            MoaxLoader::ResultCode code;
            MoaxLoader::load(path, &code);
            // Reached only if nothing was thrown; without this line a limit that is no longer
            // enforced would go unnoticed. An exception of another type is not caught below and
            // fails the test as well.
            ADD_FAILURE() << c.what << ": read";
        } catch (const std::out_of_range& e) {
            EXPECT_EQ(e.what(), c.refusal) << c.what;
        }
    }
}
