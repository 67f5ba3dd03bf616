#pragma once
// The modal choice of the tags a set of items carries: every tag of the
// list a row with a box, checked when every item carries it, empty when
// none does, mixed (a dimmed check) when some do. New tags can be added and
// rows deleted with the Delete key. OK hands back the names to give to all
// items, those to take from all, and the list when tags were added or
// deleted; mixed names stay as each item has them. Cancel writes nothing.
// One for the run (gTagSelector).

#include "app/dialogs/MoTagListDialog.h"
#include "app/editing/hosts/MoDialogHost.h"
#include "app/foundation/MoInstancePointer.h"
#include "platform/ui/StdCtrls.h"

// A row's box with three states kept in its tag: 0 unchecked, 1 checked,
// 2 mixed; a click moves 0 → 1 → 2 → 0 when mixed is allowed, else 0 ↔ 1.
class CheckBoxEx_ : public TCheckBox {
public:
    explicit CheckBoxEx_(TComponent* owner);

    int state() const { return static_cast<int>(Tag()); }
    // Shows the state (mixed: checked at opacity 0.7).
    void onUpdate(TObject* sender);
    // The box toggled: the next state of the cycle.
    void onChange(TObject* sender);

    bool updating_ = false;
    bool changing_ = false;
    bool allowMixed_ = false;
};

class TTagSelector : public MoTagListDialog {
    MO_DECLARE_CLASS(TTagSelector)
public:
    explicit TTagSelector(TComponent* owner);
    ~TTagSelector() override;

    // Modal at the mouse over a copy of params.vocabulary and the tags of
    // params.items. True on OK, with attach, detach, vocabulary and
    // vocabularyChanged written; false writes nothing.
    bool Open(MoTagSelectorParams* params);

    CheckBoxEx_* box(int row) const;

    void TagListBoxDblClick(TObject* sender) {}
    void EditButtonClick(TObject* sender) {}
    void OkButtonClick(TObject* sender) override;

protected:
    MoTagListItem* createTagListItem(MoTag* tag) override;
    void tagAdded(MoTagListItem* row) override;
    void tagDeleted(const MoTag& tag) override;

private:
    MoTagSelectorParams* params_ = nullptr;
    bool modified_ = false;
    // Last: the window leaves its global before the rest of it goes.
    MoInstancePointer<TTagSelector> instance_;
};

extern TTagSelector* gTagSelector;

// The selector on the record; false without one or when cancelled.
bool MoOpenTagSelector(MoTagSelectorParams& params);
