// The curve editor in the running main window: the Show command opens it on
// the track it last showed and hides it again with its check mark
// following, ZoomIn zooms it while it is active, and start-up names none of
// its operations, nor the main window's tool-window pair, as missing.
#include "tests/app/mainwindow/MainFormFixture.h"

#include "app/editing/MoController.h"
#include "app/editors/curve/TCurveEditorForm.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/shell/GxGuiShell.h"
#include "app/undo/MoUndoRecording.h"
#include "platform/ui/UiTest.h"

#include <gtest/gtest.h>

// Builds a small project in memory, makes it current in the controller, then runs the shell's
// commands and checks the editor form, its track and the command's check mark after them. The
// track is given to the editor while it is still hidden, so the first ShowCurveEditor already has
// one to open on.
TEST(MainFormCurveEditor, ShowCommandTogglesTheEditorOnItsLastTrackAndZoomInZoomsIt) {
    MoMainFormRun run;
    for (const UnicodeString& line : run.log()) {
        // Pos gives 0 when the text is absent, so other log lines are skipped and the two checks
        // below require that neither name occurs.
        if (line.Pos(u"Host operation not implemented") == 0) continue;
        EXPECT_EQ(line.Pos(u"curveEditor."), 0) << line.ToUtf8();
        EXPECT_EQ(line.Pos(u"ToolWindow"), 0) << line.ToUtf8();
    }
    ASSERT_NE(CurveEditorForm, nullptr);

    MoProject project;
    MoAttribute* track = nullptr;
    {
        MoUndoRecordingGuard below;
        auto* pack = new MoAnimePack();
        pack->name = u"walker";
        pack->path = u"walker.moae";
        project.addAnimePack(pack);
        MoAnime* anime = pack->createAnime(u"Walk", true, false);
        anime->settings.frameCount = 30;
        auto* part = new MoPart();
        part->name = u"body";
        pack->model->addPart(pack->model->getRootPart(), part, MoTreeInsertPosition::LastChild);
        MoPartAnime* partAnime = anime->getOrCreatePartAnime(part, -1);
        track = new MoAttribute(MoAttributeKind::ROTZ, partAnime);
        // The track is entered by hand under the same kind it was constructed with; the two must
        // agree.
        partAnime->attrKeyListDic_[MoAttributeKind::ROTZ] = track;
        for (int frame : {0, 10}) {
            auto* key = new MoKeyframe();
            key->time = frame;
            key->ipType = MoInterpolationType::linear;
            key->value = MoKeyValue::create(MoAttributeKind::ROTZ);
            // Frame 0 gets 0 and frame 10 gets 90, so the linear track really rises between its
            // keys.
            key->value->set<float>(float(frame) * 9);
            track->addKeyframe(key);
        }
        project.currentAnime_ = anime;
        project.currentPart_ = part;
    }
    gController.SetCurrentProject(&project, true);
    TCurveEditorForm::CurveEditor_SetAttribute(track, true);
    ASSERT_FALSE(CurveEditorForm->Visible());
    // Brings the command states up to date with the new project and track before the enabled state
    // is read.
    MainForm->UpdateCommandStates(true);
    ASSERT_TRUE(gGxGuiShell->IsCommandEnabled(u"ShowCurveEditor"));

    EXPECT_TRUE(gGxGuiShell->ExecuteCommand(u"ShowCurveEditor"));
    MoUiTest::ProcessEvents();
    EXPECT_TRUE(CurveEditorForm->Visible());
    EXPECT_EQ(TCurveEditorForm::CurveEditor_GetAttribute(), track);
    EXPECT_TRUE(gGxGuiShell->IsCommandChecked(u"ShowCurveEditor"));

    CurveEditorForm->Activate();
    // Read after activation and before the command, so that only ZoomIn's own effect is compared.
    const float zoom = CurveEditorForm->core().m_FrameZoom;
    EXPECT_TRUE(gGxGuiShell->ExecuteCommand(u"ZoomIn"));
    EXPECT_GT(CurveEditorForm->core().m_FrameZoom, zoom);

    EXPECT_TRUE(gGxGuiShell->ExecuteCommand(u"ShowCurveEditor"));
    MoUiTest::ProcessEvents();
    EXPECT_FALSE(CurveEditorForm->Visible());
    EXPECT_FALSE(gGxGuiShell->IsCommandChecked(u"ShowCurveEditor"));
    // The third run shows the form again; no track was set since the first, so the one found must
    // have outlasted the hiding.
    EXPECT_TRUE(gGxGuiShell->ExecuteCommand(u"ShowCurveEditor"));
    EXPECT_TRUE(CurveEditorForm->Visible());
    EXPECT_EQ(TCurveEditorForm::CurveEditor_GetAttribute(), track) << "again on the same track";
    CurveEditorForm->Close();
    // Locals are destroyed in reverse order, so project goes before run and its main window; the
    // controller has to let go of it first.
    gController.SetCurrentProject(nullptr, true);
}
