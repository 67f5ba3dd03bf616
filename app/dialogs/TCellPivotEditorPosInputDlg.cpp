/*
 * Asks for a pivot as two decimal numbers in a modal dialog. Execute creates the dialog, fills its
 * fields from x and y, and after OK parses the texts back into them; the unique_ptr then destroys
 * the dialog.
 */
#include "app/dialogs/TCellPivotEditorPosInputDlg.h"

#include "app/foundation/MoStringTable.h"
#include "app/shell/MoFormTexts.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/rtl/MoDecimalText.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Platform.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StyleBook.h"

#include <memory>

MO_DEFINE_CLASS(TCellPivotEditorPosInputDlg, MoDialog)

TCellPivotEditorPosInputDlg* CellPivotEditorPosInputDlg = nullptr;

TCellPivotEditorPosInputDlg::TCellPivotEditorPosInputDlg(TComponent* owner) : MoDialog(owner) {
    BindField(u"StyleBook1", StyleBook1);
    BindField(u"Edit1", Edit1);
    BindField(u"Edit2", Edit2);
    BindField(u"Button1", Button1);
    BindField(u"Button2", Button2);
    BindHandler(u"FormCreate", &TCellPivotEditorPosInputDlg::FormCreate);
    BindHandler(u"FormActivate", &TCellPivotEditorPosInputDlg::FormActivate);
    BindHandler(u"FormShow", &TCellPivotEditorPosInputDlg::FormShow);
    BindHandler(u"FormClose", &TCellPivotEditorPosInputDlg::FormClose);
    instance_.Point(CellPivotEditorPosInputDlg, this);
    LoadResource(u"CellPivotEditorPosInputDlg");
}

TCellPivotEditorPosInputDlg::~TCellPivotEditorPosInputDlg() = default;

void TCellPivotEditorPosInputDlg::FormCreate(TObject*) {
    SetCaption(formatStringTableText(u"CellPivotEditorPosInputCaption"));
    MoLocalizeTexts(this, UnicodeString());
    MoArrangeDialogButtons(Button1, Button2, nullptr);
    // The point is the one decimal separator let through; a comma cannot be typed.
    for (TEdit* edit : {Edit1, Edit2}) edit->SetFilterChar(u"-.0123456789");
    Edit1->SetFocus();
}

void TCellPivotEditorPosInputDlg::FormActivate(TObject*) {
    // The text is selected on the first activation alone. Coming back from another window later
    // keeps the caret and selection the user had.
    if (!firstActivation_) return;
    firstActivation_ = false;
    Edit1->SelectAll();
}

bool TCellPivotEditorPosInputDlg::Execute(TForm* owner, float& x, float& y) {
    // The constructor sets this global and destruction clears it, so it also tells whether such a
    // dialog is open.
    if (CellPivotEditorPosInputDlg) return false;
    std::unique_ptr<TCellPivotEditorPosInputDlg> dialog(new TCellPivotEditorPosInputDlg(owner));
    // Four decimals are shown, and OK reads the shown text: 0.015625 comes back as 0.0156 even if
    // the field was not edited.
    dialog->Edit1->SetText(Format(u"%0.04f", {x}));
    dialog->Edit2->SetText(Format(u"%0.04f", {y}));
    for (TEdit* edit : {dialog->Edit1, dialog->Edit2}) edit->SetMaxLength(10);
    MoAdjustWindowPosAtMouseCursor(owner ? static_cast<TCommonCustomForm*>(owner) : dialog.get(), dialog.get());
    if (MoShowModal(dialog.get()) != mrOk) return false;
    x = static_cast<float>(MoParseDecimalC(dialog->Edit1->Text()));
    y = static_cast<float>(MoParseDecimalC(dialog->Edit2->Text()));
    return true;
}
