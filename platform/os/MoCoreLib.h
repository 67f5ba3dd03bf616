#pragma once
// Outside support functions the program calls by these names.

#include <cstddef>

// Moves a file (or a link, not its target) to the current user's trash as
// the freedesktop.org trash standard lays out: the home trash under
// $XDG_DATA_HOME/Trash when the file is on the same file system, else the
// trash at the top of the file system the file is on. The path is UTF-8.
// True when the file now lies in a trash with its information file.
bool MoCoreLib_recycleFile(const char* path);

// The folder chooser: shows the window system's folder dialog (through the
// display services the user-interface layer installs) with the title and
// start folder, both UTF-8. True when a folder was chosen: its full path,
// UTF-8 and zero-terminated, is in the result buffer. False when the user
// cancelled, no dialog can be shown or the path does not fit; the buffer is
// then not to be read. The parent window is unused.
bool MoCoreLib_BrowseFolderDialogImpl(void* parentWindow, const char* title, const char* startFolder, char* result,
                                      std::size_t resultSize);

struct MoEventPoint {
    float x = 0, y = 0;
};
// Where a mouse event that the window system is delivering lies in a view:
// x from the view's left edge, y down from its top edge, in the view's
// units. The event and view are the user-interface layer's handles; (0, 0)
// when either is missing or the event carries no position.
MoEventPoint MoEventLocationInView(void* event, void* view);

// Nothing to install on this system; kept for its callers.
void MoInstallSpotlight(void* application);
