#pragma once
// The program's entry.

// The foremost start-up, then the application with its main window and
// event loop, then the backmost end. The result of a refusing foremost
// start-up (-1); 1 when an exception ended the start or the run (its
// message shown first); else 0.
int _FMXmain();
