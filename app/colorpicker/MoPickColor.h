#pragma once
// The two ways the program's dialogs use the one colour picker: a colour
// picked modally and read when the window closes, and a colour edited live
// through a callback. Both do nothing without gColorPicker.

#include "app/model/MoRgba.h"

#include <functional>

// Opens the picker at the main window on the colour (the A row only with
// alpha) and returns when it closes. True with the colour it closed with
// when that differs from the start; false with the colour unchanged.
bool MoPickColor(MoRgba<unsigned char>& color, bool alpha = false);

// Opens the picker at the main window on the colour (the A row only with
// alpha); every change the user makes is handed to onChange at once, and
// closing keeps the last one. Returns when the window closes.
void MoOpenColorPicker(const MoRgba<unsigned char>& color, bool alpha,
                       std::function<void(const MoRgba<unsigned char>&)> onChange);
