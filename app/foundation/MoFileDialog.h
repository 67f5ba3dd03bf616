#pragma once
// File dialogs. Every one goes through one replaceable presenter: the
// user-interface layer installs the real dialogs, tests answer them.

#include "platform/rtl/UnicodeString.h"

#include <vector>

struct MoOpenFileDialogParams {
    enum class Purpose { open, save, refImage, imageDestination };

    Purpose purpose = Purpose::open;
    // Save dialogs only: whether the dialog asks itself before a file is
    // overwritten (callers that ask on their own switch it off).
    bool overwritePrompt = true;
    UnicodeString initialPath;       // a folder, or a proposed file
    UnicodeString defaultExtension;  // without the dot
    UnicodeString filter;
    UnicodeString title;
    UnicodeString path;              // the chosen file
    // Open dialogs only: several files may be chosen; paths then holds
    // them all and path the first.
    bool multiSelect = false;
    std::vector<UnicodeString> paths;
};

class MoFileDialogPresenter {
public:
    virtual ~MoFileDialogPresenter() = default;
    // Shows the dialog modally; true with params.path set when the user
    // chose a file.
    virtual bool present(MoOpenFileDialogParams& params) = 0;
};

// Installs the presenter (not owned) and returns the previous one. Without
// one every dialog counts as cancelled.
MoFileDialogPresenter* MoSetFileDialogPresenter(MoFileDialogPresenter* presenter);
// Whether dialogs can be shown at all (a presenter is installed).
bool MoFileDialogAvailable();

// Runs an open or save dialog; true with params.path set when confirmed.
bool MoOpenFileDialog(MoOpenFileDialogParams& params);
// Lets the user pick an image for a new cell map, starting in the folder.
bool MoSelectRefImageFile(const UnicodeString& initialFolder, UnicodeString& path);
// Asks where an imported image goes, proposing a path; empty when cancelled.
UnicodeString MoSelectImageDestFile(const UnicodeString& proposedPath);
