#pragma once
// Strict UTF-8 check for texts that cross the local link.

#include <string_view>

// True when the bytes are well-formed UTF-8: shortest forms only, no
// surrogate halves, nothing above U+10FFFF.
bool moIsValidUtf8(std::string_view text);
