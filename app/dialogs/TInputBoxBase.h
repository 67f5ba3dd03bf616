#pragma once
// What the two input boxes share: a prompt, the input field, OK and Cancel,
// the invisible field that only takes the focus for a moment, and the first
// showing that selects and focuses the input. Each box binds the rest and
// loads its own form resource.

#include "app/shell/MoDialog.h"

class TButton;
class TEdit;
class TStyleBook;
class TText;

class TInputBoxBase : public MoDialog {
    MO_DECLARE_CLASS(TInputBoxBase)
public:
    // Form resource fields.
    TStyleBook* StyleBook1 = nullptr;
    TText* Text1 = nullptr;
    TEdit* Edit1 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TEdit* Edit2 = nullptr;

    void FormCreate(TObject* sender);
    void FormActivate(TObject* sender);
    // Joins the shell's views; at the first showing of a use, selects the
    // field's text and focuses it.
    void FormShow(TObject* sender);

    // Tests: the first showing is still to come.
    bool FirstShowing() const { return firstShowing_; }

protected:
    explicit TInputBoxBase(TComponent* owner);

    // Starts a use: caption, prompt and field text; the characters typing
    // may enter (null: any) and the maximum length (0: no limit).
    void prepare(const UnicodeString& caption, const UnicodeString& prompt, const UnicodeString& text,
                 const UnicodeString* allowed, unsigned maxLength);
    // At the mouse pointer, kept on the main window's screen.
    void placeAtMouse();
    bool firstShowing_ = true;
};
