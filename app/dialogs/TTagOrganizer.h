#pragma once
// The modal organiser of a tag list (the project's cell tags): add, edit
// (the tag editor; a name another tag has is refused), delete and sort by
// name, in a working copy. OK hands back the final list and what happened
// to the tags meanwhile; Cancel writes nothing. One for the run
// (gTagOrganizer).

#include "app/dialogs/MoTagListDialog.h"
#include "app/editing/hosts/MoDialogHost.h"
#include "app/foundation/MoInstancePointer.h"

#include <map>
#include <set>

class TTagOrganizer : public MoTagListDialog {
    MO_DECLARE_CLASS(TTagOrganizer)
public:
    explicit TTagOrganizer(TComponent* owner);
    ~TTagOrganizer() override;

    // Modal at the mouse over a copy of params.vocabulary. True on OK, with
    // vocabulary the final list, renames each rename (the name before an
    // edit to the one after it; a later edit of a key replaces it) and
    // removed the names deleted tags had then; netRenames and netRemoved
    // say the same from the names at opening. False writes nothing.
    bool Open(MoTagOrganizerParams* params);

    // Every accepted edit of the last run: the name before it to the tag after it.
    const std::map<UnicodeString, MoTag>& editedTags() const { return editedTags_; }

    void EditButtonClick(TObject* sender);
    void TagListBoxDblClick(TObject* sender);
    void SortButtonClick(TObject* sender);
    void OkButtonClick(TObject* sender) override;

protected:
    void tagAdded(MoTagListItem* row) override;
    void tagDeleted(const MoTag& tag) override;

private:
    MoTagOrganizerParams* params_ = nullptr;
    std::map<UnicodeString, MoTag> editedTags_;
    std::map<UnicodeString, UnicodeString> tagRenames_;
    std::set<UnicodeString> deletedTags_;
    // The name at opening of each tag that was there then.
    std::map<const MoTag*, UnicodeString> openingNames_;
    std::set<UnicodeString> deletedOpeningNames_;
    bool sorted_ = false;
    bool sortAscending_ = false;
    // Last: the window leaves its global before the rest of it goes.
    MoInstancePointer<TTagOrganizer> instance_;
};

extern TTagOrganizer* gTagOrganizer;

// The organiser on the record; false without one or when cancelled.
bool MoOpenTagOrganizer(MoTagOrganizerParams& params);
