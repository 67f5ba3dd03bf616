/*
 * Edits the brushes of the manual weight options on a private copy. Open copies the caller's
 * options into option and FromOption shows the current brush in the controls; ToOption carries the
 * controls back into that brush. Typing changes only the controls and the preview, so each step
 * that must keep the typed values, New and OK, calls ToOption first. OK then assigns the whole
 * copy through target, while Cancel leaves the caller's options as they were.
 */
#include "app/editors/mesh/TMoManualWeightBrushSetting.h"

#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/shell/MoDialogKeys.h"
#include "app/shell/MoFormTexts.h"
#include "app/widgets/MoNumberBox.h"
#include "app/widgets/MoTextSlider.h"
#include "app/shell/MoWindowUtil.h"
#include "app/shell/TMoBrushImageBrush.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

#include <algorithm>

MO_DEFINE_CLASS(TMoManualWeightBrushSetting, MoDialog)

TMoManualWeightBrushSetting* gManualWeightBrushSetting = nullptr;

TMoManualWeightBrushSetting::TMoManualWeightBrushSetting(TComponent* owner) : MoDialog(owner) {
    BindField(u"LabelName", LabelName);
    BindField(u"EditName", EditName);
    BindField(u"ButtonNew", ButtonNew);
    BindField(u"ButtonDelete", ButtonDelete);
    BindField(u"ImageBrush", ImageBrush);
    BindField(u"TextRadius", TextRadius);
    BindField(u"NumberBoxRadius", NumberBoxRadius);
    BindField(u"TextHardness", TextHardness);
    BindField(u"NumberBoxHardness", NumberBoxHardness);
    BindField(u"ButtonCancel", ButtonCancel);
    BindField(u"ButtonOk", ButtonOk);
    BindHandler(u"FormCreate", &TMoManualWeightBrushSetting::FormCreate);
    BindHandler(u"FormShow", &TMoManualWeightBrushSetting::FormShow);
    BindHandler(u"FormClose", &TMoManualWeightBrushSetting::FormClose);
    BindHandler(u"FormKeyDown", &TMoManualWeightBrushSetting::FormKeyDown);
    BindHandler(u"ButtonNewClick", &TMoManualWeightBrushSetting::ButtonNewClick);
    BindHandler(u"ButtonDeleteClick", &TMoManualWeightBrushSetting::ButtonDeleteClick);
    BindHandler(u"ButtonOkClick", &TMoManualWeightBrushSetting::ButtonOkClick);
    BindHandler(u"ButtonCancelClick", &TMoManualWeightBrushSetting::ButtonCancelClick);
    BindHandler(u"NumberBoxRadiusChange", &TMoManualWeightBrushSetting::NumberBoxRadiusChange);
    BindHandler(u"NumberBoxHardnessChange", &TMoManualWeightBrushSetting::NumberBoxHardnessChange);
    // The global is set before the resource loads, so code that runs during loading already finds
    // the dialog there.
    instance_.Point(gManualWeightBrushSetting, this);
    LoadResource(u"MoManualWeightBrushSetting");
    SetName(u"MoManualWeightBrushSetting");
}

TMoManualWeightBrushSetting::~TMoManualWeightBrushSetting() = default;

void TMoManualWeightBrushSetting::FormCreate(TObject*) {
    if (MoMainWindowHost* main = MoGetControllerHosts().mainWindow)
        if (TStyleBook* book = main->styleBook()) SetStyleBook(book);
    MoLocalizeTexts(this, UnicodeString());
    brushImage = std::make_unique<TMoBrushImageBrush>();
    // The field is overwritten with the returned box. The sliders below are given the field's
    // value, so they must be created after both replacements or they would hold the old boxes.
    NumberBoxRadius = MoReplaceTNumberBoxToMoNumberBox(NumberBoxRadius, true, this, 1.0f);
    NumberBoxHardness = MoReplaceTNumberBoxToMoNumberBox(NumberBoxHardness, true, this, 0.1f);
    radiusSlider = std::make_unique<MoTextSlider>(TextRadius, NumberBoxRadius);
    radiusSlider->SetRatio(1.0f);
    hardnessSlider = std::make_unique<MoTextSlider>(TextHardness, NumberBoxHardness);
    hardnessSlider->SetRatio(0.01f);
    // The size is cut to whole pixels: a width of 64.7 gives 64 columns.
    TBitmap bitmap(int(ImageBrush->Width()), int(ImageBrush->Height()));
    bitmap.Clear(0);
    ImageBrush->SetBitmap(&bitmap);
    // Generated names fit this limit: the highest index, 9999, gives NewBrush_10000, which has 14
    // characters.
    EditName->SetMaxLength(16);
}

// Only the address of caller is kept for OK to write through, so the options must outlive the
// modal run.
void TMoManualWeightBrushSetting::Open(MoManualWeightOption& caller) {
    MoAdjustWindowPosAtMouseCursor(Application ? Application->MainForm() : nullptr, this);
    target = &caller;
    option = caller;
    FromOption();
}

