#include "app/foundation/MoFileDialog.h"

namespace {

MoFileDialogPresenter* gFileDialogPresenter = nullptr;

} // namespace

MoFileDialogPresenter* MoSetFileDialogPresenter(MoFileDialogPresenter* presenter) {
    MoFileDialogPresenter* previous = gFileDialogPresenter;
    gFileDialogPresenter = presenter;
    return previous;
}

bool MoFileDialogAvailable() { return gFileDialogPresenter != nullptr; }

bool MoOpenFileDialog(MoOpenFileDialogParams& params) {
    params.path = UnicodeString();
    params.paths.clear();
    if (!gFileDialogPresenter || !gFileDialogPresenter->present(params)) return false;
    if (params.paths.empty() && !params.path.IsEmpty()) params.paths.push_back(params.path);
    if (params.path.IsEmpty() && !params.paths.empty()) params.path = params.paths.front();
    return !params.path.IsEmpty();
}

bool MoSelectRefImageFile(const UnicodeString& initialFolder, UnicodeString& path) {
    MoOpenFileDialogParams params;
    params.purpose = MoOpenFileDialogParams::Purpose::refImage;
    params.initialPath = initialFolder;
    if (!MoOpenFileDialog(params)) return false;
    path = params.path;
    return true;
}

UnicodeString MoSelectImageDestFile(const UnicodeString& proposedPath) {
    MoOpenFileDialogParams params;
    params.purpose = MoOpenFileDialogParams::Purpose::imageDestination;
    params.overwritePrompt = false;
    params.initialPath = proposedPath;
    return MoOpenFileDialog(params) ? params.path : UnicodeString();
}
