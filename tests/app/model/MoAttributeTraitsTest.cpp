/*
 * Checks the attribute record table as one body of data: lookups by index and by tag must meet in
 * the same record, and misses must land on one shared invalid record. The kind numbers, tags and
 * default values listed here are the expected contract, so a change in the table shows up as a
 * failure here. Parsing a kind is tested twice, from text and from raw bytes, and the two parsers
 * are compared on result and on log lines. The last tests follow the records into their users: new
 * key values take their type and initial value from them, and filters pick kinds out of them in
 * order.
 */
#include "app/model/MoAttributeTraits.h"
#include "app/model/MoKeyValue.h"

#include "MoModelTestUtil.h"

#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

using K = MoAttributeKind;

TEST(MoAttributeTraitsTest, TagsNameEveryKindBothWays) {
    const char16_t* tags[] = {u"CELL", u"POSX", u"POSY", u"POSZ", u"ROTX", u"ROTY", u"ROTZ", u"SCLX", u"SCLY",
                              u"LSCX", u"LSCY", u"ALPH", u"LALP", u"PRIO", u"IFLH", u"IFLV", u"FLPH", u"FLPV",
                              u"HIDE", u"PCOL", u"VCOL", u"SHDR", u"VERT", u"PVTX", u"PVTY", u"ANCX", u"ANCY",
                              u"SIZX", u"SIZY", u"UVTX", u"UVTY", u"UVRZ", u"UVSX", u"UVSY", u"BNDR", u"MASK",
                              u"USER", u"SIGN", u"IPRM", u"EFCT", u"DEFM", u"IMGX", u"IMGY", u"IMGW", u"IMGH",
                              u"ORFX", u"ORFY"};
    // The tag list is indexed by kind, so its length must equal num. validNum is 41, the index of
    // IMGX, which puts the last six tags, IMGX to ORFY, at or beyond that limit.
    static_assert(std::size(tags) == 47 && static_cast<int>(K::num) == 47 && static_cast<int>(K::validNum) == 41);
    for (int k = 0; k < 47; ++k) {
        const MoAttributeTraits& byKind = MoAttributeTraitsTable::get(k);
        EXPECT_EQ(byKind.tag, UnicodeString(tags[k]));
        // Addresses are compared, not contents: the lookup by tag has to return the very record
        // the lookup by index returned, and a copy with equal fields would fail.
        EXPECT_EQ(&MoAttributeTraitsTable::get(UnicodeString(tags[k])), &byKind);
        EXPECT_EQ(static_cast<int>(byKind.kind), k);
        MoAttributeKind parsed;
        fromString(&parsed, toString(static_cast<K>(k)));
        EXPECT_EQ(parsed, static_cast<K>(k));
    }
    EXPECT_EQ(MoAttributeTraitsTable::strId(K::POSX), UnicodeString(u"POSX"));
}

