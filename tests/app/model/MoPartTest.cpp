/*
 * Checks how a part is read from and written to XML, and how it behaves in memory when copied,
 * described or asked about inheritance. Two tests walk odd documents and fixture files with a
 * collector that turns each read into a line of text, for comparison with a recorded result. The
 * others mostly write a part through MoXmlScratch, or build a small document with partBody(), and
 * compare the fields read back. The collectors move through one archive, so each step into an
 * element has to be undone before the walk goes on.
 */
#include "app/model/MoColorLabel.h"
#include "app/model/MoPart.h"

#include "MoModelTestUtil.h"
#include "MoModelXmlTestUtil.h"
#include "app/serialization/MoXmlInputArchive.h"
#include "tests/app/serialization/MoXmlReadOutcome.h"
#include "tests/platform/rtl/MoTestFolder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

using K = MoAttributeKind;

namespace {

MoPart makePart(MoPartType type, const UnicodeString& name = u"p") {
    MoPart part;
    part.type = type;
    part.name = name;
    return part;
}

// The part element of a document for reading: the required values and
// whatever else the test gives.
std::string partBody(const std::string& type, const std::string& extra, const std::string& bounds = "none") {
    // The extra elements land between inheritType and alphaBlendType, so they are followed by
    // further required values. Index 0 and parent -1 describe a lone root part.
    return "<name>p</name><arrayIndex>0</arrayIndex><parentIndex>-1</parentIndex><type>" + type +
           "</type><boundsType>" + bounds + "</boundsType><inheritType>parent</inheritType>" + extra +
           "<alphaBlendType>mix</alphaBlendType><show>1</show><locked>0</locked>";
}

// Everything a read of the element's inherit rates gives: result and every
// rate's bits (a rate left as it was shows the filler).
std::string ratesReadResult(MoXmlInputArchive& archive, int index, const UnicodeString& element) {
    return moXmlReadOutcome(archive, index, [&] {
        float rates[MoPart::kInheritRateCount];
        // The filler is a rate the odd documents never give, so a rate that the read left alone
        // stands out from one set to 0 or 1.
        std::fill(std::begin(rates), std::end(rates), -7.0f);
        const bool ok = MoPart::loadInheritRates(archive, element, rates);
        std::string result = ok ? "ok" : "none";
        char buffer[32];
        for (float rate : rates) {
            // Hexadecimal floats are exact, so no rounding can hide a small difference: 0.5 prints
            // as 0x1p-1.
            std::snprintf(buffer, sizeof buffer, " %a", rate);
            result += buffer;
        }
        return result;
    });
}

// What the read gives where the element is missing: nothing read or logged.
const std::string& missingRatesResult() {
    static const std::string result = [] {
        std::string r = "none";
        char buffer[32];
        // Has to match the filler and the format in ratesReadResult(). If they drift apart, each
        // element without rates would no longer be recognised and would add a line to the output.
        std::snprintf(buffer, sizeof buffer, " %a", -7.0f);
        for (int k = 0; k < MoPart::kInheritRateCount; ++k) r += buffer;
        return r;
    }();
    return result;
}

// The reads of both elements' rates below every element of the document
// that has one.
void collectRatesReads(MoXmlInputArchive& archive, std::string& out) {
    for (int i = 0; i < archive.childCount(); ++i) {
        // Both spellings are tried on the child before the walk goes below it, so the order of the
        // output lines is fixed: outer elements first, and for one element ineheritRates before
        // ineheriteRates.
        for (const UnicodeString element : {u"ineheritRates", u"ineheriteRates"})
            if (const std::string read = ratesReadResult(archive, i, element); read != missingRatesResult())
                out += element.ToUtf8() + " " + read + "\n";
        const auto previous = archive.enterElement(i);
        if (!previous) continue;
        collectRatesReads(archive, out);
        // Goes back to the parent, since childCount() and the index of the loop refer to the
        // element the archive stands in.
        archive.popNode(previous);
    }
}

// Everything a part read gives: result and every field it reads, over a
// part whose fields differ from a new one's.
std::string partReadResult(MoXmlInputArchive& archive, int index) {
    return moXmlReadOutcome(archive, index, [&] {
        MoPart part;
        // These presets let the text tell a field that load() left alone from one it set to a
        // default. A bone length shown as -0x1p+0, for instance, was never touched.
        part.arrayIndex = -5;
        part.type = MoPartType::text;
        part.show = false;
        part.boneLength = -1.0f;
        part.IKDepth = -1;
        part.meshWeightType = -1;
        part.refAnime = u"before";
        const bool ok = part.load(archive, 0);
        // The fields are listed after a failed read too, which records how much load() had changed
        // before it gave up.
        std::string result = ok ? "ok " : "failed ";
        result += part.name.ToUtf8() + " tags";
        for (const UnicodeString& tag : part.tags) result += " " + tag.ToUtf8();
        // The brackets keep an empty text visible as [] and show where each of the four ends.
        for (const UnicodeString* text : {&part.refAnimePack, &part.refAnime, &part.refEffectName, &part.refCellTag})
            result += " [" + text->ToUtf8() + "]";
        for (int n : {part.arrayIndex, part.parentIndex, int(part.type), int(part.boundsType), int(part.inheritType),
                      int(part.alphaBlendType), int(part.show), int(part.locked), int(part.expandAttribute),
                      int(part.expandChildren), int(part.maskInfluence), part.meshWeightType, part.meshWeightStrong,
                      part.IKDepth, int(part.IKRotationArrow)})
            result += " " + std::to_string(n);
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, " %08X %08X", part.colorLabel, part.partNameColor.toARGB());
        result += buffer;
        for (float f : {part.boneLength, part.bonePosition.x, part.bonePosition.y, part.boneRotation}) {
            std::snprintf(buffer, sizeof buffer, " %a", f);
            result += buffer;
        }
        for (float rate : part.inheritRates) {
            std::snprintf(buffer, sizeof buffer, " %a", rate);
            result += buffer;
        }
        return result;
    });
}

