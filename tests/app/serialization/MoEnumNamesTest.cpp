/*
 * Checks the words that stand for enumeration values, in both directions. Two templates run over
 * whole enumerations: one turns each value into its name and back, the other compares the reader
 * of UTF-8 bytes with the reader of text. The remaining tests pin exact spellings, the answer to
 * unknown words, and the table that links document extensions to resource types and file formats.
 */
#include "app/serialization/MoEnumNames.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

// Every value of the enumeration reads back from its own name.
template <typename E>
void expectRoundTrip() {
    // Covers 0 up to num - 1; invalid is left to the test of unknown words.
    for (int v = 0; v < static_cast<int>(E::num); ++v) {
        // -7 is none of the values looped over, so a reader that leaves its output untouched fails
        // the comparison.
        E out = static_cast<E>(-7);
        nameToEnum(&out, enumToName(static_cast<E>(v)));
        EXPECT_EQ(static_cast<int>(out), v) << enumToName(static_cast<E>(v));
    }
}

// Reading a stored word's bytes gives what reading its text gives, for every
// name of the table and for words that are none; byte matching rests on the
// names being ASCII.
template <typename E>
void expectBytesReadAsText(const std::vector<std::string>& others) {
    std::vector<std::string> words = others;
    for (int v = 0; v < static_cast<int>(E::num); ++v) {
        const std::string name = enumToName(static_cast<E>(v)).ToUtf8();
        // Both bounds are needed: where char is signed a non-ASCII byte is negative and fails the
        // first, where it is unsigned the second catches it.
        for (char c : name) EXPECT_TRUE(c > 0 && c < 0x7F) << name;
        words.push_back(name);
        // Near misses of each name: a blank added, the last character cut off and, below, all in
        // capitals. For "mix" these are "mix ", "mi" and "MIX". Whether such a word is known does
        // not matter here, only that both readers agree on it.
        words.push_back(name + " ");
        words.push_back(name.substr(0, name.size() - 1));
        std::string upper = name;
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF.
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        words.push_back(upper);
    }
    for (const std::string& word : words) {
        E fromText = static_cast<E>(-7), fromBytes = static_cast<E>(-7);
        nameToEnum(&fromText, UnicodeString::FromUtf8(word));
        nameToEnumUtf8(&fromBytes, word.c_str());
        EXPECT_EQ(static_cast<int>(fromBytes), static_cast<int>(fromText)) << word;
    }
    // A null pointer has no text to compare with, so it is held against the empty string: both
    // must give the same value.
    E fromNull = static_cast<E>(-7), fromEmpty = static_cast<E>(-7);
    nameToEnumUtf8(&fromNull, nullptr);
    nameToEnum(&fromEmpty, UnicodeString());
    EXPECT_EQ(static_cast<int>(fromNull), static_cast<int>(fromEmpty));
}

} // namespace

// A hex escape takes in every hex digit that follows it, so a word added here must go on with
// another character, as "\xAEone" does with its "o", or be split into two literals.
TEST(MoEnumNames, StoredBytesReadAsTheirText) {
    // Blanks, case, invalid and overlong UTF-8 (0xC1 0xAE would be "n"), a
    // replacement character, a non-ASCII look-alike ("nоne" with a Cyrillic о).
    const std::vector<std::string> others = {"", " ", "invalid", "not registered", "\xC3", "\xC1\xAEone",
                                             "\xEF\xBF\xBD", "n\xD0\xBEne", "none\xC3", "mix\x7F"};
    expectBytesReadAsText<MoFileFormat>(others);
    expectBytesReadAsText<MoPartType>(others);
    expectBytesReadAsText<MoBoundsType>(others);
    expectBytesReadAsText<MoInheritType>(others);
    expectBytesReadAsText<MoTexFilterMode>(others);
    expectBytesReadAsText<MoTexWrapMode>(others);
    expectBytesReadAsText<MoBlendType>(others);
    expectBytesReadAsText<MoColorBlendTarget>(others);
    expectBytesReadAsText<MoInterpolationType>(others);
    expectBytesReadAsText<MoSequenceType>(others);
    expectBytesReadAsText<MoLanguage>(others);
    expectBytesReadAsText<MoCoordUnit>(others);
    expectBytesReadAsText<MoSortMode>(others);
    expectBytesReadAsText<MoMeshDivType>(others);
    expectBytesReadAsText<IkRotationArrow>(others);
}

