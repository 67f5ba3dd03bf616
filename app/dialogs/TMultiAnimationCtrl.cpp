/*
 * Lets the user check which animations of the project play together with the one in the player,
 * and adjust position, alpha, start frame and play flag for the selected row. The constructor
 * fills the list from the project and the decoder's group state and remembers the opening checks;
 * Apply pushes the checks back into that state and updates the layout view. Changes take effect
 * while the dialog is open, so closing without OK has to put the old checks back. Rows, animes_
 * and texts_ share one index, and the flags updating_ and constructing_ keep filled-in values from
 * being taken for user input.
 */
#include "app/dialogs/TMultiAnimationCtrl.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoLayoutHost.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/foundation/MoScopedValue.h"
#include "app/foundation/MoStringTable.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/playback/MoGroupAnimeState.h"
#include "app/playback/MoPartState.h"
#include "app/project/MoProject.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoDialogKeys.h"
#include "app/widgets/MoNumberBox.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Platform.h"
#include "platform/ui/StdCtrls.h"

#include <cmath>
#include <memory>

MO_DEFINE_CLASS(TMultiAnimationCtrl, MoDialog)

TMultiAnimationCtrl* MultiAnimationCtrl = nullptr;

namespace {

// Gives null when there is no player or it has no decoder. The methods ask again each time instead
// of keeping the pointer, so they follow the player's current decoder.
MoAnimeDecoder* playerDecoder() {
    MoAnimePlayer* player = MoAnimePlayer::exists() ? MoAnimePlayer::instance() : nullptr;
    return player ? player->decoder : nullptr;
}

}  // namespace