// The read of every part (an element of a part list).
void collectPartReads(MoXmlInputArchive& archive, bool inPartList, std::string& out) {
    for (int i = 0; i < archive.childCount(); ++i) {
        // Inside a part list each named child is read as a part, whatever its name is. The walk
        // does not go below it, so a part list nested in a part would not be visited. Nameless
        // children fall through to the code below.
        if (inPartList && !archive.childName(i).IsEmpty()) {
            out += partReadResult(archive, i) + "\n";
            continue;
        }
        // The flag holds for one level only: direct children of partList are parts, while the
        // children of other elements are searched for further lists.
        const bool partList = archive.childName(i) == u"partList";
        const auto previous = archive.enterElement(i);
        if (!previous) continue;
        collectPartReads(archive, partList, out);
        archive.popNode(previous);
    }
}

} // namespace

TEST(MoPartTest, ReadsOfOddPartsAndTheFixturesAsRecorded) {
    MoTestFolder folder;
    // Each value tries something different: elements out of order, a repeated name, type or label,
    // both spellings of the rates in one part, unknown words such as wobble, empty elements, names
    // in another letter case or outside ASCII, a blank or a child element before a number, a part
    // with nothing in it, and an index that is no number. The order matters, as the output has one
    // entry per part in document order.
    const std::string odd =
        "<value><name>plain</name><arrayIndex>1</arrayIndex><parentIndex>0</parentIndex><type>normal</type>"
        "<boundsType>quad</boundsType><inheritType>parent</inheritType><alphaBlendType>add</alphaBlendType>"
        "<show>1</show><locked>1</locked></value>"
        "<value><locked>0</locked><show>0</show><type>mesh</type><meshWeightType>2</meshWeightType>"
        "<meshWeightCalcType>5</meshWeightCalcType><meshWeightRootStrong>1</meshWeightRootStrong>"
        "<meshWeightStrong>7</meshWeightStrong><name>backwards</name><ineheriteRates><POSX>0.5</POSX>"
        "</ineheriteRates></value>"
        "<value><name>a</name><name>b</name><type>null</type><boundsType>aabb</boundsType><type>mesh</type>"
        "<ineheriteRates><POSX>2</POSX></ineheriteRates><ineheritRates><POSY>3</POSY></ineheritRates>"
        "<colorLabel>Red</colorLabel><colorLabel>Blue</colorLabel><tags><value>x</value></tags></value>"
        "<value><name>inst</name><type>instance</type><refAnimePack>pack</refAnimePack><refAnime/>"
        "<boundsType>circle</boundsType><colorLabel>FF102030</colorLabel><partNameColor>FF405060</partNameColor>"
        "</value>"
        "<value><name>fx</name><type>effect</type><refEffectName>e</refEffectName><alphaBlendType>wobble"
        "</alphaBlendType><show>x</show></value>"
        "<value><name>bone</name><type>armature</type><boneLength>2.5</boneLength><bonePosition>1 2</bonePosition>"
        "<boneRotation>45</boneRotation><maskInfluence>0</maskInfluence><expandAttribute>1</expandAttribute>"
        "<expandChildren>0</expandChildren><refCellTag>t</refCellTag></value>"
        "<value><name>ik</name><type>constraint</type><IKDepth>4</IKDepth><IKRotationArrow>1</IKRotationArrow>"
        "</value>"
        "<value><name>ik2</name><type>constraint</type><IKRotationArrow>anticlockwise</IKRotationArrow>"
        "<IKDepth/></value>"
        "<value>text<!--note--><Name>case</Name><TYPE>mesh</TYPE><type></type><arrayIndex> 3</arrayIndex>"
        "<parentIndex><b/>1</parentIndex><\xC3\xA9>1</\xC3\xA9><colorLabel/></value>"
        "<value/>"
        "<value><name>bad</name><arrayIndex>x</arrayIndex></value>";
    // The walk starts above the part list, hence false. Changing the fields or the format in
    // partReadResult() changes the text being compared, even if load() itself behaves as before.
    moCheckReadsOver("/model/reads/parts.txt", folder.file("odd.xml"), moTestDocument("<partList>" + odd + "</partList>"),
                     {"/model/anipack/hero.moae", "/project/hero/anime/hero.moae", "/project/hero/anime/villain.moae",
                      "/playback/scene/anime/scene.moae", "/playback/pivots/anime/pivots.moae"},
                     [](MoXmlInputArchive& archive, std::string& out) { collectPartReads(archive, false, out); });
}

