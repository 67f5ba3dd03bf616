/*
 * Turns compile-time rows into one shared table of traits records and finds them by kind, by
 * UTF-16 tag or by UTF-8 tag. The table is built on first use and only read afterwards, and get
 * returns references into it. A failed lookup yields the invalid record rather than an error, so a
 * caller that must notice compares the kind with invalid. The text conversions at the end are
 * built on the same lookups.
 */
#include "app/model/MoAttributeTraits.h"

#include "app/foundation/MoAssert.h"
#include "app/foundation/MoLog.h"
#include "app/serialization/MoEnumNames.h"

#include <array>
#include <unordered_map>
#include <string>

namespace {

// Opaque ARGB. In the rows the coloured kinds use red for X, green for Y and blue for Z; the
// others are grey.
constexpr std::uint32_t kRed = 0xFFD00000;
constexpr std::uint32_t kGreen = 0xFF00D000;
constexpr std::uint32_t kBlue = 0xFF0000D0;
constexpr std::uint32_t kGrey = 0xFF808080;

using V = MoKeyValueType;

// Plain literal data, which lets kRows be constexpr; Table adds the UnicodeString tag and the
// display columns.
struct Row {
    const char16_t* tag;
    MoKeyValueType valueType;
    float defaultValue, step, curveUnit;
    std::uint32_t curveColor;
    float minValue, maxValue;
    bool interpolatable, strictVer4;
};

constexpr int kNum = static_cast<int>(MoAttributeKind::num);

// A row's position is its kind, because Table casts the index to MoAttributeKind, so the rows must
// follow the enum's order. Swapping POSX and POSY here would compile and give each the other's tag
// and colour. A missing row would shift those after it and leave a zeroed last entry with a null
// tag.
constexpr Row kRows[kNum] = {
    {u"CELL", V::cellRef, 0, 0, 1, kGrey, 0, 0, false, true},
    {u"POSX", V::floating, 0, 1, 10, kRed, -9999, 9999, true, true},
    {u"POSY", V::floating, 0, 1, 10, kGreen, -9999, 9999, true, true},
    {u"POSZ", V::floating, 0, 1, 10, kBlue, -9999, 9999, true, false},
    {u"ROTX", V::floating, 0, 1, 15, kRed, -9999, 9999, true, false},
    {u"ROTY", V::floating, 0, 1, 15, kGreen, -9999, 9999, true, false},
    {u"ROTZ", V::floating, 0, 1, 15, kBlue, -9999, 9999, true, true},
    {u"SCLX", V::floating, 1, 0.1f, 1, kRed, -9999, 9999, true, true},
    {u"SCLY", V::floating, 1, 0.1f, 1, kGreen, -9999, 9999, true, true},
    {u"LSCX", V::floating, 1, 0.1f, 1, kRed, -9999, 9999, true, false},
    {u"LSCY", V::floating, 1, 0.1f, 1, kGreen, -9999, 9999, true, false},
    {u"ALPH", V::floating, 1, 0.01f, 0.1f, kGrey, 0, 1, true, true},
    {u"LALP", V::floating, 1, 0.01f, 0.1f, kGrey, 0, 1, true, false},
    {u"PRIO", V::integer, 0, 1, 10, kGrey, -9999, 9999, true, true},
    {u"IFLH", V::boolean, 0, 0, 1, kGrey, 0, 1, false, true},
    {u"IFLV", V::boolean, 0, 0, 1, kGrey, 0, 1, false, true},
    {u"FLPH", V::boolean, 0, 0, 1, kGrey, 0, 1, false, true},
    {u"FLPV", V::boolean, 0, 0, 1, kGrey, 0, 1, false, true},
    {u"HIDE", V::boolean, 0, 0, 1, kGrey, 0, 1, false, true},
    {u"PCOL", V::partsColor, 0, 0, 0.1f, kGrey, 0, 1, true, false},
    {u"VCOL", V::colorBlend, 0, 0, 0.1f, kGrey, 0, 1, true, true},
    {u"SHDR", V::shader, 0, 0, 1, kGrey, 0, 0, true, false},
    {u"VERT", V::vertex, 0, 0, 0.1f, kGrey, 0, 1, true, true},
    {u"PVTX", V::floating, 0, 0.1f, 1, kRed, -99, 99, true, true},
    {u"PVTY", V::floating, 0, 0.1f, 1, kGreen, -99, 99, true, true},
    {u"ANCX", V::floating, 0, 0.1f, 1, kRed, -99, 99, true, false},
    {u"ANCY", V::floating, 0, 0.1f, 1, kGreen, -99, 99, true, false},
    {u"SIZX", V::floating, 1, 1, 10, kRed, 0, 9999, true, true},
    {u"SIZY", V::floating, 1, 1, 10, kGreen, 0, 9999, true, true},
    {u"UVTX", V::floating, 0, 0.001f, 0.1f, kRed, -9999, 9999, true, true},
    {u"UVTY", V::floating, 0, 0.001f, 0.1f, kGreen, -9999, 9999, true, true},
    {u"UVRZ", V::floating, 0, 0.1f, 1, kBlue, -9999, 9999, true, false},
    {u"UVSX", V::floating, 1, 0.1f, 0.1f, kRed, -9999, 9999, true, false},
    {u"UVSY", V::floating, 1, 0.1f, 0.1f, kGreen, -9999, 9999, true, false},
    {u"BNDR", V::floating, 0, 1, 10, kGrey, 0, 9999, true, false},
    {u"MASK", V::integer, 0, 1, 1, kGrey, 0, 255, true, false},
    {u"USER", V::userData, 0, 0, 1, kGrey, 0, 0, false, true},
    {u"SIGN", V::signal, 0, 0, 1, kGrey, 0, 0, false, false},
    {u"IPRM", V::instance, 0, 0, 1, kGrey, 0, 0, false, false},
    {u"EFCT", V::effect, 0, 0, 1, kGrey, 0, 0, false, false},
    {u"DEFM", V::deform, 0, 0, 0.1f, kGrey, 0, 1, true, true},
    {u"IMGX", V::integer, 0, 0, 1, kGrey, 0, 9999, true, true},
    {u"IMGY", V::integer, 0, 0, 1, kGrey, 0, 9999, true, true},
    {u"IMGW", V::integer, 0, 0, 1, kGrey, 0, 9999, true, true},
    {u"IMGH", V::integer, 0, 0, 1, kGrey, 0, 9999, true, true},
    {u"ORFX", V::floating, 0, 0, 1, kGrey, 0, 9999, true, true},
    {u"ORFY", V::floating, 0, 0, 1, kGrey, 0, 9999, true, true},
};

// byTag points into records, so a Table has to stay where it was built: the index of a copy would
// still lead to the original.
struct Table {
    std::array<MoAttributeTraits, kNum> records;
    MoAttributeTraits invalid{MoAttributeKind::invalid, u"????", V::integer, 0, 0, 1, kGrey, 0, 9999, true, true,
                              -1, 0, 0};
    std::unordered_map<UnicodeString, const MoAttributeTraits*> byTag;   // exact: read per inherit rate
    std::array<std::string, kNum> tagUtf8;

