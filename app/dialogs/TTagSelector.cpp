#include "app/dialogs/TTagSelector.h"

MO_DEFINE_CLASS(TTagSelector, MoStandInForm)

TTagSelector* TagSelector = nullptr;

TTagSelector::TTagSelector(TComponent* owner) : MoStandInForm(owner, u"TagSelector") {
    TagSelector = this;
}

TTagSelector::~TTagSelector() {
    if (TagSelector == this) TagSelector = nullptr;
}
