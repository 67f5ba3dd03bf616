/*
 * Keeps a working list of tags and a list box whose rows point into it, both in the same order.
 * prepare copies the caller's tags and builds the rows, then runModal shows the form and returns
 * result_. Adding and deleting change the list and the box together and report to the derived
 * class through tagAdded and tagDeleted. Because rows hold raw pointers to list elements, a tag
 * may be erased only if its row goes too.
 */
#include "app/dialogs/MoTagListDialog.h"

#include "app/dialogs/TTagEditor.h"
#include "app/foundation/MoAssert.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoStringTable.h"
#include "app/shell/MoDialogKeys.h"
#include "app/shell/MoFormTexts.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Platform.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

#include <algorithm>

MO_DEFINE_CLASS(MoTagListDialog, MoDialog)

// ---- rows

MoTagListItem::MoTagListItem(MoTag* tag, float left) : TListBoxItem(nullptr), tag(tag) {
    SetStyleLookup(u"ProjectOptionAttributeItemStyle");
    SetHeight(MoTagListDialog::kRowHeight);
    // The row owns bg and bg owns text, so deleting the row frees both.
    bg = new TRectangle(this);
    bg->SetParent(this);
    bg->Stroke()->SetKind(TBrushKind::None);
    bg->SetXRadius(4);
    bg->SetYRadius(4);
    // With hit testing off here and on the text, a click on the pill reaches the row and selects
    // it.
    bg->SetHitTest(false);
    bg->Position()->SetPoint(TPointF(left + 1, 1));
    text = new TText(bg);
    text->SetParent(bg);
    text->SetAlign(TAlignLayout::Client);
    text->Margins()->SetLeft(3);
    text->Font()->SetSize(12);
    text->SetHorzTextAlign(TTextAlign::Leading);
    text->SetVertTextAlign(TTextAlign::Center);
    text->SetWordWrap(false);
    text->SetHitTest(false);
    update();
}

void MoTagListItem::update() {
    bg->Fill()->SetColor(tag->color.toAlphaColor());
    text->SetColor(tag->textColor().toAlphaColor());
    text->SetText(tag->name);
    // Measured last, since the width depends on the new name: a text 40 wide gives a pill of 48,
    // with 3 before the text and 5 after. The height of 22 leaves 1 free above and below in a row
    // of 24.
    bg->SetSize(text->TextSize().cx + 8, MoTagListDialog::kRowHeight - 2);
}

std::vector<MoTag> MoTagsOf(const std::list<MoTag>& tags) { return std::vector<MoTag>(tags.begin(), tags.end()); }

// ---- the dialog

MoTagListDialog::MoTagListDialog(TComponent* owner) : MoDialog(owner, EndKeys::dialog) {}

// The strings are the keys by which the form's resource finds fields and handlers, so a rename
// must be made on both sides. No click handler is bound here for EditButton, SortButton or
// CancelButton.
void MoTagListDialog::bindShared() {
    BindField(u"TagListBox", TagListBox);
    BindField(u"AddButton", AddButton);
    BindField(u"EditButton", EditButton);
    BindField(u"DeleteButton", DeleteButton);
    BindField(u"SortButton", SortButton);
    BindField(u"OkButton", OkButton);
    BindField(u"CancelButton", CancelButton);
    BindHandler(u"FormCreate", &MoTagListDialog::FormCreate);
    BindHandler(u"FormShow", &MoTagListDialog::FormShow);
    BindHandler(u"FormClose", &MoTagListDialog::FormClose);
    BindHandler(u"FormResize", &MoTagListDialog::FormResize);
    BindHandler(u"FormKeyDown", &MoTagListDialog::FormKeyDown);
    BindHandler(u"TagListBoxKeyDown", &MoTagListDialog::TagListBoxKeyDown);
    BindHandler(u"TagListBoxChange", &MoTagListDialog::TagListBoxChange);
    BindHandler(u"AddButtonClick", &MoTagListDialog::AddButtonClick);
    BindHandler(u"DeleteButtonClick", &MoTagListDialog::DeleteButtonClick);
    BindHandler(u"OkButtonClick", &MoTagListDialog::OkButtonClick);
}

MoTag* MoTagListDialog::findTagByName(std::list<MoTag>& tags, const UnicodeString& name) {
    for (MoTag& tag : tags)
        if (tag.name == name) return &tag;
    return nullptr;
}

// Compares addresses, not names, so it finds the very element a row points at; end() means the tag
// is not in the working list.
std::list<MoTag>::iterator MoTagListDialog::findTagIterator(const MoTag* tag) {
    return std::find_if(tags_.begin(), tags_.end(), [tag](const MoTag& t) { return &t == tag; });
}

MoTagListItem* MoTagListDialog::row(int index) const {
    return dynamic_cast<MoTagListItem*>(TagListBox->ListItems(index));
}

// Rows of a rebuild and rows added later both come from here, so an override changes them alike.
MoTagListItem* MoTagListDialog::createTagListItem(MoTag* tag) { return new MoTagListItem(tag, 0); }

void MoTagListDialog::rebuildRows() {
    TagListBox->BeginUpdate();
    TagListBox->ClearSelection();
    TagListBox->Clear();
    for (MoTag& tag : tags_) createTagListItem(&tag)->SetParent(TagListBox);
    TagListBox->EndUpdate();
}

