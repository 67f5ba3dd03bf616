#pragma once
// What window tests set inside the running GUI shell without reaching into
// its private header: where the commands of its menus, buttons and keys
// go, and the mouse hooks a program's main form installs.

#include "platform/rtl/UnicodeString.h"
#include "platform/ui/Events.h"

// Every command the shell runs goes to `dispatch` from now on, as the main
// window's dispatcher gets them.
void gxDispatchCommandsTo(TEvent<void(const UnicodeString&)> dispatch);
// The shell watches the mouse as it does once the main form is attached:
// context menus show only for a mouse event it saw.
void gxWatchMouseEvents();
