// The element panel of the particle editor: the image section, the element
// selector and one section of rows per element of the selected emitter.
#include "app/editors/particle/TParticleEditor.h"

#include "app/dialogs/TCellReferenceForm.h"
#include "app/editing/MoController.h"
#include "app/editors/particle/MoEffectValueControls.h"
#include "app/effects/MoEffectElementBase.h"
#include "app/effects/MoEffectNode.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellMapTexture.h"
#include "app/project/MoProject.h"
#include "app/shell/GxGuiShell.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

#include <cmath>

namespace {

using FloatRange = MoEffectRangeValue<float>;
using IntRange = MoEffectRangeValue<int>;

// The index is the channel number used throughout this panel: 0 red, 1 green, 2 blue, 3 alpha. The
// order must match channelOf, channelSwatch and kChannelColours, or a caption would name a channel
// other than the one its boxes edit.
constexpr const char16_t* kChannelTexts[4] = {u"EffectEditerColorRedText", u"EffectEditerColorGreenText",
                                              u"EffectEditerColorBlueText", u"EffectEditerColorAlphaText"};
constexpr TAlphaColor kChannelColours[4] = {0xFFFF0000, 0xFF008000, 0xFF0000FF, 0xFFFFFFFF};

// Returns a reference, so the same call reads a channel when a row is built and writes it in
// applyColorBarChannel. An index outside 0 to 2 falls through to alpha, so callers keep the index
// in 0 to 3 themselves.
unsigned char& channelOf(MoRgba<unsigned char>& colour, int channel) {
    switch (channel) {
    case 0: return colour.r;
    case 1: return colour.g;
    case 2: return colour.b;
    default: return colour.a;
    }
}

// A swatch that shows one channel only.
std::uint32_t channelSwatch(int channel, unsigned v) {
    // Red, green and blue are drawn opaque with the other two channels at zero; alpha is drawn as
    // white of that opacity. With v = 128, channel 1 gives 0xFF008000 and channel 3 gives
    // 0x80FFFFFF. v must fit in 8 bits, since a larger value would spill into the neighbouring
    // channel.
    switch (channel) {
    case 0: return 0xFF000000u | v << 16;
    case 1: return 0xFF000000u | v << 8;
    case 2: return 0xFF000000u | v;
    default: return v << 24 | 0x00FFFFFFu;
    }
}

// The label must not be null here; makeElementAttributeRows stops at the entry without one before
// a caption is asked for.
UnicodeString attributeCaption(const AttributeTableST& entry) {
    return GxUiText(u"EffectFunctionAttr_" + UnicodeString(entry.label));
}

}  // namespace

TText* TParticleEditor::makeCaption(TControl* parent, float x, float y, float w, const UnicodeString& text,
                                    TAlphaColor colour) {
    auto* caption = new TText(this);
    caption->SetParent(parent);
    caption->SetBounds(x, y, w, 20);
    caption->SetText(text);
    caption->SetStyleName(u"MoLabelStyle");
    caption->SetColor(colour);
    caption->SetHorzTextAlign(TTextAlign::Leading);
    // The text takes no mouse input, so a click on it goes to whatever lies beneath.
    caption->SetHitTest(false);
    return caption;
}

// The box is returned without handlers, and callers attach theirs afterwards. Setting the limits
// and the start value here therefore can't reach SpinBox1Change or ColorSpinBox1Change, which
// would record an undo step and reload the preview for each row being built.
MoCustomSpinbox* TParticleEditor::makeSpinBox(TControl* parent, float x, float y, float w, float h, float minimum,
                                              float maximum, bool integer, double value) {
    auto* box = new MoCustomSpinbox(this);
    box->SetParent(parent);
    box->SetBounds(x, y, w, h);
    box->SetStyleLookup(u"MoSpinBoxStyleEf");
    box->SetValueType(integer ? TNumValueType::Integer : TNumValueType::Float);
    box->SetDecimalDigits(integer ? 0 : 2);
    box->SetIncrement(integer ? 1 : 0.1);
    // The limits go in before the value, so that the value is set against the range of this
    // attribute and not the control's default one.
    box->SetMin(minimum);
    box->SetMax(maximum);
    box->SetValue(value);
    return box;
}

TRectangle* TParticleEditor::makeSwatch(TControl* parent, float x, float y, std::uint32_t argb) {
    auto* swatch = new TRectangle(this);
    swatch->SetParent(parent);
    // The fixed width of 18 is what lets callers set two swatches edge to edge, as at x = 120 and
    // x = 138.
    swatch->SetBounds(x, y, 18, 18);
    swatch->Fill()->SetColor(argb);
    swatch->Stroke()->SetKind(TBrushKind::None);
    return swatch;
}

