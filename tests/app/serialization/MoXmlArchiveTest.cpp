/*
 * Writes sample values through the output archive and reads documents through the input archive,
 * pinning the exact file text, the lenient reading and the log lines. Point, Offset and Scene are
 * the samples, with Scene nesting the other two. The fixture's helpers keep the order the archives
 * need: a root element is created before values are saved and the document is saved last, while a
 * reader loads the document and makes the root current before it reads. Number and name lookups
 * are checked against independent references, the variant conversion and pugixml's own search,
 * rather than against hand-written results alone.
 */
#include "app/foundation/MoAppVersion.h"
#include "app/serialization/MoEditorVersion.h"
#include "app/serialization/MoValueTextForms.h"
#include "app/serialization/MoXmlPugiDom.h"

#include "MoSerializationTestUtil.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <pugixml.hpp>
#include <random>

namespace {

struct Point {
    int x = 0;
    float y = 0;
    UnicodeString label;

    bool save(MoXmlOutputArchive& ar, unsigned int) const {
        // The third argument makes x an attribute; y and label become child elements. The chain
        // ends at the first write that fails.
        return ar.save(makeXmlNameValue(u"x", x, true)) && ar.save(makeXmlNameValue(u"y", y, false)) &&
               ar.save(makeXmlNameValue(u"label", label, false));
    }
    // Reports success even when a value is missing, which then keeps what the member held. The
    // loadArray checks further down depend on this: their elements hold no x, y or label and still
    // count as read.
    bool load(MoXmlInputArchive& ar, unsigned int) {
        ar.load(makeXmlNameValue(u"x", x, true));
        ar.load(makeXmlNameValue(u"y", y, false));
        ar.load(makeXmlNameValue(u"label", label, false));
        return true;
    }
    // Floats are compared exactly, so a round trip that changed the last bit of y would show.
    friend bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y && a.label == b.label; }
};

// A two-float record in its one-line text form, as the vectors are written.
struct Offset {
    float x = 0;
    float y = 0;
    bool save(MoXmlOutputArchive& ar, unsigned int) const { return MoSaveFloatsText(ar, {x, y}); }
    // The addresses stand in the order in which save lists the values; swapping them on one side
    // would exchange x and y without any error.
    bool load(MoXmlInputArchive& ar, unsigned int) {
        MoLoadFloatsText(ar, {&x, &y});
        return true;
    }
};

struct Scene {
    int count = 0;
    long big = 0;
    float scale = 0;
    bool visible = false;
    UnicodeString title;
    std::vector<UnicodeString> tags;
    std::vector<Point> points;
    std::vector<Point*> owned;
    std::set<UnicodeString> names;
    std::map<UnicodeString, int> ids;
    std::map<UnicodeString, UnicodeString> notes;
    Offset offset;
    Point inner;

    // Frees the Points made by fill as well as those the input archive adds on loading. A copied
    // Scene would hold the same pointers and free them twice, so scenes are passed by reference.
    ~Scene() {
        for (Point* p : owned) delete p;
    }

    // One body serves both directions, as operator& writes with an output archive and reads with
    // an input archive. Names and attribute flags therefore cannot differ between saving and
    // loading. The results of the single calls are dropped, so a missing member does not make the
    // scene fail.
    template <typename Archive>
    bool serialize(Archive& ar) {
        ar & makeXmlNameValue(u"count", count);
        // An attribute lands on the element that is current. For a scene saved under the empty
        // name that is the root, so big and scale appear in the root tag.
        ar & makeXmlNameValue(u"big", big, true);
        ar & makeXmlNameValue(u"scale", scale, true);
        ar & makeXmlNameValue(u"visible", visible);
        ar & makeXmlNameValue(u"title", title);
        ar & makeXmlNameValue(u"tags", tags);
        ar & makeXmlNameValue(u"points", points);
        ar & makeXmlNameValue(u"owned", owned);
        ar & makeXmlNameValue(u"names", names);
        ar & makeXmlNameValue(u"ids", ids);
        ar & makeXmlNameValue(u"notes", notes);
        ar & makeXmlNameValue(u"offset", offset);
        ar & makeXmlNameValue(u"inner", inner);
        return true;
    }
    // Loading has to change the members, so the shared body is not const. The cast holds as long
    // as an output archive leaves the values it is given unchanged.
    bool save(MoXmlOutputArchive& ar, unsigned int) const { return const_cast<Scene*>(this)->serialize(ar); }
    bool load(MoXmlInputArchive& ar, unsigned int) { return serialize(ar); }
};

// Chooses values whose text form has edges: characters that need escaping, a letter outside ASCII,
// an empty tag, negative numbers, and a set and a map given out of order. notes is left alone, so
// an empty map gets written too.
void fill(Scene& s) {
    s.count = -12;
    s.big = 7;
    s.scale = 0.1f;
    s.visible = true;
    s.title = u"A & B <c> \u6B69";
    s.tags = {u"a", u""};
    s.points = {{1, 0.5f, u"p"}, {-2, 100, u""}};
    // Assigning drops the old pointers without deleting them, so fill expects a scene whose owned
    // is still empty.
    s.owned = {new Point{3, 1.5f, u"q\"r"}};
    s.names = {u"b", u"a"};
    s.ids = {{u"b", 2}, {u"a", 1}};
    s.offset = {1.5f, -2};
    s.inner = {4, -0.25f, u"in"};
}