// A sample of rows written out by hand. Floats are compared exactly, so a step such as 0.001f must
// be stored in the table as that same float, not as a nearby computed one.
TEST(MoAttributeTraitsTest, SelectedRowsCarryTheirNumbers) {
    struct Row { K kind; MoKeyValueType type; float def, step, unit; std::uint32_t colour; float min, max; bool ip, v4; };
    const Row rows[] = {
        {K::CELL, MoKeyValueType::cellRef, 0, 0, 1, 0xFF808080, 0, 0, false, true},
        {K::POSZ, MoKeyValueType::floating, 0, 1, 10, 0xFF0000D0, -9999, 9999, true, false},
        {K::ROTY, MoKeyValueType::floating, 0, 1, 15, 0xFF00D000, -9999, 9999, true, false},
        {K::SCLX, MoKeyValueType::floating, 1, 0.1f, 1, 0xFFD00000, -9999, 9999, true, true},
        {K::ALPH, MoKeyValueType::floating, 1, 0.01f, 0.1f, 0xFF808080, 0, 1, true, true},
        {K::PRIO, MoKeyValueType::integer, 0, 1, 10, 0xFF808080, -9999, 9999, true, true},
        {K::HIDE, MoKeyValueType::boolean, 0, 0, 1, 0xFF808080, 0, 1, false, true},
        {K::PVTY, MoKeyValueType::floating, 0, 0.1f, 1, 0xFF00D000, -99, 99, true, true},
        {K::UVTX, MoKeyValueType::floating, 0, 0.001f, 0.1f, 0xFFD00000, -9999, 9999, true, true},
        {K::MASK, MoKeyValueType::integer, 0, 1, 1, 0xFF808080, 0, 255, true, false},
        {K::SIGN, MoKeyValueType::signal, 0, 0, 1, 0xFF808080, 0, 0, false, false},
        {K::DEFM, MoKeyValueType::deform, 0, 0, 0.1f, 0xFF808080, 0, 1, true, true},
        {K::IMGW, MoKeyValueType::integer, 0, 0, 1, 0xFF808080, 0, 9999, true, true},
        {K::ORFY, MoKeyValueType::floating, 0, 0, 1, 0xFF808080, 0, 9999, true, true},
    };
    for (const Row& r : rows) {
        const MoAttributeTraits& t = MoAttributeTraitsTable::get(r.kind);
        SCOPED_TRACE(t.tag.ToUtf8());
        EXPECT_EQ(t.valueType, r.type);
        EXPECT_EQ(t.defaultValue, r.def);
        EXPECT_EQ(t.step, r.step);
        EXPECT_EQ(t.curveUnit, r.unit);
        EXPECT_EQ(t.curveColor, r.colour);
        EXPECT_EQ(t.minValue, r.min);
        EXPECT_EQ(t.maxValue, r.max);
        EXPECT_EQ(t.interpolatable, r.ip);
        EXPECT_EQ(t.availableInStrictVer4, r.v4);
        // UVTX is the one sampled row with its own display digits and sub step. The other rows
        // must hold -1 in these three fields.
        const bool uv = r.kind == K::UVTX;
        EXPECT_EQ(t.displayDigits, uv ? 6 : -1);
        EXPECT_EQ(t.subStep, uv ? 0.01f : -1.0f);
        EXPECT_EQ(t.subDisplayDigits, uv ? 2 : -1);
    }
}

TEST(MoAttributeTraitsTest, UnknownTagsAndKindsGiveTheInvalidRecord) {
    MoLogRecorder log;
    const MoAttributeTraits& invalid = MoAttributeTraitsTable::invalidTraits();
    EXPECT_EQ(invalid.tag, UnicodeString(u"????"));
    EXPECT_EQ(invalid.maxValue, 9999.0f);

    // Tags are case sensitive: the lower-case form of a real tag misses, logs one warning and
    // yields the shared invalid record.
    EXPECT_EQ(&MoAttributeTraitsTable::get(UnicodeString(u"posx")), &invalid);
    EXPECT_EQ(log.count(MoLogLevel::warning, u"Not found attrTrait:posx"), 1);
    // Starts at a real kind, so a parser that left its output untouched on a miss would be
    // noticed.
    MoAttributeKind kind = K::POSX;
    fromString(&kind, u"invalid");
    EXPECT_EQ(kind, K::invalid);
    EXPECT_EQ(toString(K::invalid), UnicodeString(u"invalid"));

    // 47 is the first index past the last kind, 46, and is refused although the message prints the
    // range as 0~47. Out-of-range indexes log an error, where an unknown tag logs a warning.
    EXPECT_EQ(&MoAttributeTraitsTable::get(47), &invalid);
    EXPECT_EQ(&MoAttributeTraitsTable::get(-1), &invalid);
    EXPECT_EQ(log.count(MoLogLevel::error, u"out of range->kind=47 is out of 0~47"), 1);
    EXPECT_EQ(log.count(MoLogLevel::error, u"out of range->kind=-1 is out of 0~47"), 1);
}

// Runs the text parser and the byte parser over the same words. The words include near misses in
// length, case and spacing, a lone UTF-8 lead byte, and a complete two-byte letter inside a tag.
TEST(MoAttributeTraitsTest, StoredTagBytesReadAsTheirText) {
    std::vector<std::string> words = {"", "invalid", "????", "posx", "POS", "POSXX", " POSX", "\xC3", "P\xC3\x96SX"};
    for (int k = 0; k < static_cast<int>(K::num); ++k) {
        const std::string tag = toString(static_cast<K>(k)).ToUtf8();
        // Both bounds are needed because the sign of char depends on the platform: a byte above
        // 0x7F is negative where char is signed and fails the upper bound where it is not.
        for (char c : tag) EXPECT_TRUE(c > 0 && c < 0x7F) << tag;
        words.push_back(tag);
        // Dropping the first letter gives a three-letter near miss for each tag, for example OSX
        // from POSX.
        words.push_back(tag.substr(1));
    }
    for (const std::string& word : words) {
        MoLogRecorder textLog;
        MoAttributeKind fromText = K::ROTZ;
        fromString(&fromText, UnicodeString::FromUtf8(word));
        // Ends the first capture before the second parser runs, so the line lists compared below
        // come from one parser each.
        textLog.stopListening();
        MoLogRecorder bytesLog;
        MoAttributeKind fromBytes = K::ROTZ;
        fromUtf8Tag(&fromBytes, word.c_str());
        bytesLog.stopListening();
        EXPECT_EQ(fromBytes, fromText) << word;
        EXPECT_EQ(bytesLog.lines, textLog.lines) << word;
    }
    // A null tag must overwrite the output with the invalid kind, not leave ROTZ in it.
    MoAttributeKind fromNull = K::ROTZ;
    fromUtf8Tag(&fromNull, nullptr);
    EXPECT_EQ(fromNull, K::invalid);
}

