#pragma once
// Whether a cell map that an animation pack names, missing from the
// project, may be loaded from its file.

#include "platform/rtl/UnicodeString.h"

// Yes at once when the preference "env.project.cellMapAutoLoad" is on;
// otherwise the user is asked, the path shown as given.
bool MoQueryCellMapAutoLoad(const UnicodeString& shownPath);
