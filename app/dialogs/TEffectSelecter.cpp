#include "app/dialogs/TEffectSelecter.h"

MO_DEFINE_CLASS(TEffectSelecter, MoStandInForm)

TEffectSelecter* EffectSelecter = nullptr;

TEffectSelecter::TEffectSelecter(TComponent* owner) : MoStandInForm(owner, u"EffectSelecter") {
    EffectSelecter = this;
}

TEffectSelecter::~TEffectSelecter() {
    if (EffectSelecter == this) EffectSelecter = nullptr;
}