void MoTagListDialog::prepare(const std::vector<MoTag>& input, const UnicodeString& caption) {
    // Replacing the elements can leave older rows with dangling tag pointers, so rebuildRows must
    // run before a row is used again.
    tags_.assign(input.begin(), input.end());
    SetCaption(caption.IsEmpty() ? defaultCaption_ : caption);
    MoAdjustWindowPosAtMouseCursor(Application ? Application->MainForm() : nullptr, this);
    rebuildRows();
    // A run that nobody accepts thus returns false.
    result_ = false;
}

bool MoTagListDialog::runModal() {
    MoShowModal(this);
    return result_;
}

// When an existing tag is edited, pass a copy as tag and the list's element as self: the old name
// is restored from self, which must still hold it.
bool MoTagListDialog::editUntilFree(MoTag& tag, const MoTag* self) {
    if (!gTagEditor) return false;
    // Read once before the loop, because the mouse moves while the user works in the editor.
    const TPointF mouse = MoGetMousePos();
    for (;;) {
        if (!gTagEditor->Open(&tag, formatStringTableText(u"CellTagEditor_Caption"))) return false;
        const MoTag* other = findTagByName(tags_, tag.name);
        // With a null self every match is refused; otherwise a tag may keep its own name. Renaming
        // "Red" to a listed "Blue" shows the warning and starts again from "Red".
        if (!other || other == self) return true;
        MoShowMessageDirect_(u"Message_WarningOverlappedTagName", MoMsgDlgType::Warning, MoMsgDlgBtn::OK,
                             MoMsgDlgBtn::OK, {gMoNoArgsId});
        if (self) tag.name = self->name;
        // The editor opens again where it was.
        MoSetMousePos(mouse);
    }
}

void MoTagListDialog::AddButtonClick(TObject*) {
    MoTag tag;
    if (!editUntilFree(tag, nullptr)) return;
    MoTagListItem* selected = dynamic_cast<MoTagListItem*>(TagListBox->Selected());
    // Without a selection the tag goes to the end. With A selected in A, B, C, at points to B and
    // index is 1, which gives A, new, B, C.
    auto at = tags_.end();
    int index = TagListBox->Count();
    if (selected) {
        const auto it = findTagIterator(selected->tag);
        if (it == tags_.end()) assertFailed(u"it != tags_.end()", {UnicodeString()});
        else at = std::next(it);
        index = selected->ItemIndex() + 1;
    }
    // The row needs the address of the copy in the list, not of the local tag. Inserting into a
    // std::list moves no element, so the other rows' pointers stay valid.
    MoTag* added = &*tags_.insert(at, tag);
    MoTagListItem* row = createTagListItem(added);
    // InsertObject takes a position among Content's children, not an item index, so it is read
    // from the row now in that place. At the end there is no such row, and the child count
    // appends.
    TagListBox->Content()->InsertObject(index < TagListBox->Count() ? TagListBox->ListItems(index)->Index()
                                                                    : TagListBox->Content()->ChildrenCount(),
                                        row);
    TagListBox->SetItemIndex(row->ItemIndex());
    tagAdded(row);
}

void MoTagListDialog::DeleteButtonClick(TObject*) {
    auto* selected = dynamic_cast<MoTagListItem*>(TagListBox->Selected());
    if (!selected) return;
    // Read now, because the row is gone by the time the next selection is chosen.
    const int index = selected->ItemIndex();
    const auto it = findTagIterator(selected->tag);
    if (it == tags_.end()) {
        assertFailed(u"it != tags_.end()", {UnicodeString()});
    } else {
        // Must come before the erase, as it passes a reference to the element itself.
        tagDeleted(*it);
        tags_.erase(it);
    }
    delete selected;
    // Selects the row before the deleted one: after deleting 2 it is 1, after deleting 0 it is the
    // new 0. An emptied list selects nothing.
    if (TagListBox->Count() > 0) TagListBox->SetItemIndex(std::max(index - 1, 0));
}

// ---- keys and the window

void MoTagListDialog::FormKeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState) {
    MoCancelOrAcceptByKey(this, key, keyChar, [this] { OkButtonClick(this); });
}

void MoTagListDialog::TagListBoxKeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState) {
    if (key != vkDelete) return;
    DeleteButtonClick(this);
    // Clearing both marks the key as handled, so Delete has no further effect.
    key = 0;
    keyChar = 0;
}

void MoTagListDialog::FormCreate(TObject*) { MoArrangeDialogButtons(OkButton, CancelButton, nullptr); }

void MoTagListDialog::FormShow(TObject* sender) {
    MoDialog::FormShow(sender);
    AddButton->SetFocus();
}

void MoTagListDialog::FormResize(TObject*) {
    if (resizing_) return;
    // Setting the width or height can raise the resize event again; the flag makes that nested
    // call return at once.
    resizing_ = true;
    if (Width() < kMinWidth) SetWidth(static_cast<int>(kMinWidth));
    if (Height() < kMinHeight) SetHeight(static_cast<int>(kMinHeight));
    resizing_ = false;
}
