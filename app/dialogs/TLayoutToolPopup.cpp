#include "app/dialogs/TLayoutToolPopup.h"

#include "platform/ui/Keys.h"
#include "platform/ui/Platform.h"
#include "platform/ui/StdCtrls.h"

#include <algorithm>

MO_DEFINE_CLASS(TLayoutToolPopup, TForm)

TLayoutToolPopup::TLayoutToolPopup(TComponent* owner) : TForm(owner) {
    SetBorderStyle(TFmxFormBorderStyle::None);
    SetFormStyle(TFormStyle::Popup);
}

TLayoutToolPopup::~TLayoutToolPopup() = default;

void TLayoutToolPopup::Open(TControl* toolBar) {
    openedAt_ = MoGetMousePos();
    TCommonCustomForm* active = Screen ? Screen->ActiveForm() : nullptr;
    keyOwner_ = TComponentRef<TCommonCustomForm>(active != this ? active : nullptr);
    Reclone(toolBar);
    SetBounds(int(openedAt_.X), int(openedAt_.Y), ClientWidth(), ClientHeight());
}

void TLayoutToolPopup::Reclone(TControl* toolBar) {
    DeleteChildren();
    float x = 0, height = 1;
    for (int i = 0; toolBar && i < toolBar->ControlsCount(); ++i) {
        auto* source = dynamic_cast<TSpeedButton*>(toolBar->Controls(i));
        if (!source) continue;
        auto* clone = new TSpeedButton(this);
        clone->SetParent(this);
        clone->SetBounds(x, 0, source->Width(), source->Height());
        clone->SetText(source->Text());
        clone->SetHint(source->Hint());
        clone->SetEnabled(source->Enabled());
        clone->SetStaysPressed(source->StaysPressed());
        clone->SetIsPressed(source->IsPressed());
        clone->OnClick = [source](TObject*) { source->Click(); };
        x += source->Width();
        height = std::max(height, source->Height());
    }
    SetClientWidth(int(std::max(x, 1.0f)));
    SetClientHeight(int(height));
}

int TLayoutToolPopup::CloneCount() const {
    int count = 0;
    for (int i = 0; i < ChildrenCount(); ++i) count += dynamic_cast<TSpeedButton*>(Children(i)) != nullptr;
    return count;
}

TCommonCustomForm* TLayoutToolPopup::keyReceiver() const {
    TCommonCustomForm* owner = keyOwner_.Get();
    return owner && owner->Visible() && !owner->IsDestroying() ? owner : nullptr;
}

void TLayoutToolPopup::KeyDown(Word& key, char16_t& keyChar, TShiftState shift) {
    TCommonCustomForm* owner = keyReceiver();
    if (key == vkEscape || !owner) {
        TForm::KeyDown(key, keyChar, shift);
        return;
    }
    owner->KeyDown(key, keyChar, shift);
}

void TLayoutToolPopup::KeyUp(Word& key, char16_t& keyChar, TShiftState shift) {
    if (TCommonCustomForm* owner = keyReceiver())
        owner->KeyUp(key, keyChar, shift);
    else
        TForm::KeyUp(key, keyChar, shift);
}
