/*
 * Fills in the parameters of the common file panel and passes back the chosen name; one chooser
 * reports a cancel by its return value, the other by an empty text.
 */
#include "app/model/MoImageFileDialogs.h"

#include "app/foundation/MoFileDialog.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoStringTable.h"
#include "app/model/MoBgImage.h"
#include "platform/rtl/SysUtils.h"

bool MoSelectRefImageFile(const UnicodeString& currentPath, UnicodeString& result) {
    MoOpenFileDialogParams params;
    params.title = stringTableText(u"FileDialogSelectRefImageFile");
    params.initialPath = currentPath;
    params.defaultExt = MoPath::getExtension(currentPath, false);
    if (params.defaultExt.IsEmpty()) params.defaultExt = MoBgImage::defaultExtension();
    params.filter = MoBgImage::defaultFileFilter();
    if (!MoOpenFileDialog(params)) return false;
    result = params.fileName;
    return true;
}

UnicodeString MoSelectImageDestFile(const UnicodeString& path) {
    MoOpenFileDialogParams params;
    params.isSave = true;
    // The panel does not ask about replacing an existing file, so that question is left to the
    // caller.
    params.noOverwritePrompt = true;
    params.title = stringTableText(u"FileDialogSelectDestFile");
    params.initialPath = path;
    params.defaultExt = MoPath::getExtension(path, false);
    // With the extension png the filter reads "Image file (*.png)|*.png", so only files of the
    // proposed type are listed.
    params.filter = Format(u"Image file (*.%s)|*.%s", {params.defaultExt, params.defaultExt});
    return MoOpenFileDialog(params) ? params.fileName : UnicodeString();
}