class MoXmlArchiveTest : public ::testing::Test {
protected:
    // The version to save is set outside the fixture and outlives a test. Without this step the
    // version chosen last in one test would decide the root attributes written by the next.
    void TearDown() override { MoSetEditorVersionToSave(MoEditorVersionId::v6_5); }

    // Saves the scene as a cell-map document and returns the file's text.
    std::string saveScene(const Scene& scene, const std::string& name = "scene.moce") {
        MoXmlOutputArchive ar(folder.path(name));
        EXPECT_TRUE(ar.createRootElement(u"MotiloomCellMap", u"urn:ignored", u"2.00.00", u"Professional"));
        // The empty name saves the scene into the root itself instead of into a child element, so
        // its members become direct children and attributes of the root.
        EXPECT_TRUE(ar.save(makeXmlNameValue(gMoEmptyString, scene)));
        EXPECT_TRUE(ar.saveDocument());
        return moReadFile(folder.file(name));
    }

    // Loads a document text and makes its root element current.
    bool open(MoXmlInputArchive& ar, const std::string& text) {
        // Writes the same file again on each call, so a loop over many documents needs no names of
        // its own. The null pointers ask for none of the root's details, and a failed load ends
        // here without trying the root.
        moWriteFile(folder.file("in.xml"), text);
        return ar.loadDocument(folder.path("in.xml")) && ar.readRootElement(nullptr, nullptr, nullptr, nullptr);
    }

    MoTestFolder folder;
};

} // namespace

TEST_F(MoXmlArchiveTest, NewDocumentIsWrittenExactly) {
    Scene scene;
    fill(scene);
    // The version text comes from the program, so it is asked for here; the rest of the file is
    // compared byte for byte, tabs and line ends included.
    const std::string version = getAppVersionText(false).ToUtf8();
    // An empty text gives a start and an end tag, as in the second tag and label, while the empty
    // notes map gives a self-closing one. Names and ids come out sorted because their containers
    // are.
    EXPECT_EQ(saveScene(scene),
              "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n"
              "<MotiloomCellMap version=\"2.00.00\" edition=\"Professional\" editorVersion=\"" + version +
              "\" big=\"7\" scale=\"0.1\">\n"
              "\t<count>-12</count>\n"
              "\t<visible>1</visible>\n"
              "\t<title>A &amp; B &lt;c&gt; \xE6\xAD\xA9</title>\n"
              "\t<tags>\n\t\t<value>a</value>\n\t\t<value></value>\n\t</tags>\n"
              "\t<points>\n"
              "\t\t<value x=\"1\">\n\t\t\t<y>0.5</y>\n\t\t\t<label>p</label>\n\t\t</value>\n"
              "\t\t<value x=\"-2\">\n\t\t\t<y>100</y>\n\t\t\t<label></label>\n\t\t</value>\n"
              "\t</points>\n"
              "\t<owned>\n"
              "\t\t<value x=\"3\">\n\t\t\t<y>1.5</y>\n\t\t\t<label>q\"r</label>\n\t\t</value>\n"
              "\t</owned>\n"
              "\t<names>\n\t\t<value>a</value>\n\t\t<value>b</value>\n\t</names>\n"
              "\t<ids>\n\t\t<item key=\"a\">1</item>\n\t\t<item key=\"b\">2</item>\n\t</ids>\n"
              "\t<notes />\n"
              "\t<offset>1.5 -2</offset>\n"
              "\t<inner x=\"4\">\n\t\t<y>-0.25</y>\n\t\t<label>in</label>\n\t</inner>\n"
              "</MotiloomCellMap>\n");
}

TEST_F(MoXmlArchiveTest, RootAttributesFollowTheEditorVersion) {
    struct Case { MoEditorVersionId id; const char* attributes; };
    // The edition appears from v6_2 on. For v5_8 and v6_0 it is left out although saveScene passes
    // one.
    const Case cases[] = {
        {MoEditorVersionId::v5_8, "version editorVersion"},
        {MoEditorVersionId::v6_0, "version editorVersion"},
        {MoEditorVersionId::v6_2, "version edition editorVersion"},
        {MoEditorVersionId::v6_4, "version edition editorVersion"},
        {MoEditorVersionId::v6_5, "version edition editorVersion"},
    };
    for (const auto& c : cases) {
        MoSetEditorVersionToSave(c.id);
        Scene empty;
        const std::string text = saveScene(empty);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(text.c_str()));
        std::string names;
        for (pugi::xml_attribute a : doc.document_element().attributes()) {
            // big is the first attribute that the scene itself saves, so the names before it are
            // those written by createRootElement.
            if (std::strcmp(a.name(), "big") == 0) break;
            names += (names.empty() ? "" : " ") + std::string(a.name());
        }
        EXPECT_EQ(names, c.attributes) << static_cast<int>(c.id);
        // saveScene hands over a namespace text, and neither it nor an xmlns attribute may reach
        // the file.
        EXPECT_EQ(text.find("urn:ignored"), std::string::npos);
        EXPECT_EQ(text.find("xmlns"), std::string::npos);
    }
}

