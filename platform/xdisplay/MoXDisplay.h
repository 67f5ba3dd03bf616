#pragma once
// The program's connection to the X server, the one Qt opened, for the
// layers that speak to the server past Qt: the forms (the input focus, key
// repeat) and the GL views (the driver's set-up). The handles come without
// their libraries' types, whose headers bring macros (None, Bool, Status)
// that break the class library's names: the file that uses one includes
// its library and casts it. Both are null before the application object
// exists and on another window system.

// Xlib's Display*.
void* MoXDisplay();
// xcb's xcb_connection_t*.
void* MoXcbConnection();
