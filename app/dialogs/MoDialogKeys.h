#pragma once
// The program's dialogs move no focus by Tab: their KeyDown overrides eat
// the key before the form's own handling.

#include "platform/ui/Keys.h"

// True (and the key cleared) for a Tab key.
inline bool MoSwallowTabKey(Word& key, char16_t& keyChar) {
    if (key != vkTab) return false;
    key = 0;
    keyChar = 0;
    return true;
}