// Throws away the sections of the former behaviour and builds those of currentBehavior. The rows
// keep raw pointers into that behaviour's elements and to the controls made here, so this has to
// run again whenever the current behaviour is replaced. Element i, list item i and
// elementExpanders[i] belong together; ExpandAttributeListChangeCheck depends on that shared
// index.
void TParticleEditor::rebuildAttributePanel() {
    MoGLContextLock lock;
    for (TExpander* expander : elementExpanders) delete expander;
    colorBars.clear();
    attributeRows.clear();
    elementExpanders.clear();
    ExpandAttributeList->Clear();
    // With no behaviour selected the lists stay empty, and just the image section is brought up to
    // date.
    if (!currentBehavior) {
        updateImageSection();
        return;
    }
    int k = 0;
    for (MoEffectElementBase* element : currentBehavior->elements) {
        const UnicodeString caption = GxUiText(u"EffectFunctionName_" + element->name);
        auto* item = new TListBoxItem(ExpandAttributeList);
        item->SetText(caption);
        item->SetParent(ExpandAttributeList);
        auto* expander = new TExpander(this);
        expander->SetName(u"expand_user_" + element->name);
        expander->SetText(caption);
        expander->SetStyleLookup(u"AttributeExpanderStyle");
        expander->SetParent(VertScrollBox1);
        expander->SetAlign(TAlignLayout::Top);
        // Below the two fixed sections, in element order.
        expander->Position()->SetY(1000.0f + static_cast<float>(k));
        // After a rebuild the sections of all enabled elements are shown together. The first use
        // of the selector narrows them to the selected one, in ExpandAttributeListChangeCheck.
        expander->SetVisible(element->enabled);
        elementExpanders.push_back(expander);
        makeElementAttributeRows(expander, element);
        ++k;
    }
    // The selector's scroll bar stays shown.
    ExpandAttributeList->SetAutoHide(false);
    // Without this flag, a change event from the first check mark would run
    // ExpandAttributeListChangeCheck2. That would record an undo step and copy the still unchecked
    // marks of the later items into their elements, switching them off. The flag also covers
    // updateImageSection, so a change event from ComboBoxBlend during it is ignored.
    isBuildingPanel = true;
    for (std::size_t i = 0; i < currentBehavior->elements.size(); ++i)
        if (TListBoxItem* row = ExpandAttributeList->ListItems(static_cast<int>(i)))
            row->SetIsChecked(currentBehavior->elements[i]->enabled);
    updateImageSection();
    isBuildingPanel = false;
}

// Walks the element's table up to the first entry without a label and stacks one row per entry. y
// is the running offset: single values and ranges take 72, a colour range 290. A float followed by
// a colour range moves y from 0 to 72 to 362, and the section ends 458 high (362 + 96).
void TParticleEditor::makeElementAttributeRows(TExpander* expander, MoEffectElementBase* element) {
    int y = 0;
    for (const AttributeTableST& entry : element->attributeTable()) {
        if (!entry.label) break;
        // Room for a row that starts at y. For single values this height stands; for the three
        // range kinds it is replaced below, once the row's own height has been added to y.
        expander->SetHeight(static_cast<float>(y + 144));
        switch (entry.kind) {
        case MoAttrColorRange: y += AttributeTypeVVColor(entry, expander, y); break;
        case MoAttrFloatRange: y += AttributeTypeVVFloat(entry, expander, y); break;
        case MoAttrIntRange: y += AttributeTypeVVInt(entry, expander, y); break;
        case MoAttrFloat:
        case MoAttrInt:
        case MoAttrByte: {
            EffectEditorAttributeRowObject row;
            row.index = static_cast<int>(attributeRows.size());
            row.kind = entry.kind;
            // The row points at the model's own field, so the handlers write edits straight into
            // the element. The field is untyped, and the entry's kind has to match its real type
            // here and in every handler that casts it back.
            row.value = entry.field;
            const float fy = static_cast<float>(y);
            double value = 0;
            if (entry.kind == MoAttrFloat) value = *static_cast<float*>(entry.field);
            if (entry.kind == MoAttrInt) value = *static_cast<int*>(entry.field);
            if (entry.kind == MoAttrByte) value = *static_cast<unsigned char*>(entry.field);
            row.label = makeCaption(expander, 8, fy, 200, attributeCaption(entry));
            row.spinBox = makeSpinBox(expander, 28, fy + 38, 89, 22, entry.minimum, entry.maximum,
                                      entry.kind != MoAttrFloat, value);
            row.slider = new MoCustomSlider(this);
            row.slider->SetParent(expander);
            row.slider->SetBounds(28, fy + 70, 200, 9);
            row.slider->minimum = entry.minimum;
            row.slider->maximum = entry.maximum;
            row.slider->value = static_cast<float>(value);
            // The handlers are attached last, after the box and the slider hold their start
            // values, so filling the row is not taken for an edit.
            row.spinBox->OnChange = TNotifyEvent(this, &TParticleEditor::SpinBox1Change);
            row.spinBox->OnEnter = TNotifyEvent(this, &TParticleEditor::SpinBox1Enter);
            row.spinBox->OnKeyDown = TKeyEvent(this, &TParticleEditor::SpinBox1KeyDown);
            row.spinBox->OnExit = TNotifyEvent(this, &TParticleEditor::SpinBox1Exit);
            row.slider->OnChange = TNotifyEvent(this, &TParticleEditor::SmallScrollBar1Change);
            attributeRows.push_back(row);
            y += 72;
            break;
        }
        // An entry of another kind gets no row and leaves y as it is.
        default: break;
        }
        if (entry.kind == MoAttrColorRange || entry.kind == MoAttrFloatRange || entry.kind == MoAttrIntRange)
            expander->SetHeight(static_cast<float>(y + 96));
    }
}

