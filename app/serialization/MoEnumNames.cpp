/*
 * Converts enumeration values to the names documents store, and back again. Each enumeration has a
 * table whose slot number is the enumerator's value, so a value is a direct index while a name is
 * found by a search from the front. makeTable builds a table on its first use, once as
 * UnicodeString and once as UTF-8, and the macros stamp out the public overloads, which differ
 * only in the table they reach. The extension table at the end ties file extensions to resource
 * types and formats, pointing at the strings defined at the top.
 */
#include "app/serialization/MoEnumNames.h"

#include <array>
#include <cstring>
#include <string>

const UnicodeString gInvalidEnumIndexString(u"invalid");
const UnicodeString gNotRegisteredEnumIndexString(u"not registered");
const UnicodeString gMoEmptyString;

// Not interchangeable with the format names below: comparison is exact and the format table spells
// its first entry "MOOP", so reading "moop" as a MoFileFormat gives -1.
const UnicodeString gMoFileExtOption(u"moop");
const UnicodeString gMoFileExtProject(u"mopj");
const UnicodeString gMoFileExtAnimePack(u"moae");
const UnicodeString gMoFileExtAnimePackBinary(u"moab");
const UnicodeString gMoFileExtCellMap(u"moce");
const UnicodeString gMoFileExtCellMapBinary(u"mocb");
const UnicodeString gMoFileExtMow(u"mow");
const UnicodeString gMoFileExtMotionXml(u"moax");
const UnicodeString gMoFileExtMotion(u"moa");
const UnicodeString gMoFileExtEffect(u"moee");
const UnicodeString gMoFileExtEditSequence(u"moqe");
const UnicodeString gMoFileExtSignalSettings(u"mo-signalsettings");
const UnicodeString gMoFileExtCSource(u"c");
const UnicodeString gMoFileExtMoba(u"moba");
const UnicodeString gMoFileExtLua(u"lua");
const UnicodeString gMoFileExtJs(u"js");
const UnicodeString gMoFileExtJson(u"json");
const UnicodeString gMoFileExtPlist(u"plist");

// With a count of 3, value 2 gives table[2], -1 gives "invalid", and both 3 and -2 give "not
// registered". The result refers into the caller's table, which must therefore outlive it.
const UnicodeString& enumNameAt(const UnicodeString* table, int count, int value) {
    if (value == -1) return gInvalidEnumIndexString;
    if (value < 0 || value >= count) return gNotRegisteredEnumIndexString;
    return table[value];
}

// The first match wins, so if a name stood twice in a table, the later value would read back as
// the earlier one. A count of 0 gives -1.
int indexOfName(const UnicodeString* table, const UnicodeString& name, int count) {
    for (int i = 0; i < count; ++i)
        if (table[i] == name) return i;
    return -1;
}

// Null becomes "" first because name[0] is read below. An empty name then has the terminator as
// its first byte and can match only an empty entry.
int indexOfUtf8Name(const std::string* table, const char* name, int count) {
    if (!name) name = "";
    // The first bytes are compared here: most names of a table differ in
    // them, and the library call is dearer than the whole test.
    for (int i = 0; i < count; ++i)
        if (table[i].c_str()[0] == name[0] && std::strcmp(table[i].c_str(), name) == 0) return i;
    return -1;
}

namespace {

// One table per enumeration, built on first use so that other start-up code
// may already ask for names.
template <typename E, std::size_t N>
struct NameTable {
    // Slot i must hold the name of the enumerator with value i, so the enumerators have to run
    // from 0 without gaps.
    std::array<UnicodeString, N> names;
    std::array<std::string, N> utf8;   // the same names as documents store them

