// The panel turned towards one part: which rows and sections apply, the
// values, key marks and interpolation pictures at the current frame, the
// pixel units of the UV rows, and the small hooks.

#include "app/editing/MoController.h"
#include "app/editing/MoPartCommandRules.h"
#include "app/editing/MoVolatileAttrKeyList.h"
#include "app/foundation/MoAssert.h"
#include "app/geometry/MoVector.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoCanSetAttribute.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/serialization/MoEnumLabels.h"
#include "app/widgets/MoNumberBox.h"
#include "app/views/attribute/AttributePanelState.h"
#include "app/views/attribute/NumberSpin.h"
#include "app/views/attribute/TAttributeFloating.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

#include <algorithm>

using namespace attribute_panel;

// Fills the panel's controls from the model and decides which of them can be used. ChangePart is
// the main path: it takes over part, animation and frame, fills the part settings, narrows the
// rows through UpdateRowStates and ends in Update, which has showRow write one row per attribute
// kind. ChangeTime takes only the last stretch of that path, with a new frame. Controls are
// written under guards on the shared state_, so that handlers can tell the panel's own writes from
// the user's edits. The row objects belong to state_->attrItems; currentRow, hoverItem and the
// list items' tags merely lead to them.
template <typename Box, typename T>
int fillPopupBox(Box* box, const T* values, std::vector<T>* out, const std::vector<T>* exclusions);

namespace {

// Walks a list that ends in -1 and returns the position of the value. A null list or a missing
// value gives -1, which ChangePart hands on to SetItemIndex as no selection. With the list
// {normal, null, -1}, null gives 1 and mask gives -1.
template <typename T>
int positionOf(const T* values, T value) {
    for (int i = 0; values && static_cast<int>(values[i]) != -1; ++i)
        if (values[i] == value) return i;
    return -1;
}

// The kinds that stay enabled on a root part under strictVer4. ChangePart and UpdateRowStates both
// ask here, so the two passes over the rows agree.
bool isRootStrictKind(MoAttributeKind kind) {
    return kind == MoAttributeKind::POSX || kind == MoAttributeKind::POSY || kind == MoAttributeKind::ALPH ||
           kind == MoAttributeKind::HIDE || kind == MoAttributeKind::USER;
}

bool inheritanceInUse(const MoProject* project) { return project && project->settings_.deprecatedFeaturesFound; }

void showExpander(TExpander* expander, bool show) {
    expander->SetVisible(show);
    expander->SetEnabled(show);
}

}  // namespace

