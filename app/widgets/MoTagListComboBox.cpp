/*
 * Fills a combo box with coloured tag entries and tells its owner when another tag has been
 * chosen. A box must first go through MoApplyComboBoxAsTagList, which stores its interface in a
 * map and binds the popup, key and close handlers to it; setTagList then builds the entries. Each
 * entry carries its name as tag string, and selecting by name or index and closing the list all
 * read the choice from there. The close handler compares itemIndexAtPopup and selectedTag with the
 * box to decide whether to call the owner.
 */
#include "app/widgets/MoTagListComboBox.h"

#include "app/foundation/MoStringTable.h"
#include "app/model/MoTag.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Platform.h"
#include "platform/ui/Shapes.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr float kNarrowestItem = 128;

// Map nodes keep their address when others are added and nothing here erases one, so the pointers
// handed out and the handlers bound to an entry stay valid.
std::map<TComboBox*, MoTagListInterface>& tagLists() {
    static std::map<TComboBox*, MoTagListInterface> lists;
    return lists;
}

// Equal within a relative tolerance (single precision).
bool nearlyEqual(float a, float b) {
    // At 1000 the tolerance is 0.00125; two zeros would give 0, hence the tiny fixed one.
    const float tolerance = std::max(std::fabs(a), std::fabs(b)) * 1.25e-6f;
    return std::fabs(a - b) <= (tolerance == 0 ? 6.25e-37f : tolerance);
}

}  // namespace

MoTagListInterface* MoApplyComboBoxAsTagList(TComboBox* comboBox, const MoSetTagListToComboBoxParams* params) {
    MoTagListInterface fresh;
    if (params) fresh.params = *params;
    MoTagListInterface& entry = tagLists()[comboBox];
    // Overwriting the whole entry drops the choice of an earlier interface at the same address.
    // init must follow, on the entry and not on fresh, because the handlers keep the object's
    // address.
    entry = fresh;
    entry.init(comboBox);
    return &entry;
}

void MoTagListInterface::init(TComboBox* box) {
    comboBox = box;
    box->OnPopup = TNotifyEvent(this, &MoTagListInterface::onPopup);
    box->OnKeyDown = TKeyEvent(this, &MoTagListInterface::onKeyDown);
    box->OnClosePopup = TNotifyEvent(this, &MoTagListInterface::onClosePopup);
}

