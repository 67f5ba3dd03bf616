#pragma once
// The resize factors of the animation resizer: x, y and z as number
// fields. Its TopLayout shows inside the animation selector, which the
// launcher opens (MoOpenAnimationResizerDialog); the launcher reads the
// three texts. One instance for the run.

#include "app/foundation/MoInstancePointer.h"
#include "app/shell/MoDialog.h"

class MoVector3;
class TEdit;
class TLabel;
class TLayout;
class TStyleBook;

class TAnimationResizerForm : public MoDialog {
    MO_DECLARE_CLASS(TAnimationResizerForm)
public:
    explicit TAnimationResizerForm(TComponent* owner);
    ~TAnimationResizerForm() override;

    void reset();
    // The three fields show the factors.
    void setParams(const MoVector3& factors);

    // Form resource fields.
    TStyleBook* StyleBook1 = nullptr;
    TLayout* TopLayout = nullptr;
    TLabel* TopLabel = nullptr;
    TEdit* XNumberBox = nullptr;
    TEdit* YNumberBox = nullptr;
    TEdit* ZNumberBox = nullptr;

    void FormDestroy(TObject* sender);

private:
    // Last: the window leaves its global before the rest of it goes.
    MoInstancePointer<TAnimationResizerForm> instance_;
};

extern TAnimationResizerForm* AnimationResizerForm;