namespace {

// Range must be the type that really lies behind the field, as the cast is unchecked. Both ends
// are widened to double, which is what makeSpinBox takes.
template <typename Range>
void rangeValues(void* field, double& value, double& subvalue) {
    const auto* range = static_cast<const Range*>(field);
    value = range->value;
    subvalue = range->subvalue;
}

}  // namespace

// Builds the row for float and integer ranges alike. A kind other than MoAttrFloatRange is read as
// an integer range, so it must be called with those two kinds alone. It fills rangeSlider and
// subSpinBox and leaves slider null, which is how the handlers tell this row from a single value.
// The result is the height the caller adds to y.
int TParticleEditor::AttributeTypeVVFloat(const AttributeTableST& entry, TExpander* expander, int y) {
    EffectEditorAttributeRowObject row;
    row.index = static_cast<int>(attributeRows.size());
    row.kind = entry.kind;
    row.value = entry.field;
    double value = 0, subvalue = 0;
    if (entry.kind == MoAttrFloatRange) rangeValues<FloatRange>(entry.field, value, subvalue);
    else rangeValues<IntRange>(entry.field, value, subvalue);
    const bool integer = entry.kind == MoAttrIntRange;
    const float fy = static_cast<float>(y);
    row.label = makeCaption(expander, 8, fy, 200, attributeCaption(entry));
    row.spinBox = makeSpinBox(expander, 28, fy + 38, 89, 22, entry.minimum, entry.maximum, integer, value);
    makeCaption(expander, 120, fy + 26 + 12, 32, u"to");
    row.subSpinBox = makeSpinBox(expander, 141, fy + 38, 89, 22, entry.minimum, entry.maximum, integer, subvalue);
    row.rangeSlider = new EffectRangeSlider(this);
    row.rangeSlider->SetParent(expander);
    row.rangeSlider->SetBounds(28, fy + 64, 200, 9);
    row.rangeSlider->minimum = entry.minimum;
    row.rangeSlider->maximum = entry.maximum;
    row.rangeSlider->firstValue = static_cast<float>(value);
    row.rangeSlider->secondValue = static_cast<float>(subvalue);
    for (MoCustomSpinbox* box : {row.spinBox, row.subSpinBox}) {
        box->OnChange = TNotifyEvent(this, &TParticleEditor::SpinBox1Change);
        box->OnEnter = TNotifyEvent(this, &TParticleEditor::SpinBox1Enter);
        box->OnKeyDown = TKeyEvent(this, &TParticleEditor::SpinBox1KeyDown);
        box->OnExit = TNotifyEvent(this, &TParticleEditor::SpinBox1Exit);
    }
    row.rangeSlider->OnChange = TNotifyEvent(this, &TParticleEditor::CustomScrollBarChange);
    attributeRows.push_back(row);
    return 72;
}

int TParticleEditor::AttributeTypeVVInt(const AttributeTableST& entry, TExpander* expander, int y) {
    // The entry's kind, not the method called, selects integer reading, whole steps and no
    // decimals.
    return AttributeTypeVVFloat(entry, expander, y);
}