TMultiAnimationCtrl::TMultiAnimationCtrl(TComponent* owner) : MoDialog(owner) {
    BindField(u"ListBox1", ListBox1);
    BindField(u"Label1", Label1);
    BindField(u"label_selectanime", label_selectanime);
    BindField(u"GroupBox1", GroupBox1);
    BindField(u"Label_x", Label_x);
    BindField(u"Label_y", Label_y);
    BindField(u"Label_alpha", Label_alpha);
    BindField(u"Label_StartFrame", Label_StartFrame);
    BindField(u"ChkIsPlay", ChkIsPlay);
    BindField(u"ButtonAllSelect", ButtonAllSelect);
    BindField(u"ButtonAllClear", ButtonAllClear);
    BindField(u"Button_OK", Button_OK);
    BindField(u"Button_Cansel", Button_Cansel);
    BindField(u"BtnApply", BtnApply);
    BindField(u"BtnPosSet", BtnPosSet);
    BindHandler(u"FormCreate", &TMultiAnimationCtrl::FormCreate);
    BindHandler(u"FormShow", &TMultiAnimationCtrl::FormShow);
    BindHandler(u"FormHide", &TMultiAnimationCtrl::FormHide);
    BindHandler(u"FormClose", &TMultiAnimationCtrl::FormClose);
    BindHandler(u"FormKeyDown", &TMultiAnimationCtrl::FormKeyDown);
    BindHandler(u"ListBox1Click", &TMultiAnimationCtrl::ListBox1Click);
    BindHandler(u"ListBox1KeyEvent", &TMultiAnimationCtrl::ListBox1KeyEvent);
    BindHandler(u"Edit1Change", &TMultiAnimationCtrl::Edit1Change);
    BindHandler(u"ButtonAllSelectClick", &TMultiAnimationCtrl::ButtonAllSelectClick);
    BindHandler(u"ButtonAllClearClick", &TMultiAnimationCtrl::ButtonAllClearClick);
    BindHandler(u"Button_OKClick", &TMultiAnimationCtrl::Button_OKClick);
    BindHandler(u"CanselFunc", &TMultiAnimationCtrl::CanselFunc);
    BindHandler(u"BtnApplyClick", &TMultiAnimationCtrl::BtnApplyClick);
    instance_.Point(MultiAnimationCtrl, this);
    // Loading has to run FormCreate, which creates the number boxes used further down; its handler
    // must be bound by then.
    LoadResource(u"MultiAnimationCtrl");

    // While this is set, Edit1Change returns at once and ListBox1Click skips its Apply, so setting
    // limits and texts below cannot alter the running animations.
    constructing_ = true;
    UnicodeString caption = formatStringTableText(u"MultiAnimeCtrlTitle");
    MoAnimePlayer* player = MoAnimePlayer::exists() ? MoAnimePlayer::instance() : nullptr;
    // Builds "title - pack : animation". An animation without a pack leaves the pack name empty,
    // and with no animation in the player the title stands alone.
    if (MoAnime* shown = player ? player->anime() : nullptr)
        caption += u" - " + (shown->animePack ? shown->animePack->name : UnicodeString()) + u" : " + shown->name;
    SetCaption(caption);
    Label1->SetText(formatStringTableText(u"MultiAnimeCtrlPartName"));
    GroupBox1->SetText(formatStringTableText(u"MultiAnimeCtrlOffsetXY"));
    Label_x->SetText(formatStringTableText(u"AttributePosx"));
    Label_y->SetText(formatStringTableText(u"AttributePosy"));
    Label_alpha->SetText(formatStringTableText(u"AttributeAlpha"));
    Label_StartFrame->SetText(formatStringTableText(u"InstanceParamStart"));
    ChkIsPlay->SetText(formatStringTableText(u"MultiAnimePlay"));
    ButtonAllSelect->SetText(formatStringTableText(u"ButtonSelectAll"));
    ButtonAllClear->SetText(formatStringTableText(u"ButtonSelectClear"));
    Button_OK->SetText(formatStringTableText(u"ButtonOk"));
    Button_Cansel->SetText(formatStringTableText(u"ButtonCancel"));
    BtnApply->SetText(formatStringTableText(u"MultiAnimeCtrlApply"));
    // The settings stay disabled until a row is selected whose entry has a root to edit.
    setSettingsEnabled(false);
    label_selectanime->SetText(UnicodeString());

    TCommonCustomForm* main = Application->MainForm();
    MoAdjustWindowPosAtMouseCursor(main ? main : this, this);
    // The position limits stay inside the range of int, because Edit1Change parses the text into
    // one.
    NumberBox1->SetMin(-2147483647);
    NumberBox1->SetMax(2147483647);
    NumberBox2->SetMin(-2147483647);
    NumberBox2->SetMax(2147483647);
    NumberBox_alpha->SetMin(0);
    // Alpha is edited in percent: 0 to 100 here stands for 0.0 to 1.0 in the entry.
    NumberBox_alpha->SetMax(100);
    NumberBox_startframe->SetMin(0);
    NumberBox_startframe->SetMax(9998);

    buildAnimationList();
    // Taken after buildAnimationList, which has set the checks from the group state. Any earlier
    // and restoreChecks would switch off animations that were active when the dialog opened.
    savedChecks_.clear();
    for (int i = 0; i < ListBox1->Count(); ++i) savedChecks_.push_back(ListBox1->ListItems(i)->IsChecked());
    constructing_ = false;
    confirmed_ = false;
}

TMultiAnimationCtrl::~TMultiAnimationCtrl() = default;

void TMultiAnimationCtrl::Execute() {
    // Built anew for each call and deleted on return, so the list and the saved checks match the
    // project and player of that moment. No result is handed back, as the changes have already
    // been applied.
    std::unique_ptr<TMultiAnimationCtrl> dialog(new TMultiAnimationCtrl(Application->MainForm()));
    if (TCommonCustomForm* main = Application->MainForm()) MoSetModalDialogParent(dialog.get(), main);
    MoShowModal(dialog.get());
}

void TMultiAnimationCtrl::FormCreate(TObject*) {
    // Swaps the resource's plain number box of that name for the application's own kind. The
    // constructor binds no fields for these four; the pointers come from here alone.
    auto replace = [this](const char16_t* name) {
        return MoReplaceTNumberBoxToMoNumberBox(dynamic_cast<TNumberBox*>(FindComponent(name)), true, nullptr, 1);
    };
    NumberBox1 = replace(u"NumberBox1");
    NumberBox2 = replace(u"NumberBox2");
    NumberBox_alpha = replace(u"NumberBox_alpha");
    NumberBox_startframe = replace(u"NumberBox_startframe");
}

void TMultiAnimationCtrl::setSettingsEnabled(bool enabled) {
    // Needs the number boxes from FormCreate, so it cannot be called before the resource is
    // loaded.
    for (TControl* control : std::initializer_list<TControl*>{NumberBox1, NumberBox2, NumberBox_alpha, BtnPosSet,
                                                              NumberBox_startframe, ChkIsPlay})
        control->SetEnabled(enabled);
}

