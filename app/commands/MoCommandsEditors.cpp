// Effect editor, manual weight and mesh editor commands: the three tool
// windows that keep their own undo history and selection.

#include "app/commands/MoCommandContext.h"
#include "app/commands/MoCommandSteps.h"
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
    // The operation is a template argument, so a table row can point at a plain function that
    // takes only the context and still reaches its own editor method. The host is looked up when
    // the command runs and is not kept between runs. With no editor the command ends quietly,
    // without a beep.
    if (MoParticleEditorHost* editor = MoGetControllerHosts().particleEditor) (editor->*operation)();
}

// Renames the current node of the effect tree in four stages: check the node, ask for a name,
// check the answer, then hand it to the editor. Until the last stage the editor is only read, so
// leaving early at any earlier point changes nothing.
void renameEffectNode(MoCommandContext&) {
    MoParticleEditorHost* editor = MoGetControllerHosts().particleEditor;
    if (!editor) return;
    const UnicodeString type = editor->currentNodeType();
    // The root node and an empty type are refused before the dialog opens, so the user is not
    // asked for a name that could not be applied.
    if (type.IsEmpty() || type == u"Root") {
        MoBeep();
        return;
    }
    // The old name is read once, before the dialog, and serves twice: it is passed to the input
    // box and later tells whether the answer is a change.
    const UnicodeString oldName = editor->currentNodeName();
    MoDialogHost* dialogs = MoGetControllerHosts().dialogs;
    UnicodeString newName;
    // A missing dialog host and a false result from the box both end the command silently; the
    // beep is kept for a node or a name that is refused. The host test has to stand first, since
    // the call goes through that pointer. newName is read only after the box has returned true.
    if (!dialogs || !dialogs->inputBox(stringTableText(u"InputNameDlg"), stringTableText(u"InputNameDlgDesc"), oldName,
                                       newName, 255))
        return;
    // An empty answer is refused with a beep, and the dialog is not opened again.
    if (newName.IsEmpty()) {
        MoBeep();
        return;
    }
    // Confirming the old name makes no call on the editor. With "Spark" as the old name, the
    // answer "Spark" ends here, while "Spark2" goes on to renameObjectByTree.
    if (newName != oldName) editor->renameObjectByTree(newName);
}

// The weight window's counterpart of effectEditor, used for its undo and redo rows. The zoom and
// view rows go through weightCanvas instead, because those operations belong to another host.
template <void (MoWeightPaintHost::*operation)()>
void manualWeight(MoCommandContext&) {
    if (MoWeightPaintHost* window = MoGetControllerHosts().weightPaint) (window->*operation)();
}

// The weights are painted on the layout canvas, whose view these move.
template <void (MoLayoutHost::*operation)()>
void weightCanvas(MoCommandContext&) {
    // No host is fetched here, unlike in the other helpers: the operation is handed over as a
    // template argument to the shared layout step.
    MoPerformLayoutOperation<operation>();
}

// Because the operation is a template argument, it must be a member of MoMeshEditorHost that takes
// no arguments and returns nothing. A row that names a method of another shape fails to compile
// instead of failing when the command runs.
template <void (MoMeshEditorHost::*operation)()>
void meshEditor(MoCommandContext&) {
    if (MoMeshEditorHost* editor = MoGetControllerHosts().meshEditor) (editor->*operation)();
}

}  // namespace

// A mesh editor command runs the editor's operation of its own.
#define MO_MESH_COMMAND(number, name, operation) \
    {number, {name}, meshEditor<&MoMeshEditorHost::operation>, {MO_HOST_OPERATION(meshEditor, operation)}}

// Appends this group's rows behind those already in the table, with the numbers 264 to 277 and 302
// to 325. Some numbers in the gap are taken by other groups: 279 to 282 by the tool-window toggles
// and 301 by the interpolation chooser. A new row therefore needs a number that is free across the
// groups, not just here.
void MoAddEditorCommands(MoCommandTable& table) {
    using P = MoParticleEditorHost;
    // The last braces of a row name host operations its handler depends on. Most rows name the one
    // they run; the rename row names two, since its handler asks for the node type before it
    // renames. Keep that list in step when a handler or its template argument changes.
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
        {275, {u"ManualWeightZoomIn"}, weightCanvas<&MoLayoutHost::ZoomIn>, {MO_HOST_OPERATION(layout, ZoomIn)}},
        {276, {u"ManualWeightZoomOut"}, weightCanvas<&MoLayoutHost::ZoomOut>, {MO_HOST_OPERATION(layout, ZoomOut)}},
        {277, {u"ManualWeightResetViewPosition"}, weightCanvas<&MoLayoutHost::FocusSelectionViewPosition>,
         {MO_HOST_OPERATION(layout, FocusSelectionViewPosition)}},
        MO_MESH_COMMAND(302, u"MeshEditorUndo", funcUndo),
        MO_MESH_COMMAND(303, u"MeshEditorRedo", funcRedo),
        MO_MESH_COMMAND(304, u"MeshEditorBGColor", funcBGColor),
        MO_MESH_COMMAND(305, u"MeshEditorFit", funcFit),
        MO_MESH_COMMAND(306, u"MeshEditorFreeMesh", funcFreeMesh),
        MO_MESH_COMMAND(307, u"MeshEditorGridMesh", funcGridMesh),
        MO_MESH_COMMAND(308, u"MeshEditorVertexInsert", funcVertexInsert),
        MO_MESH_COMMAND(309, u"MeshEditorVertexPushback", funcVertexPushback),
        MO_MESH_COMMAND(310, u"MeshEditorSelectAll", funcSelectAll),
        MO_MESH_COMMAND(311, u"MeshEditorSelectAllOP", funcSelectAllOuterPoints),
        MO_MESH_COMMAND(312, u"MeshEditorSelectAllIP", funcSelectAllInnerPoints),
        MO_MESH_COMMAND(313, u"MeshEditorSelectClear", funcSelectClear),
        MO_MESH_COMMAND(314, u"MeshEditorXAlign", funcXAlign),
        MO_MESH_COMMAND(315, u"MeshEditorYAlign", funcYAlign),
        MO_MESH_COMMAND(316, u"MeshEditorRotation", funcRotation),
        MO_MESH_COMMAND(317, u"MeshEditorScale", funcScale),
        MO_MESH_COMMAND(318, u"MeshEditorVertexDensityUP", funcVertexDensityUP),
        MO_MESH_COMMAND(319, u"MeshEditorVertexDensityDOWN", funcVertexDensityDOWN),
        MO_MESH_COMMAND(320, u"MeshEditorDelete", funcDelete),
        MO_MESH_COMMAND(321, u"MeshEditorOuterPointCreate", funcOuterPointCreate),
        MO_MESH_COMMAND(322, u"MeshEditorInnerPointCreate", funcInnerPointCreate),
        MO_MESH_COMMAND(323, u"MeshEditorAuto", funcAuto),
        MO_MESH_COMMAND(324, u"MeshEditorManual", funcManual),
        MO_MESH_COMMAND(325, u"MeshEditorSelect", funcSelect),
    });
}

#undef MO_MESH_COMMAND
