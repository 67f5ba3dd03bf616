#include "app/editors/mesh/TMoManualWeightBrushSetting.h"

MO_DEFINE_CLASS(TMoManualWeightBrushSetting, MoStandInForm)

TMoManualWeightBrushSetting* gManualWeightBrushSetting = nullptr;

TMoManualWeightBrushSetting::TMoManualWeightBrushSetting(TComponent* owner) : MoStandInForm(owner, u"MoManualWeightBrushSetting") {
    gManualWeightBrushSetting = this;
}

TMoManualWeightBrushSetting::~TMoManualWeightBrushSetting() {
    if (gManualWeightBrushSetting == this) gManualWeightBrushSetting = nullptr;
}
