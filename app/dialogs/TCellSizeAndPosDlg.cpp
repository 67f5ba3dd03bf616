#include "app/dialogs/TCellSizeAndPosDlg.h"

#include "app/foundation/MoCommandHelpers.h"
#include "app/foundation/MoStringTable.h"
#include "app/shell/MoFormTexts.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Platform.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StyleBook.h"

#include <algorithm>
#include <memory>

MO_DEFINE_CLASS(TCellSizeAndPosDlg, MoDialog)

TCellSizeAndPosDlg::TCellSizeAndPosDlg(TComponent* owner) : MoDialog(owner) {
    BindField(u"StyleBook1", StyleBook1);
    BindField(u"Edit1", Edit1);
    BindField(u"Edit2", Edit2);
    BindField(u"Edit3", Edit3);
    BindField(u"Edit4", Edit4);
    BindField(u"Button1", Button1);
    BindField(u"Button2", Button2);
    BindHandler(u"FormCreate", &TCellSizeAndPosDlg::FormCreate);
    BindHandler(u"FormActivate", &TCellSizeAndPosDlg::FormActivate);
    BindHandler(u"FormShow", &TCellSizeAndPosDlg::FormShow);
    BindHandler(u"FormClose", &TCellSizeAndPosDlg::FormClose);
    LoadResource(u"CellSizeAndPosDlg");
}

void TCellSizeAndPosDlg::FormCreate(TObject*) {
    SetCaption(stringTableText(u"CellSizeAndPosCaption"));
    MoLocalizeTexts(this, UnicodeString());
    MoArrangeDialogButtons(Button1, Button2, nullptr);
    for (TEdit* edit : {Edit1, Edit2, Edit3, Edit4}) edit->SetFilterChar(u"0123456789");
    Edit1->SetFocus();
}

void TCellSizeAndPosDlg::FormActivate(TObject*) {
    if (!firstActivation_) return;
    firstActivation_ = false;
    Edit1->SelectAll();
}

bool TCellSizeAndPosDlg::Execute(TForm* owner, int& x, int& y, int& w, int& h) {
    std::unique_ptr<TCellSizeAndPosDlg> dialog(new TCellSizeAndPosDlg(owner));
    dialog->Edit1->SetText(Format(u"%d", {x}));
    dialog->Edit2->SetText(Format(u"%d", {y}));
    dialog->Edit3->SetText(Format(u"%d", {w}));
    dialog->Edit4->SetText(Format(u"%d", {h}));
    const TPointF mouse = MoGetMousePos();
    float left = mouse.X, top = mouse.Y;
    TCommonCustomForm* screenOf = owner ? static_cast<TCommonCustomForm*>(owner) : dialog.get();
    MoClampWindowPosToScreen(screenOf, mouse.X, mouse.Y, static_cast<float>(dialog->Width()),
                             static_cast<float>(dialog->Height()), left, top);
    dialog->SetLeft(static_cast<int>(left));
    dialog->SetTop(static_cast<int>(top));
    if (MoShowModal(dialog.get()) != mrOk) return false;
    x = MoStringToInt(dialog->Edit1->Text());
    y = MoStringToInt(dialog->Edit2->Text());
    w = std::max(1, MoStringToInt(dialog->Edit3->Text()));
    h = std::max(1, MoStringToInt(dialog->Edit4->Text()));
    return true;
}
