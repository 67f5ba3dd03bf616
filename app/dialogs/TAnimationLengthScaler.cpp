#include "app/dialogs/TAnimationLengthScaler.h"

MO_DEFINE_CLASS(TAnimationLengthScaler, MoStandInForm)

TAnimationLengthScaler* AnimationLengthScaler = nullptr;

TAnimationLengthScaler::TAnimationLengthScaler(TComponent* owner) : MoStandInForm(owner, u"AnimationLengthScaler") {
    AnimationLengthScaler = this;
}

TAnimationLengthScaler::~TAnimationLengthScaler() {
    if (AnimationLengthScaler == this) AnimationLengthScaler = nullptr;
}
