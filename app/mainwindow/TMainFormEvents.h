#pragma once
// What the main window's event handlers share with their tests.

#include "platform/rtl/UnicodeString.h"
#include "platform/ui/Types.h"

class TControl;

// The window scale seen at the last screen change; 0 before the first.
extern float gLastScreenScale;

// A side of a rectangle counts as empty when its two edges differ by at most
// 1.25e-6 times the larger magnitude (6.25e-37 when that is 0).
bool MoIsZeroExtent(float from, float to);
// The part of the control's absolute rectangle that its clipping parents and
// its form let show; empty when none.
TRectF MoVisibleRect(const TControl* control);
// "(&1) path" for the first entry, "(&0) path" for the tenth.
UnicodeString MoRecentProjectMenuText(int index, const UnicodeString& path);
