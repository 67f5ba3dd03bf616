#pragma once
// Whether a cell map that a document names, missing from the project, may
// be loaded from its file.

#include "platform/rtl/UnicodeString.h"

// Yes at once when the preference "cellMapAutoLoad" is on; otherwise the
// user is asked, with a check box that switches the preference on (saved
// when it changed). A relative path is shown made absolute against the
// current project's cell-map folder.
bool MoQueryCellMapAutoLoad(const UnicodeString& path);