TEST_F(MoXmlArchiveTest, RoundTripGivesEqualValues) {
    Scene scene;
    fill(scene);
    saveScene(scene);
    Scene back;
    // One tag is put in beforehand so that the check below can tell appending from replacing.
    back.tags = {u"kept"};
    MoXmlInputArchive ar;
    ASSERT_TRUE(ar.loadDocument(folder.path("scene.moce")));
    UnicodeString root, version, edition;
    ASSERT_TRUE(ar.readRootElement(&root, nullptr, &version, &edition));
    EXPECT_EQ(root, UnicodeString(u"MotiloomCellMap"));
    EXPECT_EQ(version, UnicodeString(u"2.00.00"));
    EXPECT_EQ(edition, UnicodeString(u"Professional"));
    // Read under the same empty name it was saved with: the members are looked up in the root, not
    // in a child element.
    ASSERT_TRUE(ar & makeXmlNameValue(gMoEmptyString, back));

    EXPECT_EQ(back.count, scene.count);
    EXPECT_EQ(back.big, scene.big);
    EXPECT_EQ(back.scale, scene.scale);
    EXPECT_EQ(back.visible, scene.visible);
    EXPECT_EQ(back.title, scene.title);
    // Containers are not emptied first: items are appended.
    EXPECT_EQ(back.tags, (std::vector<UnicodeString>{u"kept", u"a", u""}));
    EXPECT_EQ(back.points, scene.points);
    ASSERT_EQ(back.owned.size(), 1u);
    // The pointers differ, as loading made a Point of its own, so the objects behind them are
    // compared.
    EXPECT_EQ(*back.owned[0], *scene.owned[0]);
    EXPECT_EQ(back.names, scene.names);
    EXPECT_EQ(back.ids, scene.ids);
    EXPECT_TRUE(back.notes.empty());
    EXPECT_EQ(back.offset.x, 1.5f);
    EXPECT_EQ(back.offset.y, -2.0f);
    EXPECT_EQ(back.inner, scene.inner);
}

TEST_F(MoXmlArchiveTest, EveryFloatReadsBackUnchanged) {
    // The fixed seed gives the same bit patterns on each run, so a failure can be repeated.
    std::mt19937 random(7);
    // Edges of the format: the largest float, the smallest normal one, a subnormal, and 16777217,
    // which a float's 24-bit mantissa cannot hold and which is stored as 16777216.
    std::vector<float> values = {0.1f, 1.0f / 3, 1e-10f, 3.4028235e38f, -1.17549435e-38f, 1e-45f, 16777217.0f};
    for (int i = 0; i < 20000; ++i) {
        // Random bits taken as a float reach tiny and huge exponents alike, where a random range
        // would favour large values. Infinities and NaN are left out; a NaN would also fail the
        // comparison with itself.
        std::uint32_t bits = random();
        float f;
        std::memcpy(&f, &bits, 4);
        if (std::isfinite(f)) values.push_back(f);
    }
    {
        // The inner block ends the output archive before the file is opened for reading.
        MoXmlOutputArchive ar(folder.path("f.xml"));
        ar.createRootElement(u"Root", u"", u"1.00.00", u"");
        for (float& f : values) ar.save(makeXmlNameValue(u"f", f));
        ASSERT_TRUE(ar.saveDocument());
    }
    MoXmlInputArchive in;
    ASSERT_TRUE(in.loadDocument(folder.path("f.xml")));
    ASSERT_TRUE(in.readRootElement(nullptr, nullptr, nullptr, nullptr));
    // The elements share the name f, so a read by name could not tell them apart and they are read
    // by position. Equal counts come first, as a lost element would shift the values after it.
    ASSERT_EQ(in.childCount(), static_cast<int>(values.size()));
    for (int i = 0; i < in.childCount(); ++i) {
        float f = 0;
        ASSERT_TRUE(in.load(makeXmlNameValue(i, f)));
        EXPECT_EQ(f, values[i]) << VarToStr(in.childValue(i));
    }
}

TEST_F(MoXmlArchiveTest, ValuesReadLeniently) {
    MoXmlInputArchive ar;
    ASSERT_TRUE(open(ar, "<R n=\"-4\" e=\"\"><i>12</i><b1>1</b1><b0>0</b0><b2>2</b2><empty/>"
                         "<holder><x/></holder><bad>abc</bad></R>"));
    // The starting values differ from the expected ones, so a read that reported success without
    // storing anything would be noticed.
    int i = 0, n = 0, e = 5;
    bool b1 = false, b0 = true, b2 = false;
    UnicodeString text = u"old", emptyAttr = u"old";
    EXPECT_TRUE(ar.load(makeXmlNameValue(u"i", i)));
    EXPECT_TRUE(ar.load(makeXmlNameValue(u"n", n, true)));
    EXPECT_TRUE(ar.load(makeXmlNameValue(u"b1", b1)));
    EXPECT_TRUE(ar.load(makeXmlNameValue(u"b0", b0)));
    // A bool is not limited to 0 and 1: the text 2 reads as true.
    EXPECT_TRUE(ar.load(makeXmlNameValue(u"b2", b2)));
    EXPECT_EQ(i, 12);
    EXPECT_EQ(n, -4);
    EXPECT_TRUE(b1);
    EXPECT_FALSE(b0);
    EXPECT_TRUE(b2);
    // An empty element reads as 0 and as the empty text.
    EXPECT_TRUE(ar.load(makeXmlNameValue(u"empty", e)));
    EXPECT_EQ(e, 0);
    EXPECT_TRUE(ar.load(makeXmlNameValue(u"empty", text)));
    EXPECT_EQ(text, UnicodeString());
    EXPECT_TRUE(ar.load(makeXmlNameValue(u"e", emptyAttr, true)));
    EXPECT_EQ(emptyAttr, UnicodeString());
    // A number element holding letters raises the conversion error.
    EXPECT_THROW(ar.load(makeXmlNameValue(u"bad", i)), Exception);
    // The failed conversion leaves the 12 from the first read in place.
    EXPECT_EQ(i, 12);
}

