// The mesh editor window's life: opening a cell, each showing, the name
// field, and the commit when the window closes, with the deform keys and
// bone bindings that depend on the cell.
#include "app/editors/mesh/TMeshEditor.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/hosts/MoCellListHost.h"
#include "app/editing/hosts/MoPreviewPlayerHost.h"
#include "app/editing/hosts/MoSourceListHost.h"
#include "app/editors/mesh/MeshEditorNumberSpin.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoModule.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoScopedValue.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/shell/GxGuiShell.h"
#include "app/widgets/MoNumberBox.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

#include <algorithm>
#include <set>

// RunModal returns once the window has closed, so everything is set up before it; FormShow and
// FormCloseQuery run inside that call. A null cell opens nothing.
void TMeshEditor::Open(MoCell* opened) {
    if (!opened) return;
    core.open(opened);
    // What the cell's own mesh left, not a preview built on the way.
    const int openedCode = gMeshErrorCode;
    {
        MoScopedValue<bool> updating(&m_Updating, true);
        autoMeshSpin->OnChange = TNotifyEvent(this, &TMeshEditor::MeshEditorNumberSpinChange);
        autoMeshSpin->base->SetSize(30, 24);
        autoMeshSpin->numberBox->SetMin(1);
        autoMeshSpin->numberBox->SetMax(9);
        autoMeshSpin->numberBox->SetValue(5);
        TrackBarMargin->SetValue(5);
        TrackBarMargin->SetFrequency(1);
    }
    const MoCell& cell = *core.cell;
    // A cell without a mesh, or with one of unknown division, goes through funcAuto; polyline and
    // box meshes go through funcManual, the box one with mesh type 1.
    if (!cell.ismesh || cell.divtype == MoMeshDivType::unknown) {
        selectMeshType(0);
        core.funcAuto();
    } else if (cell.divtype == MoMeshDivType::polyline) {
        selectMeshType(0);
        core.funcManual();
    } else if (cell.divtype == MoMeshDivType::boxdiv) {
        core.funcManual();
        selectMeshType(1);
    }
    RadioButtonOuterpoint->SetIsChecked(true);
    RadioButtonOuterpointClick(RadioButtonOuterpoint);
    RadioButtonInsert->SetIsChecked(true);
    RadioButtonInsertChange(RadioButtonInsert);
    SetCaption(GxUiText(u"MeshEditorForm_Name"));
    // A cell that came with a known mesh gets back the code read right after core.open. After
    // funcAuto above, the code of that run stands.
    if (core.cell->ismesh && core.cell->divtype != MoMeshDivType::unknown) gMeshErrorCode = openedCode;
    RunModal();
}

void TMeshEditor::FormShow(TObject* sender) {
    MoModalEditor::FormShow(sender);
    core.prepareShow();
    applyZoomRate();
    updateControl();
    CellNameEdit->SetEnabled(!(core.cell && core.cell->cellMap && core.cell->cellMap->isPacked()));
    for (TNumberBox* split : {NumberBoxBoxSplitX, NumberBoxBoxSplitY}) split->SetValue(5);
    for (TNumberBox* scale : {NumberBoxScaleX, NumberBoxScaleY}) scale->SetValue(100);
    CellNameEdit->SetText(core.cell ? core.cell->name : UnicodeString());
    // Focus goes to the name at the first showing. FormResize ignores sizes until the flag below
    // is up.
    if (!m_isShown && CellNameEdit->Enabled()) CellNameEdit->SetFocus();
    m_isShown = true;
    imageUpdated();
}

void TMeshEditor::FormResize(TObject*) {
    // While the form is maximized the last normal rectangle is kept, so the remembered size stays
    // that of the unmaximized window.
    if (!m_isShown || MoIsFormMaximized(this)) return;
    m_windowLeft = static_cast<int>(Left());
    m_windowTop = static_cast<int>(Top());
    m_windowWidth = static_cast<int>(Width());
    m_windowHeight = static_cast<int>(Height());
}

void TMeshEditor::FormDestroy(TObject*) {
    core.editBuilder.reset();
    core.previewBuilder.reset();
}

void TMeshEditor::CellNameEditKeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState) {
    // Return is swallowed, both as key and as character, so it neither reaches the form nor
    // accepts the name. The name is taken when the field loses focus or the window closes.
    if (key == vkReturn) {
        key = 0;
        keyChar = 0;
    }
}

void TMeshEditor::CellNameEditExit(TObject*) {
    if (!core.cell) return;
    UnicodeString name = CellNameEdit->Text();
    if (name.IsEmpty()) {
        CellNameEdit->SetText(core.cell->name);
        return;
    }
    // Leading blanks go, invalid characters become "_", and a reserved word gets a trailing "_".
    // The field is written back only if the text changed, and commit reads the name from the
    // field.
    name = MoPath::replaceInvalidChars(name.TrimLeft(), u"_", UnicodeString());
    if (MoEqualsOSReservedWord(name)) name += u"_";
    if (name != CellNameEdit->Text()) CellNameEdit->SetText(name);
}

