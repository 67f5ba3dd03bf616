#pragma once
// Decimal numbers typed into the dialogs, read and written the same way
// whatever the user's locale ("1.5" is one and a half also where the
// locale writes a decimal comma).

#include "platform/rtl/UnicodeString.h"

// As the C library's conversion in the C locale: leading white space is
// skipped and the longest number at the front is read; 0 when there is none.
double MoParseDecimalC(const UnicodeString& text);
// The shortest text that reads back as the same float.
UnicodeString MoFormatDecimalC(float value);
// Fixed-point with that many decimals (at least 0) of the value first held
// to 7 significant digits, with a point; never "-0".
UnicodeString MoFormatFixedC(double value, int digits);
