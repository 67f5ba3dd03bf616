#pragma once
// Outside support functions the program calls by these names.

// Moves a file (or a link, not its target) to the current user's trash as
// the freedesktop.org trash standard lays out: the home trash under
// $XDG_DATA_HOME/Trash when the file is on the same file system, else the
// trash at the top of the file system the file is on. The path is UTF-8.
// True when the file now lies in a trash with its information file.
bool MoCoreLib_recycleFile(const char* path);
