#pragma once
// The foundation part of the program's start-up and its counterpart at the
// end.

// Opens the log, checks the text tables, loads the preferences and the UI
// texts and creates the plug-in folders, logging each step; -1 ends the
// program at once.
int MoInitForemost();
// Releases what MoInitForemost made.
void MoTerminateBackmost();