// selectedTag outlives the rebuild, so picking the same name among the new entries is no change
// for the owner.
void MoTagListInterface::setTagList(const std::vector<MoTag>& tags, bool withNoTags) {
    itemIndexAtPopup = -1;
    comboBox->Clear();
    std::vector<MoTag> list = tags;
    if (withNoTags) {
        MoTag none;
        none.name = stringTableText(u"NoTags");
        none.color = MoRgba<unsigned char>(0, 0, 0, 0);
        list.push_back(none);
    }
    TComponent* owner = comboBox->Root() ? static_cast<TComponent*>(comboBox->Root()) : comboBox;
    float widest = kNarrowestItem;
    for (const MoTag& tag : list) {
        auto* item = new TListBoxItem(owner);
        // The closed box shows the name; the entry itself shows its label.
        item->SetText(tag.name);
        // Colour 0 is fully transparent, so the item's own text does not show behind the label.
        item->SetFontColor(0);
        auto* back = new TRectangle(item);
        back->SetAlign(TAlignLayout::Client);
        back->Fill()->SetColor(tag.color.toAlphaColor());
        back->SetHitTest(false);
        back->SetName(u"bg");
        item->AddObject(back);
        auto* name = new TText(item);
        name->SetAlign(TAlignLayout::Client);
        name->SetColor(tag.textColor().toAlphaColor());
        name->Font()->SetSize(12);
        name->SetHitTest(false);
        name->SetHorzTextAlign(TTextAlign::Leading);
        name->SetVertTextAlign(TTextAlign::Center);
        name->Padding()->SetLeft(3);
        name->SetText(tag.name);
        name->SetWordWrap(false);
        name->SetName(u"text");
        // The alignment ends here so that the width and bounds set below hold.
        back->SetAlign(TAlignLayout::None);
        const float width = name->TextSize().cx + 8;
        back->SetWidth(width);
        // A name 142.7 wide gives a rectangle of 150.7, a widest of 150 and an item width of 166;
        // with short names the item width is 128 + 16 = 144.
        if (width > widest) widest = std::trunc(width);
        back->SetBounds(1, 1, back->Width(), back->Height() - 2);
        back->Stroke()->SetKind(TBrushKind::None);
        back->SetXRadius(4);
        back->SetYRadius(4);
        back->AddObject(name);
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
    TKeyEvent handler = comboBox->OnKeyDown;
    // With the list closed, onKeyDown would commit and zero the Return before the box could drop
    // down on it, so it is taken off for this one key.
    comboBox->OnKeyDown = nullptr;
    Word key = vkReturn;
    char16_t none = 0;
    comboBox->KeyDown(key, none, TShiftState());
    comboBox->OnKeyDown = handler;
}

void MoTagListInterface::onPopup(TObject*) {
    comboBox->ListBox()->SetStyleLookup(u"tagfilter_combopopupstyle");
    itemIndexAtPopup = comboBox->ItemIndex();
}

void MoTagListInterface::onClosePopup(TObject*) {
    if (comboBox->ItemIndex() == itemIndexAtPopup) return;
    itemIndexAtPopup = comboBox->ItemIndex();
    const UnicodeString tag = comboBox->Selected() ? comboBox->Selected()->TagString() : UnicodeString();
    // The index can differ while the tag does not: after selectTag or selectIndex on the closed
    // box, or between two entries of one name. The owner is not called then.
    if (tag == selectedTag) return;
    selectedTag = tag;
    if (params.onChangeAtPopupClose) params.onChangeAtPopupClose(comboBox);
}

void MoTagListInterface::onKeyDown(TObject*, Word& key, char16_t&, TShiftState) {
    const bool open = comboBox->IsDroppedDown();
    // The index goes back before the list closes, so onClosePopup finds nothing changed.
    if (key == vkEscape && open) comboBox->SetItemIndex(itemIndexAtPopup);
    if (key == vkReturn && !open) {
        onClosePopup(comboBox);
        key = 0;
        return;
    }
    if ((key == vkLeft || key == vkUp || key == vkRight || key == vkDown) && open) {
        // The item under the pointer must not take the choice from the keys.
        TCommonCustomForm* popup = comboBox->ListBox()->Root();
        if (!popup) return;
        const TPointF pointer = MoGetMousePos();
        const float left = float(popup->Left()), top = float(popup->Top());
        // The right and bottom edges lie outside: with a popup from 100 to 300, a pointer at 150
        // moves to 300, which no longer counts as inside.
        const float right = left + float(popup->Width()), bottom = top + float(popup->Height());
        if ((pointer.X >= left || nearlyEqual(pointer.X, left)) && (pointer.Y >= top || nearlyEqual(pointer.Y, top)) &&
            pointer.X < right && pointer.Y < bottom)
            MoSetMousePos(TPointF(std::trunc(right), std::trunc(pointer.Y)));
    }
}

void MoAddCustomComboBoxItems(TComboBox* comboBox, const std::vector<UnicodeString>& texts, TNotifyEvent handler) {
    MoSetTagListToComboBoxParams params;
    params.onChangeAtPopupClose = std::move(handler);
    MoTagListInterface* list = MoApplyComboBoxAsTagList(comboBox, &params);
    std::vector<MoTag> tags;
    for (const UnicodeString& text : texts) {
        MoTag tag;
        tag.name = text;
        tags.push_back(tag);
    }
    list->setTagList(tags, false);
}
