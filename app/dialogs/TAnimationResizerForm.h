#pragma once
// The resize factors of the animation resizer: x, y and z as decimal
// numbers. Its TopLayout shows inside the animation selector, which the
// launcher opens (MoOpenAnimationResizerDialog). One instance for the run.

#include "platform/ui/Forms.h"

class MoVector3;
class TEdit;
class TLayout;
class TStyleBook;

class TAnimationResizerForm : public TForm {
    MO_DECLARE_CLASS(TAnimationResizerForm)
public:
    explicit TAnimationResizerForm(TComponent* owner);
    ~TAnimationResizerForm() override;

    // Back to factors 1, 1, 1.
    void reset();
    void load(const MoVector3& factors);
    // The three fields as decimal numbers in the C locale (0 where a field
    // holds no number).
    void read(MoVector3& factors) const;

    // Form resource fields.
    TStyleBook* StyleBook1 = nullptr;
    TLayout* TopLayout = nullptr;
    TEdit* XNumberBox = nullptr;
    TEdit* YNumberBox = nullptr;
    TEdit* ZNumberBox = nullptr;
};

extern TAnimationResizerForm* AnimationResizerForm;