// Numbers are read from the tree's text with a quick road for plain
// decimals; every text reads as the runtime's conversion of it reads.
TEST_F(MoXmlArchiveTest, NumbersReadAsTheRuntimeConvertsTheirText) {
    // The table gives no expected results: whether a text converts, and to what, is decided by the
    // variant at run time. A new text can be added without working out its value, including one
    // that is meant to throw, such as abc.
    const char* const texts[] = {"12",    "-4",          "007",        "-0",     "+5",          " 12",   "12 ",
                                 "0x1F",  "$10",         "2147483647", "-2147483648", "999999999", "9999999999",
                                 "1.5",   "-1.25e-3",    "1E+2",       ".5",     "5.",          "1e",    "-",
                                 "0",     "1",           "2",          "true",   "False",       "abc",   "3.4028236e38",
                                 "1e-50", "-0.0",        "16777217",
                                 // Round-number edges of the quick float road: the
                                 // mantissa's 53 bits, 19 digits, 10^22, a float
                                 // halfway case, and texts of 40 characters.
                                 "9007199254740992", "9007199254740993", "-9007199254740993",
                                 "1234567890123456789", "12345678901234567890", "1e22", "1e23", "1e-22",
                                 "1e-23", "4.5e21", "0.000000000000000000000001", "1.00000005960464477539062",
                                 "1.000000059604644775390625", "3.1415927", "-629.99994", "1e-05", "2.5E+10",
                                 "00012.5e1", "1.5e+", "1.e5", "0e999999", "123456789012345678901234567890.5",
                                 "0.000000000000000000000000000000000001", "0.0000000000000000000000000000000000001",
                                 "1234567891", "-123456789", "-1234567890", "12a", "--1"};
    for (const char* text : texts) {
        MoXmlInputArchive ar;
        ASSERT_TRUE(open(ar, std::string("<R v=\"") + text + "\"/>")) << text;
        const OleVariant runtime{UnicodeString(text)};
        // Runs the read and the reference conversion under separate catches, so that an exception
        // in one does not keep the other from running. Both must throw or neither; values are
        // compared when both came back, because after an exception got or want is still its
        // initial zero.
        const auto same = [&](auto read, auto convert, const char* what) {
            bool readThrew = false, convertThrew = false;
            decltype(convert()) got{}, want{};
            try {
                got = read();
            } catch (const Exception&) {
                readThrew = true;
            }
            try {
                want = convert();
            } catch (const Exception&) {
                convertThrew = true;
            }
            EXPECT_EQ(readThrew, convertThrew) << what << " of " << text;
            if (!readThrew && !convertThrew) {
                // Comparing bytes tells -0 from 0, which == treats as equal, so a lost sign on the
                // text -0.0 is caught.
                EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << what << " of " << text;
            }
        };
        same([&] { int v = 0; ar.load(makeXmlNameValue(u"v", v, true)); return v; },
             [&] { return runtime.AsInteger(); }, "int");
        same([&] { float v = 0; ar.load(makeXmlNameValue(u"v", v, true)); return v; },
             [&] { return runtime.AsSingle(); }, "float");
        same([&] { bool v = false; ar.load(makeXmlNameValue(u"v", v, true)); return v; },
             [&] { return runtime.AsBoolean(); }, "bool");
    }
}

// Random decimal texts of every length and exponent read as the runtime
// reads them, whichever road they take.
TEST_F(MoXmlArchiveTest, RandomDecimalsReadAsTheRuntimeConvertsThem) {
    std::mt19937 random(11);
    std::vector<std::string> texts;
    for (int i = 0; i < 20000; ++i) {
        std::string text = random() % 2 ? "-" : "";
        // From 1 to 22 digits, which covers both sides of the 19-digit edge named in the table
        // above.
        const int digits = 1 + int(random() % 22);
        for (int d = 0; d < digits; ++d) text += char('0' + random() % 10);
        // The point goes in 0 to digits - 1 places before the end, so at least one digit stays
        // ahead of it: 1234 with 2 gives 12.34. With 0 the point would end the text, and the next
        // line adds a 5, giving 1234.5.
        if (random() % 2) text.insert(text.size() - std::size_t(random() % digits), ".");
        if (text.back() == '.') text += "5";
        if (text[0] == '.' || (text[0] == '-' && text[1] == '.')) text.insert(text[0] == '-' ? 1 : 0, "0");
        // About a third of the texts get an exponent, from -30 to 30.
        if (random() % 3 == 0) text += "e" + std::to_string(int(random() % 61) - 30);
        texts.push_back(text);
    }
    // Texts next to the midpoint of two floats, where a double one unit off
    // rounds to the other float.
    std::uniform_real_distribution<float> magnitude(1e-6f, 1e6f);
    for (int i = 0; i < 20000; ++i) {
        const float f = magnitude(random);
        // The midpoint of two neighbouring floats needs one bit more than a float has, so a double
        // holds it exactly. nextafter towards 1e30 gives the next larger float.
        const double middle = (double(f) + double(std::nextafter(f, 1e30f))) / 2;
        char text[40];
        // Prints 15, 16 and 17 significant digits in turn. With 17 the text reads back as the same
        // double; the shorter ones may fall a little to either side of the midpoint, and there the
        // nearer float must win.
        std::snprintf(text, sizeof text, "%.*g", 15 + i % 3, middle);
        texts.push_back(text);
    }
    // The 40000 texts go into one document as children of the same name and are read by position,
    // which saves a file and a load for each of them.
    std::string xml = "<R>";
    for (const std::string& text : texts) xml += "<v>" + text + "</v>";
    xml += "</R>";
    MoXmlInputArchive ar;
    ASSERT_TRUE(open(ar, xml));
    ASSERT_EQ(ar.childCount(), static_cast<int>(texts.size()));
    for (int i = 0; i < ar.childCount(); ++i) {
        float got = 0;
        ASSERT_TRUE(ar.load(makeXmlNameValue(i, got)));
        const float want = OleVariant(UnicodeString(texts[i])).AsSingle();
        // Ends the test at the first difference, with the text and both values in the message.
        ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << texts[i] << ": " << got << " against " << want;
    }
}

