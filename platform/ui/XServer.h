#pragma once
// What the layer asks of the X server past Qt: its connection, where it has
// the input focus, how it repeats held keys, and the end of the program
// when the connection breaks. Each does nothing on another platform.

struct xcb_connection_t;

// The X server's connection; null on another platform.
xcb_connection_t* MoXConnection();

// Keeps Qt's activation with the X server's input focus (installed once the
// application object exists): whenever Qt has no shown window focused, a
// window of ours that the server gives the focus is activated.
void MoFollowFocusOnServer();
// Looks again where the server has the focus, for a while: after a window
// that may hold Qt's focus went (a modal run's end, a hiding).
void MoCheckFocusOnServer();

// Asks the server to repeat a held key as presses alone, without a release
// before each repeated press.
void MoAskForKeyRepeatAsPresses();

// Ends the process at once when the display connection breaks (installed
// once the application object exists).
void MoWatchDisplayConnection();
