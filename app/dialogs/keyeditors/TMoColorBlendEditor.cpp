#include "app/dialogs/keyeditors/TMoColorBlendEditor.h"

#include "app/colorpicker/TMoColorPicker.h"
#include "app/editing/MoController.h"
#include "app/foundation/MoScopedValue.h"
#include "app/model/MoColorAnime.h"
#include "app/project/MoProject.h"
#include "app/shell/MoDialogKeys.h"
#include "app/shell/MoFormTexts.h"
#include "app/shell/MoWindowUtil.h"
#include "app/undo/MoUndoGroupSection.h"
#include "platform/ui/Platform.h"

MO_DEFINE_CLASS(TMoColorBlendEditor, MoColorKeyEditor)

TMoColorBlendEditor* gColorBlendEditor = nullptr;

TMoColorBlendEditor::TMoColorBlendEditor(TComponent* owner) : MoColorKeyEditor(owner) {
    BindHandler(u"FormCreate", &TMoColorBlendEditor::FormCreate);
    BindHandler(u"FormKeyDown", &TMoColorBlendEditor::FormKeyDown);
    BindHandler(u"ResetButtonClick", &TMoColorBlendEditor::ResetButtonClick);
    LoadResource(u"MoColorBlendEditor");
    instance_.Point(gColorBlendEditor, this);
    setProject(gController.getProject());
}

TMoColorBlendEditor::~TMoColorBlendEditor() = default;

void TMoColorBlendEditor::FormCreate(TObject*) {
    MoLocalizeTexts(this, UnicodeString());
    bindButtons();
}

const MoBlendType* TMoColorBlendEditor::blendTypes() const { return project_->supportedColorBlendTypes.data(); }

MoColorBlendAnime* TMoColorBlendEditor::value() const { return static_cast<MoColorBlendAnime*>(value_); }

void TMoColorBlendEditor::Open(MoColorBlendAnime* value, const MoKeyEditRequest* request) {
    setProject(gController.getProject());
    MoScopedValue<bool> updating(&updating_, true);
    TCommonCustomForm* main = Application->MainForm();
    MoAdjustWindowPosAtMouseCursor(main ? main : this, this);
    showValue(value, request);
    if (!value_) return;
    if (gColorPicker) {
        gColorPicker->Init(true, !(project_ && project_->settings_.strictVer4));
        gColorPicker->OnColorChange = TNotifyEvent(this, &TMoColorBlendEditor::ColorPickerChange);
    }
    UpdatePreview();
}

void TMoColorBlendEditor::Edit(MoColorBlendAnime& value, const MoKeyEditRequest& request) {
    Open(&value, &request);
    MoRunModalValueEditor(this, run_);
}

void TMoColorBlendEditor::CommitValue() {
    if (!value_ || !gEditOperations) return;
    MoViewUpdatesHeld views(MoViewUpdatesHeld::Afterwards::on);
    MoCommitModalValue(run_, request_, MoAttributeKind::VCOL, *value());
}

void TMoColorBlendEditor::pickColor() { openPicker(gColorPicker, nullptr); }

void TMoColorBlendEditor::ColorPickerChange(TObject*) {
    if (!gColorPicker || !currentColor_ || !value_) return;
    takePickedColor(*gColorPicker, static_cast<float>(gColorPicker->rate) / 255.0f);
}

void TMoColorBlendEditor::blendTypeStored(MoBlendType) { CommitValue(); }

void TMoColorBlendEditor::ResetButtonClick(TObject*) {
    if (updating_ || !value_) return;
    MoScopedValue<bool> updating(&updating_, true);
    if (value_->target == MoColorBlendTarget::vertex)
        for (MoColorValue& corner : value_->colors) corner.rate = 0.0f;
    else
        value_->color.rate = 0.0f;
    UpdatePreview();
    CommitValue();
}

void TMoColorBlendEditor::FormKeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState) {
    MoCloseByEscapeWhileModal(this, key, keyChar);
}