TEST_F(MoXmlArchiveTest, MissingValuesKeepTheVariableAndWarnOnce) {
    MoXmlInputArchive ar;
    ASSERT_TRUE(open(ar, "<R><holder><x/></holder></R>"));
    // Created after the document is open, so the counts below take in the lines of the reads
    // alone.
    MoLogRecorder log;
    int count = 9;
    // A miss returns false and leaves the 9 alone, so a caller can set its default before reading.
    EXPECT_FALSE(ar.load(makeXmlNameValue(u"count", count)));
    EXPECT_EQ(count, 9);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, MoLogLevel::warning);
    EXPECT_EQ(log.lines[0].second, u"Failed to read xml node. file:" + folder.path("in.xml") +
                                       u" tagpath:/R offset:1 name:count asAttr:0");

    // Only elements inside: the same warning.
    UnicodeString holder = u"kept";
    EXPECT_FALSE(ar.load(makeXmlNameValue(u"holder", holder)));
    EXPECT_EQ(holder, UnicodeString(u"kept"));
    EXPECT_EQ(log.lines.size(), 2u);

    // A missing attribute, or any miss with the switch off, logs nothing.
    EXPECT_FALSE(ar.load(makeXmlNameValue(u"count", count, true)));
    ar.logMissingValues = false;
    EXPECT_FALSE(ar.load(makeXmlNameValue(u"count", count)));
    EXPECT_FALSE(ar.load(makeXmlNameValue(7, count)));
    EXPECT_EQ(log.lines.size(), 2u);
    ar.logMissingValues = true;
    // The root has one child, so position 7 does not exist. A miss by position warns like a miss
    // by name, with the index in the message in place of the name.
    EXPECT_FALSE(ar.load(makeXmlNameValue(7, count)));
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[2].second, u"Failed to read xml node. file:" + folder.path("in.xml") +
                                       u" tagpath:/R, offset:1 index:7 asAttr:0");
}

// A value only some files hold: read as any value is, its absence quiet; the
// reads after it warn again.
TEST_F(MoXmlArchiveTest, ValuesReadIfPresentAreQuietWhenAbsent) {
    MoXmlInputArchive ar;
    ASSERT_TRUE(open(ar, "<R><count>4</count><holder><x/></holder></R>"));
    MoLogRecorder log;
    int count = 9;
    EXPECT_TRUE(ar.loadIfPresent(makeXmlNameValue(u"count", count)));
    EXPECT_EQ(count, 4);
    int other = 9;
    UnicodeString holder = u"kept";
    EXPECT_FALSE(ar.loadIfPresent(makeXmlNameValue(u"other", other)));
    // An element that holds elements but no text counts as absent here too, just as it does for
    // load.
    EXPECT_FALSE(ar.loadIfPresent(makeXmlNameValue(u"holder", holder)));
    EXPECT_EQ(other, 9);
    EXPECT_EQ(holder, UnicodeString(u"kept"));
    EXPECT_TRUE(log.lines.empty());
    // The quiet read has to put the switch back, since the plain read after it is expected to
    // warn.
    EXPECT_TRUE(ar.logMissingValues);
    EXPECT_FALSE(ar.load(makeXmlNameValue(u"other", other)));
    EXPECT_EQ(log.lines.size(), 1u);
    // Switched off around a whole part, it stays off after.
    ar.logMissingValues = false;
    EXPECT_FALSE(ar.loadIfPresent(makeXmlNameValue(u"other", other)));
    EXPECT_FALSE(ar.logMissingValues);
}

