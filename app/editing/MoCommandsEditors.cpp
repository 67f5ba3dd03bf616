// Effect editor, manual weight and mesh editor commands: the three tool
// windows that keep their own undo history and selection.

#include "app/editing/MoCommandContext.h"
#include "app/editing/MoCommandSteps.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoDialogHost.h"
#include "app/editing/hosts/MoLayoutHost.h"
#include "app/editing/hosts/MoMeshEditorHost.h"
#include "app/editing/hosts/MoParticleEditorHost.h"
#include "app/editing/hosts/MoWeightPaintHost.h"
#include "app/foundation/MoModule.h"
#include "app/foundation/MoStringTable.h"

namespace {

// Nothing before the effect editor has been made.
template <void (MoParticleEditorHost::*operation)()>
void effectEditor(MoCommandContext&) {
    // The host is looked up at each call, so an editor registered after the table was built is
    // still found. The operation is a member pointer fixed at compile time, which gives each
    // command its own function without a wrapper written by hand.
    if (MoParticleEditorHost* editor = MoGetControllerHosts().particleEditor) (editor->*operation)();
}

// Renames the selected node of the effect tree in three steps: check that the node may be renamed,
// ask for a name, then hand the name to the editor. A refused node or an empty name beeps; a
// missing editor or a cancelled dialog ends the command silently.
void renameEffectNode(MoCommandContext&) {
    MoParticleEditorHost* editor = MoGetControllerHosts().particleEditor;
    if (!editor) return;
    const UnicodeString type = editor->currentNodeType();
    // The check comes before the dialog, so the user is not asked for a name that could not be
    // applied. An empty type is refused in the same way as the root node.
    if (type.IsEmpty() || type == u"Root") {
        MoBeep();
        return;
    }
    // Read before the dialog opens, because it is both the text offered there and the value the
    // answer is compared with below.
    const UnicodeString oldName = editor->currentNodeName();
    MoDialogHost* dialogs = MoGetControllerHosts().dialogs;
    UnicodeString newName;
    // A missing dialog host counts as a cancel. The new name is used only after inputBox has
    // returned true.
    if (!dialogs || !dialogs->inputBox(stringTableText(u"InputNameDlg"), stringTableText(u"InputNameDlgDesc"), oldName,
                                       newName, 255))
        return;
    // Only a text of no characters is refused here; a name made of spaces passes this test.
    if (newName.IsEmpty()) {
        MoBeep();
        return;
    }
    // Confirming the dialog with the name unchanged does not call the editor. Entering "Spark" for
    // a node called "Spark" does nothing, while "spark" is a different text and is passed on.
    if (newName != oldName) editor->renameObjectByTree(newName);
}

// Undo and redo of the weight window go to its own host, not to the undo buffer of the project.
// Without that window the command does nothing.
template <void (MoWeightPaintHost::*operation)()>
void manualWeight(MoCommandContext&) {
    if (MoWeightPaintHost* window = MoGetControllerHosts().weightPaint) (window->*operation)();
}

// The weights are painted on the layout canvas, whose view these move.
template <MoLayoutCommand operation>
void weightCanvas(MoCommandContext&) {
    // These commands carry no parameter, so 0 is passed. The operations are the same ones the
    // canvas commands use, which means that zooming from the weight window moves the one shared
    // canvas view.
    MoPerformLayoutOperation(operation, 0);
}

// Unlike the effect editor, the mesh editor has a single entry point that takes the operation as a
// value. A new mesh command therefore needs an enumerator and a row here, but no new host method.
template <MoMeshEditorOperation operation>
void meshEditor(MoCommandContext&) {
    if (MoMeshEditorHost* editor = MoGetControllerHosts().meshEditor) editor->perform(operation);
}

}  // namespace

