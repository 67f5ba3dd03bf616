#pragma once
// Small helpers shared by the command handlers and the whole program.

#include "platform/rtl/UnicodeString.h"

// Decimal text to int: leading "0" characters are skipped (so "010" is 10),
// then the number is read as strtol reads base 10; no digits give 0 and the
// result is clamped to the int range.
int MoStringToInt(const UnicodeString& text);
