#pragma once
// The floating bounds the three source panels keep across docking.

#include "app/model/MoRect.h"

class TCommonCustomForm;

// Floating with saved bounds, the window takes them; otherwise (also when
// docked) its current bounds are saved. Either way it is at least 200 x 200.
void MoKeepFloatingBounds(TCommonCustomForm* form, MoRectOf<int>& bounds, bool floating);
