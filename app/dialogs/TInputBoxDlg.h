#pragma once
// The modal input box: one line of text, or one whole number with an
// optional range. One instance for the run (InputBoxDlg), made by the main
// window; the static Execute calls use it. Both take the main window as
// parent and open at the mouse pointer; the form argument is unused.

#include "app/dialogs/TInputBoxBase.h"
#include "app/foundation/MoInstancePointer.h"

class TInputBoxDlg : public TInputBoxBase {
    MO_DECLARE_CLASS(TInputBoxDlg)
public:
    explicit TInputBoxDlg(TComponent* owner);
    ~TInputBoxDlg() override;

    // True when the user confirmed; only then the result takes the field's
    // text. `allowed`: the characters typing may enter (null: any);
    // `maxLength` 0: no limit.
    static bool Execute(TForm* form, const UnicodeString& caption, const UnicodeString& prompt,
                        const UnicodeString& text, UnicodeString& result, const UnicodeString* allowed = nullptr,
                        unsigned maxLength = 0);
    // True when the user confirmed a number; only then the result takes it.
    // With both limits given, a value outside is corrected to the nearest
    // limit and offered again (an empty field beeps); with one or none, the
    // field is read as it is. At most 11 characters, digits only (and a
    // minus sign when the lower limit is negative).
    static bool Execute(TForm* form, const UnicodeString& caption, const UnicodeString& prompt, int value,
                        int& result, const int* lower = nullptr, const int* upper = nullptr);

    void init();
    void Button1Click(TObject* sender);

private:
    static TInputBoxDlg* instance();

    const int* lower_ = nullptr;
    const int* upper_ = nullptr;
    int state_ = 1;  // 10: the OK handler refused the input, show again
    // Last: the window leaves its global before the rest of it goes.
    MoInstancePointer<TInputBoxDlg> instance_;
};

// The one instance, or null.
extern TInputBoxDlg* InputBoxDlg;
