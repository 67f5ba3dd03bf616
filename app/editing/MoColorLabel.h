#pragma once
// The named colour labels of part and cell rows: "LabelColor" + name in the
// colour table of the user-interface resources.

#include "platform/rtl/UnicodeString.h"

#include <cstdint>

// The name of the label whose colour is the value, or an empty text.
UnicodeString MoColorLabelNameFromValue(std::uint32_t argb);
// The colour of the named label, 0 when there is none.
std::uint32_t MoLabelColorValueFromName(const UnicodeString& name);
