// Undo grouping held by objects: however a section's scope or a drag's
// step ends, the group it opened is closed and what it switched off is
// switched on again.
#include "app/undo/MoUndoGroupSection.h"
#include "app/undo/MoUndoRecording.h"

#include "tests/app/undo/MoUndoTestSupport.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST_F(MoUndoBufferTest, AnExceptionInsideASectionLeavesNoGroupOpen) {
    MoUndoTestDocument doc;
    try {
        MoUndoGroupSection group;
        doc.buffer().push(std::make_unique<MoLogCommand>(log, 1), true);
        EXPECT_TRUE(MoUndoBuffer::isGrouping());
        throw std::runtime_error("an edit fails half way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(MoUndoBuffer::isGrouping());
    EXPECT_EQ(sink.viewPasses, 1) << "the close shows what the group changed";
    EXPECT_TRUE(doc.modified);
    EXPECT_TRUE(doc.buffer().push(std::make_unique<MoLogCommand>(log, 2), true)) << "the next edit is a step of its own";
    EXPECT_EQ(doc.buffer().undoStack().size(), 2u);
}

// A drag's step ends as its drag ends: with its last value recorded at the
// release, or gone with the view before that, recording paused all the same.
TEST_F(MoUndoBufferTest, ADragStepGivesRecordingViewsAndTheGroupBackHoweverItEnds) {
    for (bool released : {true, false}) {
        SCOPED_TRACE(released ? "released" : "ended without its release");
        MoUndoTestDocument doc;
        sink.viewPasses = 0;
        {
            MoUndoDragStep drag;
            EXPECT_FALSE(drag.isOpen());
            drag.pauseRecording();
            EXPECT_TRUE(MoIsUndoRecording()) << "a step not open pauses nothing";
            drag.begin();
            drag.begin();
            EXPECT_TRUE(drag.isOpen());
            EXPECT_TRUE(MoUndoBuffer::isGrouping());
            EXPECT_FALSE(MoUndoBuffer::isViewUpdateEnabled());
            doc.buffer().push(std::make_unique<MoLogCommand>(log, 1), true);
            drag.pauseRecording();
            drag.pauseRecording();
            EXPECT_FALSE(MoIsUndoRecording());
            if (released) {
                drag.resumeRecording();
                EXPECT_TRUE(MoIsUndoRecording());
                doc.buffer().push(std::make_unique<MoLogCommand>(log, 2), true);
            }
            EXPECT_EQ(sink.viewPasses, 0) << "the drag refreshes the views itself";
            if (released) {
                drag.end();
                EXPECT_FALSE(drag.isOpen());
                drag.end();
            }
        }
        EXPECT_TRUE(MoIsUndoRecording());
        EXPECT_TRUE(MoUndoBuffer::isViewUpdateEnabled());
        EXPECT_FALSE(MoUndoBuffer::isGrouping());
        EXPECT_EQ(sink.viewPasses, 1) << "the end shows what the drag changed";
        EXPECT_EQ(doc.buffer().undoStack().size(), 1u) << "one step";
    }
}

// The commit that ends a drag joins the step its press opened, or is a step
// of its own, and ends the step however it is left.
TEST_F(MoUndoBufferTest, ADragsCommitJoinsItsStepAndEndsItHoweverItIsLeft) {
    for (bool pressOpened : {true, false}) {
        SCOPED_TRACE(pressOpened ? "a step the press opened" : "no step yet");
        MoUndoTestDocument doc;
        MoUndoDragStep drag;
        if (pressOpened) {
            drag.begin();
            doc.buffer().push(std::make_unique<MoLogCommand>(log, 1), true);
        }
        try {
            MoUndoDragCommit commit(drag);
            doc.buffer().push(std::make_unique<MoLogCommand>(log, 2), true);
            throw std::runtime_error("a commit fails half way");
        } catch (const std::runtime_error&) {
        }
        EXPECT_FALSE(drag.isOpen());
        EXPECT_FALSE(MoUndoBuffer::isGrouping());
        EXPECT_TRUE(MoUndoBuffer::isViewUpdateEnabled());
        EXPECT_EQ(doc.buffer().undoStack().size(), 1u) << "one step";
    }
}

// A window with a history of its own (the particle editor) takes a drag's
// step there: one record opened and closed, the documents' grouping,
// recording and views left alone; a history gone before the drag ends
// closes nothing.
MoOwnUndoHistory* gShownHistory = nullptr;

struct RecordingHistory final : MoOwnUndoHistory {
    void openDragRecord() override { calls.push_back("open"); }
    void closeDragRecord() override { calls.push_back("close"); }
    std::vector<std::string> calls;
};

TEST_F(MoUndoBufferTest, ADragStepInAWindowsOwnHistoryIsOneRecordThereAlone) {
    const struct {
        const char* what;
        bool historyAtBegin;
        bool historyAtEnd;
        std::vector<std::string> calls;
    } cases[] = {
        {"a history at both ends", true, true, {"open", "close"}},
        {"the window gone before the drag ends", true, false, {"open"}},
        {"no window when the drag begins", false, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingHistory history;
        gShownHistory = c.historyAtBegin ? &history : nullptr;
        {
            MoUndoDragStep drag([] { return gShownHistory; });
            drag.begin();
            drag.begin();
            EXPECT_EQ(drag.isOpen(), c.historyAtBegin);
            EXPECT_FALSE(MoUndoBuffer::isGrouping());
            EXPECT_TRUE(MoUndoBuffer::isViewUpdateEnabled());
            drag.pauseRecording();
            EXPECT_TRUE(MoIsUndoRecording()) << "the documents' recording is not the window's";
            gShownHistory = c.historyAtEnd ? &history : nullptr;
        }
        EXPECT_EQ(history.calls, c.calls);
    }
    gShownHistory = nullptr;
}

} // namespace
