#pragma once
// XML names of the stored enumerations and the document extension table.
// Documents and preference files store these enumerations by name only.

#include "app/foundation/MoEnums.h"
#include "platform/rtl/UnicodeString.h"

#include <string>

extern const UnicodeString gInvalidEnumIndexString;        // "invalid", the name of -1
extern const UnicodeString gNotRegisteredEnumIndexString;  // any other value outside the table
extern const UnicodeString gMoEmptyString;

// Value to name: -1 gives "invalid", any other value outside the table
// "not registered". The reference stays valid for the life of the program.
const UnicodeString& enumToName(MoClassId value);
const UnicodeString& enumToName(MoFileFormat value);
const UnicodeString& enumToName(MoPartType value);
const UnicodeString& enumToName(MoBoundsType value);
const UnicodeString& enumToName(MoInheritType value);
const UnicodeString& enumToName(MoTexFilterMode value);
const UnicodeString& enumToName(MoTexWrapMode value);
const UnicodeString& enumToName(MoBlendType value);
const UnicodeString& enumToName(MoColorBlendTarget value);
const UnicodeString& enumToName(MoInterpolationType value);
const UnicodeString& enumToName(MoSequenceType value);
const UnicodeString& enumToName(MoLanguage value);
const UnicodeString& enumToName(MoCoordUnit value);
const UnicodeString& enumToName(MoSortMode value);
const UnicodeString& enumToName(MoMeshDivType value);
const UnicodeString& enumToName(IkRotationArrow value);

// Name to value: exact comparison (case and blanks count); "invalid" and any
// unknown name give -1 without a report. Class ids are never read back.
void nameToEnum(MoFileFormat* out, const UnicodeString& name);
void nameToEnum(MoPartType* out, const UnicodeString& name);
void nameToEnum(MoBoundsType* out, const UnicodeString& name);
void nameToEnum(MoInheritType* out, const UnicodeString& name);
void nameToEnum(MoTexFilterMode* out, const UnicodeString& name);
void nameToEnum(MoTexWrapMode* out, const UnicodeString& name);
void nameToEnum(MoBlendType* out, const UnicodeString& name);
void nameToEnum(MoColorBlendTarget* out, const UnicodeString& name);
void nameToEnum(MoInterpolationType* out, const UnicodeString& name);
void nameToEnum(MoSequenceType* out, const UnicodeString& name);
void nameToEnum(MoLanguage* out, const UnicodeString& name);
void nameToEnum(MoCoordUnit* out, const UnicodeString& name);
void nameToEnum(MoSortMode* out, const UnicodeString& name);
void nameToEnum(MoMeshDivType* out, const UnicodeString& name);
void nameToEnum(IkRotationArrow* out, const UnicodeString& name);

// The same for a name as the document stores it (UTF-8, null read as empty),
// matched byte for byte without making a string: the names are ASCII and
// the runtime decodes UTF-8 strictly, so equal bytes are exactly equal names.
void nameToEnumUtf8(MoFileFormat* out, const char* name);
void nameToEnumUtf8(MoPartType* out, const char* name);
void nameToEnumUtf8(MoBoundsType* out, const char* name);
void nameToEnumUtf8(MoInheritType* out, const char* name);
void nameToEnumUtf8(MoTexFilterMode* out, const char* name);
void nameToEnumUtf8(MoTexWrapMode* out, const char* name);
void nameToEnumUtf8(MoBlendType* out, const char* name);
void nameToEnumUtf8(MoColorBlendTarget* out, const char* name);
void nameToEnumUtf8(MoInterpolationType* out, const char* name);
void nameToEnumUtf8(MoSequenceType* out, const char* name);
void nameToEnumUtf8(MoLanguage* out, const char* name);
void nameToEnumUtf8(MoCoordUnit* out, const char* name);
void nameToEnumUtf8(MoSortMode* out, const char* name);
void nameToEnumUtf8(MoMeshDivType* out, const char* name);
void nameToEnumUtf8(IkRotationArrow* out, const char* name);

// The shared lookups behind the overloads, for enumerations whose tables live
// with their own subsystems.
const UnicodeString& enumNameAt(const UnicodeString* table, int count, int value);
int indexOfName(const UnicodeString* table, const UnicodeString& name, int count);
// The same for a name as the document stores it (null read as empty), among
// the names' UTF-8 forms.
int indexOfUtf8Name(const std::string* table, const char* name, int count);

// Document file extensions, without the dot.
extern const UnicodeString gMoFileExtOption;          // "moop"
extern const UnicodeString gMoFileExtProject;         // "mopj"
extern const UnicodeString gMoFileExtAnimePack;       // "moae"
extern const UnicodeString gMoFileExtAnimePackBinary; // "moab"
extern const UnicodeString gMoFileExtCellMap;         // "moce"
extern const UnicodeString gMoFileExtCellMapBinary;   // "mocb"
extern const UnicodeString gMoFileExtMow;             // "mow"
extern const UnicodeString gMoFileExtMotionXml;       // "moax"
extern const UnicodeString gMoFileExtMotion;          // "moa"
extern const UnicodeString gMoFileExtEffect;          // "moee"
extern const UnicodeString gMoFileExtEditSequence;    // "moqe"
extern const UnicodeString gMoFileExtSignalSettings;  // "mo-signalsettings"
extern const UnicodeString gMoFileExtCSource;         // "c"
extern const UnicodeString gMoFileExtMoba;            // "moba"
extern const UnicodeString gMoFileExtLua;             // "lua"
extern const UnicodeString gMoFileExtJs;              // "js"
extern const UnicodeString gMoFileExtJson;            // "json"
extern const UnicodeString gMoFileExtPlist;           // "plist"

struct MoDocumentExtension {
    const UnicodeString* extension;
    MoResourceType resourceType;
    MoFileFormat fileFormat;
};

// The seven document kinds recognised by their extension, in table order.
constexpr int kMoDocumentExtensionCount = 7;
const MoDocumentExtension* MoDocumentExtensionTable();
