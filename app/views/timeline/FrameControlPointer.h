#pragma once
// The last pointer event the tree and the chart saw, and the hand scroll
// they share; one panel exists, so one record serves. Beside it, what the
// pointer and field handlers of the panel's files share.

#include "platform/rtl/Classes.h"
#include "platform/ui/Events.h"
#include "platform/ui/Types.h"

class MoPreviewPlayerHost;

struct FrameControlPointer {
    TMouseButton lastButton = mbLeft;
    TShiftState lastShift;
    TPointF lastPos;
    bool handScrolling = false;
    // Screen position and the two scroll values (horizontal, vertical) at
    // the start of a hand scroll.
    TPointF handStartMouse;
    TPointF handStartValues;
};

FrameControlPointer& frameControlPointer();

// A pointer coordinate to the nearest whole pixel, halves away from zero.
int FrameControlRoundAway(float v);

// The preview player's window; null while there is none.
MoPreviewPlayerHost* FrameControlPlayer();

// Whether the current animation is a sequence (its keys are not edited by
// the pointer); false without a project.
bool FrameControlPlayingSequence();
