/*
 * Shows message boxes and file or folder choosers, blocking the caller until the user answers.
 * Each call is first packed into a request, which goes to a replaceable presenter if one is set
 * and to a Qt dialog otherwise. The two presenters are process-wide state, swapped through the
 * setters, so they must be in place before the dialog they are to answer. Message answers come
 * back as modal results; file answers come back as a list of names, of which the callers take the
 * first as the main one.
 */
#include "platform/ui/Dialogs.h"

#include "platform/ui/FormImpl.h"
#include "platform/ui/Forms.h"
#include "platform/ui/QtText.h"
#include "platform/ui/ThemeImpl.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

MO_DEFINE_CLASS(TOpenDialog, TFmxObject)
MO_DEFINE_CLASS(TSaveDialog, TOpenDialog)

namespace {

// The presenter lives in a function-local static, so it exists from the first use, even one made
// during static initialization. It is returned by reference so that the setter can replace it in
// place.
TMoMessagePresenter& messagePresenter() {
    static TMoMessagePresenter presenter;
    return presenter;
}

TMoFilePresenter& filePresenter() {
    static TMoFilePresenter presenter;
    return presenter;
}

const char16_t* buttonText(TMsgDlgBtn b) {
    switch (b) {
    case TMsgDlgBtn::mbYes: return u"Yes";
    case TMsgDlgBtn::mbNo: return u"No";
    case TMsgDlgBtn::mbOK: return u"OK";
    case TMsgDlgBtn::mbCancel: return u"Cancel";
    case TMsgDlgBtn::mbAbort: return u"Abort";
    case TMsgDlgBtn::mbRetry: return u"Retry";
    case TMsgDlgBtn::mbIgnore: return u"Ignore";
    case TMsgDlgBtn::mbAll: return u"All";
    case TMsgDlgBtn::mbNoToAll: return u"No to All";
    case TMsgDlgBtn::mbYesToAll: return u"Yes to All";
    case TMsgDlgBtn::mbHelp: return u"Help";
    case TMsgDlgBtn::mbClose: return u"Close";
    }
    return u"";
}

// Builds the box with its own buttons instead of Qt's standard ones, so the answer is found by
// comparing button pointers, not from the value of exec.
TModalResult showBox(const TMoMessageRequest& r) {
    QMessageBox box;
    MoApplyQtTheme(&box);
    // Above the floating panels, which stay on top.
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    switch (r.type) {
    case TMsgDlgType::mtWarning: box.setIcon(QMessageBox::Warning); break;
    case TMsgDlgType::mtError: box.setIcon(QMessageBox::Critical); break;
    case TMsgDlgType::mtInformation: box.setIcon(QMessageBox::Information); break;
    case TMsgDlgType::mtConfirmation: box.setIcon(QMessageBox::Question); break;
    case TMsgDlgType::mtCustom: break;
    }
    box.setText(MoQString(r.text));
    std::vector<std::pair<QAbstractButton*, TMsgDlgBtn>> buttons;
    for (TMsgDlgBtn b : r.buttons) {
        QPushButton* button = box.addButton(MoQString(buttonText(b)), QMessageBox::ActionRole);
        buttons.push_back({button, b});
        // A default button that is not among the requested ones matches nothing here, and the
        // choice is then left to Qt.
        if (b == r.defaultButton)
            box.setDefaultButton(button);
    }
    // Constructed just before exec and destroyed on return, so it spans the whole nested event
    // loop.
    MoModalRun run;
    box.exec();
    for (auto& [button, b] : buttons)
        if (box.clickedButton() == button)
            return MoModalResultOf(b);
    // Reached when the box ended without a click on one of the buttons added above.
    return mrCancel;
}

// "Text files (*.txt)|*.txt|All|*" becomes Qt's "Text files (*.txt) (*.txt);;All (*)".
QString qtFilter(const UnicodeString& filter) {
    QStringList parts = MoQString(filter).split('|');
    QStringList out;
    // Parts are taken in pairs of label and patterns. A trailing label without patterns is
    // dropped, and an empty filter gives an empty result.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        // Qt separates patterns by spaces: "Images|*.png;*.jpg" becomes "Images (*.png *.jpg)".
        patterns.replace(';', ' ');
        out << parts[i] + " (" + patterns + ")";
    }
    return out.join(";;");
}