// Colour ranges are kept in colorBars, apart from attributeRows, and have handlers of their own.
// bar.index is the position in colorBars, which applyColorBarChannel uses to find the bar again,
// so the order of that list must not change while the panel stands.
int TParticleEditor::AttributeTypeVVColor(const AttributeTableST& entry, TExpander* expander, int y) {
    EffectEdiotorColorBarObject bar;
    bar.index = static_cast<int>(colorBars.size());
    bar.rangeValue = entry.field;
    auto* range = static_cast<MoEffectColorRange*>(entry.field);
    const float fy = static_cast<float>(y);
    makeCaption(expander, 8, fy, 200, attributeCaption(entry));
    bar.valueSwatch = makeSwatch(expander, 120, fy + 18, range->value.toARGB());
    bar.subvalueSwatch = makeSwatch(expander, 138, fy + 18, range->subvalue.toARGB());
    for (int c = 0; c < 4; ++c) {
        // Each channel sits 72 below the one before. For a row at y = 0, alpha (c = 3) has its
        // caption at 236, its boxes at 274 and its slider at 304.
        const float cy = fy + 20 + 72.0f * static_cast<float>(c);
        const unsigned a = channelOf(range->value, c), b = channelOf(range->subvalue, c);
        makeCaption(expander, 16, cy, 200, GxUiText(kChannelTexts[c]), kChannelColours[c]);
        bar.valueSpinBoxes[c] = makeSpinBox(expander, 28, cy + 38, 89, 18, 0, 255, true, a);
        makeCaption(expander, 120, cy + 26 + 12, 32, u"to");
        bar.subvalueSpinBoxes[c] = makeSpinBox(expander, 141, cy + 38, 89, 18, 0, 255, true, b);
        bar.valueChannelSwatches[c] = makeSwatch(expander, 240, cy + 38, channelSwatch(c, a));
        bar.subvalueChannelSwatches[c] = makeSwatch(expander, 258, cy + 38, channelSwatch(c, b));
        bar.bars[c] = new EffectRangeSlider(this);
        bar.bars[c]->SetParent(expander);
        bar.bars[c]->SetBounds(28, cy + 68, 200, 9);
        bar.bars[c]->minimum = 0;
        bar.bars[c]->maximum = 255;
        bar.bars[c]->firstValue = static_cast<float>(a);
        bar.bars[c]->secondValue = static_cast<float>(b);
        for (MoCustomSpinbox* box : {bar.valueSpinBoxes[c], bar.subvalueSpinBoxes[c]}) {
            box->OnChange = TNotifyEvent(this, &TParticleEditor::ColorSpinBox1Change);
            box->OnKeyDown = TKeyEvent(this, &TParticleEditor::ColorSpinBox1KeyDown);
            box->OnExit = TNotifyEvent(this, &TParticleEditor::ColorSpinBox1Exit);
        }
        bar.bars[c]->OnChange = TNotifyEvent(this, &TParticleEditor::ColorCustomScrollBarChange);
    }
    colorBars.push_back(bar);
    return 290;
}

// ---- value handlers