// Spelling and case are part of the stored form, such as "nearlest" for the nearest filter, "LAST"
// in capitals or the long text for json; changing one means that words already stored no longer
// read back. Numbers without an entry, below or above the table, give "not registered".
TEST(MoEnumNames, StoredWordsAreExact) {
    // The reference member works whether enumToName returns a reference or a temporary: a
    // temporary bound in this brace initialisation lives as long as the array.
    struct Case { const UnicodeString& got; const char16_t* want; };
    const Case cases[] = {
        {enumToName(MoTexFilterMode::nearest), u"nearlest"},
        {enumToName(MoPartType::transformConstraint), u"transform_constraint"},
        {enumToName(MoPartType::camera), u"camera"},
        {enumToName(MoBoundsType::circleSmax), u"circle_smax"},
        {enumToName(MoSequenceType::last), u"LAST"},
        {enumToName(MoFileFormat::json), u"JSON (MOP for HTML5/RPGMV/TMC OSS API)"},
        {enumToName(MoFileFormat::cocos2dSpriteSheet), u"Cocos2d SpriteSheet(.plist)"},
        {enumToName(MoFileFormat::moqe), u"MOQE"},
        {enumToName(MoClassId::boneWeightList), u"boneWeightList"},
        {enumToName(MoClassId::fileObject), u"fileObject"},
        {enumToName(MoLanguage::zh), u"zh"},
        {enumToName(MoMeshDivType::boxdiv), u"boxdiv"},
        {enumToName(IkRotationArrow::anticlockwise), u"anticlockwise"},
        {enumToName(MoBlendType::mulalpha), u"mulalpha"},
        {enumToName(MoInterpolationType::deceleration), u"deceleration"},
        {enumToName(MoBlendType::invalid), u"invalid"},
        {enumToName(static_cast<MoBlendType>(8)), u"not registered"},
        {enumToName(static_cast<MoBlendType>(-2)), u"not registered"},
        {enumToName(static_cast<MoClassId>(23)), u"not registered"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, UnicodeString(c.want));
}

TEST(MoEnumNames, EveryTableReadsBackItsNames) {
    expectRoundTrip<MoFileFormat>();
    expectRoundTrip<MoPartType>();
    expectRoundTrip<MoBoundsType>();
    expectRoundTrip<MoInheritType>();
    expectRoundTrip<MoTexFilterMode>();
    expectRoundTrip<MoTexWrapMode>();
    expectRoundTrip<MoBlendType>();
    expectRoundTrip<MoColorBlendTarget>();
    expectRoundTrip<MoInterpolationType>();
    expectRoundTrip<MoSequenceType>();
    expectRoundTrip<MoLanguage>();
    expectRoundTrip<MoCoordUnit>();
    expectRoundTrip<MoSortMode>();
    expectRoundTrip<MoMeshDivType>();
    expectRoundTrip<IkRotationArrow>();
}

TEST(MoEnumNames, UnknownWordsReadAsInvalid) {
    // Matching neither trims blanks nor ignores case, so "Mix", "mix " and " mix" all miss "mix".
    // The output starts as add to show that an unknown word overwrites it instead of leaving the
    // old value.
    for (const char16_t* word : {u"invalid", u"not registered", u"", u"Mix", u"mix ", u" mix"}) {
        MoBlendType out = MoBlendType::add;
        nameToEnum(&out, word);
        EXPECT_EQ(out, MoBlendType::invalid) << UnicodeString(word);
    }
    // The filter's stored word is "nearlest", so the usual spelling "nearest" counts as unknown.
    MoTexFilterMode filter = MoTexFilterMode::linear;
    nameToEnum(&filter, u"nearest");
    EXPECT_EQ(filter, MoTexFilterMode::invalid);
    // The same word belongs to the member's own enumeration.
    MoBoundsType bounds;
    MoInterpolationType ip;
    MoPartType part;
    nameToEnum(&bounds, u"none");
    nameToEnum(&ip, u"none");
    nameToEnum(&part, u"effect");
    EXPECT_EQ(bounds, MoBoundsType::none);
    EXPECT_EQ(ip, MoInterpolationType::none);
    EXPECT_EQ(part, MoPartType::effect);
}

TEST(MoEnumNames, DocumentExtensionTable) {
    struct Row { const char16_t* extension; MoResourceType type; MoFileFormat format; };
    // The bound is the table's own count. With fewer entries in the table this list no longer
    // compiles; with more, the rows missing here are zero-filled and need to be added.
    const Row rows[kMoDocumentExtensionCount] = {
        {u"moop", MoResourceType::option, MoFileFormat::moop},
        {u"mopj", MoResourceType::project, MoFileFormat::mopj},
        {u"moae", MoResourceType::animePack, MoFileFormat::moae},
        {u"moce", MoResourceType::cellMap, MoFileFormat::moce},
        {u"moee", MoResourceType::effect, MoFileFormat::moee},
        {u"moqe", MoResourceType::sequencePack, MoFileFormat::moqe},
        {u"mo-signalsettings", MoResourceType::option, MoFileFormat::moop},
    };
    // Compared index by index, so the order of the table counts too. Extensions carry no dot, and
    // a type does not lead back to a single one: "moop" and "mo-signalsettings" share option and
    // moop.
    const MoDocumentExtension* table = MoDocumentExtensionTable();
    for (int i = 0; i < kMoDocumentExtensionCount; ++i) {
        EXPECT_EQ(*table[i].extension, UnicodeString(rows[i].extension));
        EXPECT_EQ(table[i].resourceType, rows[i].type);
        EXPECT_EQ(table[i].fileFormat, rows[i].format);
    }
}