TEST(MoPartTest, ReadsOfOddInheritRatesAndTheFixturesAsRecorded) {
    MoTestFolder folder;
    // The first part repeats POSX (0.5, then 0.25) and gives empty and non-numeric rates. The
    // second has a lower-case name, an unknown kind, a number too large for a float (1e40), nan,
    // padded digits, and text, a comment and CDATA among the rates. The third has both spellings
    // and a repeated element, with ROTZ as 0.125, 3 and 4 to show which one is taken. The rest
    // have names outside ASCII, bytes that are not valid UTF-8, and elements that are empty or
    // hold a blank.
    const std::string odd =
        "<part><ineheritRates><POSX>0.5</POSX><HIDE>0</HIDE><POSX>0.25</POSX><ALPH/><SCLX></SCLX>"
        "<ROTZ>x</ROTZ></ineheritRates></part>"
        "<part><ineheritRates>text<!--note--><posx>2</posx><XXXX>1</XXXX><PRIO><b/>3</PRIO>"
        "<SCLY>1e40</SCLY><IFLH>nan</IFLH><LSCX>  0.75 </LSCX><![CDATA[9]]></ineheritRates></part>"
        "<part><ineheriteRates><ROTZ>0.125</ROTZ></ineheriteRates><ineheritRates><ROTZ>3</ROTZ></ineheritRates>"
        "<ineheritRates><ROTZ>4</ROTZ></ineheritRates></part>"
        "<part><ineheritRates><\xC3\xA9>1</\xC3\xA9><\xFF\xFE>1</\xFF\xFE><ORFY>-1</ORFY><CELL>0.5</CELL>"
        "</ineheritRates><ineheritRates/></part>"
        "<part><ineheritRates> </ineheritRates></part>";
    moCheckReadsOver("/model/reads/inherit-rates.txt", folder.file("odd.xml"), moTestDocument(odd),
                     {"/project/hero/anime/hero.moae", "/project/hero/anime/villain.moae"}, collectRatesReads);
}

TEST(MoPartTest, TypeTraitsFollowTheTable) {
    struct Row {
        MoPartType type;
        bool alphaBlendEditable, typeChangeable;
    };
    // The two traits are independent: null and mask may change type although their blending is not
    // editable. The value 99 names no type and has to get the same answer as invalid.
    const Row rows[] = {
        {MoPartType::null, false, true},         {MoPartType::normal, true, true},
        {MoPartType::text, false, false},        {MoPartType::instance, false, false},
        {MoPartType::armature, false, false},    {MoPartType::mesh, true, true},
        {MoPartType::mask, false, true},         {MoPartType::camera, false, false},
        {MoPartType::invalid, false, false},     {static_cast<MoPartType>(99), false, false},
    };
    for (const Row& row : rows) {
        const MoPartTypeTraits& traits = MoGetPartTypeTraits(row.type);
        EXPECT_EQ(traits.alphaBlendEditable, row.alphaBlendEditable) << static_cast<int>(row.type);
        EXPECT_EQ(traits.typeChangeable, row.typeChangeable) << static_cast<int>(row.type);
    }
}

