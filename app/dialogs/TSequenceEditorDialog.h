#pragma once
// The modal editor of one sequence: its number and name (each made unique
// within the sequence's pack when the box is left and on close), its
// playback type and its items (add, edit in the item editor, remove, move).
// Items whose animation the current project lacks show in red. It works on
// a copy (SetSequence, MoShowModal, GetSequence after OK), written on every
// close; the caller applies it. Made by its opener for one use.

#include "app/project/MoSequence.h"
#include "app/shell/MoDialog.h"

class TButton;
class TEdit;
class TGroupBox;
class TListBox;
class TPopupBox;

class TSequenceEditorDialog : public MoDialog {
    MO_DECLARE_CLASS(TSequenceEditorDialog)
public:
    explicit TSequenceEditorDialog(TComponent* owner);

    void SetSequence(const MoSequence& sequence) { sequence_.copy(sequence); }
    MoSequence& GetSequence() { return sequence_; }

    void UpdatePopupBoxType();
    void UpdateListBoxList();
    // Unique within the owning pack (the copy's own number and name do not
    // count); as wanted without a pack.
    int GetSafeIndex(int index) const;
    UnicodeString GetSafeName(const UnicodeString& name) const;

    // Form resource fields.
    TGroupBox* GroupBoxIndex = nullptr;
    TEdit* TextBoxIndex = nullptr;
    TGroupBox* GroupBoxName = nullptr;
    TEdit* TextBoxName = nullptr;
    TGroupBox* GroupBoxType = nullptr;
    TPopupBox* ComboBoxType = nullptr;
    TGroupBox* GroupBoxList = nullptr;
    TListBox* ListBoxList = nullptr;
    TButton* ButtonAddItem = nullptr;
    TButton* ButtonEditItem = nullptr;
    TButton* ButtonRemoveItem = nullptr;
    TButton* ButtonMoveUp = nullptr;
    TButton* ButtonMoveDown = nullptr;
    TButton* ButtonOK = nullptr;
    TButton* ButtonCancel = nullptr;

    void FormShow(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void ButtonOKClick(TObject* sender);
    void ButtonAddItemClick(TObject* sender);
    void ButtonEditItemClick(TObject* sender);
    void ButtonRemoveItemClick(TObject* sender);
    void ButtonMoveUpClick(TObject* sender);
    void ButtonMoveDownClick(TObject* sender);
    void ListBoxListDblClick(TObject* sender);
    void TextBoxIndexExit(TObject* sender);
    void TextBoxNameExit(TObject* sender);

private:
    // Exchanges the selected item with its neighbour and selects it there.
    void moveSelected(int step);

    MoSequence sequence_;
};

// A row: "pack : anim  <count>".
UnicodeString GetListBoxItemText(const MoSequenceItem& item);
// The rows of items in white, those whose animation the current project
// lacks in red.
void SetListBoxItemStyleAll(TListBox* list, const std::vector<MoSequenceItem>& items);

// The sequence editor on a copy of the sequence, modal at the owner; true
// on OK with edited holding the result.
bool MoOpenSequenceEditor(TComponent* owner, const MoSequence& sequence, MoSequence& edited);
