#include "app/editors/mesh/TMoManualWeight.h"

MO_DEFINE_CLASS(TMoManualWeight, MoStandInForm)

TMoManualWeight* gManualWeight = nullptr;

TMoManualWeight::TMoManualWeight(TComponent* owner) : MoStandInForm(owner, u"MoManualWeight") {
    gManualWeight = this;
}

TMoManualWeight::~TMoManualWeight() {
    if (gManualWeight == this) gManualWeight = nullptr;
}