void TMultiAnimationCtrl::buildAnimationList() {
    MoAnimeDecoder* decoder = playerDecoder();
    MoProject* project = gController.getProject();
    // Without a decoder or a project the list and both vectors are left as they are.
    if (!decoder || !project) return;
    MoScopedValue<bool> updating(&updating_, true);
    ListBox1->Clear();
    animes_.clear();
    texts_.clear();
    for (const auto& [path, pack] : project->animepacks_)
        for (const auto& [name, anime] : pack->animes_) {
            // The text, the row and the animation are added in the same pass, which makes row i,
            // animes_[i] and texts_[i] belong together. Sorting or filtering the list box alone
            // would make the checks act on the wrong animations.
            const UnicodeString text = pack->name + u" : " + anime->name;
            ListBox1->Items()->Add(text);
            ListBox1->ListItems(ListBox1->Count() - 1)->SetStyleLookup(u"MultiAnimeListBoxItemStyle");
            animes_.push_back(anime);
            texts_.push_back(text);
        }
    // Only entries that exist and are active get a check; an entry that was added once and then
    // disabled stays unchecked.
    if (MoGroupAnimeState* group = MoGroupAnimeState::Check(decoder))
        for (std::size_t i = 0; i < animes_.size(); ++i)
            if (const MoGroupAnimeEntry* entry = group->FindAnime(animes_[i]); entry && entry->active)
                ListBox1->ListItems(static_cast<int>(i))->SetIsChecked(true);
}

// Goes through all rows, not just the selected one, so one call brings the group state in line
// with the list however many checks have changed.
void TMultiAnimationCtrl::Apply() {
    MoAnimeDecoder* decoder = playerDecoder();
    if (!decoder) return;
    {
        // The context lock covers the whole loop, and the inner block releases it before the
        // layout view is updated.
        MoGLContextLock lock;
        for (std::size_t i = 0; i < animes_.size() && static_cast<int>(i) < ListBox1->Count(); ++i) {
            if (ListBox1->ListItems(static_cast<int>(i))->IsChecked()) MoGroupAnimeState::AddAnimation(decoder, animes_[i]);
            else MoGroupAnimeState::disableAnimation(decoder, animes_[i]);
        }
    }
    if (MoLayoutHost* layout = MoGetControllerHosts().layout) layout->updateView();
}

void TMultiAnimationCtrl::ListBox1Click(TObject*) {
    const int index = ListBox1->ItemIndex();
    if (ListBox1->Count() == 0 || index < 0 || index >= static_cast<int>(animes_.size())) return;
    {
        // Filling the boxes one by one may fire Edit1Change, which writes all of them. Without
        // this flag the new x could be stored together with the y still shown for the previous
        // row. The block ends before Apply, so the flag is down again by then.
        MoScopedValue<bool> updating(&updating_, true);
        label_selectanime->SetText(texts_[static_cast<std::size_t>(index)]);
        MoAnimeDecoder* decoder = playerDecoder();
        MoGroupAnimeEntry* entry = nullptr;
        if (MoGroupAnimeState* group = MoGroupAnimeState::Check(decoder)) {
            MoAnime* anime = animes_[static_cast<std::size_t>(index)];
            // The row's check is carried into the group state before the lookup, so the entry
            // found reflects the click that has just happened.
            if (ListBox1->ListItems(index)->IsChecked()) MoGroupAnimeState::AddAnimation(decoder, anime);
            else MoGroupAnimeState::disableAnimation(decoder, anime);
            entry = group->FindAnime(anime);
        }
        if (entry && entry->root) {
            NumberBox1->SetValue(entry->root->position.x);
            NumberBox2->SetValue(entry->root->position.y);
            // Cut to a whole percent, since Edit1Change accepts whole numbers only. An alpha of
            // 0.755 shows as 75, and the next edit of the row stores 0.75.
            NumberBox_alpha->SetValue(std::trunc(entry->root->alpha * 100));
            NumberBox_startframe->SetValue(entry->root->startFrameOffset);
            ChkIsPlay->SetIsChecked(entry->root->playFlag);
            setSettingsEnabled(true);
        } else {
            // With no entry to show, the boxes are emptied rather than set to 0, which would look
            // like a real value.
            for (MoNumberBox* box : {NumberBox1, NumberBox2, NumberBox_alpha, NumberBox_startframe})
                box->SetTextInternal(UnicodeString());
            ChkIsPlay->SetIsChecked(true);
            setSettingsEnabled(false);
        }
    }
    if (!constructing_) Apply();
}

