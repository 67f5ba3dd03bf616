#include "app/dialogs/TAttributeSelector.h"

MO_DEFINE_CLASS(TAttributeSelector, MoStandInForm)

TAttributeSelector* AttributeSelector = nullptr;

TAttributeSelector::TAttributeSelector(TComponent* owner) : MoStandInForm(owner, u"AttributeSelector") {
    AttributeSelector = this;
}

TAttributeSelector::~TAttributeSelector() {
    if (AttributeSelector == this) AttributeSelector = nullptr;
}