    Table() {
        for (int i = 0; i < kNum; ++i) {
            const Row& r = kRows[i];
            // Only UVTX and UVTY get their own display: 6 digits, and a second box with step 0.01
            // and 2 digits beside the main step of 0.001. The other kinds get -1 in all three
            // columns.
            const bool uvTranslation = i == static_cast<int>(MoAttributeKind::UVTX) ||
                                       i == static_cast<int>(MoAttributeKind::UVTY);
            records[i] = {static_cast<MoAttributeKind>(i), r.tag, r.valueType, r.defaultValue, r.step,
                          r.curveUnit, r.curveColor, r.minValue, r.maxValue, r.interpolatable, r.strictVer4,
                          uvTranslation ? 6 : -1, uvTranslation ? 0.01f : -1.0f, uvTranslation ? 2 : -1};
        }
        // Runs after the records are filled, since both indexes take their tags from them.
        for (const MoAttributeTraits& t : records) byTag.emplace(t.tag, &t);
        // The position equals the kind, so fromUtf8Tag can go from a matched name straight to its
        // record.
        for (int i = 0; i < kNum; ++i) tagUtf8[i] = records[i].tag.ToUtf8();
    }
};

// Built on first use, so that other static initialisers may already read it.
const Table& table() {
    // C++ initialises a local static once, even when several threads arrive together.
    static const Table instance;
    return instance;
}

} // namespace

const MoAttributeTraits& MoAttributeTraitsTable::get(int kind) {
    // The upper bound is exclusive: 46 passes, 47 does not. The invalid kind, -1, is reported as
    // well, so code that may hold it tests for it first, as toString does.
    if (kind < 0 || kind >= kNum) {
        assertFailed(u"out of range->%s=%d is out of %d~%d", {u"kind", kind, 0, kNum, UnicodeString()});
        return table().invalid;
    }
    return table().records[kind];
}

const MoAttributeTraits& MoAttributeTraitsTable::get(const UnicodeString& tag) {
    const auto& index = table().byTag;
    const auto it = index.find(tag);
    if (it == index.end()) {
        writeLog(MoLogLevel::warning, u"Not found attrTrait:%s", {tag});
        return table().invalid;
    }
    return *it->second;
}

const MoAttributeTraits& MoAttributeTraitsTable::invalidTraits() { return table().invalid; }

UnicodeString MoAttributeTraitsTable::strId(MoAttributeKind kind) { return get(kind).tag; }

// Walks all the records, including the kinds from validNum on. The filter is dereferenced for each
// record and must not be null. A kind already in the vector is appended again.
void MoAttributeTraitsTable::enumerate(std::vector<MoAttributeKind>* out, const MoAttributeTraitsFilter* filter) {
    for (const MoAttributeTraits& t : table().records)
        if ((*filter)(t)) out->push_back(t.kind);
}

// The set ignores kinds it already holds, so calls with different filters build up their union.
void MoAttributeTraitsTable::enumerate(std::set<MoAttributeKind>* out, const MoAttributeTraitsFilter* filter) {
    for (const MoAttributeTraits& t : table().records)
        if ((*filter)(t)) out->insert(t.kind);
}

UnicodeString toString(MoAttributeKind kind) {
    static const UnicodeString invalid(u"invalid");
    // Answered before the table is asked, because get would report -1 as out of range. The word is
    // no tag either, so fromString turns it back into the invalid kind, with a logged warning.
    if (kind == MoAttributeKind::invalid) return invalid;
    return MoAttributeTraitsTable::get(kind).tag;
}

// The kind is always written: unknown text sets it to invalid instead of leaving the old value.
void fromString(MoAttributeKind* kind, const UnicodeString& text) { *kind = MoAttributeTraitsTable::get(text).kind; }

void fromUtf8Tag(MoAttributeKind* kind, const char* text) {
    // Tags are ASCII and the runtime decodes UTF-8 strictly: equal bytes are
    // exactly the equal tags get(UnicodeString) finds.
    const Table& t = table();
    // A match needs no UnicodeString and no hash lookup.
    const int i = indexOfUtf8Name(t.tagUtf8.data(), text, kNum);
    if (i >= 0) *kind = t.records[i].kind;
    else fromString(kind, UnicodeString::FromUtf8(text ? text : ""));   // the UTF-16 lookup's warning and result
}
