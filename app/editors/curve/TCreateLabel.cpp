/*
 * The constructor publishes the form in a global, which the destructor clears only if it still
 * points there.
 */
#include "app/editors/curve/TCreateLabel.h"

MO_DEFINE_CLASS(TCreateLabel, MoStandInForm)

TCreateLabel* CreateLabel = nullptr;

TCreateLabel::TCreateLabel(TComponent* owner) : MoStandInForm(owner, u"CreateLabel") {
    CreateLabel = this;
}

TCreateLabel::~TCreateLabel() {
    if (CreateLabel == this) CreateLabel = nullptr;
}