    const UnicodeString& name(E value) const {
        return enumNameAt(names.data(), static_cast<int>(N), static_cast<int>(value));
    }
    // *out is written even when the name is unknown, so a default the caller put there beforehand
    // is replaced by -1.
    void read(E* out, const UnicodeString& text) const {
        *out = text == gInvalidEnumIndexString
                   ? static_cast<E>(-1)
                   : static_cast<E>(indexOfName(names.data(), text, static_cast<int>(N)));
    }
    // "invalid" is no entry, so it gives -1 as any unknown name does.
    void read(E* out, const char* text) const {
        *out = static_cast<E>(indexOfUtf8Name(utf8.data(), text, static_cast<int>(N)));
    }
};

template <typename E, typename... T>
NameTable<E, sizeof...(T)> makeTable(T... names) {
    // E::num has to follow the last real enumerator. A missing or surplus name stops the build,
    // but two swapped names pass this check and would change what stored documents mean.
    static_assert(sizeof...(T) == static_cast<std::size_t>(E::num), "name table size");
    // The empty second initialiser leaves the UTF-8 strings blank; the loop derives them from the
    // first array, so the two forms cannot drift apart.
    NameTable<E, sizeof...(T)> table{{UnicodeString(names)...}, {}};
    for (std::size_t i = 0; i < table.names.size(); ++i) table.utf8[i] = table.names[i].ToUtf8();
    return table;
}

// The function-local static is built by the first call and lives until the program ends, which
// lets name() hand out references into it.
#define MO_NAME_TABLE(E, ...)                                        \
    const auto& table##E() {                                         \
        static const auto table = makeTable<E>(__VA_ARGS__);         \
        return table;                                                \
    }

// Names stand in enumerator order: "repeat" is slot 1 of the wrap modes, so value 1 is written as
// "repeat" and read back as 1. Documents hold the word and not the number, so changing a spelling
// makes existing files read as -1.
MO_NAME_TABLE(MoClassId, u"atom", u"object", u"node", u"part", u"fileObject", u"keyframe",
              u"attrKeyList", u"keyAndTimeList", u"curveParamList", u"partAnime", u"partAndAnime",
              u"animation", u"animePack", u"cell", u"cellMap", u"image", u"model", u"option",
              u"project", u"effect", u"sequence", u"sequencePack", u"boneWeightList")
MO_NAME_TABLE(MoFileFormat, u"MOOP", u"MOPJ", u"MOAE", u"MOAB", u"MOCE", u"MOCB", u"MOW", u"MOAX",
              u"MOA", u"C (MOP for Cocos2d-x)", u"MOBA (MOP for Cocos2d-x)",
              u"LUA (MOP for Corona SDK)", u"JS (MOP for HTML5)",
              u"JSON (MOP for HTML5/RPGMV/TMC OSS API)", u"Cocos2d SpriteSheet(.plist)", u"MOEE",
              u"MOQE")
MO_NAME_TABLE(MoPartType, u"null", u"normal", u"text", u"instance", u"armature", u"effect", u"mesh",
              u"movenode", u"constraint", u"mask", u"joint", u"bonepoint",
              u"transform_constraint", u"camera")
MO_NAME_TABLE(MoBoundsType, u"none", u"quad", u"aabb", u"circle", u"circle_smin", u"circle_smax")
MO_NAME_TABLE(MoInheritType, u"parent", u"self")
// "nearlest" is the word stored in every existing document.
MO_NAME_TABLE(MoTexFilterMode, u"nearlest", u"linear")
MO_NAME_TABLE(MoTexWrapMode, u"clamp", u"repeat", u"mirror")
MO_NAME_TABLE(MoBlendType, u"mix", u"mul", u"add", u"sub", u"mulalpha", u"screen", u"exclusion",
              u"invert")
MO_NAME_TABLE(MoColorBlendTarget, u"whole", u"vertex")
MO_NAME_TABLE(MoInterpolationType, u"none", u"linear", u"hermite", u"bezier", u"acceleration",
              u"deceleration")
