// Part settings edited from the panel (name, type, bounds, blending, mask,
// inheritance): each change is a functor applied to the selected unlocked
// parts as one undo step; the popups' changes run on the next timer tick.

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoPartPredicate.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/foundation/MoHelp.h"
#include "app/foundation/MoModule.h"
#include "app/model/MoPart.h"
#include "app/project/MoProject.h"
#include "app/playback/MoPlayerHost.h"
#include "app/undo/MoUndoGroupSection.h"
#include "app/views/attribute/AttributePanelState.h"
#include "app/views/attribute/CellSelectorHanlderEx.h"
#include "app/views/attribute/TAttributeFloating.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StdCtrls.h"

using namespace attribute_panel;

namespace {

// Binds one MoEditOperations method as a template argument, so an instance holds only the new
// value. The value is kept by copy, which lets the functor outlive the handler that made it while
// it waits for the timer.
template <typename T, void (MoEditOperations::*change)(MoPart*, T)>
class ValueChanger : public MoPartPredicate {
public:
    explicit ValueChanger(T value) : value_(value) {}
    void operator()(MoPart* part) override { (gEditOperations->*change)(part, value_); }

private:
    T value_;
};
using _PartTypeChanger = ValueChanger<MoPartType, &MoEditOperations::ChangePartType>;
using _BoundsTypeChanger = ValueChanger<MoBoundsType, &MoEditOperations::ChangePartBoundsType>;
using _BlendTypeChanger = ValueChanger<MoBlendType, &MoEditOperations::ChangePartAlphaBlendType>;
using _InheritTypeChanger = ValueChanger<MoInheritType, &MoEditOperations::ChangePartInheritType>;
using _MaskChanger = ValueChanger<bool, &MoEditOperations::ChangePartMaskEnable>;

// Not a ValueChanger, because ChangePartInheritRate takes the attribute kind besides the value.
class _InheritRateChanger : public MoPartPredicate {
public:
    _InheritRateChanger(MoAttributeKind kind, float rate) : kind_(kind), rate_(rate) {}
    void operator()(MoPart* part) override { gEditOperations->ChangePartInheritRate(part, kind_, rate_); }

private:
    MoAttributeKind kind_;
    float rate_;
};

}  // namespace

void ChangeRefCellTag::operator()(MoPart* part) {
    // A part that already carries the tag gets no edit at all.
    if (part->refCellTag == tag) return;
    // The new tag goes into a copy; the live part is changed only through ChangePartInfo.
    MoPart copy(*part);
    copy.refCellTag = tag;
    gEditOperations->ChangePartInfo(part, &copy);
}

void TAttributeFloating::ApplyToSelectedParts(MoPartPredicate* functor) {
    // Raised for the whole run, so that handlers testing writingValue ignore changes these edits
    // cause in the panel.
    WritingValueGuard writing(*state_);
    MoUndoGroupSection group;
    std::vector<MoPart*> parts;
    // The selection is read when the functor runs: a queued change reaches the parts selected on
    // the tick, not those selected when the popup changed.
    gController.GetSelectedParts(parts, true);
    // With nothing selected, the part shown in the panel stands in; without that either, the list
    // stays empty.
    if (parts.empty() && part_) parts = {part_};
    MoController::ForEachUnlockedPart(parts, functor);
}

bool TAttributeFloating::changePartsOnTimer_(MoPartPredicate* functor) {
    ApplyToSelectedParts(functor);
    return true;
}

void TAttributeFloating::queuePartChange(std::unique_ptr<MoPartPredicate> functor) {
    // Without a main window host the change is dropped and the functor freed on return.
    if (!MoGetControllerHosts().mainWindow) return;
    // The queue owns the functor: it goes with the call, run or not.
    std::shared_ptr<MoPartPredicate> owned(std::move(functor));
    // Capturing a shared_ptr keeps the lambda copyable; a captured unique_ptr would not.
    MoPostTimerProc(
        [owned] {
            // The panel is looked up through the global on the tick instead of capturing this, so
            // the change is skipped when the pointer is null by then.
            if (AttributeFloating) AttributeFloating->changePartsOnTimer_(owned.get());
            return true;
        },
        true, 1);
}

