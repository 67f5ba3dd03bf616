#include "app/dialogs/TProjectOptionPage6.h"

#include "app/colorpicker/MoPickColor.h"
#include "app/dialogs/MoValueListPopup.h"
#include "app/dialogs/TProjectOptionPage4.h"
#include "app/foundation/MoCommandHelpers.h"
#include "app/model/MoAnimationSettings.h"
#include "app/model/MoPlayerSettings.h"
#include "app/model/MoProjectSettings.h"
#include "app/shell/MoFormTexts.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StdCtrls.h"

#include <algorithm>

MO_DEFINE_CLASS(TProjectOptionPage6, TProjectOptionPageBase)

namespace {

constexpr float kPivots[9][2] = {{-0.5f, 0.5f}, {0.0f, 0.5f},   {0.5f, 0.5f},  {-0.5f, 0.0f},  {0.0f, 0.0f},
                                 {0.5f, 0.0f},  {-0.5f, -0.5f}, {0.0f, -0.5f}, {0.5f, -0.5f}};

constexpr int kMaxCanvasSide = 99999;

TAlphaColor opaque(const MoRgba<unsigned char>& c) {
    return 0xFF000000u | (static_cast<TAlphaColor>(c.r) << 16) | (static_cast<TAlphaColor>(c.g) << 8) | c.b;
}

// A frame count or rate below 1 would give an end frame before the start,
// or a rate that later divides by zero: it is stored, and shown, as 1.
std::int32_t atLeastOne(TEdit* edit) {
    const int value = std::max(1, MoStringToInt(edit->Text()));
    if (value != MoStringToInt(edit->Text()) || edit->Text().IsEmpty()) edit->SetText(IntToMoString(value));
    return value;
}

}  // namespace

TProjectOptionPage6::TProjectOptionPage6(TComponent* owner, MoAnimationSettings* settings)
    : TProjectOptionPageBase(owner), settings_(settings) {
    BindField(u"Edit1", Edit1);
    BindField(u"Edit2", Edit2);
    BindField(u"Edit5", Edit5);
    BindField(u"Edit_frameCount", Edit_frameCount);
    BindField(u"Edit_fps", Edit_fps);
    BindField(u"PartsSortModePopupBox", PartsSortModePopupBox);
    BindField(u"ColorBox1", ColorBox1);
    BindField(u"ColorBox2", ColorBox2);
    for (int i = 0; i < 9; ++i) BindField(u"PivotButton" + IntToStr(i), pivotButtons[i]);
    BindHandler(u"Edit1Exit", &TProjectOptionPage6::Edit1Exit);
    BindHandler(u"Edit2Exit", &TProjectOptionPage6::Edit2Exit);
    BindHandler(u"Edit5Exit", &TProjectOptionPage6::Edit5Exit);
    BindHandler(u"Edit_frameCountExit", &TProjectOptionPage6::Edit_frameCountExit);
    BindHandler(u"Edit_fpsExit", &TProjectOptionPage6::Edit_fpsExit);
    BindHandler(u"PartsSortModePopupBoxChange", &TProjectOptionPage6::PartsSortModePopupBoxChange);
    BindHandler(u"PivotButton0Click", &TProjectOptionPage6::PivotButton0Click);
    BindHandler(u"PivotButton0MouseDown", &TProjectOptionPage6::PivotButton0MouseDown);
    BindHandler(u"PivotButton0MouseUp", &TProjectOptionPage6::PivotButton0MouseUp);
    BindHandler(u"ColorBox1Click", &TProjectOptionPage6::ColorBox1Click);
    BindHandler(u"ColorBox2Click", &TProjectOptionPage6::ColorBox2Click);
    LoadResource(u"ProjectOptionPage6");
}

void TProjectOptionPage6::InitPage() {
    MoLocalizeTexts(this, UnicodeString());
    LoadFromSettings(settings_);
    ready_ = true;
    RefreshFromCompatibility();
}

void TProjectOptionPage6::LoadFromSettings(const MoAnimationSettings* record) {
    for (TEdit* edit : {Edit1, Edit2, Edit_frameCount, Edit_fps}) edit->SetFilterChar(u"0123456789");
    Edit_frameCount->SetMaxLength(4);
    Edit_fps->SetMaxLength(2);
    Edit1->SetText(IntToStr(record->canvasSize.x));
    Edit2->SetText(IntToStr(record->canvasSize.y));
    Edit5->SetText(IntToStr(record->gridSize));
    Edit_frameCount->SetText(IntToStr(record->frameCount));
    Edit_fps->SetText(IntToStr(record->fps));
    for (int i = 0; i < 9; ++i) {
        const bool match = record->pivot.x == kPivots[i][0] && record->pivot.y == kPivots[i][1];
        pivotButtons[i]->SetIsPressed(match);
    }
    ColorBox1->SetColor(opaque(record->bgColor));
    ColorBox2->SetColor(opaque(record->gridColor));
}

