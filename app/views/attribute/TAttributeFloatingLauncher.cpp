// The value button of structured kinds opens the kind's window with the
// key's value and the panel's request; the cell selector's choice becomes a
// CELL key edit.

#include "app/dialogs/TCellReferenceForm.h"
#include "app/editing/MoController.h"
#include "app/editing/MoEditOperations.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoShellFlags.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoColorAnime.h"
#include "app/model/MoEffectAttr.h"
#include "app/model/MoInstanceAttr.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/model/MoVertexAnime.h"
#include "app/undo/MoUndoGroupSection.h"
#include "app/views/attribute/AttributePanelState.h"
#include "app/views/attribute/CellSelectorHanlderEx.h"
#include "app/views/attribute/MoAttributeEditorWindows.h"
#include "app/views/attribute/MoAttributeKeyRequest.h"
#include "app/views/attribute/TAttributeFloating.h"
#include "platform/ui/StdCtrls.h"

using namespace attribute_panel;

MoAttributeEditorWindows& MoGetAttributeEditorWindows() {
    static MoAttributeEditorWindows windows;
    return windows;
}

void CellSelectorHanlderEx::onClose(CellSelectorParams* params) {
    MoPart* part = gController.getPart_();
    const int frame = gController.getTime_();
    if (part && params->resultTag != part->refCellTag) {
        ChangeRefCellTag changer(params->resultTag);
        std::vector<MoPart*> parts;
        gController.GetSelectedParts(parts, true);
        if (parts.empty()) parts = {part};
        MoController::ForEachUnlockedPart(parts, &changer);
    }
    // Without a track the part shows no cell yet; the request makes the key.
    MoCellRef value;
    if (attribute) attribute->value(frame, &value);
    if (!params->resultCell || params->resultCell == value.getCell()) return;
    value.setCell(params->resultCell);
    MoProject* project = gController.getProject();
    if (attribute && project && project->settings_.strictVer4 && params->resultCell->cellMap) {
        for (const auto& [keyFrame, key] : attribute->keyframeDic_) {
            // The track is a CELL track: every key holds a cell reference.
            MoCell* cell = key->value ? key->value->get<MoCellRef>().getCell() : nullptr;
            if (cell && cell->cellMap != params->resultCell->cellMap) {
                showMessage(MoMessageId::WarningMultiCellmapAttached, {keyFrame, UnicodeString()});
                return;
            }
        }
    }
    request.value = MoKeyEditValue(&value);
    gEditOperations->applyKeyEditRequest(request, true);
    request.value = MoKeyEditValue();
}

namespace {

// Reads the key value at the frame into a local copy, hands it to the
// window and applies the request with whatever the window left in it, when
// that differs.
template <typename T, typename Open>
void editModally(MoAttribute* track, int frame, MoKeyEditRequest& request, const Open& open) {
    if (!open) return;
    T value;
    track->value(frame, &value);
    const T before = value;
    open(value, request);
    // A window that changed nothing leaves the key as it is: no undo step.
    if (value == before) return;
    request.value = MoKeyEditValue(&value);
    gEditOperations->applyKeyEditRequest(request, true);
}

}  // namespace

void TAttributeFloating::OpenToolWindow(MoAttributeKind kind) {
    AttributeRow* row = FindAttributeRow(kind);
    if (!row) return;
    SelectRow(state_->attrToIndexDic[kind]);
    OpenAttributeEditor(row->valueButton);
}

void TAttributeFloating::OpenAttributeEditor(TObject* sender) {
    FloatingFormControlEnter(sender);
    if (state_->updating || gDoesAnyDialogShowModal) return;
    SelectRow(rowIndexOf(sender));
    if (!state_->currentRow || !anime_ || !part_) return;
    AttributeRow* row = state_->currentRow;
    MoUndoGroupSection group;
    const MoAttributeKind kind = row->kind;
    // The cell selector's key is made together with the cell chosen (the
    // request creates it): a selector closed without a choice leaves no
    // key, and so never a key that refers to no cell.
    const bool chosenCell = kind == MoAttributeKind::CELL;
    if (!row->keyCheckBox->IsChecked()) {
        if (!sCreateKeyAtSetValue) return;
        if (!chosenCell) SetKeyAtCurrentFrame(true);
    }
    MoPartAnime* partAnime = anime_->anime(part_);
    MoAttribute* track = partAnime ? partAnime->getAttribute(kind) : nullptr;
    if (!track && !chosenCell) return;
    MoKeyEditRequest request = MoAttributeKeyRequest(kind);
    request.createKey = sCreateKeyAtSetValue;
    request.valueMerge = assignKeyValue;
    SetFocused(nullptr);

    MoAttributeEditorWindows& windows = MoGetAttributeEditorWindows();
    switch (kind) {
    case MoAttributeKind::CELL: {
        MoCellRef current;
        if (track) track->value(frame_, &current);
        CellSelectorParams& params = state_->cellSelectorParams;
        params.cell = current.getCell();
        params.cellTags = &project_->settings_.cellTags;
        params.tag = part_->refCellTag;
        params.handler = &state_->cellSelectorHandler;
        state_->cellSelectorHandler.request = request;
        state_->cellSelectorHandler.attribute = track;
        params.modal = true;
        TCellReferenceForm::Execute(&params, part_->type == MoPartType::mesh ? CellReferenceFormDispType::MeshCells
                                                                            : CellReferenceFormDispType::AllCells);
        state_->cellSelectorHandler.onClose(&params);
        ChangePart(part_);
        break;
    }
    case MoAttributeKind::PCOL: editModally<MoPartsColorAnime>(track, frame_, request, windows.partsColor); break;
    case MoAttributeKind::VCOL: editModally<MoColorBlendAnime>(track, frame_, request, windows.colorBlend); break;
    case MoAttributeKind::VERT: editModally<MoVertexAnime>(track, frame_, request, windows.vertex); break;
    case MoAttributeKind::EFCT: editModally<MoEffectAttr>(track, frame_, request, windows.effect); break;
    case MoAttributeKind::IPRM: {
        MoAnime* source = nullptr;
        if (MoAnime* referenced = part_->getRefAnime_())
            source = MoEditOperations::findAnime(referenced->animePack ? referenced->animePack->baseName()
                                                                       : UnicodeString(),
                                                 referenced->name);
        else
            source = MoEditOperations::findAnime(part_->refAnimePack, part_->refAnime);
        if (!source || !windows.instance) break;
        MoInstanceAttr value;
        track->value(frame_, &value);
        windows.instance(value, source, request);
        request.value = MoKeyEditValue(&value);
        gEditOperations->applyKeyEditRequest(request, true);
        break;
    }
    case MoAttributeKind::SHDR: if (windows.shader) windows.shader(); break;
    case MoAttributeKind::USER: if (windows.userData) windows.userData(); break;
    case MoAttributeKind::SIGN: if (windows.signal) windows.signal(); break;
    case MoAttributeKind::DEFM: gEditOperations->ResetDeformSelected(); break;
    default: break;
    }
}