void TParticleEditor::SpinBox1Change(TObject* sender) {
    // Setting the partner box below raises its change event, which would come back here and start
    // a second undo record inside the first. The flag ends such nested calls at once. It is shared
    // with the slider and colour handlers, so one edit in progress silences them all.
    if (isValueChanging) return;
    isValueChanging = true;
    // The snapshot has to be taken before the model field is written, since it holds the state
    // Undo returns to. addUndoBufferAfter completes the record once both ends of a range are
    // settled, so an edit that moves both is a single step.
    addUndoBufferBefore();
    for (EffectEditorAttributeRowObject& row : attributeRows) {
        // Single-value rows have no second box, hence the null test.
        const bool isValue = row.spinBox == sender, isSub = row.subSpinBox && row.subSpinBox == sender;
        if (!isValue && !isSub) continue;
        const double v = static_cast<MoCustomSpinbox*>(sender)->Value();
        switch (row.kind) {
        case MoAttrFloat:
            *static_cast<float*>(row.value) = static_cast<float>(v);
            row.slider->value = static_cast<float>(v);
            row.slider->Repaint();
            break;
        case MoAttrInt: {
            // Truncation goes towards zero: 2.9 becomes 2 and -2.9 becomes -2.
            const int i = static_cast<int>(std::trunc(v));
            *static_cast<int*>(row.value) = i;
            row.slider->value = static_cast<float>(i);
            row.slider->Repaint();
            break;
        }
        case MoAttrByte: {
            // Keeps the low eight bits of the truncated value, so 300 would be stored as 44. The
            // limits given to the box are what keep it in range.
            const auto b = static_cast<unsigned char>(static_cast<long long>(std::trunc(v)) & 0xFF);
            *static_cast<unsigned char*>(row.value) = b;
            row.slider->value = b;
            row.slider->Repaint();
            break;
        }
        case MoAttrFloatRange: {
            auto* range = static_cast<FloatRange*>(row.value);
            // A range keeps value <= subvalue, and the end being edited wins by pushing the other
            // along. With 2 to 5, entering 7 in the first box gives 7 to 7; entering 1 in the
            // second gives 1 to 1.
            if (isValue) {
                range->value = static_cast<float>(v);
                if (range->value > range->subvalue) {
                    range->subvalue = range->value;
                    row.subSpinBox->SetValue(range->subvalue);
                }
            } else {
                range->subvalue = static_cast<float>(v);
                if (range->value > range->subvalue) {
                    range->value = range->subvalue;
                    row.spinBox->SetValue(range->value);
                }
            }
            row.rangeSlider->firstValue = range->value;
            row.rangeSlider->secondValue = range->subvalue;
            row.rangeSlider->Repaint();
            break;
        }
        case MoAttrIntRange: {
            auto* range = static_cast<IntRange*>(row.value);
            const int i = static_cast<int>(std::trunc(v));
            if (isValue) {
                range->value = i;
                if (range->value > range->subvalue) {
                    range->subvalue = range->value;
                    row.subSpinBox->SetValue(range->subvalue);
                }
            } else {
                range->subvalue = i;
                if (range->value > range->subvalue) {
                    range->value = range->subvalue;
                    row.spinBox->SetValue(range->value);
                }
            }
            row.rangeSlider->firstValue = static_cast<float>(range->value);
            row.rangeSlider->secondValue = static_cast<float>(range->subvalue);
            row.rangeSlider->Repaint();
            break;
        }
        default: break;
        }
        break;
    }
    addUndoBufferAfter();
    isValueChanging = false;
    // While isLoading is set, the value is still stored but the preview is neither stopped nor
    // reloaded for it.
    if (!isLoading) {
        btnStopClick(nullptr);
        reloadProc();
    }
}

void TParticleEditor::SmallScrollBar1Change(TObject* sender) {
    // This handler takes no undo snapshots. A drag raises many changes, and openDragRecord and
    // closeDragRecord put one record around them all. The guard also keeps SetValue below from
    // entering SpinBox1Change, which would record each movement.
    if (isValueChanging) return;
    isValueChanging = true;
    for (EffectEditorAttributeRowObject& row : attributeRows) {
        if (!row.slider || row.slider != sender) continue;
        const float v = row.slider->value;
        row.spinBox->SetValue(v);
        if (row.kind == MoAttrFloat) *static_cast<float*>(row.value) = v;
        if (row.kind == MoAttrInt) *static_cast<int*>(row.value) = static_cast<int>(std::trunc(v));
        if (row.kind == MoAttrByte)
            *static_cast<unsigned char*>(row.value) = static_cast<unsigned char>(static_cast<int>(std::trunc(v)) & 0xFF);
        break;
    }
    isValueChanging = false;
    if (!isLoading) {
        btnStopClick(nullptr);
        reloadProc();
    }
}

void TParticleEditor::CustomScrollBarChange(TObject* sender) {
    if (isValueChanging) return;
    isValueChanging = true;
    for (EffectEditorAttributeRowObject& row : attributeRows) {
        if (!row.rangeSlider || row.rangeSlider != sender) continue;
        // Both ends are written on each change, whichever one moved. They are taken as the slider
        // holds them, without the ordering step that SpinBox1Change applies.
        const float first = row.rangeSlider->firstValue, second = row.rangeSlider->secondValue;
        row.spinBox->SetValue(first);
        row.subSpinBox->SetValue(second);
        if (row.kind == MoAttrFloatRange) {
            auto* range = static_cast<FloatRange*>(row.value);
            range->value = first;
            range->subvalue = second;
        } else if (row.kind == MoAttrIntRange) {
            auto* range = static_cast<IntRange*>(row.value);
            range->value = static_cast<int>(std::trunc(first));
            range->subvalue = static_cast<int>(std::trunc(second));
        }
        break;
    }
    isValueChanging = false;
    if (!isLoading) {
        btnStopClick(nullptr);
        reloadProc();
    }
}

