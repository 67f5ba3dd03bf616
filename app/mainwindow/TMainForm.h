#pragma once
// The main window, in its least form until the main-window subsystem comes:
// an empty top-level window that takes the instance slot, starts the splash
// job (hidden), sets up the application services and, closed, ends the
// program.

#include "platform/ui/Forms.h"

#include <memory>

class MoMessageDialogPresenter;

class TMainForm : public TForm {
    MO_DECLARE_CLASS(TMainForm)
public:
    explicit TMainForm(TComponent* owner);
    ~TMainForm() override;

    void FormCreate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormDestroy(TObject* Sender);

private:
    // Own-dialog message boxes go to the program's message dialog.
    std::unique_ptr<MoMessageDialogPresenter> messagePresenter_;
};

// The main window from its creation to its destruction, else null.
extern TMainForm* MainForm;