// ---- The commit ----

void TMeshEditor::FormCloseQuery(TObject*, bool& canClose) {
    // Closing may come while the name field still has the focus, before its exit handler has run,
    // so the handler is called here to tidy the name for commit.
    if (CellNameEdit->IsFocused()) CellNameEditExit(CellNameEdit);
    canClose = true;
    SetModalResult(mrClose);
    // Once commit has settled the matter, a further close query passes without asking again.
    if (core.m_isClosed) return;
    RecordPlacement();
    m_isShown = false;
    commit(canClose);
}

// Three outcomes are possible: no change or a refusal closes the window with the cell untouched, a
// failed mesh build keeps the window open, and success writes the cell. Only the failure sets
// canClose to false.
void TMeshEditor::commit(bool& canClose) {
    MoCell* cell = core.cell;
    core.closingSnapshot = core.meshSnapshot();
    const UnicodeString name = CellNameEdit->Text();
    if (core.openedSnapshot == core.closingSnapshot && name == cell->name) {
        core.m_isClosed = true;
        return;
    }
    // Both calls pass false and just look, so skipping the second when the first finds a key loses
    // nothing. The result picks the question.
    const bool dependents = isDeformKey(false) || removeAllMeshBind(false);
    const int answer = MoShowMessageDirect_(dependents ? u"Message_InfoMeshRemoveDeformKey" : u"Message_InfoMeshApply",
                                            MoMsgDlgType::Information, MoMsgDlgBtn::Yes | MoMsgDlgBtn::No,
                                            MoMsgDlgBtn::Yes, {});
    if (answer != MoQueryResult::Yes) {
        core.m_isClosed = true;
        return;
    }
    // The mesh is built before the rename and the copy, so an error code here leaves the cell as
    // it was. mrNone and a false canClose take back what FormCloseQuery had set.
    core.editBuilder->make();
    if (gMeshErrorCode != 0) {
        errorMessageDisp();
        core.clearFlag();
        canClose = false;
        SetModalResult(mrNone);
        return;
    }
    if (!cell->name.IsEmpty() && name != cell->name) gEditOperations->renameItem(cell, name, nullptr);
    {
        MoGlobalUndoGroupSection group;
        core.editBuilder->CopyToCell(cell);
        // The user agreed to lose these keys, with or without a loaded player.
        removeAllDeformKeys();
        removeAllMeshBind(true);
        MoProject* project = gController.getProject();
        if (project && project->currentPart_) gEditOperations->UpdateAttibuteWindowsRequest(cell->cellMap);
        MoControllerHosts& hosts = MoGetControllerHosts();
        if (hosts.player) hosts.player->rebuild();
        if (hosts.cellList) hosts.cellList->rebuild(cell->cellMap);
        if (hosts.sourceList) hosts.sourceList->updateAllItemStates();
        if (CellNameEdit->Enabled()) CellNameEdit->SetFocus();
        core.m_isClosed = true;
    }
}

// Parts are matched to the cell by name, across the animations of the project's packs. With remove
// false the first deform key found ends the search with true. With remove true the keys are
// deleted from 0 to the last key time and the result is false whatever was deleted.
bool TMeshEditor::isDeformKey(bool remove) {
    MoProject* project = gController.getProject();
    if (!project || !core.cell) return false;
    const UnicodeString& name = core.cell->name;
    for (const auto& [packName, pack] : project->animepacks_) {
        if (!pack) continue;
        for (const auto& [animeName, anime] : pack->animes_) {
            if (!anime) continue;
            for (const auto& [part, partAnime] : anime->animes) {
                if (!partAnime || !partAnime->part || partAnime->part->name != name) continue;
                if (!remove) {
                    if (partAnime->getAttribute(MoAttributeKind::DEFM)) return true;
                } else {
                    partAnime->removeKeyframes(MoAttributeKind::DEFM, 0, partAnime->lastKeyTime());
                }
            }
        }
    }
    return false;
}

// Unlike isDeformKey, this starts from the part animations that reference the cell, not from its
// name, and the result means "a mesh part uses the cell" in both modes. A user without a pack
// counts as found but has no binding to remove.
bool TMeshEditor::removeAllMeshBind(bool remove) {
    if (!core.cell) return false;
    std::vector<MoPartAnime*> users;
    core.cell->getReferencingPartAnimes(&users);
    bool found = false;
    std::set<std::pair<MoAnimePack*, MoPart*>> removed;
    for (MoPartAnime* partAnime : users) {
        if (!partAnime || !partAnime->part || partAnime->part->type != MoPartType::mesh) continue;
        found = true;
        if (!remove) continue;
        MoAnimePack* pack = partAnime->animation ? partAnime->animation->animePack : nullptr;
        // Each binding once, however many animations key the cell.
        if (pack && removed.insert({pack, partAnime->part}).second) gEditOperations->removeBindInfo(pack, partAnime->part);
    }
    return found;
}