// A key's new value is made for its kind with the kind's initial value,
// the plain types at once: the same holder, type and value as a holder of
// the value type given the initial value afterwards.
TEST(MoAttributeTraitsTest, NewValuesOfEveryKindHoldTheInitialValue) {
    for (int k = 0; k < static_cast<int>(MoAttributeKind::num); ++k) {
        const MoAttributeTraits& traits = MoAttributeTraitsTable::get(k);
        std::unique_ptr<MoKeyValue> made(MoKeyValue::create(static_cast<MoAttributeKind>(k)));
        std::unique_ptr<MoKeyValue> set(MoKeyValue::create(traits.valueType));
        ASSERT_NE(made, nullptr) << k;
        ASSERT_NE(set, nullptr) << k;
        EXPECT_EQ(made->valueType, traits.valueType) << k;
        EXPECT_EQ(typeid(*made), typeid(*set)) << k;
        // The plain types are checked against the number in the record. A boolean is true for a
        // nonzero default, and an integer takes the default with its fraction cut off. The other
        // types have no single number to compare, so their text must match that of a holder made
        // from the value type alone.
        switch (traits.valueType) {
        case MoKeyValueType::boolean:
            EXPECT_EQ(made->get<bool>(), traits.defaultValue != 0.0f) << k;
            break;
        case MoKeyValueType::integer:
            EXPECT_EQ(made->get<int>(), static_cast<int>(traits.defaultValue)) << k;
            break;
        case MoKeyValueType::floating:
            EXPECT_EQ(made->get<float>(), traits.defaultValue) << k;
            break;
        default:
            EXPECT_EQ(made->ToString(), set->ToString()) << k;
            break;
        }
    }
}

TEST(MoAttributeTraitsTest, EnumerateAppendsTheAcceptedKindsInOrder) {
    struct All : MoAttributeTraitsFilter {
        bool operator()(const MoAttributeTraits&) const override { return true; }
    };
    struct NotStrict : MoAttributeTraitsFilter {
        bool operator()(const MoAttributeTraits& t) const override { return !t.availableInStrictVer4; }
    };
    std::vector<K> kinds{K::HIDE};
    // The base filter accepts no kind, and enumerate appends without clearing, so the HIDE already
    // in the vector must survive alone.
    MoAttributeTraitsTable::enumerate(&kinds, std::make_unique<MoAttributeTraitsFilter>().get());
    EXPECT_EQ(kinds, std::vector<K>{K::HIDE});
    MoAttributeTraitsTable::enumerate(&kinds, std::make_unique<All>().get());
    // One element from before plus 47 kinds makes 48, so kind k sits at index k + 1: CELL at 1 and
    // ORFY at 47.
    ASSERT_EQ(kinds.size(), 48u);
    EXPECT_EQ(kinds[1], K::CELL);
    EXPECT_EQ(kinds[47], K::ORFY);

    // enumerate also takes a set as its target. The result is the 18 kinds whose
    // availableInStrictVer4 is false, in agreement with the sampled rows above for POSZ, ROTY,
    // MASK and SIGN.
    std::set<K> notStrict;
    MoAttributeTraitsTable::enumerate(&notStrict, std::make_unique<NotStrict>().get());
    EXPECT_EQ(notStrict, (std::set<K>{K::POSZ, K::ROTX, K::ROTY, K::LSCX, K::LSCY, K::LALP, K::PCOL, K::SHDR, K::ANCX,
                                      K::ANCY, K::UVRZ, K::UVSX, K::UVSY, K::BNDR, K::MASK, K::SIGN, K::IPRM,
                                      K::EFCT}));
}
