/*
 * Lets the user edit, sort, add and delete tags in a working list and keeps a log of it. Open
 * resets the log, has the base class prepare the list and notes each tag's name by its address;
 * the handlers then record edits and deletions as they happen. OK turns this into two accounts for
 * the caller: step by step, and net from opening to end. The net account rests on the addresses,
 * so a tag must stay where it is in memory while the dialog runs, through sorting too.
 */
#include "app/dialogs/TTagOrganizer.h"

#include "app/dialogs/TTagEditor.h"
#include "app/foundation/MoStringTable.h"
#include "app/shell/MoFormTexts.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/StdCtrls.h"

MO_DEFINE_CLASS(TTagOrganizer, MoTagListDialog)

TTagOrganizer* gTagOrganizer = nullptr;

TTagOrganizer::TTagOrganizer(TComponent* owner) : MoTagListDialog(owner) {
    bindShared();
    BindHandler(u"EditButtonClick", &TTagOrganizer::EditButtonClick);
    BindHandler(u"TagListBoxDblClick", &TTagOrganizer::TagListBoxDblClick);
    BindHandler(u"SortButtonClick", &TTagOrganizer::SortButtonClick);
    LoadResource(u"TagOrganizer");
    instance_.Point(gTagOrganizer, this);
    MoLocalizeTexts(this, UnicodeString());
    defaultCaption_ = Caption();
}

TTagOrganizer::~TTagOrganizer() = default;

bool TTagOrganizer::Open(MoTagOrganizerParams* params) {
    if (!params) return false;
    params_ = params;
    editedTags_.clear();
    tagRenames_.clear();
    deletedTags_.clear();
    deletedOpeningNames_.clear();
    sorted_ = false;
    prepare(params->vocabulary, params->caption);
    // Filled after prepare, because the keys are the addresses of the working copies in tags_.
    // Tags added later get no entry and so stay out of the net results.
    openingNames_.clear();
    for (const MoTag& tag : tags_) openingNames_[&tag] = tag.name;
    return runModal();
}

void TTagOrganizer::EditButtonClick(TObject*) {
    auto* selected = dynamic_cast<MoTagListItem*>(TagListBox->Selected());
    if (!selected || (gTagEditor && MoIsFormShownAsModal(gTagEditor))) return;
    MoTag* tag = selected->tag;
    MoTag edited = *tag;
    if (!editUntilFree(edited, tag)) return;
    // Both records are keyed by the old name, so they must be made before the tag is overwritten.
    // Renaming A to B and then B to C logs A to B and B to C, while the net result is A to C.
    editedTags_[tag->name] = edited;
    if (tag->name != edited.name) tagRenames_[tag->name] = edited.name;
    *tag = edited;
    selected->update();
    sorted_ = false;
}

void TTagOrganizer::TagListBoxDblClick(TObject* sender) { EditButtonClick(sender); }

void TTagOrganizer::SortButtonClick(TObject*) {
    // The first sort after opening or after a change is ascending; pressing again with nothing
    // changed in between flips the direction.
    sortAscending_ = sorted_ ? !sortAscending_ : true;
    if (sortAscending_) tags_.sort([](const MoTag& a, const MoTag& b) { return a.name < b.name; });
    else tags_.sort([](const MoTag& a, const MoTag& b) { return b.name < a.name; });
    rebuildRows();
    sorted_ = true;
}

void TTagOrganizer::tagAdded(MoTagListItem*) {
    // The new row is the list's selected one; a row takes no focus of its
    // own, the list takes it for the row.
    TagListBox->SetFocus();
    sorted_ = false;
}

// Looks the tag up by address, so it must be the list's own element and not a copy. Dropping the
// entry matters: OkButtonClick reads through these pointers. A tag opened as A, renamed B and then
// deleted is logged as removed B, net removed A.
void TTagOrganizer::tagDeleted(const MoTag& tag) {
    deletedTags_.insert(tag.name);
    if (const auto it = openingNames_.find(&tag); it != openingNames_.end()) {
        deletedOpeningNames_.insert(it->second);
        openingNames_.erase(it);
    }
}

void TTagOrganizer::OkButtonClick(TObject*) {
    if (params_) {
        params_->vocabulary = MoTagsOf(tags_);
        params_->renames = tagRenames_;
        params_->removed = deletedTags_;
        params_->netRenames.clear();
        // A tag renamed and later given its old name back is equal here and is left out.
        for (const auto& [tag, name] : openingNames_)
            if (tag->name != name) params_->netRenames[name] = tag->name;
        params_->netRemoved = deletedOpeningNames_;
    }
    result_ = true;
    SetModalResult(mrOk);
}

bool MoOpenTagOrganizer(MoTagOrganizerParams& params) { return gTagOrganizer && gTagOrganizer->Open(&params); }
