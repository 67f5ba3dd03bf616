#include "app/dialogs/TRenderingSettingFrm.h"

MO_DEFINE_CLASS(TRenderingSettingFrm, MoStandInForm)

TRenderingSettingFrm* RenderingSettingFrm = nullptr;

TRenderingSettingFrm::TRenderingSettingFrm(TComponent* owner) : MoStandInForm(owner, u"RenderingSettingFrm") {
    RenderingSettingFrm = this;
}

TRenderingSettingFrm::~TRenderingSettingFrm() {
    if (RenderingSettingFrm == this) RenderingSettingFrm = nullptr;
}
