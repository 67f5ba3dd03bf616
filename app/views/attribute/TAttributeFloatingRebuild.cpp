// Rebuild: texts, choice lists and one row per supported attribute kind;
// the stacking of the expanders; row lookup, selection and focus moves; the
// interpolation button.

#include "app/editing/MoController.h"
#include "app/editing/MoKeyEditRequest.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoPartCommandRules.h"
#include "app/editing/hosts/MoCurveEditorHost.h"
#include "app/foundation/MoAssert.h"
#include "app/foundation/MoStringTable.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/serialization/MoEnumLabels.h"
#include "app/shell/GxGuiShell.h"
#include "app/widgets/MoNumberBox.h"
#include "app/views/attribute/AttributePanelState.h"
#include "app/views/attribute/NumberSpin.h"
#include "app/views/attribute/TAttributeFloating.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

#include <algorithm>
#include <cmath>

using namespace attribute_panel;

namespace {

constexpr float kItemHeight = 24;

template <typename T>
bool contains(const T* values, T value) {
    // The list carries no length: it runs up to the value -1, and a null list counts as empty.
    for (int i = 0; values && static_cast<int>(values[i]) != -1; ++i)
        if (values[i] == value) return true;
    return false;
}

// These overloads hide how the two box types differ, so fillPopupBox can be a single template.
void addItem(TPopupBox* box, const UnicodeString& text) { box->Items()->Add(text); }
void addItem(TListBox* box, const UnicodeString& text) { box->Items()->Add(text); }
void clearItems(TPopupBox* box) { box->Items()->Clear(); }
void clearItems(TListBox* box) { box->Clear(); }

}  // namespace

// Fills the box with the display names of the values up to the -1 ending,
// skipping the excluded ones; returns the number of values in the list.
template <typename Box, typename T>
int fillPopupBox(Box* box, const T* values, std::vector<T>* out, const std::vector<T>* exclusions) {
    // Emptied before values is looked at, so a null list leaves an empty box and not the former
    // choices.
    clearItems(box);
    if (out) out->clear();
    int i = 0;
    for (; values && static_cast<int>(values[i]) != -1; ++i) {
        // A skipped value still counts in i: values {a, b, c, -1} with b excluded give two items
        // but return 3. Item indexes then match out, not values.
        if (exclusions && std::find(exclusions->begin(), exclusions->end(), values[i]) != exclusions->end()) continue;
        addItem(box, enumDisplayName(values[i]));
        if (out) out->push_back(values[i]);
    }
    return i;
}
// The template body is visible only in this source file, so a call from another one needs this
// explicit instantiation to link.
template int fillPopupBox(TPopupBox*, const MoPartType*, std::vector<MoPartType>*, const std::vector<MoPartType>*);