MO_NAME_TABLE(MoSequenceType, u"LAST", u"KEEP", u"TOP")
MO_NAME_TABLE(MoLanguage, u"ja", u"en", u"zh")
MO_NAME_TABLE(MoCoordUnit, u"rate", u"pix")
MO_NAME_TABLE(MoSortMode, u"prio", u"z")
MO_NAME_TABLE(MoMeshDivType, u"unknown", u"polyline", u"boxdiv")
MO_NAME_TABLE(IkRotationArrow, u"arrowfree", u"clockwise", u"anticlockwise")

#undef MO_NAME_TABLE

} // namespace

#define MO_ENUM_TO_NAME(E) \
    const UnicodeString& enumToName(E value) { return table##E().name(value); }
#define MO_NAME_TO_ENUM(E)                                                            \
    void nameToEnum(E* out, const UnicodeString& name) { table##E().read(out, name); } \
    void nameToEnumUtf8(E* out, const char* name) { table##E().read(out, name); }

// A new enumeration needs a table above, a line in the lists here and matching declarations in the
// header.
MO_ENUM_TO_NAME(MoClassId)
MO_ENUM_TO_NAME(MoFileFormat)
MO_ENUM_TO_NAME(MoPartType)
MO_ENUM_TO_NAME(MoBoundsType)
MO_ENUM_TO_NAME(MoInheritType)
MO_ENUM_TO_NAME(MoTexFilterMode)
MO_ENUM_TO_NAME(MoTexWrapMode)
MO_ENUM_TO_NAME(MoBlendType)
MO_ENUM_TO_NAME(MoColorBlendTarget)
MO_ENUM_TO_NAME(MoInterpolationType)
MO_ENUM_TO_NAME(MoSequenceType)
MO_ENUM_TO_NAME(MoLanguage)
MO_ENUM_TO_NAME(MoCoordUnit)
MO_ENUM_TO_NAME(MoSortMode)
MO_ENUM_TO_NAME(MoMeshDivType)
MO_ENUM_TO_NAME(IkRotationArrow)

MO_NAME_TO_ENUM(MoFileFormat)
MO_NAME_TO_ENUM(MoPartType)
MO_NAME_TO_ENUM(MoBoundsType)
MO_NAME_TO_ENUM(MoInheritType)
MO_NAME_TO_ENUM(MoTexFilterMode)
MO_NAME_TO_ENUM(MoTexWrapMode)
MO_NAME_TO_ENUM(MoBlendType)
MO_NAME_TO_ENUM(MoColorBlendTarget)
MO_NAME_TO_ENUM(MoInterpolationType)
MO_NAME_TO_ENUM(MoSequenceType)
MO_NAME_TO_ENUM(MoLanguage)
MO_NAME_TO_ENUM(MoCoordUnit)
MO_NAME_TO_ENUM(MoSortMode)
MO_NAME_TO_ENUM(MoMeshDivType)
MO_NAME_TO_ENUM(IkRotationArrow)

#undef MO_ENUM_TO_NAME
#undef MO_NAME_TO_ENUM

const MoDocumentExtension* MoDocumentExtensionTable() {
    // Rows hold addresses of the strings, not copies. The format moop stands in the first and the
    // last row, so a search by format must decide which extension it wants; going from the front
    // finds "moop". Too few rows would still compile and leave null extension pointers at the end.
    static const MoDocumentExtension table[kMoDocumentExtensionCount] = {
        {&gMoFileExtOption, MoResourceType::option, MoFileFormat::moop},
        {&gMoFileExtProject, MoResourceType::project, MoFileFormat::mopj},
        {&gMoFileExtAnimePack, MoResourceType::animePack, MoFileFormat::moae},
        {&gMoFileExtCellMap, MoResourceType::cellMap, MoFileFormat::moce},
        {&gMoFileExtEffect, MoResourceType::effect, MoFileFormat::moee},
        {&gMoFileExtEditSequence, MoResourceType::sequencePack, MoFileFormat::moqe},
        // Signal settings share the preference file's kind and format.
        {&gMoFileExtSignalSettings, MoResourceType::option, MoFileFormat::moop},
    };
    // There is no end marker; callers stop at kMoDocumentExtensionCount.
    return table;
}