TEST_F(MoXmlArchiveTest, ContainersAndMapsStopOrSkipBadItems) {
    MoXmlInputArchive ar;
    ASSERT_TRUE(open(ar, "<R><list><value>a</value><value><x/></value><value>c</value></list>"
                         "<map><item key=\"a\">1</item><item>2</item><item key=\"c\">3</item></map></R>"));
    ar.logMissingValues = false;
    std::vector<UnicodeString> list{u"first"};
    // The second item has no text of its own, so reading stops there: c is not reached, while the
    // a read before it stays in the list.
    EXPECT_FALSE(ar.loadContainer(makeXmlNameValue(u"list", list)));
    EXPECT_EQ(list, (std::vector<UnicodeString>{u"first", u"a"}));
    std::map<UnicodeString, int> map;
    // A map goes on after a bad item. The one without a key is left out and c is still read, yet
    // the result is false.
    EXPECT_FALSE(ar.load(makeXmlNameValue(u"map", map)));
    EXPECT_EQ(map, (std::map<UnicodeString, int>{{u"a", 1}, {u"c", 3}}));
    // Missing elements: the container fails, the map counts as read.
    EXPECT_FALSE(ar.loadContainer(makeXmlNameValue(u"none", list)));
    EXPECT_TRUE(ar.load(makeXmlNameValue(u"none", map)));
    // loadArray is handed the first element and fills on from there, so the count passed with it
    // must not exceed these 4.
    Point points[4];
    EXPECT_EQ(ar.loadArray(makeXmlNameValue(u"none", points[0]), 4), 0);
    // The result is the smaller of the room given and the items found: the list has three, so room
    // for 2 gives 2 and room for 4 gives 3.
    EXPECT_EQ(ar.loadArray(makeXmlNameValue(u"list", points[0]), 2), 2);
    EXPECT_EQ(ar.loadArray(makeXmlNameValue(u"list", points[0]), 4), 3);

    MoXmlRef<MoXmlNodeIntf> current = ar.currentNode();
    // A failed enter returns nothing and leaves the current element as it was, so there is nothing
    // to pop.
    EXPECT_FALSE(ar.enterElement(u"none"));
    EXPECT_EQ(ar.currentNode().get(), current.get());
    // A negative position throws, unlike a name that is not found.
    EXPECT_THROW(ar.enterElement(-1), std::exception);
    EXPECT_EQ(ar.childCount(), 2);
    EXPECT_EQ(ar.childName(1), UnicodeString(u"map"));
    EXPECT_TRUE(ar.existsNode(u"list"));
    EXPECT_FALSE(ar.existsNode(u"List"));
    // enterElement returns the element that was current before. It has to be kept and handed to
    // popNode, or the reader stays inside map.
    MoXmlRef<MoXmlNodeIntf> previous = ar.enterElement(u"map");
    EXPECT_EQ(VarToStr(ar.childAttribute(2, u"key")), UnicodeString(u"c"));
    // The second item has no key, which gives an empty variant rather than an empty text.
    EXPECT_TRUE(VarIsEmpty(ar.childAttribute(1, u"key")));
    EXPECT_EQ(VarToStr(ar.childValue(1)), UnicodeString(u"2"));
    ar.popNode(previous);
}

// Each element entered keeps where its own positional reads got to, so reads
// inside a child do not move the parent's place.
TEST_F(MoXmlArchiveTest, PositionalReadsKeepTheirPlacePerElement) {
    MoXmlInputArchive ar;
    ASSERT_TRUE(open(ar, "<R><a><v>1</v><v><w>x</w><w>y</w><w>z</w></v><v>3</v></a><b><v>4</v></b></R>"));
    // The returned handle is the element being left: root holds R and inA below holds a, each for
    // the popNode that goes back to it.
    MoXmlRef<MoXmlNodeIntf> root = ar.enterElement(u"a");
    EXPECT_EQ(VarToStr(ar.childValue(2)), UnicodeString(u"3"));
    MoXmlRef<MoXmlNodeIntf> inA = ar.enterElement(1);
    ASSERT_TRUE(inA);
    EXPECT_EQ(ar.childCount(), 3);
    // Reads the last child and then the first, so the place has to move backwards as well as
    // forwards.
    EXPECT_EQ(VarToStr(ar.childValue(2)), UnicodeString(u"z"));
    EXPECT_EQ(VarToStr(ar.childValue(0)), UnicodeString(u"x"));
    // The children are numbered 0 to 2, so 3 is one past the end. Nothing is entered, and inA is
    // still the right handle to pop.
    EXPECT_FALSE(ar.enterElement(3));
    ar.popNode(inA);
    // Back in a, the count is that of its v elements again. The reads that follow go to a position
    // before the child just left and then to one after it.
    EXPECT_EQ(ar.childCount(), 3);
    EXPECT_EQ(VarToStr(ar.childValue(0)), UnicodeString(u"1"));
    EXPECT_EQ(VarToStr(ar.childValue(2)), UnicodeString(u"3"));
    ar.popNode(root);
    // b has one child where a had three, so a count or place carried over from a would show here.
    MoXmlRef<MoXmlNodeIntf> inB = ar.enterElement(u"b");
    EXPECT_EQ(ar.childCount(), 1);
    EXPECT_EQ(VarToStr(ar.childValue(0)), UnicodeString(u"4"));
    ar.popNode(inB);
    EXPECT_EQ(ar.childCount(), 2);
    EXPECT_EQ(ar.childName(1), UnicodeString(u"b"));
    EXPECT_EQ(ar.childName(0), UnicodeString(u"a"));
}

