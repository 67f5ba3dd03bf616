#pragma once
// The attribute kinds whose changeless keys the key optimiser removes: one
// check row per kind the project's player supports, checked as the
// caller's parameters say. Its TopLayout shows inside the animation
// selector, which the launcher opens (MoOpenKeyOptimizerDialog). One
// instance for the run.

#include "app/foundation/MoAttributeKind.h"
#include "app/foundation/MoInstancePointer.h"
#include "app/model/MoAttributeUndo.h"
#include "app/shell/MoDialog.h"

#include <map>

class MoProject;
class TButton;
class TCheckBox;
class TLabel;
class TLayout;
class TListBox;
class TStyleBook;

class TKeyOptimizerForm : public MoDialog {
    MO_DECLARE_CLASS(TKeyOptimizerForm)
public:
    explicit TKeyOptimizerForm(TComponent* owner);
    ~TKeyOptimizerForm() override;

    // No rows (the selection stays until the next init).
    void reset();
    // An empty selection and one row per supported kind, in the table's
    // order, checked when the parameters hold it.
    void init(MoProject* project, const MoKeyOptimizerParams& params);
    void onClose(int result);
    // The kinds checked now.
    MoKeyOptimizerParams selection;
    // The row of each listed kind.
    std::map<MoAttributeKind, TCheckBox*> checkBoxes;

    // Form resource fields.
    TStyleBook* StyleBook1 = nullptr;
    TLayout* TopLayout = nullptr;
    TLabel* TopLabel = nullptr;
    TListBox* AttrListBox = nullptr;
    TButton* AllButton = nullptr;
    TButton* ClearButton = nullptr;

    void FormCreate(TObject* sender);
    void FormDestroy(TObject* sender);
    void AttrListBoxChangeCheck(TObject* sender);
    void AttrListBoxChange(TObject* sender);
    void AttrListBoxKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void AllButtonClick(TObject* sender);
    void ClearButtonClick(TObject* sender);

private:
    MoProject* project_ = nullptr;
    // Last: the window leaves its global before the rest of it goes.
    MoInstancePointer<TKeyOptimizerForm> instance_;
};

extern TKeyOptimizerForm* KeyOptimizerForm;
