#pragma once
// How a project file handed to the edit operations (the first of the files
// dropped on the editor) takes the current project's place: the question
// about unsaved changes, then the opening, which repairs what older editor
// versions wrote, a floor above (MoReplaceProject, app/compat/MoProjectOpen.h).
// The start-up routine installs it for the executables that edit; without an
// opener a project file is left unopened.

#include "platform/rtl/UnicodeString.h"

using MoProjectOpener = void (*)(const UnicodeString& path);

// Installs the opener (null: none) and returns the previous one.
MoProjectOpener MoSetProjectOpener(MoProjectOpener opener);
// Hands the project file to the installed opener.
void MoOpenProjectInPlace(const UnicodeString& path);