// Named reads go on from the child found last; whatever order the names are
// asked in, repeated, missing or not ASCII, each finds what the tree's own
// search by the UTF-8 name finds, and a missing value logs as before.
TEST_F(MoXmlArchiveTest, NamedReadsFindWhatTheTreeFinds) {
    // The first character of a name tells the loop how to use it: @ asks for an attribute and +
    // keeps the reader inside the element it enters.
    struct Case {
        const char* what;
        std::string document;
        std::vector<std::u16string> names;  // "@x" an attribute, "+x" entered and left
    };
    // The rows are orders and names that a search going on from the last hit could get wrong:
    // asking backwards, repeats before and after the place reached, names that begin alike, and
    // misses in between.
    const std::vector<Case> cases = {
        {"in order", "<R><a>1</a><b>2</b><c>3</c></R>", {u"a", u"b", u"c"}},
        {"backwards", "<R><a>1</a><b>2</b><c>3</c></R>", {u"c", u"b", u"a", u"c"}},
        {"repeated names give the first", "<R><v>1</v><w>2</w><v>3</v><w>4</w></R>",
         {u"v", u"w", u"v", u"w", u"w", u"v"}},
        {"a repeat after a later name", "<R><x>1</x><y>2</y><x>3</x></R>", {u"y", u"x", u"x"}},
        {"missing names keep the place", "<R><a>1</a><b>2</b></R>", {u"a", u"zz", u"b", u"q", u"a"}},
        {"names of equal bits", "<R><ab>1</ab><ba>2</ba><abab>3</abab><ab>4</ab></R>",
         {u"abab", u"ab", u"ba", u"ab"}},
        {"prefixes and longer names", "<R><pos>1</pos><posStable>2</posStable></R>",
         {u"posStable", u"pos", u"po", u"posStablex", u"pos"}},
        {"text and elements mixed", "<R>t<a>1</a>u<b></b><c><d>2</d></c></R>", {u"b", u"c", u"a", u"b"}},
        {"not ASCII", "<R><\xC3\xA9t\xC3\xA9>1</\xC3\xA9t\xC3\xA9><\xC3\xA9>2</\xC3\xA9></R>",
         {u"\u00e9t\u00e9", u"\u00e9", u"\u00e9t", u"\u00c3\u00a9"}},
        {"the empty name", "<R>text<a>1</a></R>", {u"", u"a", u""}},
        {"attributes", "<R k=\"1\" key=\"2\" \xC3\xA9=\"3\"><k>4</k></R>",
         {u"@key", u"@k", u"@ke", u"@\u00e9", u"@", u"k", u"@k"}},
        {"entered and read inside", "<R><a><b>1</b><b>2</b></a><b>3</b></R>", {u"+a", u"b", u"+a", u"a", u"b"}},
    };
    std::mt19937 random(61);
    std::vector<Case> all = cases;
    const char* const names[] = {"a", "b", "ab", "ba", "c", "ca"};
    // Adds 200 small documents of up to 7 children. With six names to draw from, repeats and
    // misses are frequent, and about one child in five is plain text instead of an element.
    for (int n = 0; n < 200; ++n) {
        Case c{"random", "<R>", {}};
        for (int i = 0, count = int(random() % 8); i < count; ++i) {
            const std::string name = names[random() % 6];
            c.document += random() % 5 ? "<" + name + ">" + std::to_string(i) + "</" + name + ">" : "t";
        }
        c.document += "</R>";
        for (int i = 0; i < 10; ++i) {
            const std::string name = names[random() % 6];
            // Copying char by char into UTF-16 works because these names are plain ASCII.
            c.names.push_back(std::u16string(name.begin(), name.end()));
        }
        all.push_back(c);
    }
    for (const Case& c : all) {
        SCOPED_TRACE(std::string(c.what) + ": " + c.document);
        MoXmlInputArchive ar;
        ASSERT_TRUE(open(ar, c.document));
        for (const std::u16string& asked : c.names) {
            const bool attribute = !asked.empty() && asked[0] == u'@';
            const bool enter = !asked.empty() && asked[0] == u'+';
            const UnicodeString name(attribute || enter ? asked.substr(1) : asked);
            // Taken anew for each name, because a name with + leaves the reader in another
            // element, and the expected result must come from that one.
            const pugi::xml_node tree = static_cast<MoXmlNode*>(ar.currentNode().get())->pugiNode();
            const std::string utf8 = __pgstr(name);
            SCOPED_TRACE(utf8);
            MoLogRecorder log;
            const char* text = nullptr;
            const bool read = ar.readTreeText(name, attribute, text);
            if (attribute) {
                const pugi::xml_attribute expected = tree.attribute(utf8.c_str());
                EXPECT_EQ(read, bool(expected));
                if (expected) {
                    // On two char pointers this compares addresses, so the text must be the very
                    // one inside the tree; an equal text from another attribute would not pass.
                    EXPECT_EQ(text, expected.value());
                }
                EXPECT_TRUE(log.lines.empty());
                // Attributes are done at this point: they cannot be entered, and their absence has
                // just been checked to be silent.
                continue;
            }
            if (name.IsEmpty()) continue;  // the first child, by position
            const pugi::xml_node expected = tree.child(utf8.c_str());
            EXPECT_EQ(ar.existsNode(name), bool(expected));
            const bool hasText = expected && *expected.child_value();
            // A read succeeds for an element with text and for a wholly empty one. An element that
            // holds just other elements fails: in the mixed row b reads as empty, while c, with
            // its d inside, does not read.
            EXPECT_EQ(read, hasText || (expected && !expected.first_child()));
            if (hasText) {
                EXPECT_EQ(text, expected.child_value());
            }
            // A failed read leaves exactly one warning, a successful one none.
            EXPECT_EQ(log.matching(MoLogLevel::warning, u"Failed to read xml node.").size(), read ? 0u : 1u);
            MoXmlRef<MoXmlNodeIntf> previous = ar.enterElement(name);
            EXPECT_EQ(bool(previous), bool(expected));
            if (!previous) continue;
            EXPECT_EQ(static_cast<MoXmlNode*>(ar.currentNode().get())->pugiNode(), expected);
            // Without + the reader goes back, so the next name is asked from the same element. In
            // the last row +a stays inside a, where b then finds the text 1 and the second +a
            // finds nothing.
            if (!enter) ar.popNode(previous);
        }
    }
}