// Shows the part, or an emptied and disabled panel for null. A locked part is displayed in full
// but cannot be edited. Later steps override earlier ones, so their order matters: general row
// states first, then UpdateRowStates, then the values.
void TAttributeFloating::ChangePart(MoPart* part) {
    if (!project_ || !project_->currentAnime_) {
        EntireScrollBox->SetEnabled(false);
        // With anime_ null, Update and showRow return at once, so no row is filled from an
        // animation that is no longer current.
        anime_ = nullptr;
        PartNameEdit->SetTextInternal(UnicodeString());
        btnParticleSelect->SetText(UnicodeString());
        return;
    }
    // Read before the panel is filled, because part_ must point to the part during the whole
    // display even when it is locked; only the last line of the method drops it.
    const bool locked = part && part->locked;
    part_ = part;
    anime_ = project_->currentAnime_;
    frame_ = gController.getTime_();
    // Holds until the method returns. The writes below change lists and boxes, and a handler that
    // tests state_->updating, such as AttributeListBoxChange, ignores them.
    UpdatingGuard updating(*state_);
    const MoProjectSettings& settings = project_->settings_;

    if (!part) {
        EntireScrollBox->SetEnabled(false);
        PartNameEdit->SetTextInternal(UnicodeString());
        for (TPopupBox* box : {PartTypePopupBox, BoundsTypePopupBox, AlphaBlendTypePopupBox, TexWrapPopupBox,
                               TexFilterPopupBox, InheritTypePopupBox})
            box->SetItemIndex(-1);
        btnParticleSelect->SetText(UnicodeString());
        MaskCheck->SetIsChecked(false);
        for (TExpander* expander : {InheritanceExpander, UvAnimeExpander, ExtraExpander, ParticleExpander,
                                    BoneExpander, ConstraintExpander, InstanceExpander, MeshSettingExpander})
            expander->SetVisible(false);
    } else {
        MaskCheck->SetIsChecked(part->maskInfluence);
        EntireScrollBox->SetEnabled(!locked);

        // The part's own type comes first, so the box can show it even where no change is offered.
        // Mask and mesh lead only back to normal: turning a mask into a mesh takes two steps.
        std::vector<MoPartType> types{part->type};
        switch (part->type) {
        case MoPartType::null: PushEnablePart(types, part, MoPartType::normal); break;
        case MoPartType::normal: {
            PushEnablePart(types, part, MoPartType::null);
            if (project_->supportsFeature(u"mask")) PushEnablePart(types, part, MoPartType::mask);
            // Only a part whose setup cell at frame 0 is a mesh cell is offered the mesh type.
            // Without the project's mesh feature the cell is not looked up, and the null fails the
            // test below.
            MoCell* cell = project_->supportsFeature(u"mesh") ? anime_->getSetupMesh(part, 0) : nullptr;
            if (cell && cell->ismesh) PushEnablePart(types, part, MoPartType::mesh);
            break;
        }
        case MoPartType::mask:
        case MoPartType::mesh: PushEnablePart(types, part, MoPartType::normal); break;
        default: break;
        }
        // The list is passed as a bare pointer without a length, so it needs the same -1 at its
        // end that positionOf stops at.
        types.push_back(static_cast<MoPartType>(-1));
        fillPopupBox<TPopupBox, MoPartType>(PartTypePopupBox, types.data(), nullptr, nullptr);
        // The index is searched by display text and not taken from the types list, so it fits
        // whatever order the box holds.
        PartTypePopupBox->SetItemIndex(PartTypePopupBox->Items()->IndexOf(GetMoPartTypeToMoString(part->type)));

        PartNameEdit->SetTextInternal(part->name);
        // The choices depend on the part type and have to be set before the next line, which
        // counts its position in state_->boundsTypeChoices and not in the full boundsTypes_ list.
        SetBoundsTypeChoices(part->type, boundsTypes_);
        BoundsTypePopupBox->SetItemIndex(positionOf(state_->boundsTypeChoices, part->boundsType));
        AlphaBlendTypePopupBox->SetItemIndex(positionOf(blendTypes_, part->alphaBlendType));

        const bool rootStrict = part->isRoot() && settings.strictVer4;
        for (const auto& row : state_->attrItems) {
            row->item->SetVisible(true);
            bool enabled;
            if (rootStrict) {
                enabled = isRootStrictKind(row->kind);
            } else {
                enabled = MoCanSetAttribute(part->type, row->kind);
                // Under rootPartFunctionAsVer4 an inherited HIDE disables the row, except on the
                // root and its direct children. In a chain root, A, B that all inherit it, B is
                // disabled because its parent A has a parent itself, while A is enabled because
                // the root has none.
                if (row->kind == MoAttributeKind::HIDE && settings.rootPartFunctionAsVer4) {
                    if (part->inherits(MoAttributeKind::HIDE, false)) enabled = false;
                    MoPart* parent = part->parentPart();
                    if (!parent || !parent->parentPart()) enabled = true;
                }
                if ((row->kind == MoAttributeKind::IPRM || row->kind == MoAttributeKind::EFCT) && settings.strictVer4)
                    enabled = false;
            }
            row->item->SetEnabled(enabled);
        }

        InheritTypePopupBox->SetItemIndex(positionOf(kInheritTypes.data(), part->inheritType));
        InheritListBox->SetEnabled(part->inheritType == MoInheritType::self);
        // The list's items run parallel to project_->inheritableAttributes, so the item index
        // selects the kind. The check mark only tells zero from non-zero: a rate of 0.5 shows as
        // checked, just like 1.
        for (int i = 0; i < InheritListBox->Count(); ++i) {
            const MoAttributeKind kind = project_->inheritableAttributes[i];
            InheritListBox->ListItems(i)->SetIsChecked(part->inheritRates[static_cast<int>(kind)] != 0.0f);
        }
        const bool showInherit = !settings.rootPartFunctionAsVer4 || !part->isRoot();
        for (TControl* control : {static_cast<TControl*>(InheritListBox), static_cast<TControl*>(InheritTypePopupBox),
                                  static_cast<TControl*>(InheritTypeText),
                                  static_cast<TControl*>(InheritIndividualText)})
            control->SetVisible(showInherit);
        for (int i = 0; i < InheritListBox->Count(); ++i) {
            TListBoxItem* item = InheritListBox->ListItems(i);
            item->SetVisible(showInherit);
            if (settings.rootPartFunctionAsVer4) item->SetEnabled(true);
        }
        // Has to follow the loop above, which enables every item under this setting and would undo
        // the disabling. With inheritance from the parent the first item stays checked and cannot
        // be switched off.
        if (settings.rootPartFunctionAsVer4 && part->inheritType == MoInheritType::parent &&
            InheritListBox->Count() > 0) {
            InheritListBox->ListItems(0)->SetEnabled(false);
            InheritListBox->ListItems(0)->SetIsChecked(true);
        }

        UpdatePartNameDisplay();
        part_ = part;
        // Runs after the loop over the rows, because it overrides the general answer for single
        // kinds such as SIZX, CELL, PRIO and POSZ.
        UpdateRowStates();

        const bool setup = gController.IsModeSetup();
        if (part->type == MoPartType::armature && setup) {
            showExpander(BoneExpander, true);
            showExpander(ConstraintExpander, false);
            // Raises settingNumberBoxes_ while the boxes are written, to mark these values as
            // coming from the part and not from typing.
            FlagGuard writing(settingNumberBoxes_);
            numberBoxes_[0]->SetValue(part->boneLength);
            numberBoxes_[1]->SetValue(part->bonePosition.x);
            numberBoxes_[2]->SetValue(part->bonePosition.y);
            numberBoxes_[3]->SetValue(part->boneRotation);
            // Slot 4 is passed over here: it shows IKDepth and is written in the constraint branch
            // below.
            numberBoxes_[5]->SetValue(part->boneHandleOffset.x);
            numberBoxes_[6]->SetValue(part->boneHandleOffset.y);
        } else {
            showExpander(BoneExpander, false);
        }
        const bool meshSetup = part->type == MoPartType::mesh && setup;
        showExpander(MeshSettingExpander, meshSetup);
        if (meshSetup) {
            // The stored numbers serve directly as positions in the two boxes, so the order of the
            // boxes' entries has to match the values of these fields.
            MeshsettingPopup->SetItemIndex(part->meshWeightStrong);
            MeshSettingModePopup->SetItemIndex(part->meshWeightType);
        }
        if (part->type == MoPartType::constraint) {
            FlagGuard writing(settingNumberBoxes_);
            PopupConstraintDirection->SetItemIndex(static_cast<int>(part->IKRotationArrow));
            numberBoxes_[4]->SetValue(part->IKDepth);
            showExpander(ConstraintExpander, true);
        } else {
            showExpander(ConstraintExpander, false);
        }
        showExpander(InstanceExpander, part->type == MoPartType::instance);
        if (part->type == MoPartType::instance) FillSourceAnimeChoice();
        showExpander(ParticleExpander, part->type == MoPartType::effect);
        if (part->type == MoPartType::effect) ShowEffectChoice();
        showExpander(InheritanceExpander, inheritanceInUse(project_));
        showExpander(ExtraExpander, false);
    }
    // Needs part_ still set, for a locked part too: without a part shownTrack returns null and the
    // rows would show default values.
    Update();
    ExpanderResize(nullptr);
    // From here on a locked part counts as no part: ChangeTime and UpdateRowStates return early,
    // while the controls keep what was just written.
    if (locked) part_ = nullptr;
}

