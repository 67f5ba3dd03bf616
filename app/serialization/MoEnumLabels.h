#pragma once
// Localised labels of the enumerations for menus, pop-up boxes and lists.
// Slot -1 holds the label of the enumeration itself ("Part Type"). The
// tables hold empty texts until initEnumDisplayNames fills them once, in the
// UI language of that moment.

#include "app/foundation/MoAttributeKind.h"
#include "app/foundation/MoEnums.h"
#include "platform/rtl/UnicodeString.h"

// Valid for -1..N-1; any other value gives the empty text.
const UnicodeString& enumDisplayName(MoLanguage value);
const UnicodeString& enumDisplayName(MoPartType value);
const UnicodeString& enumDisplayName(MoBoundsType value);
const UnicodeString& enumDisplayName(MoInheritType value);
const UnicodeString& enumDisplayName(MoTexWrapMode value);
const UnicodeString& enumDisplayName(MoTexFilterMode value);
const UnicodeString& enumDisplayName(MoBlendType value);
const UnicodeString& enumDisplayName(MoSequenceType value);
const UnicodeString& enumDisplayName(MoAttributeKind value);
const UnicodeString& enumDisplayName(MoColorBlendTarget value);
const UnicodeString& enumDisplayName(MoInterpolationType value);
const UnicodeString& enumDisplayName(MoCoordUnit value);
const UnicodeString& enumDisplayName(MoSortMode value);

// Looks every label up through the GUI shell's string table; needs the UI
// text tables and the shell.
void initEnumDisplayNames();
