/*
 * Turns a combo box into a tag picker by taking over its popup, close and key handlers and filling
 * it with coloured items that carry their tag's name. Opening the list records the current index;
 * closing compares with it and tells the owner only when the name changed too. The interfaces sit
 * in a static map keyed by combo box, so the bound handlers keep their target. A box must be bound
 * by init before the other methods are used.
 */
#include "app/shell/MoTagListComboBox.h"

#include "app/foundation/MoStringTable.h"
#include "app/model/MoTag.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Shapes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace {

std::map<TComboBox*, std::unique_ptr<MoTagListInterface>>& registry() {
    static std::map<TComboBox*, std::unique_ptr<MoTagListInterface>> interfaces;
    return interfaces;
}

// Packs the channels as 0xAARRGGBB: a 255, r 16, g 32, b 48 gives 0xFF102030.
TAlphaColor argbOf(const MoRgba<unsigned char>& c) {
    return (TAlphaColor(c.a) << 24) | (TAlphaColor(c.r) << 16) | (TAlphaColor(c.g) << 8) | TAlphaColor(c.b);
}

// The 1 × 1 bitmap only supplies a canvas to measure with; nothing is drawn on it.
float textWidth(const UnicodeString& text, float fontSize) {
    TBitmap scratch(1, 1);
    TCanvas* canvas = scratch.Canvas();
    canvas->Font()->SetSize(fontSize);
    return canvas->TextWidth(text);
}

} // namespace

MoTagListInterface* MoApplyComboBoxAsTagList(TComboBox* box, const MoSetTagListToComboBoxParams* params) {
    auto& entry = registry()[box];
    // An existing object is reset by assignment, not reallocated, so a pointer returned earlier
    // for the same box stays valid.
    if (!entry) entry = std::make_unique<MoTagListInterface>();
    *entry = MoTagListInterface();
    if (params) entry->params = *params;
    entry->init(box);
    return entry.get();
}

void MoTagListInterface::init(TComboBox* box) {
    comboBox = box;
    box->OnPopup = TNotifyEvent(this, &MoTagListInterface::onPopup);
    box->OnKeyDown = TKeyEvent(this, &MoTagListInterface::onKeyDown);
    box->OnClosePopup = TNotifyEvent(this, &MoTagListInterface::onClosePopup);
}

void MoTagListInterface::setTagList(const std::vector<MoTag>& tags, bool withNoTags) {
    // The recorded index refers to entries about to be removed. selectedTag is left alone;
    // selecting an entry afterwards is up to the caller.
    itemIndexAtPopup = -1;
    comboBox->Clear();
    std::vector<MoTag> shown = tags;
    if (withNoTags) {
        MoTag none;
        none.name = stringTableText(u"NoTags");
        none.color = MoRgba<unsigned char>(0, 0, 0, 0);
        shown.push_back(none);
    }
    float widest = 128;
    for (const MoTag& tag : shown) {
        auto* item = new TListBoxItem(comboBox->Owner());
        auto* background = new TRectangle(item);
        background->SetName(u"bg");
        // Background and text ignore the mouse, so that a click reaches the list item itself.
        background->SetHitTest(false);
        background->Fill()->SetColor(argbOf(tag.color));
        background->Stroke()->SetKind(TBrushKind::None);
        background->SetXRadius(4);
        background->SetYRadius(4);
        const float width = textWidth(tag.name, 12) + 8;
        // A text measuring 150.5 gets a background 158.5 wide and counts as 158, making every item
        // 158 + 16 = 174 wide. With short texts only, the floor of 128 gives 144.
        widest = std::max(widest, std::trunc(width));
        background->SetBounds(1, 1, width, 24 - 2);
        item->AddObject(background);
        auto* text = new TText(background);
        text->SetName(u"text");
        text->SetAlign(TAlignLayout::Client);
        text->SetHitTest(false);
        text->SetColor(argbOf(tag.textColor()));
        text->TextSettings()->Font()->SetSize(12);
        text->TextSettings()->SetHorzAlign(TTextAlign::Leading);
        text->TextSettings()->SetVertAlign(TTextAlign::Center);
        text->TextSettings()->SetWordWrap(false);
        text->Padding()->SetLeft(3);
        text->SetText(tag.name);
        background->AddObject(text);
        // The key that selectTag, selectIndex and onClosePopup read back.
        item->SetTagString(tag.name);
        comboBox->AddObject(item);
    }
    comboBox->SetItemWidth(widest + 16);
    comboBox->SetItemHeight(24);
}

int MoTagListInterface::selectTag(const UnicodeString& name) {
    for (int i = 0; i < comboBox->Count(); ++i)
        if (comboBox->ListItems(i)->TagString() == name) {
            comboBox->SetItemIndex(i);
            selectedTag = name;
            return i;
        }
    selectedTag = UnicodeString();
    return -1;
}

void MoTagListInterface::selectIndex(int index) {
    if (index < 0 || index >= comboBox->Count()) return;
    comboBox->SetItemIndex(index);
    selectedTag = comboBox->ListItems(index)->TagString();
}

void MoTagListInterface::clearSelection() {
    selectedTag = UnicodeString();
    itemIndexAtPopup = -1;
    comboBox->SetItemIndex(-1);
}

void MoTagListInterface::popup() {
    // The key handler is off while the list opens, so a key event raised inside DropDown does not
    // reach onKeyDown.
    const TKeyEvent handler = comboBox->OnKeyDown;
    comboBox->OnKeyDown = TKeyEvent();
    comboBox->DropDown();
    comboBox->OnKeyDown = handler;
}

void MoTagListInterface::onPopup(TObject*) {
    comboBox->ListBox()->SetStyleLookup(u"tagfilter_combopopupstyle");
    itemIndexAtPopup = comboBox->ItemIndex();
}

void MoTagListInterface::onClosePopup(TObject*) {
    if (comboBox->ItemIndex() == itemIndexAtPopup) return;
    // Taking the new index makes a repeated call stop at the test above. Two entries may share a
    // name: opened at 1 and closed at 3, both "Red", the index becomes 3 but the owner is not
    // called.
    itemIndexAtPopup = comboBox->ItemIndex();
    TListBoxItem* selected = comboBox->Selected();
    const UnicodeString tag = selected ? selected->TagString() : UnicodeString();
    if (tag == selectedTag) return;
    selectedTag = tag;
    if (params.onChangeAtPopupClose) params.onChangeAtPopupClose(comboBox);
}

void MoTagListInterface::onKeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState) {
    // With the old index back, the close that follows sees no difference and reports nothing.
    if (key == vkEscape && comboBox->IsDroppedDown()) comboBox->SetItemIndex(itemIndexAtPopup);
    // Return on a closed list commits an index changed without opening it; key 0 marks the key as
    // handled. On an open list, Return is left to the combo box.
    if (key == vkReturn && !comboBox->IsDroppedDown()) {
        onClosePopup(comboBox);
        key = 0;
    }
}