// Narrows what ChangePart enabled, by part type, bounds type, root position and the animation's
// sort mode. Without a part or project it leaves the controls as they are.
void TAttributeFloating::UpdateRowStates() {
    if (!part_ || !project_) return;
    const MoProjectSettings& settings = project_->settings_;
    BoundsTypePopupBox->SetEnabled(true);
    bool sizeEnabled = true;
    // Under strictVer4 only a normal part with quad bounds has an editable size. Further down,
    // types other than normal and mask lose it in any project.
    if (settings.strictVer4 && !(part_->type == MoPartType::normal && part_->boundsType == MoBoundsType::quad))
        sizeEnabled = false;
    if (part_->type == MoPartType::instance) sizeEnabled = false;
    const MoPartTypeTraits& typeTraits = MoGetPartTypeTraits(part_->type);
    const bool root = part_->isRoot();
    PartTypePopupBox->SetEnabled(typeTraits.typeChangeable && !root);
    AlphaBlendTypePopupBox->SetEnabled(typeTraits.alphaBlendEditable && !root);
    // Replaces the answer from the type traits for a mask that is not the root: its type box
    // depends solely on the project's mask feature.
    if (part_->type == MoPartType::mask && !root) PartTypePopupBox->SetEnabled(project_->supportsFeature(u"mask"));
    switch (part_->type) {
    case MoPartType::joint: case MoPartType::armature: case MoPartType::constraint: case MoPartType::bonepoint:
    case MoPartType::null: MaskCheck->SetEnabled(false); break;
    default: MaskCheck->SetEnabled(true); break;
    }
    const bool rootStrict = root && settings.strictVer4;
    if (rootStrict)
        for (const auto& row : state_->attrItems)
            if (!isRootStrictKind(row->kind)) row->item->SetEnabled(false);
    if (part_->type != MoPartType::normal && part_->type != MoPartType::mask) {
        sizeEnabled = false;
        if (part_->boundsType != MoBoundsType::none && part_->boundsType != MoBoundsType::circle) {
            UpdatingGuard updating(*state_);
            // Moves only the box to its first choice; the part's boundsType is not written. The
            // guard marks the change as the panel's own.
            BoundsTypePopupBox->SetItemIndex(0);
        }
    }
    for (MoAttributeKind kind : {MoAttributeKind::SIZX, MoAttributeKind::SIZY})
        if (AttributeRow* row = FindAttributeRow(kind)) row->item->SetEnabled(sizeEnabled);
    if (AttributeRow* cell = FindAttributeRow(MoAttributeKind::CELL)) {
        // A mesh takes a cell only at frame 0 in setup mode, whereas normal and mask parts take
        // one at any frame.
        const bool enabled = part_->type == MoPartType::normal || part_->type == MoPartType::mask ||
                             (part_->type == MoPartType::mesh && frame_ == 0 && gController.IsModeSetup());
        cell->item->SetEnabled(enabled);
    }
    if (AttributeRow* hide = FindAttributeRow(MoAttributeKind::HIDE))
        hide->valueCheckBox->SetEnabled(
            !(inheritanceInUse(project_) && !root && part_->inherits(MoAttributeKind::HIDE, false)));
    if (!anime_) return;
    AttributeRow* prio = FindAttributeRow(MoAttributeKind::PRIO);
    AttributeRow* posz = FindAttributeRow(MoAttributeKind::POSZ);
    // The sort mode makes PRIO and POSZ exclusive: the one that does not decide the drawing order
    // is disabled. A root under strictVer4 gets neither, and other modes leave both rows as they
    // were.
    switch (anime_->settings.sortMode) {
    case MoSortMode::prio:
        if (prio) prio->item->SetEnabled(!rootStrict);
        if (posz) posz->item->SetEnabled(false);
        break;
    case MoSortMode::z:
        if (prio) prio->item->SetEnabled(false);
        if (posz) posz->item->SetEnabled(!rootStrict);
        break;
    default: break;
    }
}

