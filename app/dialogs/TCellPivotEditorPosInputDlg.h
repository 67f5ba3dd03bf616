#pragma once
// The pivot typed as two decimal numbers, relative to the cell's centre in
// units of its size. Made for one use by Execute.

#include "app/foundation/MoInstancePointer.h"
#include "app/shell/MoDialog.h"

class TButton;
class TEdit;
class TStyleBook;

class TCellPivotEditorPosInputDlg : public MoDialog {
    MO_DECLARE_CLASS(TCellPivotEditorPosInputDlg)
public:
    explicit TCellPivotEditorPosInputDlg(TComponent* owner);
    ~TCellPivotEditorPosInputDlg() override;

    // Opens at the mouse pointer, kept on the owner's screen. On OK, x and
    // y take the fields read as numbers with a point (0 for a field that
    // holds none or a number out of range) and it returns true; otherwise
    // they stay. False at once while such a dialog is open already.
    static bool Execute(TForm* owner, float& x, float& y);

    // Form resource fields.
    TStyleBook* StyleBook1 = nullptr;
    TEdit* Edit1 = nullptr;
    TEdit* Edit2 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;

    void FormCreate(TObject* sender);
    void FormActivate(TObject* sender);

private:
    bool firstActivation_ = true;
    // Last: the window leaves its global before the rest of it goes.
    MoInstancePointer<TCellPivotEditorPosInputDlg> instance_;
};

// The dialog while it exists, else null.
extern TCellPivotEditorPosInputDlg* CellPivotEditorPosInputDlg;
