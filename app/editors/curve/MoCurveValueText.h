#pragma once
// The text of a value in the curve editor's labels and value box.

#include "platform/rtl/UnicodeString.h"

// Two decimals with a point whatever the locale ("+" first for a positive
// value when signedValue is set), then trailing zeros and a trailing point
// dropped: 1.5, 2, -0.25, +3, 0 for 0.001.
UnicodeString FormatValueText(float value, bool signedValue);