// The handle of an element left is taken by the next one entered only when
// the reader kept no copy of it, and it starts afresh there.
TEST_F(MoXmlArchiveTest, HandlesOfElementsLeftServeTheNextOnlyWhenUnheld) {
    MoXmlInputArchive ar;
    ASSERT_TRUE(open(ar, "<R><a><v>1</v><w>2</w></a><b><v>3</v><w>4</w></b></R>"));
    MoXmlRef<MoXmlNodeIntf> root = ar.enterElement(u"a");
    EXPECT_EQ(VarToStr(ar.childValue(1)), UnicodeString(u"2"));
    // This second reference outlives the popNode below, so the handle of a must not be taken over
    // when b is entered.
    MoXmlRef<MoXmlNodeIntf> kept = ar.currentNode();
    ar.popNode(root);
    root = ar.enterElement(u"b");
    // Had the handle been reused, kept would now name b.
    EXPECT_EQ(kept->GetNodeName(), UnicodeString(u"a"));
    EXPECT_NE(kept.get(), ar.currentNode().get());
    const char* text = nullptr;
    // Finding 4 and not 2 shows that the search in b starts from its own children, not from the
    // place reached in a.
    ASSERT_TRUE(ar.readTreeText(u"w", false, text));
    EXPECT_STREQ(text, "4");
    EXPECT_EQ(VarToStr(ar.childValue(0)), UnicodeString(u"3"));
    ar.popNode(root);
    // No copy of b's handle was kept this time, so it may serve again. The reads below ask for
    // both children, and neither may be misled by places left over from the first visit.
    root = ar.enterElement(1);
    EXPECT_EQ(ar.currentNode()->GetNodeName(), UnicodeString(u"b"));
    EXPECT_EQ(VarToStr(ar.childValue(1)), UnicodeString(u"4"));
    ASSERT_TRUE(ar.readTreeText(u"v", false, text));
    EXPECT_STREQ(text, "3");
    ar.popNode(root);
    EXPECT_EQ(ar.childName(0), UnicodeString(u"a"));
}

TEST_F(MoXmlArchiveTest, OutputShapesOfSmallCases) {
    MoXmlOutputArchive ar(folder.path("o.xml"));
    ASSERT_TRUE(ar.createRootElement(u"R", u"", u"1.00.00", u"E"));
    const bool yes = true, no = false;
    const UnicodeString text = u"t";
    ar.save(makeXmlNameValue(u"flag", yes, true));
    ar.save(makeXmlNameValue(u"flag", no, true));   // one attribute, second value
    ar.save(makeXmlNameValue(u"off", no));
    ar.save(makeXmlNameValue(u"off", no));           // two elements
    // The empty name stays on the current element and still returns a handle, so it is paired with
    // popNode like any other enter.
    MoXmlRef<MoXmlNodeIntf> same = ar.enterElement(UnicodeString());
    ar.save(makeXmlNameValue(gMoEmptyString, text));  // text of the root itself
    ar.popNode(same);
    ASSERT_TRUE(ar.saveDocument());
    const std::string saved = moReadFile(folder.file("o.xml"));
    EXPECT_NE(saved.find("<R version=\"1.00.00\" edition=\"E\" editorVersion=\""), std::string::npos);
    // The root's text follows the last off element, and the end tag follows the text, with no line
    // break or tab between them.
    EXPECT_NE(saved.find("flag=\"0\">\n\t<off>0</off>\n\t<off>0</off>t</R>\n"), std::string::npos) << saved;
}

TEST_F(MoXmlArchiveTest, SaveAndLoadFailuresAreReported) {
    MoLogRecorder log;
    MoXmlInputArchive in;
    EXPECT_FALSE(in.loadDocument(folder.path("missing.xml")));
    const auto lines = log.matching(MoLogLevel::error, u"Failed to load xml file:");
    ASSERT_EQ(lines.size(), 1u);
    // The number 2 and its wording are the platform's own for a file that does not exist, so this
    // line holds where the runtime uses the same words.
    EXPECT_EQ(lines[0], u"Failed to load xml file:" + folder.path("missing.xml") +
                            u" status:1 offset:0 description:File was not found\n  errno:2, errmsg:No such file or directory");
    // With no document loaded there is no root to read; this fails as well and logs an error of
    // its own.
    EXPECT_FALSE(in.readRootElement(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(log.matching(MoLogLevel::error, u"Failed to get root tag. file:").size(), 1u);

    MoXmlOutputArchive out(folder.path("no-folder/x.xml"));
    out.createRootElement(u"R", u"", u"1", u"");
    // The folder of the path does not exist, and saving must fail instead of creating it. The
    // error code and message are read from the archive after the failed save.
    EXPECT_FALSE(out.saveDocument());
    EXPECT_EQ(out.errorCode(), -1);
    EXPECT_EQ(out.errorMessage(), UnicodeString(u"Unwritable path."));
    EXPECT_FALSE(std::filesystem::exists(folder.file("no-folder")));
    EXPECT_EQ(log.matching(MoLogLevel::error, u"Failed to save xml document. file:").size(), 1u);
}