void TParticleEditor::ColorSpinBox1Change(TObject* sender) {
    if (isValueChanging) return;
    isValueChanging = true;
    addUndoBufferBefore();
    int found = -1, channel = -1;
    bool isValue = false;
    // The break inside leaves just the loop over the bars; the test on found is what ends the loop
    // over the channels.
    for (int c = 0; c < 4 && found < 0; ++c)
        for (const EffectEdiotorColorBarObject& bar : colorBars)
            if (bar.valueSpinBoxes[c] == sender || bar.subvalueSpinBoxes[c] == sender) {
                found = bar.index;
                channel = c;
                isValue = bar.valueSpinBoxes[c] == sender;
                break;
            }
    if (found >= 0) {
        EffectEdiotorColorBarObject& bar = colorBars[static_cast<std::size_t>(found)];
        EffectRangeSlider* slider = bar.bars[channel];
        MoCustomSpinbox* valueBox = bar.valueSpinBoxes[channel];
        MoCustomSpinbox* subBox = bar.subvalueSpinBoxes[channel];
        const float v = static_cast<float>(static_cast<MoCustomSpinbox*>(sender)->Value());
        if (isValue) {
            // The slider is updated first because applyColorBarChannel reads the new values from
            // it, not from the boxes. The ends push each other as in the plain ranges: with 100 to
            // 150, entering 200 in the first box gives 200 to 200.
            slider->firstValue = v;
            if (slider->firstValue > slider->secondValue) slider->secondValue = slider->firstValue;
            if (valueBox->Value() > subBox->Value()) subBox->SetValue(valueBox->Value());
        } else {
            slider->secondValue = v;
            if (slider->secondValue < slider->firstValue) slider->firstValue = slider->secondValue;
            if (subBox->Value() < valueBox->Value()) valueBox->SetValue(subBox->Value());
        }
        applyColorBarChannel(found, channel);
        slider->Repaint();
    }
    addUndoBufferAfter();
    isValueChanging = false;
    btnStopClick(nullptr);
    reloadProc();
}

void TParticleEditor::ColorCustomScrollBarChange(TObject* sender) {
    if (isValueChanging) return;
    isValueChanging = true;
    for (int c = 0; c < 4; ++c)
        for (const EffectEdiotorColorBarObject& bar : colorBars)
            if (bar.bars[c] == sender) {
                // The guard is set, so these two calls don't run ColorSpinBox1Change and no undo
                // record is made per movement. Reloading the preview is left to
                // applyColorBarChannel.
                bar.valueSpinBoxes[c]->SetValue(bar.bars[c]->firstValue);
                bar.subvalueSpinBoxes[c]->SetValue(bar.bars[c]->secondValue);
                applyColorBarChannel(bar.index, c);
                // This path returns early and has to clear the flag itself; left set, it would
                // make every later value change be ignored.
                isValueChanging = false;
                return;
            }
    isValueChanging = false;
}

// Carries one channel from the slider to the model: both ends are truncated to bytes, written into
// the two colours, and shown in the channel swatches and the whole-colour swatches. The slider
// must hold the new values before the call. An index or channel out of range does nothing.
void TParticleEditor::applyColorBarChannel(int index, int channel) {
    if (index < 0 || index >= static_cast<int>(colorBars.size()) || channel < 0 || channel > 3) return;
    EffectEdiotorColorBarObject& bar = colorBars[static_cast<std::size_t>(index)];
    auto* range = static_cast<MoEffectColorRange*>(bar.rangeValue);
    const int a = static_cast<int>(std::trunc(bar.bars[channel]->firstValue));
    const int b = static_cast<int>(std::trunc(bar.bars[channel]->secondValue));
    channelOf(range->value, channel) = static_cast<unsigned char>(a);
    channelOf(range->subvalue, channel) = static_cast<unsigned char>(b);
    bar.valueChannelSwatches[channel]->Fill()->SetColor(channelSwatch(channel, static_cast<unsigned char>(a)));
    bar.subvalueChannelSwatches[channel]->Fill()->SetColor(channelSwatch(channel, static_cast<unsigned char>(b)));
    // Read back from the model after the channel was written, so these swatches show the new
    // channel together with the three unchanged ones.
    bar.valueSwatch->Fill()->SetColor(range->value.toARGB());
    bar.subvalueSwatch->Fill()->SetColor(range->subvalue.toARGB());
    btnStopClick(nullptr);
    reloadProc();
}

void TParticleEditor::SpinBox1KeyDown(TObject* sender, Word& key, char16_t&, TShiftState) {
    if (key != vkReturn) return;
    // Enter applies the value while the focus is still in the box. The focus then goes to
    // SpinDammy and back, so the box passes through its exit and enter handlers as if the user had
    // left it and returned.
    SpinBox1Change(sender);
    SpinDammy->SetFocus();
    if (auto* control = dynamic_cast<TControl*>(sender)) control->SetFocus();
}

