/*
 * Keeps a settings record and two controls in step. init copies a caller's record into params and
 * shows it, and the change handlers write each edit straight back, so params can be read at any
 * time without a separate commit step. FormCreate has to run before init, because it creates the
 * number box that init fills.
 */
#include "app/dialogs/TAnimationLengthScaler.h"

#include "app/shell/MoFormTexts.h"
#include "app/widgets/MoNumberBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StyleBook.h"

MO_DEFINE_CLASS(TAnimationLengthScaler, MoDialog)

TAnimationLengthScaler* AnimationLengthScaler = nullptr;

TAnimationLengthScaler::TAnimationLengthScaler(TComponent* owner) : MoDialog(owner) {
    BindField(u"StyleBook1", StyleBook1);
    BindField(u"TopLayout", TopLayout);
    BindField(u"TopLabel", TopLabel);
    BindField(u"ScaleFactorText", ScaleFactorText);
    BindField(u"IgnoreAnimesLoseKeyCheckBox", IgnoreAnimesLoseKeyCheckBox);
    BindField(u"InfoText", InfoText);
    BindHandler(u"FormCreate", &TAnimationLengthScaler::FormCreate);
    BindHandler(u"FormDestroy", &TAnimationLengthScaler::FormDestroy);
    BindHandler(u"ScaleFactorNumberBoxChange", &TAnimationLengthScaler::ScaleFactorNumberBoxChange);
    BindHandler(u"IgnoreAnimesLoseKeyCheckBoxChange", &TAnimationLengthScaler::IgnoreAnimesLoseKeyCheckBoxChange);
    LoadResource(u"AnimationLengthScaler");
    instance_.Point(AnimationLengthScaler, this);
    // Defaults until init is called: 100 percent leaves a length as it is.
    params.scaleFactor = 100;
    params.ignoreAnimesLoseKey = false;
    MoLocalizeTexts(this, UnicodeString());
}

TAnimationLengthScaler::~TAnimationLengthScaler() = default;

void TAnimationLengthScaler::FormCreate(TObject*) {
    // The resource holds a plain TNumberBox under this name. It is exchanged for a MoNumberBox
    // here, which is why the constructor binds no field for it.
    ScaleFactorNumberBox =
        MoReplaceTNumberBoxToMoNumberBox(dynamic_cast<TNumberBox*>(FindComponent(u"ScaleFactorNumberBox")), true,
                                         nullptr, 0);
}

void TAnimationLengthScaler::FormDestroy(TObject*) {}

void TAnimationLengthScaler::reset() {}

void TAnimationLengthScaler::init(MoProject*, const MoAnimationLengthScalerParams& record) {
    // Copied before the controls are set: a change handler that fires meanwhile then writes into
    // the new record and not into the old one.
    params = record;
    ScaleFactorNumberBox->SetValue(params.scaleFactor);
    IgnoreAnimesLoseKeyCheckBox->SetIsChecked(params.ignoreAnimesLoseKey);
    params.skippedAnimes.clear();
}

void TAnimationLengthScaler::onClose(int) {}

void TAnimationLengthScaler::ScaleFactorNumberBoxChange(TObject*) {
    params.scaleFactor = static_cast<float>(ScaleFactorNumberBox->Value());
}

void TAnimationLengthScaler::IgnoreAnimesLoseKeyCheckBoxChange(TObject*) {
    params.ignoreAnimesLoseKey = IgnoreAnimesLoseKeyCheckBox->IsChecked();
}
