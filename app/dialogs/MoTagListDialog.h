#pragma once
// What the tag organiser and the tag selector share: a list of tags as
// coloured pills in a working copy, the tag editor to add one (a name used
// in the list is refused and the editor opens again where it was), the
// Delete key, Escape and Enter, and the window's least size. The working
// list keeps its elements in place, so rows point at their tags.

#include "app/model/MoTag.h"
#include "app/shell/MoDialog.h"
#include "platform/ui/ListBox.h"

#include <list>
#include <vector>

class TButton;
class TCheckBox;
class TRectangle;
class TText;

// One row: the pill "bg" in the tag's colour holding the name "text".
class MoTagListItem : public TListBoxItem {
public:
    MoTagListItem(MoTag* tag, float left);

    // The pill and the name from the tag again.
    void update();

    MoTag* tag;
    TRectangle* bg = nullptr;
    TText* text = nullptr;
    // The selector's box before the pill, else null.
    TCheckBox* check = nullptr;
};

class MoTagListDialog : public MoDialog {
    MO_DECLARE_CLASS(MoTagListDialog)
public:
    static constexpr float kMinWidth = 180;
    static constexpr float kMinHeight = 220;
    static constexpr float kRowHeight = 24;

    explicit MoTagListDialog(TComponent* owner);

    // The first tag of that name (exact comparison), or null.
    static MoTag* findTagByName(std::list<MoTag>& tags, const UnicodeString& name);

    const std::list<MoTag>& tags() const { return tags_; }
    MoTagListItem* row(int index) const;

    // Form resource fields.
    TListBox* TagListBox = nullptr;
    TButton* AddButton = nullptr;
    TButton* EditButton = nullptr;
    TButton* DeleteButton = nullptr;
    TButton* SortButton = nullptr;
    TButton* OkButton = nullptr;
    TButton* CancelButton = nullptr;

    void FormCreate(TObject* sender);
    void FormShow(TObject* sender);
    void FormResize(TObject* sender);
    void FormKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void TagListBoxKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void TagListBoxChange(TObject* sender) {}
    void AddButtonClick(TObject* sender);
    void DeleteButtonClick(TObject* sender);
    virtual void OkButtonClick(TObject* sender) = 0;

protected:
    // Binds the shared fields and handlers; the form's resource follows.
    void bindShared();
    // The working copy of the tags, the caption, the place at the mouse, the
    // rows and the result.
    void prepare(const std::vector<MoTag>& input, const UnicodeString& caption);
    // The modal run; result_ afterwards.
    bool runModal();
    void rebuildRows();
    virtual MoTagListItem* createTagListItem(MoTag* tag);
    // The tag editor on the tag until its name is free in the list (another
    // tag than self) or it is cancelled: false then.
    bool editUntilFree(MoTag& tag, const MoTag* self);
    std::list<MoTag>::iterator findTagIterator(const MoTag* tag);

    // After an add (the new row selected) and after a delete.
    virtual void tagAdded(MoTagListItem* row) = 0;
    virtual void tagDeleted(const MoTag& tag) = 0;

    std::list<MoTag> tags_;
    UnicodeString defaultCaption_;
    bool result_ = false;
    bool resizing_ = false;
};

// The tags in their order, as a list of values.
std::vector<MoTag> MoTagsOf(const std::list<MoTag>& tags);
