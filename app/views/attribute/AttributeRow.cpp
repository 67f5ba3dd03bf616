/*
 * Makes the controls of one attribute row inside its list item and sets them up for the row's
 * kind. build runs the private steps in a fixed order, because later steps read what earlier ones
 * made: the value controls, the interpolation button, then the operand box placed by their widths.
 * Controls carry the item's index as their tag, and the panel's shared handlers can get from a
 * sender back to its row through it. The kind's traits then decide which value control shows and
 * with what range, digits and step. Clicks on the spin buttons come to the row first and are
 * passed on to its NumberSpin objects.
 */
#include "app/views/attribute/AttributeRow.h"

#include "app/editing/MoController.h"
#include "app/foundation/MoAssert.h"
#include "app/foundation/MoStringTable.h"
#include "app/model/MoAttributeTraits.h"
#include "app/project/MoProject.h"
#include "app/serialization/MoEnumLabels.h"
#include "app/widgets/MoNumberBox.h"
#include "app/views/attribute/AttributePanelState.h"
#include "app/views/attribute/NumberSpin.h"
#include "app/views/attribute/TAttributeFloating.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

#include <algorithm>
#include <cmath>

using namespace attribute_panel;

namespace {

// 0.1 raised to the number of digits.
float digitStep(int digits) {
    // Two digits give about 0.01. Zero or a negative count skips the loop and gives 1, the step of
    // a whole number.
    float step = 1;
    for (int i = 0; i < digits; ++i) step *= 0.1f;
    return step;
}

}  // namespace

// The operator also decides the number startOperand puts in the box: 1 for "*" and 0 for "+", so
// an untouched operand leaves a value as it is.
UnicodeString MoStartOperator(MoAttributeKind kind) {
    switch (kind) {
    case MoAttributeKind::SCLX: case MoAttributeKind::SCLY: case MoAttributeKind::PVTX: case MoAttributeKind::PVTY:
    case MoAttributeKind::ANCX: case MoAttributeKind::ANCY: case MoAttributeKind::UVSX: case MoAttributeKind::UVSY:
        return u"*";
    default: return u"+";
    }
}

// Constructor and destructor are defined here because the header only forward declares NumberSpin,
// and unique_ptr needs the complete type to delete it.
AttributeRow::AttributeRow() = default;
AttributeRow::~AttributeRow() = default;

// panel, kind and item must be set before createControls, since the handlers are bound to panel
// and the NumberSpin constructor reads both row->item and row->panel. The item has to be in its
// list box by now, because its index is asked for.
void AttributeRow::build(TAttributeFloating* owner, MoAttributeKind rowKind, TListBoxItem* rowItem) {
    if (item) assertFailed(u"must be empty->%s", {UnicodeString(u"tItem")});
    panel = owner;
    kind = rowKind;
    item = rowItem;
    item->SetStyleLookup(u"AttributeItemStyle");
    // The index is read at build time and copied into the tags; nothing here updates them if the
    // item moves later, so a changed row order calls for new tags.
    createControls(item->ItemIndex());
    operatorText = MoStartOperator(kind);
    label->SetText(enumDisplayName(kind));
    nameControls();
    const MoAttributeTraits& traits = panel->GetAttributeTraits(kind);
    showValueControls(traits);
    // Runs after the number settings, so the start value goes into a box that already has its
    // range and digits.
    startOperand();
    ipButton->SetVisible(traits.interpolatable);
}

// The background has no fill or outline but takes hits, so a click on an empty spot of the row
// still reaches FloatingFormControlEnter. createOperand comes last of the four steps because it
// reads the widths of the value spin and the interpolation button.
void AttributeRow::createControls(int index) {
    background = new TRectangle(item);
    background->SetParent(item);
    background->SetAlign(TAlignLayout::Client);
    background->SetHitTest(true);
    background->Fill()->SetKind(TBrushKind::None);
    background->Stroke()->SetKind(TBrushKind::None);
    background->SetTag(index);
    background->OnClick = TNotifyEvent(panel, &TAttributeFloating::FloatingFormControlEnter);
    createKeyAndLabel(index);
    createValueControls(index);
    createInterpolation(index);
    createOperand(index);
    // NumberSpin gives its buttons the number box as tag object but no row index, so the index is
    // added here, once both spins exist.
    for (NumberSpin* spin : {valueSpin.get(), operandSpin.get()})
        for (TSpeedButton* button : {spin->upButton, spin->downButton}) button->SetTag(index);
    // Value clicks stop at the row first, which checks whether the kind may be changed at this
    // frame.
    valueSpin->upButton->OnClick = valueSpin->downButton->OnClick =
        TNotifyEvent(this, &AttributeRow::ValueSpinButtonClick);
    operandSpin->upButton->OnClick = operandSpin->downButton->OnClick =
        TNotifyEvent(this, &AttributeRow::OperandSpinButtonClick);
    valueSpin->upButton->OnMouseEnter = valueSpin->downButton->OnMouseEnter =
        TNotifyEvent(panel, &TAttributeFloating::RowHover);
}