// currentIndex is matched with each brush's own index, not with its place in the list: with
// indexes 0, 2 and 3, currentIndex 2 finds the second brush. The pointer leads into
// option.brushParams, so do not hold it across adding or deleting a brush.
MoManualWeightOption::BrushParam* TMoManualWeightBrushSetting::GetCurrentBrushParam() {
    for (MoManualWeightOption::BrushParam& brush : option.brushParams)
        if (brush.index == option.currentIndex) return &brush;
    return nullptr;
}

void TMoManualWeightBrushSetting::FromOption() {
    const MoManualWeightOption::BrushParam* brush = GetCurrentBrushParam();
    // Without a matching brush the controls keep what they showed before.
    if (!brush) return;
    EditName->SetText(brush->name);
    NumberBoxRadius->SetValue(brush->radius);
    NumberBoxHardness->SetValue(brush->hardness);
    // AddBrushParam and DeleteBrushParam do not check the count themselves; these two states keep
    // the list between 1 and kMaxBrushes.
    ButtonNew->SetEnabled(option.brushParams.size() < std::size_t(kMaxBrushes));
    ButtonDelete->SetEnabled(option.brushParams.size() > 1);
    radiusSlider->SetEnable(true);
    hardnessSlider->SetEnable(true);
    RedrawImageBrush();
}

// Writes to whichever brush is current now, so it has to run before currentIndex moves; afterwards
// the typed values would land in another brush.
void TMoManualWeightBrushSetting::ToOption() {
    MoManualWeightOption::BrushParam* brush = GetCurrentBrushParam();
    if (!brush) return;
    brush->name = EditName->Text();
    brush->radius = float(NumberBoxRadius->Value());
    brush->hardness = float(NumberBoxHardness->Value());
}

// Indexes freed by deletion are handed out again: with 0, 1 and 3 in use the result is 2.
int TMoManualWeightBrushSetting::GetUnuseIndex() const {
    for (int index = 0; index < 10000; ++index)
        if (std::none_of(option.brushParams.begin(), option.brushParams.end(),
                         [index](const MoManualWeightOption::BrushParam& b) { return b.index == index; }))
            return index;
    return 0;
}

void TMoManualWeightBrushSetting::AddBrushParam() {
    MoManualWeightOption::BrushParam brush;
    brush.index = GetUnuseIndex();
    // Names count from 1 while indexes count from 0, so index 2 becomes NewBrush_3.
    brush.name = u"NewBrush_" + IntToStr(brush.index + 1);
    brush.radius = MoManualWeightOption::DEFAULT_BRUSH_RADIUS;
    brush.hardness = MoManualWeightOption::DEFAULT_BRUSH_HARDNESS;
    option.brushParams.push_back(brush);
    option.currentIndex = brush.index;
    FromOption();
}

// The controls are not stored first, as their values belong to the brush being removed.
void TMoManualWeightBrushSetting::DeleteBrushParam() {
    auto& list = option.brushParams;
    const auto it = std::find_if(list.begin(), list.end(), [this](const MoManualWeightOption::BrushParam& b) {
        return b.index == option.currentIndex;
    });
    if (it != list.end()) list.erase(it);
    // currentIndex still names the erased brush here. Without this step FromOption would find
    // nothing and leave the deleted brush on display.
    SetCurrentTop();
    FromOption();
}

void TMoManualWeightBrushSetting::SetCurrentTop() {
    option.currentIndex = option.brushParams.empty() ? 0 : option.brushParams.front().index;
}

// Reads the hardness from the box and not from option, so the preview follows values that ToOption
// has not stored yet. Full power keeps the picture independent of the painting strength.
void TMoManualWeightBrushSetting::RedrawImageBrush() {
    brushImage->SetHardness(float(NumberBoxHardness->Value()));
    brushImage->SetPower(1.0f);
    brushImage->PaintTo(ImageBrush);
}

void TMoManualWeightBrushSetting::FormClose(TObject* sender, TCloseAction& action) {
    // Hiding instead of freeing keeps the single instance, so it can be opened again.
    action = TCloseAction::caHide;
    MoDialog::FormClose(sender, action);
}

void TMoManualWeightBrushSetting::FormKeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState) {
    MoCloseByEscapeWhileModal(this, key, keyChar);
}

void TMoManualWeightBrushSetting::ButtonNewClick(TObject*) {
    // AddBrushParam refills the controls with the new brush, so edits to the previous one would be
    // lost without this.
    ToOption();
    AddBrushParam();
}

void TMoManualWeightBrushSetting::ButtonDeleteClick(TObject*) { DeleteBrushParam(); }

void TMoManualWeightBrushSetting::ButtonOkClick(TObject*) {
    ToOption();
    // Replaces the caller's options as a whole, including added and deleted brushes and the choice
    // of the current one.
    if (target) *target = option;
    SetModalResult(1);
}

void TMoManualWeightBrushSetting::ButtonCancelClick(TObject*) { SetModalResult(2); }
void TMoManualWeightBrushSetting::NumberBoxRadiusChange(TObject*) { RedrawImageBrush(); }
void TMoManualWeightBrushSetting::NumberBoxHardnessChange(TObject*) { RedrawImageBrush(); }