// Rewrites all rows from the model at frame_. The row is found through attrToIndexDic and not by
// the loop index, so the order of the kinds and the order of the rows are independent.
void TAttributeFloating::Update() {
    if (!anime_) return;
    for (int i = 0; i < rowCount_; ++i) {
        const MoAttributeKind kind = attributeKinds_[i];
        const auto found = state_->attrToIndexDic.find(kind);
        showRow(kind, state_->attrItems[found == state_->attrToIndexDic.end() ? 0 : found->second].get());
    }
    // The rows now show the model's values again, so an operand applied live before this no longer
    // counts as applied.
    state_->operandLiveApplied = false;
}

// Takes value and interpolation picture from the merged track, but the key mark from the part's
// own track in the shown animation. A key that exists only in the setup animation therefore gives
// the row its value and leaves the key box unchecked.
void TAttributeFloating::showRow(MoAttributeKind kind, AttributeRow* row) {
    if (!anime_) return;
    UpdatingGuard updating(*state_);
    WritingValueGuard writing(*state_);
    // In the setup animation the interpolation button stays disabled, even where a key is shown.
    const bool keyable = !anime_->isSetup;
    MoPartAnime* partAnime = part_ ? anime_->anime(part_) : nullptr;
    const MoAttributeTraits& traits = GetAttributeTraits(kind);
    row->ipButton->SetVisible(traits.interpolatable);
    row->ipButton->SetEnabled(false);
    MoNumberBox* box = row->valueSpin->box;

    MoVolatileAttrKeyList merged;
    MoAttribute* keys = shownTrack(kind, merged);
    if (!keys || keys->keyframeDic_.empty()) {
        if (traits.valueType == MoKeyValueType::boolean) {
            row->valueCheckBox->SetIsChecked(traits.defaultValue != 0.0f);
        } else {
            // Writing one more than the value first makes the second write a real change even when
            // the box already holds that value. For a default of 0 the box gets 1, then 0. The
            // integer and floating cases below do the same.
            box->SetValue(traits.defaultValue + 1);
            box->SetValue(traits.defaultValue);
        }
        row->keyCheckBox->SetIsChecked(false);
        if (traits.interpolatable) showIpPicture(row, 0);
    } else {
        MoKeyframe* keyHere = keys->findKeyframe(frame_);
        const MoAttribute* own = partAnime ? partAnime->getAttribute(kind) : nullptr;
        row->keyCheckBox->SetIsChecked(own && own->findKeyframe(frame_));
        // Without a key at this frame, the nearest earlier one supplies the interpolation type.
        // With keys at 0 and 10, frame 5 shows the type of key 0 and an unchecked key box. Before
        // the first key there is nothing to show: picture 0 and a disabled button.
        MoKeyframe* shown = keyHere ? keyHere : keys->findPrevKeyframe(frame_);
        row->ipButton->SetEnabled(keyable && shown);
        if (traits.interpolatable) showIpPicture(row, shown ? static_cast<int>(shown->ipType.get()) : 0);
        switch (traits.valueType) {
        case MoKeyValueType::boolean: {
            bool value = false;
            keys->value(frame_, &value);
            row->valueCheckBox->SetIsChecked(value);
            break;
        }
        case MoKeyValueType::integer: {
            int value = 0;
            keys->value(frame_, &value);
            box->SetValue(value + 1);
            box->SetValue(value);
            break;
        }
        case MoKeyValueType::floating: {
            float value = 0;
            keys->value(frame_, &value);
            // Only floating values are converted to the display unit; integers are shown as
            // stored. FromUnitValue is the way back for an entered number.
            const float shownValue = ToUnitValue(kind, value);
            box->SetValue(shownValue + 1);
            box->SetValue(shownValue);
            break;
        }
        default: break;
        }
    }
    // Keeps the text as the box formatted it, not the number, so it has to be read after the value
    // is written.
    if (row->valueSpin->panel->Enabled()) row->enteredText = box->Text();
    if (row->operandSpin->panel->Enabled()) resetOperandDisplay(row);
}