TEST(MoPartTest, NewPartTextAndCopies) {
    MoPart part;
    EXPECT_TRUE(part.isRoot());
    // A new part does not start with one rate for all kinds: HIDE begins at 0, POSX at 1. Saving
    // and loading depend on this difference.
    EXPECT_EQ(part.inheritRates[static_cast<int>(K::HIDE)], 0.0f);
    EXPECT_EQ(part.inheritRates[static_cast<int>(K::POSX)], 1.0f);
    part.type = MoPartType::normal;
    EXPECT_EQ(part.ToString(), UnicodeString(u"type: normal \nboundsType: none \ninheritType: parent \nshow: true \n"
                                              u"alphaBlendType: mix \nwrapMode: clamp \n"));
    part.type = MoPartType::instance;
    // An instance part adds its animation to the text, with NONE standing for a reference that is
    // not set.
    EXPECT_TRUE(part.ToString().EndsWith(u"anime: NONE"));

    // A copy has the settings but no links, model or indices; assignment
    // keeps the target's links.
    MoPart parent;
    part.name = u"arm";
    part.boneLength = 12.0f;
    part.tags = {u"t"};
    part.insert(&parent, MoTreeInsertPosition::LastChild);
    // Set to 4 so that the -1 expected in the copy cannot simply be the source's own index.
    part.arrayIndex = 4;
    MoPart copy(part);
    EXPECT_EQ(copy.name, UnicodeString(u"arm"));
    EXPECT_EQ(copy.boneLength, 12.0f);
    EXPECT_EQ(copy.parent, nullptr);
    EXPECT_EQ(copy.arrayIndex, -1);
    MoPart other;
    other.insert(&parent, MoTreeInsertPosition::LastChild);
    // By now other is a child of parent while copy has no parent, so a plain copy of the fields
    // would cut other loose.
    other = copy;
    EXPECT_EQ(other.parent, &parent);
    // The tag t that part had does not arrive in other by way of copy, while the bone length of 12
    // does.
    EXPECT_TRUE(other.tags.empty());
    EXPECT_EQ(other.boneLength, 12.0f);
}

TEST(MoPartTest, InheritanceFollowsTheNearestSelfAncestor) {
    MoPart top, middle, leaf;
    top.inheritType = MoInheritType::self;
    top.inheritRates[static_cast<int>(K::ROTZ)] = 0.0f;
    middle.insert(&top, MoTreeInsertPosition::LastChild);
    leaf.insert(&middle, MoTreeInsertPosition::LastChild);
    // Neither leaf nor middle is set to self, so the question climbs to top, whose ROTZ rate is 0.
    // POSX is still 1 there, so the same climb gives true.
    EXPECT_FALSE(leaf.inherits(K::ROTZ, false));
    EXPECT_TRUE(leaf.inherits(K::POSX, false));
    // Stopping below the root: the middle part's own rate answers.
    EXPECT_TRUE(leaf.inherits(K::ROTZ, true));

    // The part still follows its parent, so nothing of its own counts as modified.
    EXPECT_FALSE(middle.modifiedInheritance());
    EXPECT_TRUE(top.modifiedInheritance());   // a rate differs
    middle.inheritType = MoInheritType::self;
    // Switching to self is enough here; none of middle's own rates were touched.
    EXPECT_TRUE(middle.modifiedInheritance());
}

