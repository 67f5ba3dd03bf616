#pragma once
// The animation length scaler's settings: the new length in percent of the
// old one and whether animations that would lose keys are skipped. Its
// TopLayout shows inside the animation selector, which the launcher opens
// (MoOpenAnimationLengthScalerDialog). One instance for the run.

#include "app/editing/MoFrameUndo.h"
#include "platform/ui/Forms.h"

class MoProject;
class TCheckBox;
class TEdit;
class TLayout;
class TStyleBook;

class TAnimationLengthScaler : public TForm {
    MO_DECLARE_CLASS(TAnimationLengthScaler)
public:
    explicit TAnimationLengthScaler(TComponent* owner);
    ~TAnimationLengthScaler() override;

    // Back to 100 percent, nothing skipped.
    void reset();
    void init(MoProject* project, const MoAnimationLengthScalerParams& params);
    // The settings as shown: the factor read as a decimal number in the C
    // locale (0 when the field holds no number).
    MoAnimationLengthScalerParams params() const;
    // The selector's close handler: nothing to do.
    void onClose(int modalResult);

    // Form resource fields.
    TStyleBook* StyleBook1 = nullptr;
    TLayout* TopLayout = nullptr;
    TEdit* ScaleFactorEdit = nullptr;
    TCheckBox* IgnoreAnimesLoseKeyCheckBox = nullptr;

private:
    std::vector<MoAnime*> skippedAnimes_;
};

extern TAnimationLengthScaler* AnimationLengthScaler;
