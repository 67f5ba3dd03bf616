#pragma once
// The integer input box at the mouse, for the panels' number entries.

#include "platform/rtl/UnicodeString.h"

class TForm;

// Digits only (a leading minus when the minimum is negative); a typed value
// outside the limits is corrected before the box closes. True with the
// value in result when confirmed; false with result unchanged otherwise.
bool MoInputNumberDialog(TForm* owner, const UnicodeString& caption, const UnicodeString& prompt, int value,
                         int& result, int minimum, int maximum);