void AttributeRow::createKeyAndLabel(int index) {
    keyCheckBox = new TCheckBox(item);
    keyCheckBox->SetParent(background);
    keyCheckBox->SetBounds(6, 0, 20, 24);
    keyCheckBox->SetAlign(TAlignLayout::Vertical);
    keyCheckBox->SetStyleLookup(u"AttrKeyCheckBoxStyle");
    keyCheckBox->SetTabOrder(0);
    keyCheckBox->SetTag(index);
    keyCheckBox->OnEnter = TNotifyEvent(panel, &TAttributeFloating::FloatingFormControlEnter);
    keyCheckBox->OnMouseEnter = TNotifyEvent(panel, &TAttributeFloating::RowHover);

    label = new TText(item);
    label->SetParent(background);
    label->SetBounds(28, 0, 136, 24);
    label->SetAlign(TAlignLayout::Vertical);
    label->SetColor(0xFFFFFFFF);
    label->SetHorzTextAlign(TTextAlign::Leading);
    // The label takes no hits, so the mouse reaches the background beneath it.
    label->SetHitTest(false);
    label->SetTag(index);
}

// The number box, the check box and the button share the same stretch of the row, from x 142 to
// 222. They are all made here whatever the kind, and showValueControls leaves visible the one that
// fits.
void AttributeRow::createValueControls(int index) {
    valueSpin = std::make_unique<NumberSpin>(this);
    valueSpin->panel->SetParent(background);
    valueSpin->panel->SetWidth(80);
    valueSpin->panel->SetTag(index);

    valueCheckBox = new TCheckBox(item);
    valueCheckBox->SetParent(background);
    valueCheckBox->SetBounds(174, 0, 19, 24);
    valueCheckBox->SetAlign(TAlignLayout::Vertical);
    valueCheckBox->SetTabOrder(2);
    valueCheckBox->SetTag(index);
    valueCheckBox->OnEnter = TNotifyEvent(panel, &TAttributeFloating::FloatingFormControlEnter);

    valueButton = new TButton(item);
    valueButton->SetParent(background);
    valueButton->SetBounds(142, 0, 80, 24);
    valueButton->SetAlign(TAlignLayout::Vertical);
    valueButton->SetStyleLookup(u"MoNormalButtonStyle");
    valueButton->SetText(stringTableText(u"AttributeValueButton"));
    valueButton->SetTabOrder(3);
    valueButton->SetTag(index);
    valueButton->OnEnter = TNotifyEvent(panel, &TAttributeFloating::FloatingFormControlEnter);
}

void AttributeRow::createInterpolation(int index) {
    ipButton = new TSpeedButton(item);
    ipButton->SetParent(background);
    ipButton->SetBounds(224, 0, 24, 24);
    ipButton->SetAlign(TAlignLayout::Vertical);
    ipButton->SetStyleLookup(u"MoMainToolBarButtonStyle");
    ipButton->SetTabOrder(4);
    ipButton->SetTag(index);
    ipButton->OnEnter = TNotifyEvent(panel, &TAttributeFloating::FloatingFormControlEnter);
    ipButton->OnMouseEnter = TNotifyEvent(panel, &TAttributeFloating::RowHover);
    ipImage = new TImage(ipButton);
    ipImage->SetParent(ipButton);
    ipImage->SetAlign(TAlignLayout::Client);
    // The picture covers the whole button, so it must not take hits or the button would get no
    // clicks.
    ipImage->SetHitTest(false);
    ipImage->SetTag(index);

    popupMenu = new TPopupMenu(ipButton);
    popupMenu->SetParent(background);
}

void AttributeRow::createOperand(int index) {
    operandSpin = std::make_unique<NumberSpin>(this);
    operandSpin->panel->SetParent(background);
    operandSpin->panel->SetWidth(52);
    // The spin panel starts at x 142 from its constructor, so this gives 80 + 24 + 1 + 142 = 247.
    operandSpin->panel->Position()->SetX(valueSpin->panel->Width() + ipButton->Width() + 1 +
                                         operandSpin->panel->Position()->X());
    operandSpin->panel->SetTag(index);
}

// Named by the kind's tag, so that the scripted user sessions find a row and
// its controls wherever the panel lays it.
void AttributeRow::nameControls() {
    // The fixed names below repeat in every row. That works because their owner is the row's own
    // item or spin panel, and a component's name has to be unique only within its owner.
    item->SetName(toString(kind));
    keyCheckBox->SetName(u"Key");
    valueSpin->box->SetName(u"Value");
    operandSpin->box->SetName(u"Operand");
    valueCheckBox->SetName(u"Check");
    valueButton->SetName(u"Button");
    ipButton->SetName(u"Interpolation");
}

