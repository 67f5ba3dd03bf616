// The running program's main window and its mesh editor: while the editor
// is the active window the application's Undo is the editor's, and the
// model's history is left alone.
#include "tests/app/mainwindow/MainFormFixture.h"

#include "app/editing/MoController.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoWindowId.h"
#include "app/editors/mesh/TMeshEditor.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/project/MoProject.h"
#include "app/shell/GxGuiShell.h"
#include "app/undo/MoUndoRecording.h"
#include "platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <optional>

// One undoable rename is put into the model's history, then the mesh editor is opened and given a
// step of its own, and Undo is executed while it is active. The checks made inside the editor sit
// in a callback queued beforehand, which has to run before EditMeshCell returns.
TEST(MainFormMeshEditor, UndoWhileTheEditorIsActiveIsTheEditorsOwn) {
    MoMainFormRun run;
    ASSERT_NE(MeshEditor, nullptr);
    auto* project = new MoProject();
    project->settings_.availableFeatures = {u"mesh"};
    auto* map = new MoCellMap();
    map->path = u"sheet.moce";
    project->addCellMap(map);
    auto* cell = new MoCell();
    cell->name = u"plate";
    map->addCell(cell, nullptr);
    gController.SetCurrentProject(project, true);
    gController.SetCurrentCellMap(map, false);
    gController.SetCurrentCell(cell, false);
    // Recording lasts as long as this guard, so the rename enters gUndoBuffer; the optional lets
    // it end before the project is deleted.
    std::optional<MoUndoRecordingGuard> recorded(std::in_place, true);
    gUndoBuffer->clear();
    ASSERT_TRUE(gEditOperations->RenameCell(u"dish"));
    ASSERT_TRUE(gUndoBuffer->isUndoable());

    bool ran = false;
    MoUiTest::Later([&] {
        ran = true;
        TMeshEditor& editor = *MeshEditor;
        EXPECT_EQ(MainForm->activeForm(), MoWindowId::meshEditor);
        gGxGuiShell->ExecuteCommand(u"MeshEditorManual");
        // Saved before the point is added, so the step leads back to an empty outline:
        // undoPosition goes from 1 to 0.
        editor.core.save();
        editor.core.editBuilder->outerPoints.emplace_back(4, 4);
        editor.core.build(false);
        ASSERT_EQ(editor.core.undoPosition, 1);
        gGxGuiShell->SetCommandEnabled(u"Undo", true, false);
        gGxGuiShell->ExecuteCommand(u"Undo");
        EXPECT_EQ(editor.core.undoPosition, 0) << "the editor's step undone";
        EXPECT_TRUE(editor.core.editBuilder->outerPoints.empty());
        EXPECT_EQ(cell->name, u"dish") << "not the model's rename";
        // Closed from within the callback, so the editor is no longer visible when the checks
        // after EditMeshCell run.
        editor.Close();
    });
    gGxGuiShell->ExecuteCommand(u"EditMeshCell");
    EXPECT_TRUE(ran);
    EXPECT_FALSE(MeshEditor->Visible());
    EXPECT_TRUE(gUndoBuffer->isUndoable());
    EXPECT_EQ(MainForm->activeForm() == MoWindowId::meshEditor, false);

    // The history and the controller let go of the project before it is deleted, so neither is
    // left referring to freed objects.
    gUndoBuffer->clear();
    recorded.reset();
    gController.SetCurrentProject(nullptr, true);
    delete project;
}
