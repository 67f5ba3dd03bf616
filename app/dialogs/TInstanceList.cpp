/*
 * Lists the animations that can be placed as instances and adds the chosen one to the shown
 * animation. Reflush fills entries_ and ListBox1 together, so a row's index is also the index of
 * its entry, and AddToLayout relies on that to get from the selection to the animation.
 * ShowInstance makes the window at need, refreshes it and shows it. Until Reflush runs again, the
 * list stays as the project was at the last refresh.
 */
#include "app/dialogs/TInstanceList.h"

#include "app/editing/MoController.h"
#include "app/model/MoAnime.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/serialization/MoTreeNode.h"
#include "app/shell/MoDialogKeys.h"
#include "app/shell/MoWindowUtil.h"
#include "app/undo/MoUndoGroupSection.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StdCtrls.h"

MO_DEFINE_CLASS(TInstanceList, MoDialog)

TInstanceList* gInstanceList = nullptr;

TInstanceList::TInstanceList(TComponent* owner) : MoDialog(owner) {
    BindField(u"ListBox1", ListBox1);
    BindField(u"RefreshButton", RefreshButton);
    BindField(u"AddButton", AddButton);
    BindHandler(u"RefreshButtonClick", &TInstanceList::RefreshButtonClick);
    BindHandler(u"AddButtonClick", &TInstanceList::AddButtonClick);
    BindHandler(u"FormKeyDown", &TInstanceList::FormKeyDown);
    LoadResource(u"InstanceList");
    instance_.Point(gInstanceList, this);
    Reflush();
}

TInstanceList::~TInstanceList() = default;

TInstanceList* TInstanceList::ShowInstance() {
    // The constructor itself points gInstanceList at the new window, and the main form owns it, so
    // the result of new is not kept here.
    if (!gInstanceList) new TInstanceList(Application->MainForm());
    gInstanceList->Reflush();
    if (TCommonCustomForm* main = Application->MainForm(); main && main != gInstanceList)
        MoRaiseWindowLevel(gInstanceList, main);
    MoShowWithKeyboard(gInstanceList);
    return gInstanceList;
}

void TInstanceList::Reflush() {
    ListBox1->Clear();
    MoEditOperations::EnumrateAnimation(entries_, true);
    for (const MoEditOperations::AnimationListEntry& entry : entries_) ListBox1->Items()->Add(entry.text);
}

MoPart* TInstanceList::AddToLayout() {
    const int index = ListBox1->ItemIndex();
    if (index < 0 || index >= static_cast<int>(entries_.size()) || !gEditOperations) return nullptr;
    MoAnimePlayer* player = MoAnimePlayer::exists() ? MoAnimePlayer::instance() : nullptr;
    MoAnime* shown = player ? player->anime() : nullptr;
    MoPart* root = shown && shown->model ? shown->model->getRootPart() : nullptr;
    if (!root) return nullptr;
    // This refers into entries_, so the list must not be refilled before the name has been copied
    // from it.
    const MoEditOperations::AnimationListEntry& entry = entries_[static_cast<std::size_t>(index)];
    // Opened before CreatePart, so that the new part and its name form one undo step; the checks
    // above return before a group exists.
    MoUndoGroupSection group;
    MoPart* part = gEditOperations->CreatePart(u"instance", MoPartType::instance, root,
                                               MoTreeInsertPosition::FirstChild, nullptr, nullptr, nullptr);
    if (part) {
        part->setRefAnime_(entry.anime);
        // The list's colon is no character a name may hold: pack and
        // animation are joined by "_".
        UnicodeString name = entry.text;
        // Each colon is replaced, not only the joining one: pack:walk becomes pack_walk, and a:b:c
        // becomes a_b_c.
        for (char16_t& c : name.str())
            if (c == u':') c = u'_';
        // The part is selected before the rename, and only if CreatePart has not already made it
        // the current one.
        if (gController.getPart_() != part) gController.SetCurrentPart(part, gController.getAttribute_(), false);
        gEditOperations->renameItem(part, name, nullptr);
    }
    return part;
}

void TInstanceList::RefreshButtonClick(TObject*) { Reflush(); }

void TInstanceList::AddButtonClick(TObject*) { AddToLayout(); }

void TInstanceList::FormKeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState) {
    MoCloseByEscapeWhileModal(this, key, keyChar);
}
