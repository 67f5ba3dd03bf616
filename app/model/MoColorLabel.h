#pragma once
// The named colour labels of part rows: "LabelColor" + name in the GUI
// colour table.

#include "platform/rtl/UnicodeString.h"

#include <array>
#include <cstdint>

// In the order menus offer them; "None" means no label.
extern const std::array<UnicodeString, 7> colorLabelNames;

// The name of the first label whose colour is the value, or an empty text
// (0 and custom colours have no name).
UnicodeString MoColorLabelNameFromValue(std::uint32_t argb);
// The colour of "LabelColor" + name; found tells whether the table has it.
std::uint32_t MoLabelColorValueFromName(const UnicodeString& name, bool* found = nullptr);
