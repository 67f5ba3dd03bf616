#pragma once
// The two image choosers of the cell maps, on the program's file panels.

#include "platform/rtl/UnicodeString.h"

// The open panel for a reference image, starting at the current path (a
// file, or a folder ending in "/"); the current extension, else png, is the
// default. True with the chosen file in result, which a cancel leaves.
bool MoSelectRefImageFile(const UnicodeString& currentPath, UnicodeString& result);
// The save panel for where an image goes, proposing the path and keeping
// its extension; empty when cancelled.
UnicodeString MoSelectImageDestFile(const UnicodeString& path);