TEST(MoPartTest, SavedRatesReadBackAsTheyWere) {
    MoXmlScratch xml;
    MoPart part = makePart(MoPartType::normal);
    // Reading takes an absent rate as 1.0, so a new part writes its flag
    // kinds' 0.0.
    std::string text = xml.write(part);
    // The match runs from the opening tag to the closing one, so it also shows that no other kind
    // is written: a rate of 1.0 is left out. Order and tabs are part of the match.
    EXPECT_TRUE(moContains(text, "<ineheritRates>\n\t\t\t<IFLH>0</IFLH>\n\t\t\t<IFLV>0</IFLV>\n\t\t\t<FLPH>0</FLPH>\n"
                                 "\t\t\t<FLPV>0</FLPV>\n\t\t\t<HIDE>0</HIDE>\n\t\t</ineheritRates>"))
        << text;

    // The rows go both ways. Alpha and ROTZ move away from 1.0 and must be written, while the
    // ticked flags move from 0 to 1.0, the value an absent element stands for, and must not come
    // back as a new part's 0.
    const struct {
        const char* what;
        K kind;
        float rate;
    } rows[] = {
        {"unticked alpha", K::ALPH, 0.0f},
        {"half alpha", K::ALPH, 0.5f},
        {"ticked hide", K::HIDE, 1.0f},
        {"ticked flip", K::FLPV, 1.0f},
        {"a plain kind", K::ROTZ, 0.25f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        MoPart changed = part;
        changed.inheritRates[static_cast<int>(row.kind)] = row.rate;
        MoPart back;
        ASSERT_TRUE(xml.read(xml.write(changed), back));
        // Compares the whole array bit for bit, so a row also fails if reading disturbs a kind it
        // did not change.
        EXPECT_EQ(std::memcmp(back.inheritRates, changed.inheritRates, sizeof back.inheritRates), 0);
    }

    // An older document leaves out alpha and the flag kinds: they read as
    // 1.0. The older element name is read too.
    for (const char* element : {"ineheritRates", "ineheriteRates"}) {
        SCOPED_TRACE(element);
        MoPart old;
        const std::string rates = std::string("<") + element + "><SCLX>0.5</SCLX></" + element + ">";
        ASSERT_TRUE(xml.read(MoXmlScratch::document(partBody("null", rates)), old));
        EXPECT_EQ(old.inheritRates[static_cast<int>(K::SCLX)], 0.5f);
        // HIDE is 0 in a new part, so the 1.0 expected here shows that load() fills in absent
        // rates and does not keep what the constructor set.
        for (K kind : {K::IFLH, K::IFLV, K::FLPH, K::FLPV, K::HIDE, K::ALPH, K::POSX})
            EXPECT_EQ(old.inheritRates[static_cast<int>(kind)], 1.0f) << static_cast<int>(kind);
    }
}

TEST(MoPartTest, BoneLengthAndNewerElementsByEditorVersion) {
    MoXmlScratch xml;
    MoPart bone = makePart(MoPartType::armature);
    struct Row {
        float length;
        MoEditorVersionId version;
        const char* written;
    };
    // The v6_0 and v6_4 rows expect a whole number of at least 1: 0.4 would round to 0 and is
    // raised to 1, 2.5 becomes 3, and -3 becomes 1. The v6_5 rows keep the fraction.
    const Row rows[] = {
        {0.4f, MoEditorVersionId::v6_4, "<boneLength>1</boneLength>"},
        {2.5f, MoEditorVersionId::v6_4, "<boneLength>3</boneLength>"},
        {-3.0f, MoEditorVersionId::v6_0, "<boneLength>1</boneLength>"},
        {64.0f, MoEditorVersionId::v6_5, "<boneLength>64</boneLength>"},
        {2.5f, MoEditorVersionId::v6_5, "<boneLength>2.5</boneLength>"},
    };
    for (const Row& row : rows) {
        bone.boneLength = row.length;
        EXPECT_TRUE(moContains(xml.write(bone, row.version), row.written)) << row.written;
    }

    // v5_8 ends the part after the colour label.
    bone.partNameColor = MoRgba<unsigned char>(1, 2, 3, 255);
    // Mask influence and name colour now both differ from what a part without these elements reads
    // as, so their loss through v5_8 and their survival through the current version can both be
    // seen.
    bone.maskInfluence = false;
    const std::string old = xml.write(bone, MoEditorVersionId::v5_8);
    for (const char* element : {"refCellTag", "boneLength", "bonePosition", "maskInfluence", "partNameColor"})
        EXPECT_FALSE(moContains(old, element)) << element;
    MoPart back;
    ASSERT_TRUE(xml.read(old, back));
    EXPECT_TRUE(back.maskInfluence);
    EXPECT_FALSE(back.hasPartNameColor());
    // The bone was left at 2.5 by the last row, so 64 is the value for an absent element and not
    // one that was carried over.
    EXPECT_EQ(back.boneLength, 64.0f);

    const std::string current = xml.write(bone);
    // Read into the same part as before, so the values from the older document have to be
    // replaced.
    ASSERT_TRUE(xml.read(current, back));
    EXPECT_FALSE(back.maskInfluence);
    EXPECT_EQ(back.partNameColor.toARGB(), bone.partNameColor.toARGB());
}

TEST(MoPartTest, OlderFormsOfIkArrowAndMeshWeights) {
    MoXmlScratch xml;
    struct Row {
        const char* element;
        IkRotationArrow expected;
    };
    // The boolean form maps true to anticlockwise and false to clockwise. The last row has no
    // element at all and reads as arrowfree.
    for (const Row& row : {Row{"<IKRotationArrow>true</IKRotationArrow>", IkRotationArrow::anticlockwise},
                           Row{"<IKRotationArrow>false</IKRotationArrow>", IkRotationArrow::clockwise},
                           Row{"<IKRotationArrow>clockwise</IKRotationArrow>", IkRotationArrow::clockwise},
                           Row{"", IkRotationArrow::arrowfree}}) {
        MoPart part;
        // The arrow is appended after the closing locked element, not passed as extra, so it is
        // read from the end of the part.
        ASSERT_TRUE(xml.read(MoXmlScratch::document(partBody("constraint", "") + row.element), part));
        EXPECT_EQ(part.IKRotationArrow, row.expected) << row.element;
    }
    MoPart mesh;
    ASSERT_TRUE(xml.read(MoXmlScratch::document(partBody(
                             "mesh", "<meshWeightRootStrong>1</meshWeightRootStrong><meshWeightType>1</meshWeightType>"
                                     "<meshWeightCalcType>5</meshWeightCalcType><meshWeightStrong>2</meshWeightStrong>")),
                         mesh));
    // The plain meshWeightType of 1 and meshWeightStrong of 2 do not survive beside the other two
    // elements: the type ends as 0, and the strength as 5, the number given in meshWeightCalcType.
    EXPECT_EQ(mesh.meshWeightType, 0);
    EXPECT_EQ(mesh.meshWeightStrong, 5);
}

TEST(MoPartTest, UnsupportedBoundsAreResetAndMarkThePackModified) {
    MoXmlScratch xml;
    MoAnimePack pack;
    pack.path = u"hero.moae";
    // The part has no link to a pack while it is read; this static pointer is how load() finds the
    // one to mark as modified.
    MoAnimePack::currentSerializing = &pack;
    MoLogRecorder log;
    MoPart quad, circle;
    ASSERT_TRUE(xml.read(MoXmlScratch::document(partBody("null", "", "quad")), quad));
    ASSERT_TRUE(xml.read(MoXmlScratch::document(partBody("null", "", "circle")), circle));
    // The pack is local to the test and the pointer is static, so it is cleared once the reads are
    // done.
    MoAnimePack::currentSerializing = nullptr;
    EXPECT_EQ(quad.boundsType, MoBoundsType::none);
    EXPECT_EQ(circle.boundsType, MoBoundsType::circle);
    // Two parts were read but one warning is expected: quad is reset to none, while circle is kept
    // without complaint.
    EXPECT_EQ(log.count(MoLogLevel::warning, u"InvalidBoundsTypeForParts"), 1);
    EXPECT_TRUE(pack.modifiedOnLoad);
}

TEST(MoPartTest, ColourLabelsByNameOrColourAndMissingValues) {
    MoXmlScratch xml;
    MoPart part = makePart(MoPartType::normal);
    part.colorLabel = MoLabelColorValueFromName(u"Green");
    // Guards the rest of the test: if the name were unknown and gave 0, the comparison after
    // reading would prove little.
    ASSERT_NE(part.colorLabel, 0u);
    std::string text = xml.write(part);
    EXPECT_TRUE(moContains(text, "<colorLabel>Green</colorLabel>")) << text;
    MoPart back;
    ASSERT_TRUE(xml.read(text, back));
    EXPECT_EQ(back.colorLabel, part.colorLabel);

    // A colour given as a plain value. Only the round trip is checked, not how it is written; back
    // still holds Green from before, so the read has to replace it.
    part.colorLabel = 0xFF123456;
    text = xml.write(part);
    ASSERT_TRUE(xml.read(text, back));
    EXPECT_EQ(back.colorLabel, 0xFF123456u);

    MoLogRecorder log;
    MoPart broken;
    // The body stops after arrayIndex, so the type and the other required values are missing. The
    // name comes first and has already been read, which is why the error can give it.
    EXPECT_FALSE(xml.read(MoXmlScratch::document("<name>lost</name><arrayIndex>0</arrayIndex>"), broken));
    EXPECT_EQ(log.count(MoLogLevel::error, u"Failed to read part: name:lost"), 1);
}
