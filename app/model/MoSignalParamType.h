#pragma once
// Value types of signal parameters, one vocabulary for the signal keys and
// the signal settings (both store them by name).

#include "platform/rtl/UnicodeString.h"

enum class MoSignalParamType : int { invalid = -1, none, index, integer, floating, num };

// "invalid" for -1, "not registered" outside the table.
const UnicodeString& enumToName(MoSignalParamType type);
// -1 for a text that names no type.
void nameToEnum(MoSignalParamType* type, const UnicodeString& text);
