#pragma once
// The main window, in its least form until the main-window subsystem comes:
// a top-level window that takes the instance slot, starts the splash job
// (hidden), sets up the application services, starts the GUI shell with its
// menu bar and main tool bar and, closed, ends the program.

#include "platform/ui/Forms.h"

#include <memory>

class MoCommandDispatcher;
class MoMessageDialogPresenter;
class TLayout;
class TMainMenu;
class TProgressBar;
class TText;
class TTimer;
class TToolBar;

class TMainForm : public TForm {
    MO_DECLARE_CLASS(TMainForm)
public:
    explicit TMainForm(TComponent* owner);
    ~TMainForm() override;

    void FormCreate(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormDestroy(TObject* Sender);
    void FormResize(TObject* Sender);

    TMainMenu* MainMenu1 = nullptr;
    TToolBar* MainToolBar = nullptr;
    TLayout* ProgressBar_Layout = nullptr;
    TProgressBar* ProgressBar = nullptr;
    TText* ProgressBar_Text = nullptr;

private:
    // The shell's callbacks into the main window.
    void OpenFile(const UnicodeString& path);
    bool QuitRequest();
    void FileOpenDelegateTimerTimer(TObject* Sender);

    std::unique_ptr<MoCommandDispatcher> dispatcher_;
    TTimer* FileOpenDelegateTimer = nullptr;
    bool initialized_ = false;
    // Own-dialog message boxes go to the program's message dialog.
    std::unique_ptr<MoMessageDialogPresenter> messagePresenter_;
};

// The main window from its creation to its destruction, else null.
extern TMainForm* MainForm;
