/*
 * Checks the text forms that single values take in XML: colours, number lists, curves and
 * enumerated names. Values are written into an element called v, whose raw content is then
 * inspected, or hand-made elements are read into a variable with known starting contents, which
 * shows what a failed or partial read leaves behind. Two tests compare one way of converting with
 * another, number items against the runtime library and byte matching against string matching, and
 * demand equal results even for malformed input.
 */
#include "app/geometry/MoVector.h"
#include "app/model/MoAttributeTraits.h"
#include "app/model/MoCurve.h"
#include "app/model/MoIntPoint.h"
#include "app/model/MoRect.h"
#include "app/model/MoRgba.h"
#include "app/serialization/MoValueTextForms.h"

#include "tests/app/serialization/MoSerializationTestUtil.h"

#include "platform/rtl/SysUtils.h"

#include <pugixml.hpp>

#include <bit>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

class MoValueTextFormsTest : public ::testing::Test {
protected:
    // The text of the element "v" after writing the value into it.
    template <typename T>
    std::string written(const T& value) {
        MoXmlOutputArchive ar(folder.path("out.xml"));
        ar.createRootElement(u"R", u"", u"1", u"");
        ar.save(makeXmlNameValue(u"v", value));
        // The file is loaded again with pugixml directly, so the check does not lean on the
        // project's own reading archive.
        ar.saveDocument();
        pugi::xml_document doc;
        doc.load_file(folder.file("out.xml").c_str());
        pugi::xml_node v = doc.document_element().child("v");
        std::string text = v.child_value();
        // Attributes follow the text as " @name=value", giving for instance "0 0 1 1
        // @syncStartEnd=0" for a curve. Child elements do not appear in the result.
        for (pugi::xml_attribute a : v.attributes()) text += std::string(" @") + a.name() + "=" + a.value();
        return text;
    }

    // Reads the value from the element text (and attributes) given.
    template <typename T>
    bool read(const std::string& element, T& value) {
        moWriteFile(folder.file("in.xml"), "<R>" + element + "</R>");
        MoXmlInputArchive ar;
        // Reports of missing values are switched off so that tests which count log lines see just
        // the messages about the values themselves.
        ar.logMissingValues = false;
        if (!ar.loadDocument(folder.path("in.xml")) || !ar.readRootElement(nullptr, nullptr, nullptr, nullptr))
            return false;
        return ar & makeXmlNameValue(u"v", value);
    }

    MoTestFolder folder;
};

// The arguments run red, green, blue, alpha, while the text form puts alpha first.
MoRgba<unsigned char> rgba(unsigned r, unsigned g, unsigned b, unsigned a) {
    MoRgba<unsigned char> c;
    c.r = static_cast<unsigned char>(r);
    c.g = static_cast<unsigned char>(g);
    c.b = static_cast<unsigned char>(b);
    c.a = static_cast<unsigned char>(a);
    return c;
}

} // namespace

