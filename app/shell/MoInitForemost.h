#pragma once
// The program's life: the first start-up steps before any window, the last
// steps after the event loop, and the services the main window calls while
// it is made and destroyed. The entry that runs them (_FMXmain) makes the
// main window and so stands above it.

#include "platform/rtl/UnicodeString.h"

#include <cstdint>
#include <map>

class TComponent;
class TTimer;

// Everything that must exist before any window: the floating-point mask,
// the data folders, the log, the UI texts, the preferences, the plug-in
// folders, the instance check and the UI font. 0 when the program may start,
// -1 when it must end (each refusal is logged or shown first).
int MoInitForemost();
// Frees the instance slot, destroys the application's main form once the
// event loop has returned and restores the floating-point mask found at
// start. Always 0.
int MoTerminateBackmost();

// Called while the main window is made: crash reporting (fatal signals and
// the exceptions that reach the application object) and the player
// settings. True.
bool MoInitApplicationServices();
// Ends the program from inside it: the instance slot is freed and the event
// loop ends at its next turn; the main window is destroyed after the loop.
void MoApplicationTerminate();
// Called while the main window is destroyed: frees the UI text table.
void MoTerminateApplicationServices();

// The one-second sampling timer of the active view, owned by the owner given
// at its first creation; returned disabled. Once its owner is gone a new one
// is made.
TTimer* MoInitLoggingTimer(TComponent* owner);
// One tick of that timer: adds a second to the active command target, or to
// the top modal form while a modal dialog is shown, or to "Unknown".
void MoSampleViewActiveTime();

// Seconds during which each view was the active target.
extern std::map<UnicodeString, std::uint32_t> gViewActiveTimes;
extern TTimer* gViewActiveTimesCheckerTimer;