void TParticleEditor::ColorSpinBox1KeyDown(TObject* sender, Word& key, char16_t&, TShiftState) {
    if (key != vkReturn) return;
    ColorSpinBox1Change(sender);
    SpinDammy->SetFocus();
    if (auto* control = dynamic_cast<TControl*>(sender)) control->SetFocus();
}

void TParticleEditor::SpinBox1Exit(TObject* sender) {
    // Leaving a box applies its value, but just while there is a preview renderer; with none, the
    // loss of focus neither records nor reloads anything.
    if (currentRenderer) SpinBox1Change(sender);
}

void TParticleEditor::ColorSpinBox1Exit(TObject* sender) {
    if (currentRenderer) ColorSpinBox1Change(sender);
}

// Playback stops as soon as a box takes the focus, before anything is typed.
void TParticleEditor::SpinBox1Enter(TObject*) { btnStopClick(nullptr); }

// ---- the element selector and the blend type

void TParticleEditor::ExpandAttributeListChangeCheck2(TObject*) {
    // The check marks a rebuild or the selector itself sets are not edits.
    if (isBuildingPanel) return;
    // ExpandAttributeListChangeCheck changes the elements' enabled flags without recording, so its
    // two event handlers each put the pair of snapshots around it.
    addUndoBufferBefore();
    ExpandAttributeListChangeCheck(nullptr);
    addUndoBufferAfter();
}

void TParticleEditor::ExpandAttributeListItemClick(TCustomListBox* sender, TListBoxItem*) {
    if (isBuildingPanel) return;
    addUndoBufferBefore();
    btnStopClick(nullptr);
    ExpandAttributeListChangeCheck(sender);
    addUndoBufferAfter();
}

// Brings the sections and the model in line with the selector: shows the selected element's
// section and copies each check mark into its element's enabled flag. It records no undo itself.
void TParticleEditor::ExpandAttributeListChangeCheck(TObject*) {
    MoGLContextLock lock;
    if (isBuildingPanel || !currentBehavior) return;
    isBuildingPanel = true;  // the check marks set below are not the user's
    selectedElementIndex = ExpandAttributeList->ItemIndex();
    // The first element can't be switched off: its mark is set again before the marks are copied
    // to the model.
    if (TListBoxItem* basic = ExpandAttributeList->ListItems(0)) basic->SetIsChecked(true);
    for (TExpander* expander : elementExpanders) expander->SetVisible(false);
    // With nothing selected the index is -1, and all sections stay hidden.
    if (selectedElementIndex >= 0 && selectedElementIndex < static_cast<int>(elementExpanders.size())) {
        TExpander* selected = elementExpanders[static_cast<std::size_t>(selectedElementIndex)];
        selected->SetVisible(true);
        selected->SetEnabled(true);
        selected->SetIsExpanded(true);
    }
    // The smaller of the two counts bounds the loop, so neither list is read past its end if they
    // differ in length.
    const int count = std::min<int>(ExpandAttributeList->Count(), static_cast<int>(currentBehavior->elements.size()));
    for (int i = 0; i < count; ++i) {
        const bool checked = ExpandAttributeList->ListItems(i)->IsChecked();
        currentBehavior->elements[static_cast<std::size_t>(i)]->enabled = checked;
        // This has to follow the opening of the selected section above. If the selected element is
        // unchecked, its section was just enabled and expanded; here it is disabled and collapsed
        // again, so it stays visible but can't be edited.
        if (!checked && i < static_cast<int>(elementExpanders.size())) {
            elementExpanders[static_cast<std::size_t>(i)]->SetEnabled(false);
            elementExpanders[static_cast<std::size_t>(i)]->SetIsExpanded(false);
        }
    }
    isBuildingPanel = false;
    reloadProc();
    btnStopClick(nullptr);
}

void TParticleEditor::ComboBoxBlendChange(TObject*) {
    if (isBuildingPanel) return;
    addUndoBufferBefore();
    // The item index is cast directly to the blend type, so the items of ComboBoxBlend must stand
    // in the order of MoRenderBlendType.
    if (currentBehavior && static_cast<int>(currentBehavior->blendType) != ComboBoxBlend->ItemIndex())
        currentBehavior->blendType = static_cast<MoRenderBlendType>(ComboBoxBlend->ItemIndex());
    addUndoBufferAfter();
}

// ---- the image section

TRectF TParticleEditor::cellDrawRect(float panelWidth, float panelHeight, int w, int h) {
    // w and h must be above zero, which Image1Paint checks before the call. In a 100 x 100 panel,
    // a 50 x 20 cell gets scale 2, is drawn 100 x 40, and starts at left 0, top 30. Truncating
    // left and top keeps the corner on whole units.
    const float scale = w > h ? panelWidth / static_cast<float>(w) : panelHeight / static_cast<float>(h);
    const float dw = static_cast<float>(w) * scale, dh = static_cast<float>(h) * scale;
    const float left = std::trunc((panelWidth - dw) * 0.5f), top = std::trunc((panelHeight - dh) * 0.5f);
    return TRectF(left, top, left + dw, top + dh);
}