TEST_F(MoValueTextFormsTest, ColoursAsEightHexDigits) {
    // Four different bytes make any swapped channel visible: alpha 78 moves to the front, followed
    // by 12, 34 and 56.
    EXPECT_EQ(written(rgba(0x12, 0x34, 0x56, 0x78)), "78123456");
    EXPECT_EQ(written(rgba(255, 255, 255, 255)), "FFFFFFFF");
    EXPECT_EQ(written(rgba(0, 0, 0, 0)), "00000000");

    // The digits are read as one hexadecimal number, so short text fills from the right: 1FF is
    // 000001FF, green 1 and blue 255. Extra leading zeros do no harm, but 1FFFFFFFF needs more
    // than 32 bits and is refused, as are signs, prefixes, spaces and empty text.
    struct Case { const char* element; bool ok; unsigned a, r, g, b; };
    const Case cases[] = {
        {"<v>ff00ff00</v>", true, 0xFF, 0, 0xFF, 0},
        {"<v>1FF</v>", true, 0, 0, 0x01, 0xFF},
        {"<v>000000000012</v>", true, 0, 0, 0, 0x12},
        {"<v>#FF00FF00</v>", false, 0, 0, 0, 0},
        {"<v>FF 00 FF 00</v>", false, 0, 0, 0, 0},
        {"<v>-1</v>", false, 0, 0, 0, 0},
        {"<v>0x12</v>", false, 0, 0, 0, 0},
        {"<v>1FFFFFFFF</v>", false, 0, 0, 0, 0},
        {"<v>12G4</v>", false, 0, 0, 0, 0},
        {"<v/>", false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // A refused text must leave the colour as it was, hence a start value that none of the
        // accepted cases produces.
        MoRgba<unsigned char> colour = rgba(1, 2, 3, 4);
        EXPECT_EQ(read(c.element, colour), c.ok) << c.element;
        if (c.ok) EXPECT_EQ(colour.toARGB(), (c.a << 24) | (c.r << 16) | (c.g << 8) | c.b) << c.element;
        else EXPECT_EQ(colour.toARGB(), rgba(1, 2, 3, 4).toARGB()) << c.element;
    }
}

TEST_F(MoValueTextFormsTest, NumberLists) {
    MoRectOf<int> rect;
    rect.x = -5, rect.y = 10, rect.w = 200, rect.h = 100;
    EXPECT_EQ(written(rect), "-5 10 200 100");
    EXPECT_EQ(written(MoIntPoint(3, -4)), "3 -4");
    EXPECT_EQ(written(MoVector2(1.5f, -2)), "1.5 -2");
    // The float 0.1 is written in its short form, not with the digits of its nearest binary value.
    EXPECT_EQ(written(MoVector3(0.1f, 100, -0.25f)), "0.1 100 -0.25");
    MoCurve curve;
    curve.endT = curve.endV = 1;
    EXPECT_EQ(written(curve), "0 0 1 1 @syncStartEnd=0");

    // Reading stops at the first missing or bad item; later fields keep their values.
    struct Case { const char* element; int x, y, w, h; };
    // Items are separated by exactly one space. In "1  2 3 4" the second item is therefore empty
    // and reading stops after the 1; a leading space makes the first item empty, so nothing is
    // set. A fifth item is ignored.
    const Case cases[] = {
        {"<v>1 2 3</v>", 1, 2, 3, 9},
        {"<v>1 2 3 4 5</v>", 1, 2, 3, 4},
        {"<v>1  2 3 4</v>", 1, 9, 9, 9},
        {"<v> 1 2 3 4</v>", 9, 9, 9, 9},
        {"<v>1 a 3 4</v>", 1, 9, 9, 9},
        {"<v>1 2.5 3 4</v>", 1, 9, 9, 9},
        {"<v/>", 9, 9, 9, 9},
    };
    for (const auto& c : cases) {
        MoRectOf<int> r;
        r.x = r.y = r.w = r.h = 9;
        // A list that breaks off early, or is empty, still counts as a successful read; the fields
        // alone tell how far it came.
        EXPECT_TRUE(read(c.element, r)) << c.element;
        EXPECT_EQ((std::vector<int>{r.x, r.y, r.w, r.h}), (std::vector<int>{c.x, c.y, c.w, c.h})) << c.element;
    }

    MoVector2 v;
    EXPECT_TRUE(read("<v>0.1 -2</v>", v));
    EXPECT_EQ(v.x, 0.1f);
    EXPECT_EQ(v.y, -2.0f);
    MoCurve c;
    EXPECT_TRUE(read("<v syncStartEnd=\"1\">0.5 1 -0.5 2</v>", c));
    EXPECT_TRUE(c.syncStartEnd);
    EXPECT_EQ((std::vector<float>{c.startT, c.startV, c.endT, c.endV}), (std::vector<float>{0.5f, 1, -0.5f, 2}));
    // The curve from the read above is reused: its flag is already true and its startT is 0.5, so
    // both the kept flag and the replaced number show.
    EXPECT_TRUE(read("<v>7</v>", c));
    EXPECT_TRUE(c.syncStartEnd);   // no attribute: the flag keeps its value
    EXPECT_EQ(c.startT, 7.0f);
}

// Items of a number list are read with a quick road for plain decimals;
// every item reads as the runtime's conversion of it reads, bit for bit.
TEST_F(MoValueTextFormsTest, NumberListItemsReadAsTheRuntimeConvertsThem) {
    // The list gathers edge cases: both ends of the 32-bit integer range and the first value past
    // it, exponents too large or too small for a double, incomplete numbers, and 9007199254740993,
    // which is 2 to the power 53 plus 1 and has no exact double.
    std::vector<std::string> items = {
        "0",  "-0",  "7",    "+5",   "-12",     "123456789", "-999999999", "1234567890", "2147483647", "-2147483648",
        "2147483648", "0x1F", "$1F",  "1.",  ".5",   "-.5",  "1e5",      "1E-5",      "2.5e+3",     "1e400",
        "-1e400", "1e-400", "0.1",  "3.4028235e38", "1.17549435e-38", "12345678901234567890", "0000000000000000000001",
        "1.5.2", "1e",  "-",  "e5",  "nan", "inf", "1,5", "0.30000000000000004441", "9007199254740993"};
    // The fixed seed gives the same items on each run, so a failure can be repeated.
    std::mt19937 random(17);
    for (int i = 0; i < 300; ++i) {
        char text[64];
        const double mantissa = std::uniform_real_distribution<double>(-1e6, 1e6)(random);
        // The three formats take turns: up to 9 significant digits, up to 17, and exponent form
        // with three decimals.
        std::snprintf(text, sizeof text, i % 3 == 0 ? "%.9g" : i % 3 == 1 ? "%.17g" : "%.3e", mantissa);
        items.push_back(text);
    }
    for (const std::string& item : items) {
        const UnicodeString runtimeText = fromUtf8(item.c_str());
        // The -7 marks a field that was not set. The 1 placed after the item shows whether reading
        // went on: y becomes 1 if the item was accepted and stays -7 if not.
        MoIntPoint point(-7, -7);
        EXPECT_TRUE(read("<v>" + item + " 1</v>", point)) << item;
        // The expected value starts at the same -7, so x must equal whatever the runtime's
        // conversion leaves behind, for refused items as well.
        int expectedInt = -7;
        const bool isInt = TryStrToInt(runtimeText, expectedInt);
        EXPECT_EQ(point.x, expectedInt) << item;
        EXPECT_EQ(point.y, isInt ? 1 : -7) << item;

        MoVector2 vector(-7, -7);
        EXPECT_TRUE(read("<v>" + item + " 1</v>", vector)) << item;
        double expected = -7;
        const bool isFloat = TryStrToFloat(runtimeText, expected);
        // The runtime's double is narrowed to float before comparing. Comparing bits tells -0 from
        // 0, which the == operator would treat as equal.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(vector.x), std::bit_cast<std::uint32_t>(static_cast<float>(expected)))
            << item;
        EXPECT_EQ(vector.y, isFloat ? 1.0f : -7.0f) << item;
    }
}

namespace {

// The filter is stored as a child element and has a fallback; the blend type is stored as an
// attribute and has none. The tests below show how the two differ on unknown and missing words.
struct Holder {
    MoTexFilterMode filter = MoTexFilterMode::linear;
    MoBlendType blend = MoBlendType::add;
    template <typename Archive>
    bool serialize(Archive& ar) {
        serializeEnumByNameOrDefault(ar, u"filter", &filter, false, MoTexFilterMode::linear);
        serializeEnumByName(ar, u"blend", &blend, true);
        return true;
    }
    // One serialize function serves both directions, so the const is cast away for saving. Writing
    // can change the members, as the test below expects, so the object handed in should not itself
    // be const.
    bool save(MoXmlOutputArchive& ar, unsigned int) const { return const_cast<Holder*>(this)->serialize(ar); }
    bool load(MoXmlInputArchive& ar, unsigned int) { return serialize(ar); }
};

} // namespace

TEST_F(MoValueTextFormsTest, EnumeratedMembersByName) {
    Holder h;
    h.filter = MoTexFilterMode::nearest;
    // 42 matches no named blend type. The attribute then reads "not registered", the member itself
    // becomes invalid, and nothing is logged.
    h.blend = static_cast<MoBlendType>(42);
    MoLogRecorder log;
    EXPECT_EQ(written(h), " @blend=not registered");
    EXPECT_EQ(h.blend, MoBlendType::invalid);
    EXPECT_TRUE(log.lines.empty());

    Holder invalid;
    // For the member with a fallback, writing an invalid value logs a warning and sets the member
    // to linear.
    invalid.filter = MoTexFilterMode::invalid;
    written(invalid);
    EXPECT_EQ(invalid.filter, MoTexFilterMode::linear);
    EXPECT_EQ(log.matching(MoLogLevel::warning, u"Unknown enum string: invalid").size(), 1u);

    Holder read1;
    EXPECT_TRUE(read("<v blend=\"mul\"><filter>nearlest</filter></v>", read1));
    EXPECT_EQ(read1.filter, MoTexFilterMode::nearest);
    EXPECT_EQ(read1.blend, MoBlendType::mul);

    Holder read2;
    read2.filter = MoTexFilterMode::nearest;
    // Names respect case, so Mul is unknown and gives invalid, while mul was accepted above. The
    // word nearest is unknown too, because the stored spelling is nearlest, and falls back to
    // linear with a warning.
    EXPECT_TRUE(read("<v blend=\"Mul\"><filter>nearest</filter></v>", read2));
    EXPECT_EQ(read2.filter, MoTexFilterMode::linear);
    EXPECT_EQ(read2.blend, MoBlendType::invalid);
    EXPECT_EQ(log.matching(MoLogLevel::warning, u"Unknown enum string: nearest").size(), 1u);

    Holder read3;
    read3.filter = MoTexFilterMode::nearest;
    EXPECT_TRUE(read("<v/>", read3));
    EXPECT_EQ(read3.filter, MoTexFilterMode::linear);   // missing: the default, silently
    EXPECT_EQ(read3.blend, MoBlendType::add);           // missing: unchanged
    // One warning came from writing the invalid filter and one from reading nearest; the unknown
    // blend names and the missing members added none.
    EXPECT_EQ(log.lines.size(), 2u);
}

namespace {

// Reads an interpolation type (element, with its default) and an attribute
// kind (attribute) either way: the routines for any archive, which make a
// string of the word, or the reading archive's own, which match its bytes.
struct EnumReader {
    bool byBytes = true;
    // Neither start value equals the fallback none, so a member that was left alone can be told
    // from one that was reset.
    MoInterpolationType type = MoInterpolationType::hermite;
    MoAttributeKind kind = MoAttributeKind::ROTZ;
    // The return values are kept as well, because both ways must agree on what they report, not
    // just on the value they store.
    bool typeFound = false, kindFound = false;
    bool load(MoXmlInputArchive& ar, unsigned int) {
        if (byBytes) {
            typeFound = serializeEnumByNameOrDefault(ar, u"ipType", &type, false, MoInterpolationType::none);
            kindFound = serializeEnumByName(ar, u"tag", &kind, true);
        } else {
            // Naming the template arguments selects the routine for any archive; the plain calls
            // above resolve to the reading archive's own.
            typeFound = serializeEnumByNameOrDefault<MoXmlInputArchive, MoInterpolationType>(
                ar, u"ipType", &type, false, MoInterpolationType::none);
            kindFound = serializeEnumByName<MoXmlInputArchive, MoAttributeKind>(ar, u"tag", &kind, true);
        }
        return true;
    }
};

} // namespace

TEST_F(MoValueTextFormsTest, EnumeratedMembersReadFromBytesAsFromText) {
    // Near misses in case, length and spacing are mixed with character references and broken
    // UTF-8. "&#x6C;inear" becomes linear once the XML is parsed, so matching has to work on the
    // parsed text.
    std::vector<std::string> words = {"", " linear", "linear ", "Linear", "linea", "linearr", "invalid",
                                      "not registered", "POSX", "posx", "POS", "POSXX", "????",
                                      "&#x6C;inear", "&amp;", "l\xC3\xAEnear", "\xC3", "\xC1\xAC" "inear",
                                      "\xEF\xBF\xBD"};
    // The valid names come from the enumerations themselves, so a value added before num is
    // covered without touching this list.
    for (int v = 0; v < static_cast<int>(MoInterpolationType::num); ++v)
        words.push_back(enumToName(static_cast<MoInterpolationType>(v)).ToUtf8());
    for (int k = 0; k < static_cast<int>(MoAttributeKind::num); ++k)
        words.push_back(toString(static_cast<MoAttributeKind>(k)).ToUtf8());

    // These cover a missing element and attribute, an empty element without the attribute, and
    // both present but empty.
    std::vector<std::string> elements = {"<v/>", "<v><ipType/></v>", "<v tag=\"\"><ipType></ipType></v>"};
    for (const std::string& w : words) {
        elements.push_back("<v tag=\"" + w + "\"><ipType>" + w + "</ipType></v>");
        // The extra sibling makes the reader pass another element before it finds ipType.
        elements.push_back("<v tag=\"" + w + "\"><other/><ipType>" + w + "</ipType></v>");
    }
    for (const std::string& element : elements) {
        EnumReader text, bytes;
        text.byBytes = false;
        MoLogRecorder textLog;
        ASSERT_TRUE(read(element, text)) << element;
        // Recording has to stop before the second read, or its messages would land in this log too
        // and the comparison at the end would fail.
        textLog.stopListening();
        MoLogRecorder bytesLog;
        ASSERT_TRUE(read(element, bytes)) << element;
        bytesLog.stopListening();
        EXPECT_EQ(bytes.type, text.type) << element;
        EXPECT_EQ(bytes.kind, text.kind) << element;
        EXPECT_EQ(bytes.typeFound, text.typeFound) << element;
        EXPECT_EQ(bytes.kindFound, text.kindFound) << element;
        // The messages must match as well, so an unknown word has to be reported in the same way
        // by both routes.
        EXPECT_EQ(bytesLog.lines, textLog.lines) << element;
    }
}
