#pragma once
// Opening a project file as the editor's current project.

#include "platform/rtl/UnicodeString.h"

class MoProject;

// Closes the current project, loads the one at the absolute path under the
// progress dialog, repairs and checks it, announces it to the views and
// records it in the recent lists. The current project afterwards: the new
// one, or null when it could not be loaded.
MoProject* openProject(const UnicodeString& path);

// The project at the path in place of the current one, once the question
// about unsaved changes lets it go (confirmSaveModifiedFiles): the edit
// operations' project opener (MoProjectOpener.h).
void MoReplaceProject(const UnicodeString& path);