// Appends the chosen names to `chosen` and returns whether there is an answer. Callers read
// chosen.front() after true, so a presenter must add at least one name whenever it returns true.
bool runFileDialog(const TMoFileRequest& r, std::vector<UnicodeString>& chosen) {
    if (filePresenter())
        return filePresenter()(r, chosen);
    // Directory "/tmp" with name "a.txt" starts at "/tmp/a.txt"; with only one of them given, that
    // one is used alone.
    QString start = MoQString(r.initialDir);
    if (!r.fileName.IsEmpty())
        start = start.isEmpty() ? MoQString(r.fileName) : start + "/" + MoQString(r.fileName);
    QFileDialog dialog(nullptr, MoQString(r.title), start, qtFilter(r.filter));
    // Qt's own panel, which takes the program's theme (a desktop's native one
    // would not).
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    MoApplyQtTheme(&dialog);
    // Above the floating panels, which stay on top, as the message boxes are.
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    switch (r.kind) {
    case TMoFileRequest::Kind::Open:
        dialog.setFileMode(r.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        break;
    case TMoFileRequest::Kind::Save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Qt's option is the negative one, hence the inversion.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !r.overwritePrompt);
        break;
    case TMoFileRequest::Kind::Folder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        break;
    }
    QStringList result;
    MoModalRun run;
    if (dialog.exec() == QDialog::Accepted)
        result = dialog.selectedFiles();
    // A cancelled dialog leaves the result empty, which becomes false below.
    for (const QString& f : result) chosen.push_back(MoUString(f));
    return !chosen.empty();
}
}  // namespace

TModalResult MoModalResultOf(TMsgDlgBtn b) {
    switch (b) {
    case TMsgDlgBtn::mbYes: return mrYes;
    case TMsgDlgBtn::mbNo: return mrNo;
    case TMsgDlgBtn::mbOK: return mrOk;
    case TMsgDlgBtn::mbCancel: return mrCancel;
    case TMsgDlgBtn::mbAbort: return mrAbort;
    case TMsgDlgBtn::mbRetry: return mrRetry;
    case TMsgDlgBtn::mbIgnore: return mrIgnore;
    case TMsgDlgBtn::mbAll: return mrAll;
    case TMsgDlgBtn::mbNoToAll: return mrNoToAll;
    case TMsgDlgBtn::mbYesToAll: return mrYesToAll;
    case TMsgDlgBtn::mbHelp: return mrHelp;
    case TMsgDlgBtn::mbClose: return mrClose;
    }
    // The switch has no default case; this covers a value outside the listed buttons.
    return mrNone;
}

TModalResult MessageDlg(const UnicodeString& text, TMsgDlgType type, const TMsgDlgButtons& buttons, int,
                        TMsgDlgBtn defaultButton) {
    // An empty button set would leave nothing to click, so it becomes a single OK.
    TMoMessageRequest request{text, type, buttons.empty() ? TMsgDlgButtons{TMsgDlgBtn::mbOK} : buttons, defaultButton};
    // Asked before the application is initialized, so a presenter can answer without any Qt setup.
    if (messagePresenter())
        return messagePresenter()(request);
    if (Application)
        Application->Initialize();
    return showBox(request);
}

void ShowMessage(const UnicodeString& text) {
    MessageDlg(text, TMsgDlgType::mtInformation, {TMsgDlgBtn::mbOK}, 0);
}

// Hands back the previous presenter so that the caller can restore it later. Setting an empty one
// brings back the Qt box.
TMoMessagePresenter MoSetMessagePresenter(TMoMessagePresenter presenter) {
    TMoMessagePresenter old = std::move(messagePresenter());
    messagePresenter() = std::move(presenter);
    return old;
}

TMoFilePresenter MoSetFilePresenter(TMoFilePresenter presenter) {
    TMoFilePresenter old = std::move(filePresenter());
    filePresenter() = std::move(presenter);
    return old;
}

TOpenDialog::TOpenDialog(TComponent* owner) : TFmxObject(owner) {}

// On cancel it returns before touching the file list or FileName, so the earlier selection stays.
bool TOpenDialog::Execute() {
    TMoFileRequest r{IsSave() ? TMoFileRequest::Kind::Save : TMoFileRequest::Kind::Open,
                     Title, InitialDir, FileName, Filter, FilterIndex, bool(Options & ofAllowMultiSelect),
                     IsSave() && (Options & ofOverwritePrompt)};
    std::vector<UnicodeString> chosen;
    if (!runFileDialog(r, chosen))
        return false;
    files_.Clear();
    for (const auto& f : chosen) files_.Add(f);
    FileName = chosen.front();
    // The extension is added only when the last dot is not after the last slash: "/v1.2/report"
    // gets it, "/v1.2/report.txt" does not. With neither character present the positions are equal
    // and it is added. DefaultExt may be given with or without its dot.
    if (IsSave() && !DefaultExt.IsEmpty() && FileName.LastDelimiter(u".") <= FileName.LastDelimiter(u"/"))
        FileName += (DefaultExt.StartsWith(u".") ? u"" : u".") + DefaultExt;
    return true;
}

TSaveDialog::TSaveDialog(TComponent* owner) : TOpenDialog(owner) {}

bool SelectDirectory(const UnicodeString& caption, const UnicodeString& root, UnicodeString& directory) {
    // The current directory is the starting place; root is used only when that is empty, and does
    // not confine the choice. On cancel, directory keeps its value.
    TMoFileRequest r{TMoFileRequest::Kind::Folder, caption, directory.IsEmpty() ? root : directory, {}, {}, 1, false};
    std::vector<UnicodeString> chosen;
    if (!runFileDialog(r, chosen))
        return false;
    directory = chosen.front();
    return true;
}