// Keys can move the selection or toggle a check just as a click can, and the click handler reads
// both afresh.
void TMultiAnimationCtrl::ListBox1KeyEvent(TObject* sender, Word&, char16_t&, TShiftState) { ListBox1Click(sender); }

void TMultiAnimationCtrl::Edit1Change(TObject*) {
    const int index = ListBox1->ItemIndex();
    // Leaves when the boxes are being filled by code or no valid row is selected, as there would
    // be no entry to write to.
    if (updating_ || constructing_ || animes_.empty() || index < 0 || index >= static_cast<int>(animes_.size())) return;
    label_selectanime->SetText(texts_[static_cast<std::size_t>(index)]);
    MoGroupAnimeState* group = MoGroupAnimeState::Check(playerDecoder());
    MoGroupAnimeEntry* entry = group ? group->FindAnime(animes_[static_cast<std::size_t>(index)]) : nullptr;
    if (entry && entry->root) {
        MoGLContextLock lock;
        // In this order; a box that holds no whole number stops the rest.
        MoNumberBox* boxes[] = {NumberBox1, NumberBox2, NumberBox_alpha, NumberBox_startframe};
        for (int i = 0; i < 4; ++i) {
            const UnicodeString text = boxes[i]->Text().Trim();
            // An empty box leaves its value as it was and the loop goes on.
            if (text.IsEmpty()) continue;
            int value = 0;
            // This leaves the loop, not the method. With "10", "abc" and "50" in the first three
            // boxes, x becomes 10, while y, alpha and start frame keep their values; the play flag
            // below is still written.
            if (!TryStrToInt(text, value)) break;
            switch (i) {
            case 0: entry->root->position.x = static_cast<float>(value); break;
            case 1: entry->root->position.y = static_cast<float>(value); break;
            case 2: entry->root->alpha = static_cast<float>(value) / 100.0f; break;
            default: entry->root->startFrameOffset = value; break;
            }
        }
        entry->root->playFlag = ChkIsPlay->IsChecked();
    }
    // Runs even when no entry was found, so the checks and the view are brought up to date in
    // either case.
    Apply();
}

void TMultiAnimationCtrl::ButtonAllSelectClick(TObject*) {
    // All checks are set first and applied once, instead of updating the view for each row.
    for (int i = 0; i < ListBox1->Count(); ++i) ListBox1->ListItems(i)->SetIsChecked(true);
    Apply();
}

void TMultiAnimationCtrl::ButtonAllClearClick(TObject*) {
    for (int i = 0; i < ListBox1->Count(); ++i) ListBox1->ListItems(i)->SetIsChecked(false);
    Apply();
}

void TMultiAnimationCtrl::restoreChecks() {
    // Stops at the shorter of list and saved checks. The Apply that follows disables what was
    // checked since the opening and adds back what was unchecked.
    for (int i = 0; i < ListBox1->Count() && i < static_cast<int>(savedChecks_.size()); ++i)
        ListBox1->ListItems(i)->SetIsChecked(savedChecks_[static_cast<std::size_t>(i)]);
    Apply();
}

void TMultiAnimationCtrl::Button_OKClick(TObject*) {
    // Tells FormClose to keep the current checks.
    confirmed_ = true;
    Apply();
}

// If the dialog closes after this, FormClose restores once more, with the same checks as the
// result.
void TMultiAnimationCtrl::CanselFunc(TObject*) { restoreChecks(); }

// Leaves confirmed_ alone: a later close without OK still returns to the opening checks, even
// after they were applied here.
void TMultiAnimationCtrl::BtnApplyClick(TObject*) { Apply(); }

void TMultiAnimationCtrl::FormHide(TObject*) {
    LeaveFormViews();
}

void TMultiAnimationCtrl::FormClose(TObject*, TCloseAction&) {
    // Catches each way of closing that did not go through OK, so the restore does not depend on
    // which control ended the dialog.
    if (!confirmed_) restoreChecks();
}

// Escape restores the opening checks as every close without OK does.
void TMultiAnimationCtrl::FormKeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState) {
    MoCloseByEscapeWhileModal(this, key, keyChar);
}
