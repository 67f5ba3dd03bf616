#pragma once
// The animation length scaler's settings: the percentage the total frame
// counts are scaled by and whether animations that would lose keys when
// shrunk are skipped. Its TopLayout shows inside the animation selector,
// which the launcher opens (MoOpenAnimationLengthScalerDialog). One
// instance for the run.

#include "app/editing/MoFrameUndo.h"
#include "app/foundation/MoInstancePointer.h"
#include "app/shell/MoDialog.h"

class MoNumberBox;
class MoProject;
class TCheckBox;
class TLabel;
class TLayout;
class TStyleBook;
class TText;

class TAnimationLengthScaler : public MoDialog {
    MO_DECLARE_CLASS(TAnimationLengthScaler)
public:
    explicit TAnimationLengthScaler(TComponent* owner);
    ~TAnimationLengthScaler() override;

    void reset();
    // Shows the caller's record; the skipped list starts empty.
    void init(MoProject* project, const MoAnimationLengthScalerParams& params);
    void onClose(int result);
    // What the controls say.
    MoAnimationLengthScalerParams params;

    // Form resource fields.
    TStyleBook* StyleBook1 = nullptr;
    TLayout* TopLayout = nullptr;
    TLabel* TopLabel = nullptr;
    TText* ScaleFactorText = nullptr;
    MoNumberBox* ScaleFactorNumberBox = nullptr;
    TCheckBox* IgnoreAnimesLoseKeyCheckBox = nullptr;
    TText* InfoText = nullptr;

    void FormCreate(TObject* sender);
    void FormDestroy(TObject* sender);
    void ScaleFactorNumberBoxChange(TObject* sender);
    void IgnoreAnimesLoseKeyCheckBoxChange(TObject* sender);

private:
    // Last: the window leaves its global before the rest of it goes.
    MoInstancePointer<TAnimationLengthScaler> instance_;
};

extern TAnimationLengthScaler* AnimationLengthScaler;