// Appends three groups of rows: 264 to 272 for the effect editor, 273 to 277 for the manual
// weights and 302 to 325 for the mesh editor.
void MoAddEditorCommands(MoCommandTable& table) {
    using P = MoParticleEditorHost;
    using M = MoMeshEditorOperation;
    using L = MoLayoutCommand;
    // One list serves all the mesh rows because every one of them reaches its host through
    // perform.
    const std::vector<MoHostOperationRef> mesh = {MO_HOST_OPERATION(meshEditor, perform)};
    // The last column names the host operations a command relies on. The zoom and view rows of the
    // weight tool leave it out, since they go through the layout operation instead of the weight
    // window.
    table.insert(table.end(), {
        {264, {u"EffectEditorAddEmiter"}, effectEditor<&P::addEmitterToTree>,
         {MO_HOST_OPERATION(particleEditor, addEmitterToTree)}},
        {265, {u"EffectEditorAddParticle"}, effectEditor<&P::addParticleToTree>,
         {MO_HOST_OPERATION(particleEditor, addParticleToTree)}},
        {266, {u"EffectEditorDeleteObject"}, effectEditor<&P::deleteObjectFromTree>,
         {MO_HOST_OPERATION(particleEditor, deleteObjectFromTree)}},
        {267, {u"EffectEditorRename"}, renameEffectNode,
         {MO_HOST_OPERATION(particleEditor, currentNodeType), MO_HOST_OPERATION(particleEditor, renameObjectByTree)}},
        {268, {u"EffectEditorUndo"}, effectEditor<&P::undo>, {MO_HOST_OPERATION(particleEditor, undo)}},
        {269, {u"EffectEditorRedo"}, effectEditor<&P::redo>, {MO_HOST_OPERATION(particleEditor, redo)}},
        {270, {u"EffectEditorCopy"}, effectEditor<&P::copyObjectFromTree>,
         {MO_HOST_OPERATION(particleEditor, copyObjectFromTree)}},
        {271, {u"EffectEditorPaste"}, effectEditor<&P::pasteObjectFromTree>,
         {MO_HOST_OPERATION(particleEditor, pasteObjectFromTree)}},
        {272, {u"EffectEditorDuplicate"}, effectEditor<&P::duplicateObjectFromTree>,
         {MO_HOST_OPERATION(particleEditor, duplicateObjectFromTree)}},
        {273, {u"ManualWeightUndo"}, manualWeight<&MoWeightPaintHost::undo>, {MO_HOST_OPERATION(weightPaint, undo)}},
        {274, {u"ManualWeightRedo"}, manualWeight<&MoWeightPaintHost::redo>, {MO_HOST_OPERATION(weightPaint, redo)}},
        {275, {u"ManualWeightZoomIn"}, weightCanvas<L::ZoomIn>},
        {276, {u"ManualWeightZoomOut"}, weightCanvas<L::ZoomOut>},
        {277, {u"ManualWeightResetViewPosition"}, weightCanvas<L::FocusSelectionViewPosition>},
        {302, {u"MeshEditorUndo"}, meshEditor<M::Undo>, mesh},
        {303, {u"MeshEditorRedo"}, meshEditor<M::Redo>, mesh},
        {304, {u"MeshEditorBGColor"}, meshEditor<M::BGColor>, mesh},
        {305, {u"MeshEditorFit"}, meshEditor<M::Fit>, mesh},
        {306, {u"MeshEditorFreeMesh"}, meshEditor<M::FreeMesh>, mesh},
        {307, {u"MeshEditorGridMesh"}, meshEditor<M::GridMesh>, mesh},
        {308, {u"MeshEditorVertexInsert"}, meshEditor<M::VertexInsert>, mesh},
        {309, {u"MeshEditorVertexPushback"}, meshEditor<M::VertexPushback>, mesh},
        {310, {u"MeshEditorSelectAll"}, meshEditor<M::SelectAll>, mesh},
        {311, {u"MeshEditorSelectAllOP"}, meshEditor<M::SelectAllOuterPoints>, mesh},
        {312, {u"MeshEditorSelectAllIP"}, meshEditor<M::SelectAllInnerPoints>, mesh},
        {313, {u"MeshEditorSelectClear"}, meshEditor<M::SelectClear>, mesh},
        {314, {u"MeshEditorXAlign"}, meshEditor<M::XAlign>, mesh},
        {315, {u"MeshEditorYAlign"}, meshEditor<M::YAlign>, mesh},
        {316, {u"MeshEditorRotation"}, meshEditor<M::Rotation>, mesh},
        {317, {u"MeshEditorScale"}, meshEditor<M::Scale>, mesh},
        {318, {u"MeshEditorVertexDensityUP"}, meshEditor<M::VertexDensityUP>, mesh},
        {319, {u"MeshEditorVertexDensityDOWN"}, meshEditor<M::VertexDensityDOWN>, mesh},
        {320, {u"MeshEditorDelete"}, meshEditor<M::Delete>, mesh},
        {321, {u"MeshEditorOuterPointCreate"}, meshEditor<M::OuterPointCreate>, mesh},
        {322, {u"MeshEditorInnerPointCreate"}, meshEditor<M::InnerPointCreate>, mesh},
        {323, {u"MeshEditorAuto"}, meshEditor<M::Auto>, mesh},
        {324, {u"MeshEditorManual"}, meshEditor<M::Manual>, mesh},
        {325, {u"MeshEditorSelect"}, meshEditor<M::Select>, mesh},
    });
}
