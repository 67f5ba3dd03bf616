#pragma once
// The attribute kinds whose keys the key optimiser thins out, one check
// box row per kind. Its TopLayout shows inside the animation selector,
// which the launcher opens (MoOpenKeyOptimizerDialog). One instance for
// the run.

#include "app/foundation/MoAttributeKind.h"
#include "platform/ui/Forms.h"

#include <set>

class MoKeyOptimizerParams;
class MoProject;
class TButton;
class TLayout;
class TListBox;
class TStyleBook;

class TKeyOptimizerForm : public TForm {
    MO_DECLARE_CLASS(TKeyOptimizerForm)
public:
    explicit TKeyOptimizerForm(TComponent* owner);
    ~TKeyOptimizerForm() override;

    // No rows.
    void reset();
    // One row per kind the optimiser knows, checked when the parameters
    // hold it.
    void init(MoProject* project, const MoKeyOptimizerParams& params);
    // The checked kinds.
    std::set<MoAttributeKind> kinds() const;
    // Checks or clears every row.
    void checkAll(bool checked);

    // Form resource fields.
    TStyleBook* StyleBook1 = nullptr;
    TLayout* TopLayout = nullptr;
    TListBox* KindList = nullptr;
    TButton* AllButton = nullptr;
    TButton* NoneButton = nullptr;

    void AllButtonClick(TObject* sender);
    void NoneButtonClick(TObject* sender);

private:
    std::vector<MoAttributeKind> rowKinds_;
};

extern TKeyOptimizerForm* KeyOptimizerForm;
