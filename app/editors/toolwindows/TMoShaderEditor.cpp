/*
 * Edits a shader key, an id and four parameters, on a working copy in value_. update() loads that
 * copy from the SHDR attribute at the current frame; the user's changes go into it and mark it
 * pending, and changeValue() sends it as one key edit request, at once, from a short timer or when
 * a control is left. The number box and track bar of a row update each other through their change
 * events, and updating_ silences these while code fills the controls.
 */
#include "app/editors/toolwindows/TMoShaderEditor.h"

#include "platform/rtl/MoDecimalText.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoKeyEditRequest.h"
#include "app/foundation/MoScopedValue.h"
#include "app/foundation/MoStringTable.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/shell/MoFormTexts.h"
#include "app/widgets/MoNumberEdit.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"

#include <algorithm>

MO_DEFINE_CLASS(TMoShaderEditor, MoToolWindow)

TMoShaderEditor* gShaderEditor = nullptr;

namespace {

constexpr float kWheelStep = 0.1f;

// Passed as a function so that the global is read at each callback and not once at registration.
MoToolWindow* shaderWindow() { return gShaderEditor; }

// The id of a row's label while the shader names no parameter there, as the
// form names it.
UnicodeString defaultParamId(int row) {
    // Rows count from 0 and the names from 1: row 0 gives ShaderEditorShaderParam1.
    return u"ShaderEditorShaderParam" + UnicodeString(std::to_string(row + 1).c_str());
}

// Sets the text only when it differs: an equal text raises no change.
void UpdateEditText(TEdit* box, const UnicodeString& text) {
    if (box->Text() != text) box->SetText(text);
}

// Gives -1 for a text not in the list, which update() hands on as the item index.
int indexOfText(const std::vector<UnicodeString>& list, const UnicodeString& text) {
    const auto found = std::find(list.begin(), list.end(), text);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

}  // namespace

// ---- the catalogue

std::vector<UnicodeString> MoShaderCatalog::loadedNames() const {
    std::vector<UnicodeString> names;
    MoShaderMng::GetSelf()->GetLoadedShaderNameAll(names);
    return names;
}

UnicodeString MoShaderCatalog::idFromName(const UnicodeString& name) const {
    return MoShaderMng::GetSelf()->GetShaderIdFromName(name);
}

UnicodeString MoShaderCatalog::nameOf(const UnicodeString& id) const {
    return MoShaderMng::GetSelf()->GetShaderName(id);
}

const MoShader::Info* MoShaderCatalog::info(const UnicodeString& id) const {
    return MoShaderMng::GetSelf()->GetInfo(id);
}

bool MoShaderCatalog::needsUpdate() const { return MoShaderMng::GetSelf()->IsNeedUpdate(); }

void MoShaderCatalog::reload() { MoShaderMng::GetSelf()->Reload(); }

// ---- the window

TMoShaderEditor::TMoShaderEditor(TComponent* owner) : MoToolWindow(owner, u"ShowShaderEditor") {
    BindField(u"Background", Background);
    BindField(u"GroupBox1", GroupBox1);
    BindField(u"ShaderIdText", ShaderIdText);
    BindField(u"ShaderIdPopupBox", ShaderIdPopupBox);
    BindField(u"ButtonReload", ButtonReload);
    BindField(u"GroupBox2", GroupBox2);
    for (int row = 0; row < 4; ++row) {
        // Rows 0 to 3 bind the form's names numbered 1 to 4, such as ShaderParam1Text.
        const UnicodeString n(std::to_string(row + 1).c_str());
        BindField(u"ShaderParam" + n + u"Text", paramTexts[row]);
        BindField(u"ShaderParam" + n + u"NumberBox", paramBoxes[row]);
        BindField(u"ShaderParam" + n + u"TrackBar", paramTrackBars[row]);
    }
    BindField(u"ButtonReset", ButtonReset);
    BindField(u"Timer1", Timer1);
    BindHandler(u"FormCreate", &TMoShaderEditor::FormCreate);
    BindHandler(u"ShaderIdPopupBoxChange", &TMoShaderEditor::ShaderIdPopupBoxChange);
    BindHandler(u"ButtonResetClick", &TMoShaderEditor::ButtonResetClick);
    BindHandler(u"ButtonReloadClick", &TMoShaderEditor::ButtonReloadClick);
    BindHandler(u"Timer1Timer", &TMoShaderEditor::Timer1Timer);
    instance_.Point(gShaderEditor, this);
    LoadResource(u"MoShaderEditor");
    SetName(u"MoShaderEditor");
    // The timer runs only after an edit; changeValueDelay() switches it on.
    Timer1->SetEnabled(false);
    Timer1->SetInterval(100);
    rebuild();
    hostRegistration_.Register(this);
}

TMoShaderEditor::~TMoShaderEditor() = default;

// Null brings back the built-in catalogue, so the rest of the window uses catalog_ without testing
// it.
void TMoShaderEditor::setCatalog(MoShaderCatalog* catalog) { catalog_ = catalog ? catalog : &builtIn_; }

void TMoShaderEditor::FormCreate(TObject*) {
    TakeMainStyleBook();
    for (int row = 0; row < 4; ++row) {
        TEdit* box = paramBoxes[row];
        box->OnChange = TNotifyEvent(this, &TMoShaderEditor::ParamNumberBoxChange);
        box->OnExit = TNotifyEvent(this, &TMoShaderEditor::ParamExit);
        box->OnKeyDown = TKeyEvent(this, &MoModelessToolWindow::FormKeyDown);
        MoResetTEditAsNumberInput(box);
        MoSetTEditAsNumberInput(box, MoNumberEditInfo(true, -1, 1, 0, 3, 0.1), nullptr);
        TTrackBar* bar = paramTrackBars[row];
        bar->OnChange = TNotifyEvent(this, &TMoShaderEditor::ParamTrackBarChange);
        bar->OnExit = TNotifyEvent(this, &TMoShaderEditor::ParamExit);
        bar->OnMouseWheel = TMouseWheelEvent(this, &TMoShaderEditor::ParamMouseWheel);
        // A range to start with: ApplyShaderInfo() replaces it with the shader's own.
        bar->SetMin(-1);
        bar->SetMax(1);
        bar->SetValue(0);
    }
    RegisterBeforeChange(&shaderWindow);
}

void TMoShaderEditor::rebuild() {
    // Texts set here must not pass for the user's edits.
    MoScopedValue<bool> updating(&updating_, true);
    MoLocalizeTexts(this, UnicodeString());
}

std::vector<UnicodeString> TMoShaderEditor::choices() const {
    // The first entry is empty and stands for no shader, so index 1 is the first loaded name. The
    // box, update() and the change handler all rely on this order.
    std::vector<UnicodeString> list{UnicodeString()};
    for (const UnicodeString& name : catalog_->loadedNames()) list.push_back(name);
    return list;
}

void TMoShaderEditor::fillChoices() {
    TStrings* items = ShaderIdPopupBox->Items();
    items->Clear();
    for (const UnicodeString& name : choices()) items->Add(name);
}

int TMoShaderEditor::rowOf(TObject* sender) const {
    for (int row = 0; row < 4; ++row)
        if (sender == paramBoxes[row] || sender == paramTrackBars[row]) return row;
    return -1;
}

void TMoShaderEditor::update() {
    MoScopedValue<bool> updating(&updating_, true);
    // Starts from the default value, so a part without the attribute does not go on showing the
    // key of the part before.
    value_ = MoShaderAnime();
    if (project_ && anime_ && part_) {
        // A locked part still shows its values but cannot be edited.
        Background->SetEnabled(!part_->locked);
        const MoPartAnime* partAnime = anime_->anime(part_);
        if (const MoAttribute* track = partAnime ? partAnime->getAttribute(MoAttributeKind::SHDR) : nullptr)
            track->value(frame_, &value_);
    } else {
        Background->SetEnabled(false);
    }
    if (!project_) return;
    ShaderIdPopupBox->SetItemIndex(indexOfText(choices(), catalog_->nameOf(value_.id)));
    // Sets the ranges and puts each bar at its default, so it has to come before the loop that
    // shows the key's own values.
    ApplyShaderInfo(catalog_->info(value_.id));
    for (int row = 0; row < 4; ++row) {
        TTrackBar* bar = paramTrackBars[row];
        // Only the display is clamped: a stored 1.5 in a range of -1 to 1 shows as 1, while value_
        // keeps 1.5 and a later commit of another row sends it unchanged.
        const float shown = std::clamp(value_.param[row], bar->Min(), bar->Max());
        if (bar->Value() != shown) bar->SetValue(shown);
    }
    // The bars' change events are silenced here, so the boxes have to be written explicitly.
    for (int row = 0; row < 4; ++row) UpdateEditText(paramBoxes[row], MoFixedText(paramTrackBars[row]->Value(), 3));
}

void TMoShaderEditor::ApplyShaderInfo(const MoShader::Info* info) {
    for (int row = 0; row < 4; ++row) {
        // Without info all four rows are hidden and get the range -1 to 1 with a default of 0.
        const bool shown = info && info->enable[row];
        const float min = info ? info->min[row] : -1.0f;
        const float max = info ? info->max[row] : 1.0f;
        const float def = info ? info->def[row] : 0.0f;
        const UnicodeString name = info ? info->name[row] : UnicodeString();
        for (TControl* control : std::initializer_list<TControl*>{paramTexts[row], paramBoxes[row], paramTrackBars[row]})
            control->SetVisible(shown);
        paramTexts[row]->SetText(name.IsEmpty() ? stringTableText(defaultParamId(row)) : name);
        MoResetTEditAsNumberInput(paramBoxes[row]);
        MoSetTEditAsNumberInput(paramBoxes[row], MoNumberEditInfo(true, min, max, def, 3, 0.1), nullptr);
        // The limits go in before the value, so the new default is not measured against the former
        // shader's range.
        paramTrackBars[row]->SetMin(min);
        paramTrackBars[row]->SetMax(max);
        paramTrackBars[row]->SetValue(def);
    }
}

void TMoShaderEditor::ShaderIdPopupBoxChange(TObject*) {
    const int index = ShaderIdPopupBox->ItemIndex();
    if (updating_ || index < 0 || !project_) return;
    const std::vector<UnicodeString> list = choices();
    // The list is read afresh from the catalogue and may have become shorter than the one in the
    // box.
    if (index >= static_cast<int>(list.size())) return;
    value_.id = list[static_cast<std::size_t>(index)].IsEmpty() ? UnicodeString() : catalog_->idFromName(list[index]);
    // The moved track bars report like the user's moves: each parameter
    // ends at the new shader's default.
    ApplyShaderInfo(catalog_->info(value_.id));
    pending_ = true;
    // Commits at once. A timer started by the bars finds nothing pending when it fires, unless
    // another edit came in between.
    changeValue();
}

void TMoShaderEditor::moveTrackBar(int row) {
    TTrackBar* bar = paramTrackBars[row];
    const float v = std::clamp(value_.param[row], bar->Min(), bar->Max());
    // The test ends the exchange between box and bar. Typing 5 in a range of -1 to 1 with the bar
    // at 0 moves the bar to 1, and its change event writes 1 back into value_ and the box.
    if (bar->Value() != v) bar->SetValue(v);
}

void TMoShaderEditor::ParamNumberBoxChange(TObject* sender) {
    const int row = rowOf(sender);
    if (updating_ || row < 0) return;
    value_.param[row] = static_cast<float>(MoParseTypedDecimal(paramBoxes[row]->Text()));
    pending_ = true;
    // The timer is started by the bar's change event. If the bar does not move, the edit stays
    // pending until the control is left.
    moveTrackBar(row);
}

void TMoShaderEditor::ParamTrackBarChange(TObject* sender) {
    const int row = rowOf(sender);
    if (updating_ || row < 0) return;
    value_.param[row] = paramTrackBars[row]->Value();
    // A changed text comes back through ParamNumberBoxChange(), which sets pending_ before
    // changeValueDelay() tests it. It also brings the value to three decimals: 0.1234 becomes
    // 0.123, and the bar follows.
    UpdateEditText(paramBoxes[row], MoFixedText(value_.param[row], 3));
    changeValueDelay();
}

void TMoShaderEditor::ParamMouseWheel(TObject* sender, TShiftState, int wheelDelta, bool& handled) {
    const int row = rowOf(sender);
    if (updating_ || row < 0) return;
    TTrackBar* bar = paramTrackBars[row];
    // Only the sign of the wheel movement counts, and the step ends at the limit: 0.95 goes to 1,
    // not 1.05.
    const float v = std::clamp(bar->Value() + (wheelDelta >= 0 ? kWheelStep : -kWheelStep), bar->Min(), bar->Max());
    if (bar->Value() != v) bar->SetValue(v);
    // One notch is the step above: the bar's own wheel step would add its own.
    handled = true;
}

// Leaving a box or bar commits without waiting for the timer.
void TMoShaderEditor::ParamExit(TObject*) { changeValue(); }

void TMoShaderEditor::changeValueDelay() {
    // Not restarted while it runs: a long drag commits every 100 ms.
    if (pending_ && !Timer1->Enabled()) Timer1->SetEnabled(true);
}

void TMoShaderEditor::Timer1Timer(TObject*) {
    changeValue();
    // Fires once per start; the next edit switches it on again.
    Timer1->SetEnabled(false);
}

void TMoShaderEditor::changeValue() {
    if (!pending_) return;
    // Cleared before the request goes out, so a call that comes back here while it is applied does
    // not commit twice.
    pending_ = false;
    if (!gEditOperations) return;
    // The request points to this copy, which stays intact even if applying it leads to update(),
    // where value_ is reset.
    const MoShaderAnime committed = value_;
    gEditOperations->applyKeyEditRequest(MoValueKeyRequest(MoAttributeKind::SHDR, &committed), true);
}

void TMoShaderEditor::ButtonResetClick(TObject*) {
    if (updating_) return;
    const MoShader::Info* info = catalog_->info(value_.id);
    for (int row = 0; row < 4; ++row) value_.param[row] = info ? info->def[row] : 0.0f;
    // Set here because a bar already at its default does not move and so raises no event that
    // would set it. The shader id stays as it is.
    pending_ = true;
    for (int row = 0; row < 4; ++row) moveTrackBar(row);
    changeValueDelay();
}

void TMoShaderEditor::ButtonReloadClick(TObject*) {
    if (catalog_->needsUpdate()) return;
    catalog_->reload();
    MoScopedValue<bool> updating(&updating_, true);
    // The loaded names may differ after the reload; update() then selects the key's shader again
    // in the new list.
    if (project_) fillChoices();
    update();
}

void TMoShaderEditor::projectChanged() {
    if (!project_) return;
    MoScopedValue<bool> updating(&updating_, true);
    // Runs before the update() of OnChangeProject(), which looks up the selected entry in this
    // list. Emptying and filling the box must not count as a choice by the user.
    fillChoices();
}
