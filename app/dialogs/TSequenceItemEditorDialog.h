#pragma once
// The modal editor of one sequence item: the animation pack and the
// animation (setup animations left out) chosen among those of the current
// project, and the repeat count (1 to 999999). OK closes it only while a
// pack and an animation are chosen; the item is read after OK. Made by the
// sequence editor for one use.

#include "app/project/MoSequence.h"
#include "app/shell/MoDialog.h"

class MoAnime;
class MoAnimePack;
class TButton;
class TEdit;
class TGroupBox;
class TListBox;

class TSequenceItemEditorDialog : public MoDialog {
    MO_DECLARE_CLASS(TSequenceItemEditorDialog)
public:
    explicit TSequenceItemEditorDialog(TComponent* owner);

    void SetSequenceItem(const MoSequenceItem& item) { sequenceItem = item; }
    MoSequenceItem& GetSequenceItem() { return sequenceItem; }

    // Both lists have a selected row, each showing its pack or animation.
    bool IsAnimationSelected() const;
    void UpdateButtonOK();
    void UpdateListBoxAnimationPack();
    void UpdateListBoxAnimation();

    MoAnimePack* selectedPack() const;
    MoAnime* selectedAnime() const;

    // Form resource fields.
    TGroupBox* GroupBoxAnimationPack = nullptr;
    TListBox* ListBoxAnimationPack = nullptr;
    TGroupBox* GroupBoxAnimation = nullptr;
    TListBox* ListBoxAnimation = nullptr;
    TGroupBox* GroupBoxRepeatCount = nullptr;
    TEdit* TextBoxRepeatCount = nullptr;
    TButton* ButtonOK = nullptr;
    TButton* ButtonCancel = nullptr;

    void FormShow(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void ButtonOKClick(TObject* sender);
    void ListBoxAnimationPackChange(TObject* sender);
    void ListBoxAnimationChange(TObject* sender);

private:
    MoSequenceItem sequenceItem;
};

// The row texts: the pack's and the animation's name.
UnicodeString GetListBoxItemText(const MoAnimePack& pack);
UnicodeString GetListBoxItemText(const MoAnime& anime);
// The position of the first row of exactly that text; -1 without a list or
// rows, 0 when no row has it.
int FindListBoxItemIndex(const TListBox* list, const UnicodeString& text);
