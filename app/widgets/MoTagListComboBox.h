#pragma once
// A combo box turned into a list of tags: each entry a rounded rectangle in
// the tag's colour with its name in a readable colour; Escape restores the
// entry of the moment the list dropped down, Return commits; the owner
// hears once the chosen tag changed when the list closes or the closed box
// is moved by a key or the wheel. One interface per combo box, kept for
// the program's lifetime.

#include "platform/rtl/UnicodeString.h"
#include "platform/ui/Events.h"

#include <vector>

class MoTag;
class TComboBox;

struct MoSetTagListToComboBoxParams {
    // Called with the combo box after the chosen tag changed.
    TNotifyEvent onChangeAtPopupClose;
};

class MoTagListInterface {
public:
    // Installs the combo box's drop-down, key and close handlers.
    void init(TComboBox* box);
    // Rebuilds the entries; with `withNoTags` an entry named by the UI text
    // of "NoTags" (transparent) comes last.
    void setTagList(const std::vector<MoTag>& tags, bool withNoTags);
    // Selects the first entry of that name and returns its index; -1 (and
    // no tag chosen) when none has it.
    int selectTag(const UnicodeString& name);
    // Selects the entry; an index out of range does nothing.
    void selectIndex(int index);
    void clearSelection();
    // Drops the list down.
    void popup();

    UnicodeString selectedTag;
    MoSetTagListToComboBoxParams params;
    TComboBox* comboBox = nullptr;
    int itemIndexAtPopup = -1;

private:
    void onPopup(TObject* sender);
    void onClosePopup(TObject* sender);
    void onKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
};

// Makes the combo box a tag list (replacing an earlier interface of the same
// box) and returns its interface, valid for the program's lifetime. The
// parameters are copied; null gives no change handler.
MoTagListInterface* MoApplyComboBoxAsTagList(TComboBox* box, const MoSetTagListToComboBoxParams* params);

// A tag list of plain texts, each a tag of the default colour, with the
// handler told when the choice changed.
void MoAddCustomComboBoxItems(TComboBox* box, const std::vector<UnicodeString>& texts, TNotifyEvent handler);
