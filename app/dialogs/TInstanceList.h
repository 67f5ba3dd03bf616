#pragma once
// The animations of the project an instance part of the current animation
// may show, and "add to layout", which adds an instance part showing the
// selected one as the first child of the shown animation's root part, as
// one undo step. A tool window made on first use and kept.

#include "app/editing/MoEditOperations.h"
#include "app/foundation/MoInstancePointer.h"
#include "app/shell/MoDialog.h"

#include <vector>

class TButton;
class TListBox;

class TInstanceList : public MoDialog {
    MO_DECLARE_CLASS(TInstanceList)
public:
    explicit TInstanceList(TComponent* owner);
    ~TInstanceList() override;

    // Makes the window when there is none (owned by the main window) and
    // shows it with the list refreshed.
    static TInstanceList* ShowInstance();

    // The list again from the project.
    void Reflush();
    // Adds the instance part for the selected entry; the part, or null when
    // nothing was selected or no animation is shown.
    MoPart* AddToLayout();
    const std::vector<MoEditOperations::AnimationListEntry>& entries() const { return entries_; }

    // Form resource fields.
    TListBox* ListBox1 = nullptr;
    TButton* RefreshButton = nullptr;
    TButton* AddButton = nullptr;

    void RefreshButtonClick(TObject* sender);
    void AddButtonClick(TObject* sender);
    void FormKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);

private:
    std::vector<MoEditOperations::AnimationListEntry> entries_;
    // Last: the window leaves its global before the rest of it goes.
    MoInstancePointer<TInstanceList> instance_;
};

// The window while it exists, else null.
extern TInstanceList* gInstanceList;
