#pragma once
// The fixed traits of every attribute kind: its tag, value type, default,
// editing steps, valid range, curve colour and whether its keys
// interpolate. One constant table for the whole program, readable from any
// thread.

#include "app/foundation/MoAttributeKind.h"
#include "app/model/MoKeyValueType.h"
#include "platform/rtl/UnicodeString.h"

#include <cstdint>
#include <set>
#include <vector>

struct MoAttributeTraits {
    MoAttributeKind kind;
    UnicodeString tag;
    MoKeyValueType valueType;
    float defaultValue;
    float step;
    float curveUnit;
    std::uint32_t curveColor;   // ARGB
    float minValue;
    float maxValue;
    bool interpolatable;
    bool availableInStrictVer4;
    std::int32_t displayDigits;     // -1: the project's setting
    float subStep;                  // -1: no second box
    std::int32_t subDisplayDigits;
};

// Accepts nothing; derive to choose kinds.
class MoAttributeTraitsFilter {
public:
    virtual ~MoAttributeTraitsFilter() = default;
    virtual bool operator()(const MoAttributeTraits& traits) const { return false; }
};

class MoAttributeTraitsTable {
public:
    // A kind outside 0..46 is reported and gives the invalid record.
    static const MoAttributeTraits& get(int kind);
    static const MoAttributeTraits& get(MoAttributeKind kind) { return get(static_cast<int>(kind)); }
    // Exact, case-sensitive; an unknown text is logged and gives the invalid
    // record (kind -1, tag "????").
    static const MoAttributeTraits& get(const UnicodeString& tag);
    static const MoAttributeTraits& invalidTraits();
    static UnicodeString strId(MoAttributeKind kind);
    // Append (insert) the accepted kinds in kind order; the output is not
    // cleared.
    static void enumerate(std::vector<MoAttributeKind>* out, const MoAttributeTraitsFilter* filter);
    static void enumerate(std::set<MoAttributeKind>* out, const MoAttributeTraitsFilter* filter);
};

// The tag of a kind, "invalid" for -1.
UnicodeString toString(MoAttributeKind kind);
// -1, after the lookup's warning, for a text that is no tag.
void fromString(MoAttributeKind* kind, const UnicodeString& text);
// The same for a tag as the document stores it (UTF-8, null read as empty).
void fromUtf8Tag(MoAttributeKind* kind, const char* text);

// The XML form of a kind is its tag (serializeEnumByName).
inline UnicodeString enumToName(MoAttributeKind kind) { return toString(kind); }
inline void nameToEnum(MoAttributeKind* kind, const UnicodeString& text) { fromString(kind, text); }
inline void nameToEnumUtf8(MoAttributeKind* kind, const char* text) { fromUtf8Tag(kind, text); }
