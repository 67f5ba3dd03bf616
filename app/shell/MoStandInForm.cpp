#include "app/shell/MoStandInForm.h"

#include "platform/ui/Shapes.h"

MO_DEFINE_CLASS(MoStandInForm, TForm)

MoStandInForm::MoStandInForm(TComponent* owner, const UnicodeString& name) : TForm(owner) {
    SetName(name);
    SetCaption(name);
    SetClientWidth(320);
    SetClientHeight(240);
    Fill()->SetKind(TBrushKind::Solid);
    Fill()->SetColor(0xFF353535);
    EntireLayout = new TLayout(this);
    EntireLayout->SetAlign(TAlignLayout::Client);
    EntireLayout->SetParent(this);
    BaseLayout = new TLayout(this);
    BaseLayout->SetAlign(TAlignLayout::Client);
    BaseLayout->SetParent(EntireLayout);
    ContentLayout = new TLayout(this);
    ContentLayout->SetAlign(TAlignLayout::Client);
    ContentLayout->SetParent(BaseLayout);
    NameText = new TText(this);
    NameText->SetAlign(TAlignLayout::Client);
    NameText->SetText(name);
    NameText->SetColor(0xFF9A9A9A);
    NameText->SetHitTest(false);
    NameText->SetParent(ContentLayout);
}

TLayout* MoStandInForm::AddToolBarContainer(const UnicodeString& name, bool top) {
    auto* layout = new TLayout(this);
    layout->SetName(name);
    layout->SetAlign(top ? TAlignLayout::Top : TAlignLayout::Bottom);
    layout->SetHeight(32);
    layout->SetParent(ContentLayout);
    return layout;
}
