#pragma once
// The borderless input pop-up at the mouse pointer (renaming in place):
// Return or a click elsewhere accepts, Escape cancels; the caller's
// callback hears of the close. One instance for the run (InputPopBoxDlg).
// Execute shows it without a modal loop and handles the program's messages
// until it closes, so the rest of the interface keeps working.

#include "app/dialogs/TInputBoxBase.h"
#include "app/foundation/MoInstancePointer.h"

class TInputPopBoxDlg : public TInputBoxBase {
    MO_DECLARE_CLASS(TInputPopBoxDlg)
public:
    explicit TInputPopBoxDlg(TComponent* owner);
    ~TInputPopBoxDlg() override;

    // True when the input was accepted; only then the result takes the
    // field's text. The rest as TInputBoxDlg's text Execute.
    static bool Execute(TForm* form, const UnicodeString& caption, const UnicodeString& prompt,
                        const UnicodeString& text, UnicodeString& result, const UnicodeString* allowed,
                        unsigned maxLength, const TNotifyEvent& onClose);
    // Tests: milliseconds Execute sleeps between two turns of the messages
    // (100).
    void SetWaitInterval(int ms) { waitInterval_ = ms; }

    void init();
    void FormShow(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void FormDeactivate(TObject* sender);
    void FormKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void Button1Click(TObject* sender);
    void Button2Click(TObject* sender);

    bool Showing() const { return showing_; }

private:
    void finish(TModalResult result);

    TNotifyEvent onClose_;
    bool showing_ = false;
    bool decided_ = false;  // accepted or cancelled: what follows changes nothing
    int waitInterval_ = 100;
    // Last: the window leaves its global before the rest of it goes.
    MoInstancePointer<TInputPopBoxDlg> instance_;
};

// The one instance, or null.
extern TInputPopBoxDlg* InputPopBoxDlg;
