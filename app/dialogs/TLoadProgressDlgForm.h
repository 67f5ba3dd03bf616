#pragma once
// The load progress dialog's window: an activity indicator, the message
// line ("prefix...message") and the progress bar. It is the view the
// progress facade (app/progress/TLoadProgressDlg.h) is given: the main
// window makes the one instance, which installs itself while it lives.
//
// A run shows the window modally and starts the job once the window is up,
// so nothing a Pump processes reaches another window; a 1 ms timer closes
// the window after the job. The message, prefix, range and bar state a run
// leaves behind stay for the next one.

#include "app/progress/TLoadProgressDlg.h"
#include "app/shell/MoDialog.h"

#include <exception>

class TAniIndicator;
class TLabel;
class TProgressBar;
class TStyleBook;
class TTimer;

class TLoadProgressDlgForm : public MoDialog, public MoProgressDialogView {
    MO_DECLARE_CLASS(TLoadProgressDlgForm)
public:
    explicit TLoadProgressDlgForm(TComponent* owner);
    ~TLoadProgressDlgForm() override;

    // MoProgressDialogView
    void run(const UnicodeString& caption, bool modal, const std::function<void()>& job) override;
    void setProgressBarVisible(bool visible) override;
    void setProgressRange(float minimum, float maximum) override;
    void setMessage(const UnicodeString& text) override;
    void setMessagePrefix(const UnicodeString& text) override;
    void setProgressValue(float value) override;
    void applied() override;
    void setVisible(bool visible) override;
    void setCaption(const UnicodeString& caption) override { SetCaption(caption); }
    void processMessages() override;

    // Label1 shows the prefix, "..." and the message, or the message alone.
    void UpdateMessageLabel();

    // Form resource fields.
    TStyleBook* StyleBook1 = nullptr;
    TAniIndicator* AniIndicator1 = nullptr;
    TLabel* Label1 = nullptr;
    TProgressBar* ProgressBar1 = nullptr;
    TTimer* JobTimer = nullptr;
    TTimer* CloseTimer = nullptr;

    void FormShow(TObject* sender);
    void FormCloseQuery(TObject* sender, bool& canClose);
    void JobTimerTimer(TObject* sender);
    void CloseTimerTimer(TObject* sender);
    void KeyDown(Word& key, char16_t& keyChar, TShiftState shift) override;

private:
    void runJob();

    const std::function<void()>* job_ = nullptr;  // of the run, until it started
    bool running_ = false;
    // The opener held the GL lock: its job runs under the lock the modal run let go of.
    bool jobLocked_ = false;
    std::exception_ptr error_;
    int fullHeight_ = 0;
    UnicodeString message_;
    UnicodeString prefix_;
    MoProgressDialogView* previousView_ = nullptr;
};
