#include "app/dialogs/TAnimationResizerForm.h"

MO_DEFINE_CLASS(TAnimationResizerForm, MoStandInForm)

TAnimationResizerForm* AnimationResizerForm = nullptr;

TAnimationResizerForm::TAnimationResizerForm(TComponent* owner) : MoStandInForm(owner, u"AnimationResizerForm") {
    AnimationResizerForm = this;
}

TAnimationResizerForm::~TAnimationResizerForm() {
    if (AnimationResizerForm == this) AnimationResizerForm = nullptr;
}
