#include "app/dialogs/TTagOrganizer.h"

MO_DEFINE_CLASS(TTagOrganizer, MoStandInForm)

TTagOrganizer* TagOrganizer = nullptr;

TTagOrganizer::TTagOrganizer(TComponent* owner) : MoStandInForm(owner, u"TagOrganizer") {
    TagOrganizer = this;
}

TTagOrganizer::~TTagOrganizer() {
    if (TagOrganizer == this) TagOrganizer = nullptr;
}