// The result may point into merged, which the caller owns, so merged has to outlive every use of
// the returned track. showRow keeps both as locals of the same scope for that reason.
MoAttribute* TAttributeFloating::shownTrack(MoAttributeKind kind, MoVolatileAttrKeyList& merged) const {
    if (!anime_ || !part_) return nullptr;
    return MoController::makeSetupMergedKeyList(&merged, part_, kind, anime_->getMySetupAnimation(), anime_);
}

// Puts the operand box back to the value that changes nothing: 1 for the operators * and /, 0 for
// the others. After "*" it reads "*1", after anything else "+0".
void TAttributeFloating::resetOperandDisplay(AttributeRow* row) {
    // Written as the panel's own value: no handler may apply it.
    WritingValueGuard writing(*state_);
    row->operandDirty = false;
    MoNumberBox* box = row->operandSpin->box;
    const TNotifyEvent tracking = box->OnChangeTracking;
    // The tracking handler is taken off during the writes and put back at the end. A return in
    // between would leave the box without its handler.
    box->OnChangeTracking = nullptr;
    if (row->operatorText == u"*" || row->operatorText == u"/") {
        box->SetValue(1);
        // The text is set after the number, so that the operator sign is what remains on display.
        box->SetTextInternal(row->operatorText + u"1");
    } else {
        box->SetValue(0);
        box->SetTextInternal(u"+");
        box->SetTextInternal(u"+0");
    }
    box->OnChangeTracking = tracking;
}

