#pragma once
// Virtual key codes of key events (the numbering the key bindings and the
// forms test against) and the keyboard state service.

#include "platform/ui/Events.h"

inline constexpr Word vkBack = 8, vkTab = 9, vkReturn = 13, vkShift = 16, vkControl = 17, vkMenu = 18,
                      vkPause = 19, vkCapital = 20, vkEscape = 27, vkSpace = 32, vkPrior = 33, vkNext = 34,
                      vkEnd = 35, vkHome = 36, vkLeft = 37, vkUp = 38, vkRight = 39, vkDown = 40, vkInsert = 45,
                      vkDelete = 46, vk0 = 48, vk9 = 57, vkA = 65, vkC = 67, vkV = 86, vkX = 88, vkY = 89,
                      vkZ = 90, vkLWin = 91, vkRWin = 92, vkNumpad0 = 96, vkNumpad9 = 105, vkMultiply = 106,
                      vkAdd = 107, vkSeparator = 108,
                      vkSubtract = 109, vkDecimal = 110, vkDivide = 111, vkF1 = 112, vkF12 = 123,
                      vkSemicolon = 186, vkEqual = 187, vkComma = 188, vkMinus = 189, vkPeriod = 190,
                      vkSlash = 191, vkTilde = 192, vkLeftBracket = 219, vkBackslash = 220,
                      vkRightBracket = 221, vkQuote = 222;

// Whether a key is held down now. Tracked from the key events the program's
// windows receive (the Space key above all, which the views use as a
// temporary hand tool); the modifier keys come from the window system.
bool MoIsKeyDown(Word virtualKey);
// Forget every held key (a window lost the focus and will not see releases).
void MoResetKeyState();
