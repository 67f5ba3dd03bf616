/*
 * Fills the parts-colour window for one key value and turns each choice of colour or blend type
 * into a commit. Edit calls Open, which passes the value to the base class through showValue and
 * borrows the shared picker, then runs the window modally. pickColor chooses the picker's rows for
 * the current colour, and the picker answers through OnColorPickerChange. A new blend type arrives
 * in blendTypeStored, which ends in CommitValue. Without a value_ from Open, a commit does
 * nothing.
 */
#include "app/dialogs/keyeditors/TMoPartsColorEditor.h"

#include "app/colorpicker/TMoColorPicker.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/foundation/MoScopedValue.h"
#include "app/foundation/MoStringTable.h"
#include "app/model/MoColorAnime.h"
#include "app/model/MoPart.h"
#include "app/project/MoProject.h"
#include "app/shell/MoDialogKeys.h"
#include "app/shell/MoFormTexts.h"
#include "app/shell/MoModelessToolWindow.h"
#include "app/undo/MoUndoGroupSection.h"
#include "platform/ui/Colors.h"
#include "platform/ui/StdCtrls.h"

MO_DEFINE_CLASS(TMoPartsColorEditor, MoColorKeyEditor)

TMoPartsColorEditor* gPartsColorEditor = nullptr;

TMoPartsColorEditor::TMoPartsColorEditor(TComponent* owner) : MoColorKeyEditor(owner) {
    BindHandler(u"FormCreate", &TMoPartsColorEditor::FormCreate);
    BindHandler(u"FormKeyDown", &TMoPartsColorEditor::FormKeyDown);
    LoadResource(u"MoPartsColorEditor");
    instance_.Point(gPartsColorEditor, this);
    SetName(u"MoPartsColorEditor");
    Rebuild(gController.getProject());
}

TMoPartsColorEditor::~TMoPartsColorEditor() = default;

void TMoPartsColorEditor::FormCreate(TObject*) {
    if (MoMainWindowHost* main = MoGetControllerHosts().mainWindow)
        if (TStyleBook* book = main->styleBook()) SetStyleBook(book);
    MoLocalizeTexts(this, UnicodeString());
    bindButtons();
}

// Points into the project's own list, so the pointer holds only while project_ is set and that
// list is not resized.
const MoBlendType* TMoPartsColorEditor::blendTypes() const { return project_->supportedPartsColorTypes.data(); }

MoPartsColorAnime* TMoPartsColorEditor::value() const { return static_cast<MoPartsColorAnime*>(value_); }

void TMoPartsColorEditor::Open(MoPartsColorAnime* value, const MoKeyEditRequest* request) {
    Rebuild(gController.getProject());
    MoScopedValue<bool> rebuilding(&updating_, true);
    MoPlaceToolWindowNearMouse(this);
    showValue(value, request);
    if (!value_) return;
    // A mesh part is coloured as a whole.
    std::vector<MoPart*> parts;
    gController.GetSelectedParts(parts, true);
    bool mesh = false;
    for (const MoPart* part : parts) mesh = mesh || (part && part->type == MoPartType::mesh);
    // Set at each Open, not just hidden for a mesh: the same window serves later runs and must
    // show the corners again. One mesh part in the selection is enough to hide them.
    for (TControl* control : std::initializer_list<TControl*>{VertexRadioButton, LTVertexColorButton,
                                                               RTVertexColorButton, LBVertexColorButton,
                                                               RBVertexColorButton})
        control->SetVisible(!mesh);
    picker_ = gColorPicker;
    if (picker_) {
        picker_->Init(false, true);
        picker_->OnColorChange = TNotifyEvent(this, &TMoPartsColorEditor::OnColorPickerChange);
    }
    UpdatePreview();
}

void TMoPartsColorEditor::Edit(MoPartsColorAnime& value, const MoKeyEditRequest& request) {
    Open(&value, &request);
    MoRunModalValueEditor(this, run_);
}

// Outside mix the picker shows the alpha row alone. In mix the whole colour (colorIndex_ below 0)
// gets the rate row instead, while a corner keeps the alpha row under the rate caption.
void TMoPartsColorEditor::pickColor() {
    MoColorPickerOpenParams params;
    bool rateRow = false, alphaRow = true;
    if (value_->blendType == MoBlendType::mix) {
        if (colorIndex_ < 0) {
            rateRow = true;
            alphaRow = false;
        } else {
            params.alphaCaption = formatStringTableText(u"PartsColorEditorRate");
        }
    }
    if (picker_) {
        picker_->Init(rateRow, alphaRow);
        picker_->OnColorChange = TNotifyEvent(this, &TMoPartsColorEditor::OnColorPickerChange);
    }
    openPicker(picker_, &params);
}

void TMoPartsColorEditor::OnColorPickerChange(TObject*) {
    if (!picker_ || !currentColor_) return;
    // Scales the picker's rate from 0..255 to 0..1: 255 gives 1, 51 gives 0.2.
    takePickedColor(*picker_, static_cast<float>(picker_->rate) * (1.0f / 255.0f));
}

void TMoPartsColorEditor::blendTypeStored(MoBlendType old) {
    // The colours are adjusted first, so that the preview and the commit both see them in their
    // final state.
    blendtypeParamChack(old);
    UpdatePreview();
    CommitValue();
}

void TMoPartsColorEditor::blendtypeParamChack(MoBlendType old) {
    if (old == MoBlendType::invalid || !value_) return;
    // Only crossing the border of mix resets the colours; a change between two other types keeps
    // their alpha and rate.
    if ((old == MoBlendType::mix) == (value_->blendType == MoBlendType::mix)) return;
    // Slot -1 is the whole colour, 0 to 3 are the corners.
    for (int i = -1; i < 4; ++i) {
        slot(i).rgba.a = 255;
        slot(i).rate = 1.0f;
    }
    showSlots();
}

void TMoPartsColorEditor::CommitValue() {
    if (!value_ || !gEditOperations) return;
    // Lives to the end of the method and so spans the commit below.
    MoViewUpdatesHeld views(MoViewUpdatesHeld::Afterwards::on);
    MoCommitModalValue(run_, request_, MoAttributeKind::PCOL, *value());
}

void TMoPartsColorEditor::FormKeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState) {
    MoCloseByEscapeWhileModal(this, key, keyChar);
}