void TParticleEditor::Image1Paint(TObject*, TCanvas* canvas, const TRectF& rect) {
    canvas->Fill()->SetKind(TBrushKind::Solid);
    canvas->Fill()->SetColor(0xFF000000);
    canvas->FillRect(rect, 1.0f);
    // The cell is looked up again by its map and cell names at every paint, so the names in the
    // behaviour decide what is shown. The result is also written to the behaviour's cell pointer,
    // which means painting updates the model's link. Where a step finds nothing, the panel stays
    // black.
    selectedCell = nullptr;
    if (!currentNode || !currentBehavior) return;
    MoProject* project = gController.getProject();
    if (!currentBehavior->CellMapName.IsEmpty() && project) {
        if (MoCellMap* map = project->findCellMap(currentBehavior->CellMapName)) {
            MoCell* cell = map->findCellByName(currentBehavior->CellName);
            currentBehavior->cell = cell;
            selectedCell = cell;
        }
    }
    if (!selectedCell) return;
    MoCellMap* map = selectedCell->cellMap;
    TBitmap* bitmap = map && map->texture ? map->texture->bitmap : nullptr;
    const int w = static_cast<int>(selectedCell->size.x), h = static_cast<int>(selectedCell->size.y);
    if (!bitmap || w <= 0 || h <= 0) return;
    // The result is relative to the panel's own corner, so the offset of rect is added when the
    // bitmap is drawn.
    const TRectF target = cellDrawRect(rect.Width(), rect.Height(), w, h);
    const float sx = static_cast<float>(selectedCell->pos.x), sy = static_cast<float>(selectedCell->pos.y);
    // The part of the texture the cell covers: a 16 x 8 cell at (64, 32) gives 64, 32 to 80, 40.
    const TRectF source(sx, sy, sx + static_cast<float>(w), sy + static_cast<float>(h));
    canvas->DrawBitmap(bitmap, source,
                       TRectF(rect.Left + target.Left, rect.Top + target.Top, rect.Left + target.Right,
                              rect.Top + target.Bottom),
                       1.0f, true);
}

void TParticleEditor::Image1_dClick(TObject*) {
    MoGLContextLock lock;
    addUndoBufferBefore();
    // Recording is held off while the selector is open and its result is applied, so the whole
    // choice becomes the one record completed at the end.
    isUndoEnabled = false;
    if (!cellSelectorParams_) cellSelectorParams_ = std::make_unique<CellSelectorParams>();
    if (currentBehavior && currentBehavior->cell) cellSelectorParams_->cell = currentBehavior->cell;
    cellSelectorParams_->parentForm = this;
    cellSelectorParams_->modal = true;
    // The parameters are kept from one use to the next, so the former result is cleared; otherwise
    // a selector closed without a choice would apply the previous cell again.
    cellSelectorParams_->resultCell = nullptr;
    TCellReferenceForm::Execute(cellSelectorParams_.get(), CellReferenceFormDispType::AllCells);
    // Reads the result straight after Execute, which relies on the modal call returning once the
    // selector has closed.
    onCellSelectorClose(cellSelectorParams_.get());
    isUndoEnabled = true;
    addUndoBufferAfter();
}

void TParticleEditor::onCellSelectorClose(CellSelectorParams* params) {
    Invalidate();
    selectedCell = params->resultCell;
    // Without a chosen cell the behaviour keeps its old one. selectedCell is null for the moment,
    // and the next paint finds it again from the names.
    if (!selectedCell || !currentBehavior) return;
    currentBehavior->cell = selectedCell;
    currentBehavior->CellName = selectedCell->name;
    // The behaviour refers to a map by its key in the project, so the key is found by comparing
    // map pointers. It stays empty when no project is open or the map is not among the project's,
    // and Image1Paint then looks up no cell.
    UnicodeString key;
    if (MoProject* project = gController.getProject())
        for (const auto& [mapKey, map] : project->cellmaps_)
            if (map == selectedCell->cellMap) key = mapKey;
    currentBehavior->CellMapName = key;
    // The preview is reloaded after the pointer and both names are in place, so it doesn't start
    // from a mix of the old and the new cell.
    reloadProc();
    btnStopClick(nullptr);
    updateImageSection();
    Image1->Repaint();
}