void AttributeRow::showValueControls(const MoAttributeTraits& traits) {
    // Both spins start disabled and hidden, so the branches for kinds without a number need not
    // mention them.
    for (NumberSpin* spin : {valueSpin.get(), operandSpin.get()}) {
        spin->panel->SetEnabled(false);
        spin->panel->SetVisible(false);
    }
    switch (traits.valueType) {
    case MoKeyValueType::boolean:
        valueCheckBox->SetVisible(true);
        valueButton->SetVisible(false);
        break;
    case MoKeyValueType::integer:
    case MoKeyValueType::floating:
        valueSpin->panel->SetEnabled(true);
        // The operand box is enabled here but stays hidden; this step shows only the value box.
        operandSpin->panel->SetEnabled(true);
        valueSpin->panel->SetVisible(true);
        valueCheckBox->SetVisible(false);
        valueButton->SetVisible(false);
        valueSpin->box->SetValueType(TNumValueType::Float);
        operandSpin->box->SetValueType(TNumValueType::Float);
        setNumberSettings(traits);
        break;
    case MoKeyValueType::deform:
        valueCheckBox->SetVisible(false);
        // Replaces the general button text set in createValueControls, as the button of a deform
        // row resets.
        valueButton->SetText(stringTableText(u"ButtonReset"));
        valueButton->SetVisible(true);
        break;
    default:
        valueCheckBox->SetVisible(false);
        valueButton->SetVisible(true);
        break;
    }
}

void AttributeRow::setNumberSettings(const MoAttributeTraits& traits) {
    MoNumberBox* valueBox = valueSpin->box;
    MoNumberBox* operandBox = operandSpin->box;
    // With zero increments the value box's built-in drag adds nothing; the spin buttons use
    // valueSpin->step instead. The operand box keeps real increments.
    valueBox->SetHorzIncrement(0);
    valueBox->SetVertIncrement(0);
    operandBox->SetHorzIncrement(traits.step);
    operandBox->SetVertIncrement(traits.step);
    valueBox->SetMin(traits.minValue);
    valueBox->SetMax(traits.maxValue);
    operandBox->SetMin(-999);
    operandBox->SetMax(999);
    // Five characters hold the operator and a short number, such as "+0.25".
    operandBox->SetMaxLength(5);

    // Later sources win: 2 digits without a project, then the project's setting, then the kind's
    // own digits unless they are -1, and 0 for integers in any case. With a project setting of 3
    // and traits of 1 and 2, a float row shows 1 digit in the value box and 2 in the operand box.
    int valueDigits = 2, operandDigits = 2;
    if (MoProject* project = gController.getProject())
        valueDigits = operandDigits = project->settings_.useDecimalDigit;
    if (traits.displayDigits != -1) {
        valueDigits = traits.displayDigits;
        operandDigits = traits.subDisplayDigits;
    }
    if (traits.valueType == MoKeyValueType::integer) valueDigits = operandDigits = 0;
    valueBox->SetDecimalDigits(valueDigits);
    operandBox->SetDecimalDigits(operandDigits);

    // The step is never finer than the last digit shown, or a click could change the value without
    // a visible change. A trait step of 0.01 with one digit becomes about 0.1, and an integer row
    // steps by at least 1.
    valueSpin->step = std::max(traits.step, digitStep(valueDigits));
    // A subStep of -1 means the kind has none: the operand's buttons then share the value step,
    // while its drag keeps the increments from traits.step set above. Otherwise buttons and drag
    // both use the same limited step.
    if (traits.subStep == -1.0f) {
        operandSpin->step = valueSpin->step;
    } else {
        operandSpin->step = std::max(traits.subStep, digitStep(operandDigits));
        operandBox->SetHorzIncrement(operandSpin->step);
        operandBox->SetVertIncrement(operandSpin->step);
    }
}

// The operand box's first text, set with its change tracking detached.
void AttributeRow::startOperand() {
    MoNumberBox* operandBox = operandSpin->box;
    operandDirty = false;
    // The handler is taken off while the box is filled, so the start text does not reach it as a
    // user's entry, and is put back at the end.
    const TNotifyEvent tracking = operandBox->OnChangeTracking;
    operandBox->OnChangeTracking = nullptr;
    // The value is set first and the text last, so the box ends up showing the operator with its
    // neutral number, "*1" or "+0".
    if (operatorText == u"*" || operatorText == u"/") {
        operandBox->SetValue(1);
        operandBox->SetTextInternal(operatorText + u"1");
    } else {
        operandBox->SetValue(0);
        operandBox->SetTextInternal(u"+");
        operandBox->SetTextInternal(u"+0");
    }
    operandBox->OnChangeTracking = tracking;
}

// Without key creation on value change, and with no key checked, the click is dropped and the box
// does not even get the focus.
void AttributeRow::ValueSpinButtonClick(TObject* sender) {
    if (sCreateKeyAtSetValue || keyCheckBox->IsChecked()) valueSpin->OnSpinEditButtonClick(sender);
}

// Needs no key check, as it only changes the operand and not the attribute's value.
void AttributeRow::OperandSpinButtonClick(TObject* sender) { operandSpin->OnSpinEditButtonClick(sender); }
