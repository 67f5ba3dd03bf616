/*
 * Runs the system's folder and file dialogs from inside a modal host form. Each request is copied
 * into the form's text slots together with a routine of the matching signature, and MoShowModal
 * then leads to that routine, which puts up the real dialog. The answer comes back through
 * m_succeeded and m_resultText, so the form must be filled before the modal call and read before
 * it is freed.
 */
#include "app/shell/MoNativeDialogs.h"

#include "app/foundation/MoFileDialog.h"
#include "app/foundation/MoPath.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/os/MoCoreLib.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TOSXFolderDlgBase.h"

#include <algorithm>
#include <memory>

namespace {

// The panels offer at most this many extensions.
constexpr int kMaxExtensions = 100;
constexpr std::size_t kFolderBufferSize = 4096;

// Lets unique_ptr end the form with Free() instead of delete, on the cancel path as well as on
// success.
struct FreeForm {
    void operator()(TOSXFolderDlgBase* form) const { form->Free(); }
};
using HostForm = std::unique_ptr<TOSXFolderDlgBase, FreeForm>;

// "description|*.a;*.b;..." restricted to the first extensions of the list.
UnicodeString restrictedFilter(const UnicodeString& filter, TStringList& extensions) {
    const int count = std::min(extensions.Count(), kMaxExtensions);
    // No extensions means no restriction, not a filter with an empty pattern.
    if (count == 0) return UnicodeString();
    const int bar = filter.Pos(u"|");
    UnicodeString patterns;
    for (int i = 0; i < count; ++i) patterns += (i ? u";*." : u"*.") + extensions.Strings(i);
    // "Images|*.png;*.jpg" with the list png, jpg gives the same text back; with 130 extensions
    // the patterns stop after the hundredth. Without a bar the patterns also stand in for the
    // description.
    return (bar > 0 ? filter.SubString(1, bar - 1) : patterns) + u"|" + patterns;
}

bool folderRoutine(TOSXFolderDlgBase*, const UnicodeString& title, const UnicodeString& folder,
                   UnicodeString& result) {
    char buffer[kFolderBufferSize];
    // The temporary UTF-8 strings live until the whole condition is evaluated, so their pointers
    // hold during the call.
    if (!MoCoreLib_BrowseFolderDialogImpl(nullptr, title.ToUtf8().c_str(), folder.ToUtf8().c_str(), buffer,
                                          sizeof buffer)) {
        result = UnicodeString();
        return false;
    }
    result = UnicodeString(static_cast<const char*>(buffer));
    return true;
}

bool openPanel(TOSXFolderDlgBase* form, const UnicodeString& title, const UnicodeString& path, const UnicodeString&,
               TStringList& extensions, UnicodeString& result) {
    TOpenDialog panel(nullptr);
    if (!path.IsEmpty()) panel.InitialDir = MoPath::addSeparator(MoPath::getDirectory(path));
    if (!title.IsEmpty()) panel.Title = title;
    // The routine's parameters do not carry the whole filter, so it is read from the host form.
    panel.Filter = restrictedFilter(form->m_text4, extensions);
    if (!panel.Execute()) return false;
    result = panel.FileName;
    return true;
}

bool savePanel(TOSXFolderDlgBase* form, const UnicodeString& title, const UnicodeString& path, const UnicodeString&,
               TStringList& extensions, UnicodeString& result) {
    TSaveDialog panel(nullptr);
    if (!path.IsEmpty()) {
        panel.InitialDir = MoPath::getDirectory(path);
        // The name is handed over apart from its folder, so the panel opens with it filled in; the
        // open panel takes the folder alone.
        panel.FileName = MoPath::getFilename(path);
    }
    if (!title.IsEmpty()) panel.Title = title;
    panel.Filter = restrictedFilter(form->m_text4, extensions);
    // Like a panel with allowed types, a name without one gets the first.
    if (extensions.Count() > 0) panel.DefaultExt = extensions.Strings(0);
    // A caller that asks about an existing file itself turns the panel's
    // question off: the user is asked once.
    if (!form->m_noOverwritePrompt) panel.Options |= ofOverwritePrompt;
    if (!panel.Execute()) return false;
    result = panel.FileName;
    return true;
}

}  // namespace

bool MoSelectFolderDialog(TComponent* owner, const UnicodeString& title, const UnicodeString& startFolder,
                          UnicodeString& folder) {
    HostForm form(new TOSXFolderDlgBase(owner));
    form->m_folderRoutine = folderRoutine;
    // The slots do not follow the parameter order: the title goes in the second, the starting
    // folder in the first.
    form->m_text2 = title;
    form->m_text1 = startFolder;
    MoShowModal(form.get());
    if (!form->m_succeeded) return false;
    folder = form->m_resultText;
    return true;
}

std::vector<UnicodeString> MoFilterExtensions(const UnicodeString& filter) {
    std::vector<UnicodeString> extensions;
    const int bar = filter.Pos(u"|");
    if (bar <= 0) return extensions;
    UnicodeString rest = filter.SubString(bar + 1, filter.Length() - bar);
    for (;;) {
        const int semicolon = rest.Pos(u";");
        const UnicodeString piece = semicolon > 0 ? rest.SubString(1, semicolon - 1) : rest;
        // Drops the leading "*.": "*.png" gives "png" and "*.*" gives "*". A piece of two
        // characters or fewer still adds an empty entry, so "Images|" yields one empty extension,
        // not an empty list.
        extensions.push_back(piece.Length() > 2 ? piece.SubString(3, piece.Length() - 2) : UnicodeString());
        if (semicolon <= 0) break;
        rest = rest.SubString(semicolon + 1, rest.Length() - semicolon);
    }
    return extensions;
}

bool MoOpenFileDialogOSX(const MoOpenFileDialogParams& params, UnicodeString& path) {
    const bool save = params.isSave;
    HostForm form(new TOSXFolderDlgBase(Application->MainForm()));
    form->m_fileRoutine = save ? savePanel : openPanel;
    form->m_text1 = params.initialPath;
    form->m_text2 = params.title;
    form->m_text3 = params.defaultExt;
    form->m_text4 = params.filter;
    form->m_noOverwritePrompt = params.noOverwritePrompt;
    for (const UnicodeString& extension : MoFilterExtensions(params.filter)) form->m_textList.Add(extension);
    MoShowModal(form.get());
    if (!form->m_succeeded) return false;
    path = form->m_resultText;
    return true;
}