// Without a part or animation the frame is not even stored; ChangePart reads the time from the
// controller afresh when the next part arrives.
void TAttributeFloating::ChangeTime(int frame) {
    if (!part_ || !anime_) return;
    frame_ = frame;
    Update();
}

// Built anew on each call, so a conversion uses the part and frame that are current at that
// moment. Code that changes part_ or frame_ has to do so before it converts.
MoUnitContext TAttributeFloating::unitContext() const { return MoUnitContext{project_, anime_, part_, frame_}; }

bool TAttributeFloating::GetUnitRatio(MoAttributeKind kind, float& ratio) const {
    return MoUnitRatio(unitContext(), kind, ratio);
}

float TAttributeFloating::ToUnitValue(MoAttributeKind kind, float v) const { return MoToUnitValue(unitContext(), kind, v); }

float TAttributeFloating::FromUnitValue(MoAttributeKind kind, float v) const {
    return MoFromUnitValue(unitContext(), kind, v);
}

bool TAttributeFloating::GetCurrentCellMapSize(MoVector2& size) const { return MoUnitCellMapSize(unitContext(), size); }

const MoAttributeTraits& TAttributeFloating::GetAttributeTraits(MoAttributeKind kind) const {
    return MoUnitAttributeTraits(project_, kind);
}

UnicodeString TAttributeFloating::GetMoPartTypeToMoString(MoPartType type) { return enumDisplayName(type); }

// Compares the text with the display names of types 0 to 13 and returns the first match. Unknown
// text gives null, which a caller cannot tell from the real type of that name; a type numbered
// above 13 would not be found.
MoPartType TAttributeFloating::GetMoStringToMoPartType(const UnicodeString& text) {
    for (int t = 0; t <= 13; ++t)
        if (enumDisplayName(static_cast<MoPartType>(t)) == text) return static_cast<MoPartType>(t);
    return MoPartType::null;
}

void TAttributeFloating::FocusAttributeRow(MoAttributeKind kind) {
    AttributeRow* row = FindAttributeRow(kind);
    if (!row) return;
    // Indexing the map adds an entry of 0 for a kind it does not know, so the check for a missing
    // row has to come first.
    SelectRow(state_->attrToIndexDic[kind]);
    switch (GetAttributeTraits(kind).valueType) {
    case MoKeyValueType::boolean: row->valueCheckBox->SetFocus(); break;
    case MoKeyValueType::integer:
    case MoKeyValueType::floating: row->valueSpin->box->SetFocus(); break;
    // The remaining value types have neither a number box nor a check box to focus, so the row's
    // button opens their editor instead.
    default: OpenAttributeEditor(row->valueButton); break;
    }
}

namespace {
// The item's tag carries the address of its row without owning it, so the result is valid only
// while the row lives in state_->attrItems. No item gives no row, which lets callers pass an empty
// hoverItem.
AttributeRow* rowOfItem(TListBoxItem* item) {
    return item ? reinterpret_cast<AttributeRow*>(item->Tag()) : nullptr;
}
}  // namespace

