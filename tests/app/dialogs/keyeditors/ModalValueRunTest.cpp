// The undo recording of a modal value editor's run: off from its first
// commit to its end, and again what that commit found however the run
// ends: closed, a commit that throws, the window destroyed in its run.

#include "tests/app/shell/HeroShellScene.h"

#include "app/dialogs/keyeditors/MoModalValueRun.h"
#include "app/dialogs/keyeditors/TMoVertexAnimeEditor.h"
#include "app/editing/MoEditOperations.h"
#include "app/model/MoVertexAnime.h"
#include "platform/ui/Edit.h"

#include <stdexcept>

namespace {

using ModalValueRun = HeroShellScene;

TEST_F(ModalValueRun, TheFirstCommitIsRecordedTheLaterOnesNotUntilTheRunEnds) {
    MoModalRunRecording run;
    int commits = 0;
    const auto commit = [&] { run.commit([&] { ++commits; }); };
    commit();
    EXPECT_TRUE(run.committedOnce());
    EXPECT_FALSE(MoEditOperations::isUndoRecording());
    commit();
    EXPECT_FALSE(MoEditOperations::isUndoRecording());
    run.end();
    EXPECT_TRUE(MoEditOperations::isUndoRecording());
    EXPECT_FALSE(run.committedOnce());
    EXPECT_EQ(commits, 2);
}

TEST_F(ModalValueRun, ACommitThatThrowsLeavesRecordingOn) {
    MoModalRunRecording run;
    run.commit([] {});
    ASSERT_FALSE(MoEditOperations::isUndoRecording());
    EXPECT_THROW(run.commit([] { throw std::runtime_error("no"); }), std::runtime_error);
    EXPECT_TRUE(MoEditOperations::isUndoRecording());
    run.commit([] {});
    EXPECT_FALSE(MoEditOperations::isUndoRecording()) << "the next commit is the run's first again";
    run.end();
    {
        MoModalRunRecording gone;
        gone.commit([] {});
    }
    EXPECT_TRUE(MoEditOperations::isUndoRecording()) << "a recording that goes ends its silence";
}

// A run that begins where nothing is recorded (an editor opened from an
// edit that records nothing) leaves recording off as it found it: its end
// switches on no recording of edits that were never to be undone.
TEST_F(ModalValueRun, ARunBegunWithoutRecordingEndsWithout) {
    MoUndoRecordingGuard notRecorded;
    for (const bool throws : {false, true}) {
        SCOPED_TRACE(throws ? "a commit that throws" : "closed");
        MoModalRunRecording run;
        run.commit([] {});
        if (throws) {
            EXPECT_THROW(run.commit([] { throw std::runtime_error("no"); }), std::runtime_error);
        }
        run.end();
        EXPECT_FALSE(MoEditOperations::isUndoRecording());
    }
}

// The window destroyed in the middle of its run (the program closing under
// it): its run ends with it.
TEST_F(ModalValueRun, AnEditorDestroyedInItsRunLeavesRecordingOn) {
    MoPart* part = addPart(u"body");
    select({part}, part, 1);
    auto editor = std::make_unique<TMoVertexAnimeEditor>(nullptr);
    MoVertexAnime value;
    const MoKeyEditRequest request = MoValueKeyRequest(MoAttributeKind::VERT, MoKeyEditValue());
    editor->Open(&value, &request);
    editor->Show();
    editor->num1X->SetFocus();
    editor->num1X->SetText(u"3");
    EXPECT_FALSE(MoEditOperations::isUndoRecording()) << "the run's first commit was made";
    editor.reset();
    EXPECT_TRUE(MoEditOperations::isUndoRecording());
    EXPECT_EQ(gVertexAnimeEditor, nullptr);
}

}  // namespace
