/*
 * Runs one open or save panel through a replaceable callback and turns the choice into a checked
 * path. MoOpenFileDialog prepares the start path, calls the panel held in the single filePanel
 * slot, adds the default extension and tests the name. The record carries both input and outcome:
 * initialPath may change even on a cancel, and results and fileName are filled before the name
 * tests, so callers must go by the return value.
 */
#include "app/foundation/MoFileDialog.h"

#include "app/foundation/MoMessage.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoScopedValue.h"
#include "app/foundation/MoShellFlags.h"

namespace {

MoFilePanel& filePanel() {
    static MoFilePanel panel;
    return panel;
}

// The extension of a path's file name without its dot. Unlike MoPath, a
// name that begins with its only dot (".png") is an extension alone.
UnicodeString extensionOf(const UnicodeString& path) {
    const UnicodeString name = MoPath::getFilename(path);
    // LastDelimiter counts from 1 and gives 0 for no dot: "a.b.png" has its last dot at 4 and
    // yields "png".
    const int dot = name.LastDelimiter(u".");
    return dot > 0 ? name.SubString(dot + 1, name.Length() - dot) : UnicodeString();
}

// The file name before its extension.
UnicodeString baseNameOf(const UnicodeString& path) {
    const UnicodeString name = MoPath::getFilename(path);
    const int dot = name.LastDelimiter(u".");
    return dot > 0 ? name.SubString(1, dot - 1) : name;
}

}  // namespace

MoOpenFileDialogParams::~MoOpenFileDialogParams() = default;

MoOpenFileDialogParams::MoOpenFileDialogParams(const MoOpenFileDialogParams& other) { *this = other; }

MoOpenFileDialogParams& MoOpenFileDialogParams::operator=(const MoOpenFileDialogParams& other) {
    if (this == &other) return *this;
    // The owned list needs a deep copy, hence the hand-written assignment; a new field must be
    // added here too or copies lose it.
    results = other.results ? std::make_unique<std::vector<UnicodeString>>(*other.results) : nullptr;
    fileName = other.fileName;
    isSave = other.isSave;
    noOverwritePrompt = other.noOverwritePrompt;
    initialPath = other.initialPath;
    defaultExt = other.defaultExt;
    filter = other.filter;
    title = other.title;
    options = other.options;
    return *this;
}

MoFilePanel MoSetFilePanel(MoFilePanel panel) {
    MoFilePanel previous = std::move(filePanel());
    filePanel() = std::move(panel);
    return previous;
}

bool MoFilePanelAvailable() { return static_cast<bool>(filePanel()); }

bool MoOpenFileDialog(MoOpenFileDialogParams& params) {
    MoScopedValue<bool> modal(&gDoesAnyDialogShowModal, true);
    const bool hasDefault = !params.defaultExt.IsEmpty();
    if (params.isSave && hasDefault && extensionOf(params.initialPath) != params.defaultExt)
        params.initialPath += u"." + params.defaultExt;

    UnicodeString chosen;
    // The copy keeps the callable alive if the slot is changed while the panel runs.
    const MoFilePanel panel = filePanel();
    if (!panel || !panel(params, chosen)) return false;

    if (hasDefault) {
        const UnicodeString extension = extensionOf(chosen);
        // Opening adds the extension only to a name without one, saving also to a name with
        // another: with "png", a chosen "walk.txt" becomes "walk.txt.png" when saving and stays as
        // it is when opening.
        if (extension.IsEmpty() || (params.isSave && extension != params.defaultExt))
            chosen += u"." + params.defaultExt;
    }
    params.results = std::make_unique<std::vector<UnicodeString>>();
    params.results->push_back(MoPath::normalizeSeparators(chosen));

    bool result = true;
    for (const UnicodeString& path : *params.results) {
        if (MoPath::containsInvalidFileNameChars(MoPath::getFilename(path))) {
            showMessage(MoMessageId::ErrorFileNameInvalid, {MoPath::invalidFileNameChars()});
            result = false;
        }
    }
    params.fileName = params.results->front();
    // A name such as ".png" has nothing before its dot and is refused here.
    if (baseNameOf(params.fileName).IsEmpty()) {
        MoShowMessageDirect_(u"Message_ErrorFileNameEmpty", MoMsgDlgType::Error, MoMsgDlgBtn::OK, MoMsgDlgBtn::OK, {});
        result = false;
    }
    if (params.isSave && hasDefault && extensionOf(params.fileName) != params.defaultExt)
        params.fileName = MoPath::changeExtension(params.fileName, params.defaultExt);
    return result;
}