// Shows the operand panel of the row under the pointer and hides that of the row before, so one
// row at most has it open through hovering. The sender can be a control inside the row;
// FindListBoxItem leads from it to the item.
void TAttributeFloating::RowHover(TObject* sender) {
    TListBoxItem* item = FindListBoxItem(dynamic_cast<TFmxObject*>(sender));
    if (!item) {
        assertFailed(u"must exist->%s", {UnicodeString(u"lbi")});
        return;
    }
    // Moving between controls of the same row ends here, which leaves its panel untouched.
    if (item == state_->hoverItem) return;
    if (AttributeRow* previous = rowOfItem(state_->hoverItem)) previous->operandSpin->panel->SetVisible(false);
    state_->hoverItem = item;
    if (AttributeRow* row = rowOfItem(item))
        if (row->operandSpin->panel->Enabled()) row->operandSpin->panel->SetVisible(true);
}

void TAttributeFloating::AttributeListBoxMouseLeave(TObject*) {
    if (AttributeRow* row = rowOfItem(state_->hoverItem)) row->operandSpin->panel->SetVisible(false);
    state_->hoverItem = nullptr;
}

void TAttributeFloating::AttributeListBoxChange(TObject*) {
    // List changes made by the panel itself must not move currentRow. Outside of them, a cleared
    // selection sets it to null.
    if (state_->updating) return;
    state_->currentRow = rowOfItem(AttributeListBox->Selected());
}

void TAttributeFloating::ButtonMouseDown(TObject* sender, TMouseButton button, TShiftState, float, float) {
    if (button != mbMiddle) OpenAttributeEditor(sender);
}

void TAttributeFloating::KeyDown(Word& key, char16_t& keyChar, TShiftState shift) {
    if (key == vkTab) {
        TControl* focused = Focused();
        // The panel's own form may report no focused control, for instance while another form is
        // active; the active form is then asked for its control.
        if (!focused && Screen) {
            if (TCommonCustomForm* active = Screen->ActiveForm()) focused = active->Focused();
        }
        for (const auto& row : state_->attrItems) {
            // Tab moves between rows only from a value control. From an operand box, or any other
            // control, it goes on to the form's usual handling.
            if (focused == row->valueSpin->box || focused == row->valueCheckBox || focused == row->valueButton) {
                // Set before the move, because focus may have reached this control without a
                // change of the list selection, and the step should start from the focused row.
                state_->currentRow = row.get();
                if (shift.Contains(ssShift))
                    FocusPrevAttributeRow();
                else
                    FocusNextAttributeRow();
                // A key of 0 marks the press as handled, and the return keeps the form from moving
                // the focus a second time.
                key = 0;
                return;
            }
        }
    }
    // The form's own handling also hands the key to the focused control:
    // keys reach this window only while it holds the focus, docked or not.
    TForm::KeyDown(key, keyChar, shift);
}

// Skips hidden sections: they do not apply to the current part and keep their expanded state until
// they are shown again.
void TAttributeFloating::IsExpander(bool expanded) {
    for (TExpander* expander : {PartInfoExpander, InheritanceExpander, GeneralExpander, ExtraExpander, UvAnimeExpander,
                                ParticleExpander, InstanceExpander, BoneExpander, MeshSettingExpander,
                                ConstraintExpander})
        if (expander->Visible()) expander->SetIsExpanded(expanded);
}

// Derives both heights from the number of rows, the expander being 27 taller than the list it
// holds. With 20 rows of height 22, the list gets 476 and the expander 503.
void TAttributeFloating::dockingUpdate() {
    const float itemHeight = AttributeListBox->ItemHeight();
    AttributeListBox->SetHeight(rowCount_ * itemHeight + 36);
    GeneralExpander->SetHeight(rowCount_ * itemHeight + 25 + 36 + 2);
}

void TAttributeFloating::onShowOnPane() { ExpanderResize(nullptr); }

// Drops the pointers that lead to rows before the rows are destroyed. In the other order,
// currentRow and the tag behind hoverItem would for a moment refer to freed rows.
void TAttributeFloating::OnTerminate() {
    state_->currentRow = nullptr;
    state_->hoverItem = nullptr;
    state_->attrItems.clear();
    state_->attrToIndexDic.clear();
}

void TAttributeFloating::EntireScrollBox_OnApplyStyleLookup(TObject*) {}

void TAttributeFloating::GeneralExpanderApplyStyleLookup(TObject*) {}