void TProjectOptionPage6::RefreshFromCompatibility() {
    if (!compatibilityPage) return;
    MoProjectSettings scratch;
    compatibilityPage->SaveTargetToSettings(scratch);
    setSortMode(scratch, *settings_);
}

void TProjectOptionPage6::setSortMode(const MoProjectSettings& p, const MoAnimationSettings& a) {
    MoPlayerSettings profile;
    getPlayerSettings(p.player, p.strictVer4, profile);
    std::vector<MoSortMode> offered = profile.partsSortModes;
    fillPopupBox(PartsSortModePopupBox, offered, &sortModes_);
    const int index = indexInValueList(sortModes_, a.sortMode);
    PartsSortModePopupBox->SetItemIndex(index < 0 ? 0 : index);
    // Enabled again when a later player offers a choice.
    PartsSortModePopupBox->SetEnabled(sortModes_.size() >= 2);
}

int TProjectOptionPage6::pressedPivot() const {
    for (int i = 0; i < 9; ++i)
        if (pivotButtons[i]->IsPressed()) return i;
    return -1;
}

int TProjectOptionPage6::canvasSide(TEdit* edit) {
    const int value = std::clamp(MoStringToInt(edit->Text()), 1, kMaxCanvasSide);
    edit->SetText(IntToMoString(value));
    return value;
}

void TProjectOptionPage6::Edit1Exit(TObject*) { settings_->canvasSize.x = canvasSide(Edit1); }
void TProjectOptionPage6::Edit2Exit(TObject*) { settings_->canvasSize.y = canvasSide(Edit2); }
void TProjectOptionPage6::Edit5Exit(TObject*) { settings_->gridSize = MoStringToInt(Edit5->Text()); }
void TProjectOptionPage6::Edit_frameCountExit(TObject*) { settings_->frameCount = atLeastOne(Edit_frameCount); }
void TProjectOptionPage6::Edit_fpsExit(TObject*) { settings_->fps = atLeastOne(Edit_fps); }

void TProjectOptionPage6::PartsSortModePopupBoxChange(TObject*) {
    const int index = PartsSortModePopupBox->ItemIndex();
    if (!ready_ || index < 0 || index >= static_cast<int>(sortModes_.size())) return;
    settings_->sortMode = sortModes_[index];
}

void TProjectOptionPage6::PivotButton0Click(TObject* sender) {
    MoVector2 pivot(0, 0);
    for (int i = 0; i < 9; ++i) {
        const bool chosen = pivotButtons[i] == sender;
        pivotButtons[i]->SetIsPressed(chosen);
        if (chosen) pivot = MoVector2(kPivots[i][0], kPivots[i][1]);
    }
    settings_->pivot = pivot;
}

void TProjectOptionPage6::PivotButton0MouseDown(TObject* sender, TMouseButton, TShiftState, float, float) {
    PivotButton0Click(sender);
}

void TProjectOptionPage6::PivotButton0MouseUp(TObject* sender, TMouseButton, TShiftState, float, float) {
    PivotButton0Click(sender);
}

void TProjectOptionPage6::ColorBox1Click(TObject*) {
    MoOpenColorPicker(MoRgba<unsigned char>(settings_->bgColor.r, settings_->bgColor.g, settings_->bgColor.b, 255),
                      false, [this](const MoRgba<unsigned char>& c) {
                          settings_->bgColor = c;
                          ColorBox1->SetColor(opaque(c));
                      });
}

void TProjectOptionPage6::ColorBox2Click(TObject*) {
    MoOpenColorPicker(
        MoRgba<unsigned char>(settings_->gridColor.r, settings_->gridColor.g, settings_->gridColor.b, 255), false,
        [this](const MoRgba<unsigned char>& c) {
            settings_->gridColor = c;
            ColorBox2->SetColor(opaque(c));
        });
}

void TProjectOptionPage6::OnOK() {
    settings_->canvasSize.x = canvasSide(Edit1);
    settings_->canvasSize.y = canvasSide(Edit2);
    const int index = PartsSortModePopupBox->ItemIndex();
    if (index >= 0 && index < static_cast<int>(sortModes_.size())) settings_->sortMode = sortModes_[index];
    settings_->gridSize = MoStringToInt(Edit5->Text());
    settings_->frameCount = atLeastOne(Edit_frameCount);
    settings_->fps = atLeastOne(Edit_fps);
    settings_->startFrame = 0;
    settings_->endFrame = settings_->frameCount - 1;
}

void TProjectOptionPage6::OnReset() {
    const MoAnimationSettings defaults;
    LoadFromSettings(&defaults);
    setSortMode(MoProjectSettings(), defaults);
}
