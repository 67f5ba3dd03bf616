#pragma once
// Message boxes and the open, save and folder dialogs. Each goes through a
// replaceable presenter, so tests and headless runs answer them without a
// window.

#include "platform/rtl/Strings.h"
#include "platform/ui/Component.h"

#include <functional>
#include <initializer_list>
#include <vector>

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum class TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose };
using TMsgDlgButtons = std::vector<TMsgDlgBtn>;

// The modal result a button gives (mbYes → mrYes and so on).
TModalResult MoModalResultOf(TMsgDlgBtn button);

// Shows a message box; returns the modal result of the chosen button
// (mrCancel, or mrNo without Cancel, when the box is closed otherwise).
TModalResult MessageDlg(const UnicodeString& text, TMsgDlgType type, const TMsgDlgButtons& buttons, int helpContext,
                        TMsgDlgBtn defaultButton = TMsgDlgBtn::mbOK);
void ShowMessage(const UnicodeString& text);

struct TMoMessageRequest {
    UnicodeString text;
    TMsgDlgType type;
    TMsgDlgButtons buttons;
    TMsgDlgBtn defaultButton;
};
using TMoMessagePresenter = std::function<TModalResult(const TMoMessageRequest&)>;
// Replaces how message boxes are shown; returns the previous presenter
// (an empty presenter restores the window-system box).
TMoMessagePresenter MoSetMessagePresenter(TMoMessagePresenter presenter);

enum TOpenOption { ofAllowMultiSelect = 1, ofFileMustExist = 2, ofOverwritePrompt = 4, ofPathMustExist = 8, ofNoChangeDir = 16 };
using TOpenOptions = int;

class TOpenDialog : public TFmxObject {
    MO_DECLARE_CLASS(TOpenDialog)
public:
    explicit TOpenDialog(TComponent* owner);
    // Filter: pairs of "description|patterns" joined by '|', patterns by ';'.
    UnicodeString Filter;
    int FilterIndex = 1;
    UnicodeString InitialDir;
    UnicodeString FileName;
    UnicodeString DefaultExt;
    UnicodeString Title;
    TOpenOptions Options = 0;
    TStringList* Files() { return &files_; }
    // Runs the dialog; true when a file was chosen (FileName and Files hold it).
    virtual bool Execute();

protected:
    virtual bool IsSave() const { return false; }

private:
    TStringList files_;
};

class TSaveDialog : public TOpenDialog {
    MO_DECLARE_CLASS(TSaveDialog)
public:
    explicit TSaveDialog(TComponent* owner);

protected:
    bool IsSave() const override { return true; }
};

// Asks for a folder; true with the chosen folder in `directory`.
bool SelectDirectory(const UnicodeString& caption, const UnicodeString& root, UnicodeString& directory);

struct TMoFileRequest {
    enum class Kind { Open, Save, Folder } kind;
    UnicodeString title;
    UnicodeString initialDir;
    UnicodeString fileName;
    UnicodeString filter;
    int filterIndex = 1;
    bool multiSelect = false;
    // A save panel asks before it chooses a file that exists (the dialog's
    // ofOverwritePrompt); without, the caller asks itself.
    bool overwritePrompt = false;
};
// Answers a file request: true with the chosen paths.
using TMoFilePresenter = std::function<bool(const TMoFileRequest&, std::vector<UnicodeString>& chosen)>;
TMoFilePresenter MoSetFilePresenter(TMoFilePresenter presenter);