void TAttributeFloating::Rebuild(MoProject* project) {
    // The rows go: a drag on one of them ends first, recorded.
    if (state_->dragSource) BgRectangle_FixDrag_(state_->dragSource);
    // Stays set until the layout step at the end; ExpanderResize and the mesh popup handlers
    // return while it is on.
    rebuilding_ = true;
    project_ = project;
    anime_ = nullptr;
    part_ = nullptr;
    rowCount_ = 0;
    // The list items go before the rows, since each item's tag holds a bare pointer to its row.
    AttributeListBox->Clear();
    state_->attrItems.clear();
    state_->attrToIndexDic.clear();
    // A bare pointer into the rows just destroyed, so it has to be reset together with them.
    state_->currentRow = nullptr;
    // Keeps the flag in step with the check box, which is checked again below.
    sCreateKeyAtSetValue = true;
    state_->forceValueCommit = false;
    hasProject_ = project != nullptr;
    ContentLayout->SetEnabled(hasProject_);
    // In force to the end of the method, so handlers that test updating don't take the fills below
    // for user input.
    UpdatingGuard updating(*state_);

    CheckBox_CreateKey->SetIsChecked(true);
    // The order of the ids matters: PopupConstraintDirectionChange casts the item index straight
    // to IkRotationArrow.
    PopupConstraintDirection->Items()->Clear();
    for (const char16_t* id : {u"AttributeViewExpanderConstraintDirection00",
                               u"AttributeViewExpanderConstraintDirection01",
                               u"AttributeViewExpanderConstraintDirection02"})
        PopupConstraintDirection->Items()->Add(stringTableText(id));
    MeshSettingModePopup->Items()->Clear();
    for (const char16_t* id : {u"AttributeViewMeshWeightMode0", u"AttributeViewMeshWeightMode1"})
        MeshSettingModePopup->Items()->Add(stringTableText(id));
    MeshsettingPopup->Items()->Clear();
    for (const char16_t* text : {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8"}) MeshsettingPopup->Items()->Add(text);
    MeshSettingModeTxt->TextSettings()->Font()->SetSize(11);
    SourceAnimeText->TextSettings()->Font()->SetSize(11);

    state_->hoverItem = nullptr;
    for (TExpander* expander : {InheritanceExpander, ExtraExpander, UvAnimeExpander, ParticleExpander,
                                InstanceExpander, BoneExpander, ConstraintExpander, MeshSettingExpander})
        expander->SetVisible(false);

    if (project) {
        // These are bare pointers into the project's vectors, valid only while the project lives
        // and the vectors are not reallocated. Each list must end in -1, because fillPopupBox is
        // given no length.
        partTypes_ = project->supportedPartTypes.data();
        boundsTypes_ = project->supportedBoundsTypes.data();
        blendTypes_ = project->supportedAlphaBlendTypes.data();
        // Starts with everything the project supports; SetBoundsTypeChoices refills the popup to
        // suit a part type.
        fillPopupBox<TPopupBox, MoBoundsType>(BoundsTypePopupBox, boundsTypes_, nullptr, nullptr);
        fillPopupBox<TPopupBox, MoBlendType>(AlphaBlendTypePopupBox, blendTypes_, nullptr, nullptr);
        fillPopupBox<TPopupBox, MoInheritType>(InheritTypePopupBox, kInheritTypes.data(), nullptr, nullptr);
        fillPopupBox<TListBox, MoAttributeKind>(InheritListBox, project->inheritableAttributes.data(), nullptr,
                                                nullptr);
        for (int i = 0; i < InheritListBox->Count(); ++i)
            InheritListBox->ListItems(i)->SetStyleLookup(u"AttributeInheritListItemStyle");

        attributeKinds_ = project->supportedAttributes.data();
        // Nothing is excluded, so the returned count equals the number of list items, and below i
        // can index the kind, the list item and the row alike.
        rowCount_ = fillPopupBox<TListBox, MoAttributeKind>(AttributeListBox, attributeKinds_, nullptr, nullptr);
        state_->attrItems.reserve(rowCount_);
        for (int i = 0; i < rowCount_; ++i) {
            const MoAttributeKind kind = attributeKinds_[i];
            // FindAttributeRow uses this to get from a kind to its row. One row is pushed per
            // pass, so i is also the row's place in attrItems.
            state_->attrToIndexDic[kind] = i;
            // Each row is allocated on its own, so the bare pointers kept in prev, next and the
            // item's tag would survive a reallocation of the vector.
            state_->attrItems.push_back(std::make_unique<AttributeRow>());
            AttributeRow* row = state_->attrItems.back().get();
            // Links the row with the one before it in both directions; FocusNextAttributeRow and
            // FocusPrevAttributeRow walk this chain.
            if (i > 0) {
                row->prev = state_->attrItems[i - 1].get();
                row->prev->next = row;
            }
            TListBoxItem* item = AttributeListBox->ListItems(i);
            // The row's own label names the kind.
            item->SetText(UnicodeString());
            row->build(this, kind, item);
            wireRow(row);
            showIpPicture(row, 0);
            item->SetTagObject(nullptr);
            // The row's address travels as an integer, giving a way from the list item back to its
            // row. It holds until attrItems is cleared.
            item->SetTag(reinterpret_cast<std::intptr_t>(row));
        }
        dockingUpdate();
        if (project->settings_.strictVer4) {
            // Has to follow the loop, as it needs the finished row. Under strictVer4 the box
            // accepts only the range of a signed byte; a project that doesn't list PRIO has no
            // such row and is passed over.
            if (AttributeRow* prio = FindAttributeRow(MoAttributeKind::PRIO)) {
                prio->valueSpin->box->SetMin(-128);
                prio->valueSpin->box->SetMax(127);
            }
        }
    } else {
        // No pointer into a former project's lists may stay behind; AlphaBlendTypePopupBoxChanged,
        // for one, tests for null before indexing.
        partTypes_ = nullptr;
        boundsTypes_ = nullptr;
        blendTypes_ = nullptr;
        attributeKinds_ = nullptr;
        dockingUpdate();
    }
    IsExpander(true);
    for (TControl* control : {static_cast<TControl*>(TexWrapText), static_cast<TControl*>(TexWrapPopupBox),
                              static_cast<TControl*>(TexFilterText), static_cast<TControl*>(TexFilterPopupBox)}) {
        control->SetEnabled(false);
        control->SetVisible(false);
    }
    // The height is read once, while the stored value is still negative. Every rebuild then
    // subtracts 70 from that same figure: a design height of 200 gives 130 each time, whereas
    // subtracting from the current height would give 130, then 60.
    if (state_->partInfoDesignHeight < 0) state_->partInfoDesignHeight = static_cast<int>(PartInfoExpander->Height());
    PartInfoExpander->SetHeight(state_->partInfoDesignHeight - 70);
    EntireScrollBox->OnApplyStyleLookup = TNotifyEvent(this, &TAttributeFloating::EntireScrollBox_OnApplyStyleLookup);
    // Must be cleared before the next call, because ExpanderResize does nothing while the flag is
    // set.
    rebuilding_ = false;
    ExpanderResize(nullptr);
}

void TAttributeFloating::showIpPicture(AttributeRow* row, int type) {
    changeIpTypeBitmap_(row->ipImage, static_cast<MoInterpolationType>(type));
}

// Needs a row whose build has already made the controls. The handlers belong to the panel and are
// shared by all rows, so they have to tell from the sender which row is meant.
void TAttributeFloating::wireRow(AttributeRow* row) {
    row->keyCheckBox->OnChange = TNotifyEvent(this, &TAttributeFloating::onKeyCheckBoxChange);
    MoNumberBox* value = row->valueSpin->box;
    value->OnMouseEnter = TNotifyEvent(this, &TAttributeFloating::RowHover);
    value->OnEnter = TNotifyEvent(this, &TAttributeFloating::onValueBoxEnter);
    value->OnExit = TNotifyEvent(this, &TAttributeFloating::onValueBoxExit);
    value->OnChange = TNotifyEvent(this, &TAttributeFloating::onValueBoxChange);
    value->OnKeyDown = TKeyEvent(this, &TAttributeFloating::onValueBoxKeyDown);
    row->background->OnMouseDown = TMouseEvent(this, &TAttributeFloating::onBackgroundMouseDown);
    row->background->OnMouseMove = TMouseMoveEvent(this, &TAttributeFloating::onBackgroundMouseMove);
    row->background->OnMouseUp = TMouseEvent(this, &TAttributeFloating::onBackgroundMouseUp);
    row->background->OnExit = TNotifyEvent(this, &TAttributeFloating::BgRectangle_FixDrag_);
    // A value drag whose pointer is taken (a modal run, the panel hidden)
    // ends as one the focus left does: committed, but the pointer is put
    // back where the drag began only by the button's own release.
    row->background->OnCaptureLost = TNotifyEvent(this, &TAttributeFloating::BgRectangle_FixDrag_);
    // Hover is wired to the value box, the background and the list item, because the pointer may
    // enter a child control without the item beneath being told.
    row->background->OnMouseEnter = TNotifyEvent(this, &TAttributeFloating::RowHover);
    MoNumberBox* operand = row->operandSpin->box;
    operand->OnEnter = TNotifyEvent(this, &TAttributeFloating::onOperandBoxEnter);
    operand->OnExit = TNotifyEvent(this, &TAttributeFloating::onOperandBoxExit);
    operand->OnChange = TNotifyEvent(this, &TAttributeFloating::onOperandBoxChange);
    operand->OnKeyDown = TKeyEvent(this, &TAttributeFloating::onOperandBoxKeyDown);
    operand->OnMouseDown = TMouseEvent(this, &TAttributeFloating::onOperandBoxMouseDown);
    operand->OnMouseUp = TMouseEvent(this, &TAttributeFloating::onOperandBoxMouseUp);
    // Likewise the operand box's drag: over, the pointer left where it is.
    operand->OnCaptureLost = TNotifyEvent(this, &TAttributeFloating::onOperandBoxCaptureLost);
    row->valueCheckBox->OnChange = TNotifyEvent(this, &TAttributeFloating::onValueCheckBoxChange);
    row->valueButton->OnMouseDown = TMouseEvent(this, &TAttributeFloating::ButtonMouseDown);
    row->ipButton->OnClick = TNotifyEvent(this, &TAttributeFloating::InterpolationButtonClick);
    row->ipButton->OnMouseDown = TMouseEvent(this, &TAttributeFloating::InterpolationButtonMouseDown);
    row->item->OnMouseEnter = TNotifyEvent(this, &TAttributeFloating::RowHover);
    // The rectangle must be able to take the focus, or its OnExit, which ends a drag, would not
    // come. It is still left out of the Tab order.
    row->background->SetCanFocus(true);
    row->background->SetTabStop(false);
}

void TAttributeFloating::ExpanderResize(TObject*) {
    if (rebuilding_) return;
    // The flag doubles as a lock against re-entry: the size changes below can raise resize events
    // that lead back here.
    FlagGuard laying(rebuilding_);
    GeneralExpander->SetVisible(true);
    TExpander* const stack[] = {PartInfoExpander,   ParticleExpander,  MeshSettingExpander, InstanceExpander,
                                BoneExpander,       ConstraintExpander, GeneralExpander,    InheritanceExpander,
                                UvAnimeExpander,    ExtraExpander};
    float y = 0;
    for (TExpander* expander : stack) {
        expander->Position()->SetY(y);
        // A hidden expander gets a position but takes up no room. With a part info height of 100,
        // a hidden particle expander and a visible mesh expander of 50, both of these sit at 100
        // and the next one at 150. Part info counts even when hidden.
        if (expander->Visible() || expander == PartInfoExpander) y += expander->Height();
    }
    const float bottom = std::trunc(ExtraExpander->Position()->Y() + ExtraExpander->Height());
    // Content taller than the scroll box costs 16 units of width: a box 300 wide and 600 high with
    // a bottom at 900 gives expanders 284 wide.
    const float width = EntireScrollBox->Width() - (bottom > EntireScrollBox->Height() ? 16 : 0);
    TExpander* const order[] = {PartInfoExpander, GeneralExpander,  InheritanceExpander, UvAnimeExpander,
                                ExtraExpander,    ParticleExpander, InstanceExpander,    BoneExpander,
                                MeshSettingExpander, ConstraintExpander};
    for (TExpander* expander : order) expander->SetWidth(width);
    for (TExpander* expander : order) expander->Realign();
    // The combo box ends up 181 narrower than the scroll box: 400 gives 219. At 150 the result
    // would be -31, which the clamp raises to 0.
    SourceAnimeComboBox->SetWidth(std::clamp(std::trunc(EntireScrollBox->Width() - 326 + 145), 0.0f, 2048.0f));
}

void TAttributeFloating::SetBoundsTypeChoices(MoPartType partType, const MoBoundsType* supported) {
    // Normal and mask parts use the caller's list itself, not a copy, so it must outlive its use
    // by the popup handler. A null list is allowed: the popup is empty and the handler returns
    // early.
    if (partType == MoPartType::normal || partType == MoPartType::mask) {
        state_->boundsTypeChoices = supported;
    } else {
        int n = 0;
        // Other part types are offered none, plus circle if the project supports it. Unused places
        // among the three are set to invalid.
        state_->reducedBoundsTypes[n++] = MoBoundsType::none;
        if (contains(supported, MoBoundsType::circle)) state_->reducedBoundsTypes[n++] = MoBoundsType::circle;
        while (n < 3) state_->reducedBoundsTypes[n++] = MoBoundsType::invalid;
        // The array lives in state_, so the pointer stays good after this call; the next reduced
        // choice overwrites the contents.
        state_->boundsTypeChoices = state_->reducedBoundsTypes.data();
    }
    fillPopupBox<TPopupBox, MoBoundsType>(BoundsTypePopupBox, state_->boundsTypeChoices, nullptr, nullptr);
}

bool TAttributeFloating::PushEnablePart(std::vector<MoPartType>& list, MoPart* part, MoPartType type) {
    // The type has to fit in both directions: the parent must accept it, and each existing child
    // must be allowed under it.
    if (!isEnablePartDropFunction(part->parentPart(), type)) return false;
    // The children are tested against a copy that carries the new type, so the real part keeps its
    // type whatever the outcome.
    MoPart probe(*part);
    probe.type = type;
    for (MoTreeNode* child = part->firstChild; child; child = child->next)
        if (!isEnablePartDropFunction(&probe, static_cast<MoPart*>(child)->type)) return false;
    // Reached only when every test has passed; on a refusal the list is left as it was.
    list.push_back(type);
    return true;
}

AttributeRow* TAttributeFloating::FindAttributeRow(MoAttributeKind kind) const {
    const auto it = state_->attrToIndexDic.find(kind);
    if (it == state_->attrToIndexDic.end()) return nullptr;
    // The dictionary and attrItems are filled together in Rebuild, so an index past the end means
    // they have come apart; it is reported and treated as a kind without a row.
    if (it->second >= static_cast<int>(state_->attrItems.size())) {
        assertFailed(u"it->second < (int)state_->attrItems.size()", {UnicodeString()});
        return nullptr;
    }
    return state_->attrItems[it->second].get();
}

namespace {
// Tries the value box, then the check box, then the button, and focuses the first visible one.
// False tells the caller to go on to another row.
bool focusRow(AttributeRow* row) {
    if (!row->item->Enabled()) return false;
    if (row->valueSpin->panel->Visible()) {
        row->valueSpin->box->SetFocus();
        return true;
    }
    if (row->valueCheckBox->Visible()) {
        row->valueCheckBox->SetFocus();
        return true;
    }
    if (row->valueButton->Visible()) {
        row->valueButton->SetFocus();
        return true;
    }
    return false;
}
}  // namespace

void TAttributeFloating::FocusNextAttributeRow() {
    if (!state_->currentRow) return;
    // Disabled rows and rows with no visible control are passed over. At the end of the chain the
    // focus stays where it is, without wrapping round to the first row.
    for (AttributeRow* row = state_->currentRow->next; row; row = row->next)
        if (focusRow(row)) return;
}

void TAttributeFloating::FocusPrevAttributeRow() {
    if (!state_->currentRow) return;
    for (AttributeRow* row = state_->currentRow->prev; row; row = row->prev)
        if (focusRow(row)) return;
}

TListBoxItem* TAttributeFloating::FindListBoxItem(TFmxObject* control) {
    // The search starts with the control itself and climbs the parents, so an item passed in is
    // its own answer. Null means the control is in no list item.
    for (TFmxObject* object = control; object; object = object->Parent())
        if (auto* item = dynamic_cast<TListBoxItem*>(object)) return item;
    return nullptr;
}

void TAttributeFloating::SelectRow(int index) {
    // Stops a nested call, such as one from a handler that runs because the index changes.
    if (state_->selectingRow) return;
    FlagGuard selecting(state_->selectingRow);
    AttributeListBox->SetItemIndex(index);
    // Setting the index the list already has may raise no change event and leave currentRow null;
    // the handler is then called by hand.
    if (!state_->currentRow) AttributeListBoxChange(AttributeListBox);
}

// Nothing is done on click: InterpolationButtonMouseDown acts on the press, where left and right
// button can be told apart.
void TAttributeFloating::InterpolationButtonClick(TObject*) {}

void TAttributeFloating::SetCurveInterpolationType(MoInterpolationType type) {
    if (!state_->currentRow || !part_ || !anime_) return;
    MoKeyEditRequest request;
    // The three scopes narrow the request to a single key position: the selected row's kind, the
    // current part and the current frame.
    request.attributeScope = MoKeyEditRequest::kListedKinds;
    request.kinds = {state_->currentRow->kind};
    request.partScope = MoKeyEditRequest::kCurrentPart;
    request.frameScope = MoKeyEditRequest::kCurrentFrame;
    gController.applyInterpolationType(&request, type);
    Update();
}

void TAttributeFloating::InterpolationButtonMouseDown(TObject* sender, TMouseButton button, TShiftState, float,
                                                      float) {
    FloatingFormControlEnter(sender);
    if (state_->updating) return;
    // A value drag in progress is finished before the selection moves to another row.
    if (state_->dragSource) BgRectangle_FixDrag_(state_->dragSource);
    SelectRow(rowIndexOf(sender));
    // The selection may not have produced a current row, and everything below, including the track
    // lookup, reads it.
    if (!state_->currentRow) return;
    if (button == mbRight) {
        if (gGxGuiShell) {
            const bool ver4 = project_ && project_->settings_.strictVer4;
            gGxGuiShell->ShowPopupMenu(ver4 ? u"CurveButtonInterpolationMenuV4" : u"CurveButtonInterpolationMenu",
                                       nullptr, 0);
        }
        return;
    }
    if (button != mbLeft || !anime_ || !part_) return;
    // A lambda because the lookup is done twice: creating a key can bring the attribute into
    // being, so the first null result can't be reused.
    auto track = [&]() -> MoAttribute* {
        MoPartAnime* partAnime = anime_->anime(part_);
        return partAnime ? partAnime->getAttribute(state_->currentRow->kind) : nullptr;
    };
    MoAttribute* attribute = track();
    if (!attribute) {
        // Without an attribute there is no curve to show, so a key is set first; if that fails, no
        // editor opens.
        if (!SetKeyAtCurrentFrame(true)) return;
        attribute = track();
    }
    if (MoCurveEditorHost* curves = MoGetControllerHosts().curveEditor) curves->open(attribute);
}
