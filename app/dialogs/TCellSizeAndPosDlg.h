#pragma once
// A cell's rectangle typed in as four whole numbers (position X and Y, size
// W and H). It only edits the numbers; the caller checks them against the
// image and applies them. Made for one use by Execute.

#include "app/shell/MoDialog.h"

class TButton;
class TEdit;
class TStyleBook;

class TCellSizeAndPosDlg : public MoDialog {
    MO_DECLARE_CLASS(TCellSizeAndPosDlg)
public:
    explicit TCellSizeAndPosDlg(TComponent* owner);

    // Opens at the mouse pointer, kept on the owner's screen. On OK the four
    // values take the fields (an empty field reads 0; W and H at least 1)
    // and it returns true; otherwise they stay as they are.
    static bool Execute(TForm* owner, int& x, int& y, int& w, int& h);

    // Form resource fields.
    TStyleBook* StyleBook1 = nullptr;
    TEdit* Edit1 = nullptr;
    TEdit* Edit2 = nullptr;
    TEdit* Edit3 = nullptr;
    TEdit* Edit4 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;

    void FormCreate(TObject* sender);
    void FormActivate(TObject* sender);

private:
    bool firstActivation_ = true;
};
