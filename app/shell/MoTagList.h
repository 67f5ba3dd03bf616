#pragma once
// Combo boxes that pick one tag: each entry a rounded rectangle in the
// tag's colour with its name in a readable colour; Escape restores the
// choice of the open list, Return commits it, and the owner hears once the
// chosen tag changed when the list closes.

#include "app/model/MoTag.h"
#include "platform/ui/Events.h"

#include <cstdint>
#include <vector>

class TComboBox;

struct MoSetTagListToComboBoxParams {
    // Called with the combo box after the chosen tag changed.
    TNotifyEvent onChangeAtPopupClose;
};

class MoTagListInterface {
public:
    // Binds the combo box and takes over its drop-down and key handlers.
    void init(TComboBox* comboBox);
    // The entries of the tags, in order; "(No Tags)" (transparent) last when
    // asked for.
    void setTagList(const std::vector<MoTag>& tags, bool withNoTags);
    // The first entry of the name; -1 (and no chosen tag) when none.
    int selectTag(const UnicodeString& name);
    void selectIndex(int index);
    void clearSelection();
    // Opens the drop-down.
    void popup();

    void onPopup(TObject* sender);
    void onClosePopup(TObject* sender);
    void onKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);

    // The chosen tag's name; empty when none.
    UnicodeString selectedTag;
    MoSetTagListToComboBoxParams params;
    TComboBox* comboBox = nullptr;
    std::int32_t itemIndexAtPopup = -1;
};

// Makes the combo box a tag list (again: the earlier interface of the same
// box is replaced in place) and returns its interface, which lives as long
// as the program. Parameters may be null.
MoTagListInterface* MoApplyComboBoxAsTagList(TComboBox* comboBox, const MoSetTagListToComboBoxParams* params);

// A tag list of plain texts, each a tag of the default colour, with the
// handler told when the choice changed.
void MoAddCustomComboBoxItems(TComboBox* comboBox, const std::vector<UnicodeString>& texts, TNotifyEvent handler);