void TAttributeFloating::PartTypePopupBoxChange(TObject*) {
    if (state_->updating || state_->writingValue || PartTypePopupBox->ItemIndex() == -1) return;
    WritingValueGuard writing(*state_);
    // The type comes from the item's text, so the popup may leave types out without shifting the
    // result.
    queuePartChange(std::make_unique<_PartTypeChanger>(GetMoStringToMoPartType(PartTypePopupBox->Text())));
}

void TAttributeFloating::BoundsTypePopupBoxChange(TObject*) {
    if (state_->updating || state_->writingValue || BoundsTypePopupBox->ItemIndex() == -1 || !state_->boundsTypeChoices) return;
    WritingValueGuard writing(*state_);
    // The index counts within the list set by SetBoundsTypeChoices. In the reduced list with
    // circle supported, index 1 is circle; in the full list it may be another type.
    queuePartChange(std::make_unique<_BoundsTypeChanger>(state_->boundsTypeChoices[BoundsTypePopupBox->ItemIndex()]));
}

void TAttributeFloating::AlphaBlendTypePopupBoxChanged(TObject*) {
    if (state_->updating || state_->writingValue || AlphaBlendTypePopupBox->ItemIndex() == -1 || !blendTypes_) return;
    WritingValueGuard writing(*state_);
    // Rebuild fills this popup from blendTypes_ with no exclusions, so item index and array index
    // agree.
    queuePartChange(std::make_unique<_BlendTypeChanger>(blendTypes_[AlphaBlendTypePopupBox->ItemIndex()]));
}

void TAttributeFloating::InheritTypePopupBoxChanged(TObject*) {
    const int index = InheritTypePopupBox->ItemIndex();
    if (state_->updating || state_->writingValue || index < 0 || index > 1) return;
    WritingValueGuard writing(*state_);
    queuePartChange(std::make_unique<_InheritTypeChanger>(kInheritTypes[index]));
}

void TAttributeFloating::InheritListBoxChangeCheck(TObject*) {
    TListBoxItem* item = InheritListBox->Selected();
    if (state_->updating || !item || !project_) return;
    // Rebuild adds the list items in the order of inheritableAttributes, which makes the item
    // index valid here.
    const MoAttributeKind kind = project_->inheritableAttributes[item->ItemIndex()];
    WritingValueGuard writing(*state_);
    queuePartChange(std::make_unique<_InheritRateChanger>(kind, item->IsChecked() ? 1.0f : 0.0f));
}

void TAttributeFloating::MaskCheckChange(TObject*) {
    if (state_->updating) return;
    _MaskChanger functor(MaskCheck->IsChecked());
    // Applied at once, not queued, so a functor on the stack is enough and the redraw request
    // follows the edit.
    ApplyToSelectedParts(&functor);
    MoGetPlayerHost().requestPreviewRedraw();
}

void TAttributeFloating::PartNameEditExit(TObject*) {
    if (state_->updating || state_->writingValue) return;
    // After Enter the edit still has the focus, and moving it to the type popup can raise this
    // handler again; the flag makes that nested call return at once.
    WritingValueGuard writing(*state_);
    if (!project_) {
        PartNameEdit->SetTextInternal(UnicodeString());
        return;
    }
    MoPart* part = project_->currentPart_;
    if (!part) return;
    UnicodeString name;
    // A refused name beeps, puts the stored name back and keeps the focus in the edit.
    if (!gEditOperations->renameItem(part, PartNameEdit->Text(), &name)) {
        MoBeep();
        PartNameEdit->SetTextInternal(part->name);
        PartNameEdit->SetFocus();
    } else {
        PartTypePopupBox->SetFocus();
    }
}

void TAttributeFloating::PartNameEditKeyDown(TObject* sender, Word& key, char16_t&, TShiftState) {
    if (key == vkReturn) PartNameEditExit(sender);
}

void TAttributeFloating::CheckBox_CreateKeyChange(TObject*) { sCreateKeyAtSetValue = CheckBox_CreateKey->IsChecked(); }

void TAttributeFloating::IconImageClick(TObject*) { showHelpPage(u"ProjectSetting_CompatibilityWarning"); }
