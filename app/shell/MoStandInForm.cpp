/*
 * Builds a placeholder window in its constructor: three nested layouts that fill the client area,
 * with the name as text in the innermost. The bounds it ends up with are kept, and a reset returns
 * to them. The two settings functions copy placement between the window and a caller's struct,
 * doing nothing on null.
 */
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
    // Read after the client size is set, so the kept rectangle already reflects it.
    madeBounds_ = MoRectOf<int>(Left(), Top(), Width(), Height());
}

void MoStandInForm::ResetWindowSettings() {
    floatingBounds = MoRectOf<int>();
    // Full screen is left first, so the old bounds go to an ordinary window.
    SetFullScreen(false);
    SetBounds(madeBounds_.x, madeBounds_.y, madeBounds_.w, madeBounds_.h);
}

void MoStandInForm::GetWindowSettings(MoWindowSettings* settings) const {
    if (!settings) return;
    settings->size = MoRectOf<int>(Left(), Top(), Width(), Height());
    settings->isFullScreen = FullScreen();
}

void MoStandInForm::SetWindowSettings(const MoWindowSettings* settings) {
    if (!settings) return;
    SetBounds(settings->size.x, settings->size.y, settings->size.w, settings->size.h);
    // Full screen is entered last, after the ordinary bounds are in place.
    SetFullScreen(settings->isFullScreen);
}

TLayout* MoStandInForm::AddToolBarContainer(const UnicodeString& name, bool top) {
    auto* layout = new TLayout(this);
    layout->SetName(name);
    layout->SetAlign(top ? TAlignLayout::Top : TAlignLayout::Bottom);
    layout->SetHeight(32);
    layout->SetParent(ContentLayout);
    return layout;
}
