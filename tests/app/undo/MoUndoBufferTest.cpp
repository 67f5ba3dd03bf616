// The undo buffer of one item: its stacks and capacity, the saved state, the
// process-wide groups, deferred commands and the recording switch.
#include "app/undo/MoUndoBuffer.h"
#include "app/undo/MoUndoCommand.h"
#include "app/undo/MoUndoRecording.h"

#include "tests/app/undo/MoUndoTestSupport.h"

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

TEST_F(MoUndoBufferTest, CapacityTrimsTheOldestAndIsNeverBelowOne) {
    MoUndoTestDocument doc(100);
    bool firstDestroyed = false;
    // This is the first of 101 pushes into a buffer for 100, so exactly one command has to go. The
    // flag tells that it was destroyed, not just taken off the stack.
    doc.buffer().push(std::make_unique<MoLogCommand>(log, 1, &firstDestroyed), true);
    for (int i = 2; i <= 101; ++i) doc.buffer().push(std::make_unique<MoLogCommand>(log, i), true);
    EXPECT_EQ(doc.buffer().undoStack().size(), 100u);
    EXPECT_TRUE(firstDestroyed);

    // A negative capacity is raised to 1, so the newest edit can still be undone: after two pushes
    // only one command is left.
    for (int capacity : {-5, -1}) {
        MoUndoTestDocument tiny(capacity);
        EXPECT_EQ(tiny.buffer().capacity(), 1);
        tiny.buffer().push(std::make_unique<MoLogCommand>(log, 1), true);
        tiny.buffer().push(std::make_unique<MoLogCommand>(log, 2), true);
        EXPECT_EQ(tiny.buffer().undoStack().size(), 1u);
    }
}

TEST_F(MoUndoBufferTest, UndoingEveryEditOfACleanDocumentLeavesItCleanThenBeeps) {
    MoUndoTestDocument doc;
    for (int i = 1; i <= 3; ++i) doc.buffer().push(std::make_unique<MoLogCommand>(log, i), true);
    EXPECT_TRUE(doc.modified);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(doc.buffer().undo());
    EXPECT_FALSE(doc.modified);
    // A logged command writes its number when performed and the negative number when undone, so
    // this one list shows both directions and their order.
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, -3, -2, -1}));
    EXPECT_EQ(beeper.beeps, 0);
    // With nothing left, undo returns false and beeps once. The log keeps its six entries, so no
    // command was reverted a second time.
    EXPECT_FALSE(doc.buffer().undo());
    EXPECT_EQ(beeper.beeps, 1);
    EXPECT_EQ(log.size(), 6u);
}

TEST_F(MoUndoBufferTest, SavedPointFollowsUndoAndRedo) {
    MoUndoTestDocument doc;
    for (int i = 1; i <= 3; ++i) doc.buffer().push(std::make_unique<MoLogCommand>(log, i), true);
    doc.buffer().markSaved();
    EXPECT_FALSE(doc.modified);
    // The saved state is a place in the history, not a flag that the next edit clears: one step
    // back leaves it and the redo returns to it.
    doc.buffer().undo();
    EXPECT_TRUE(doc.modified);
    doc.buffer().redo();
    EXPECT_FALSE(doc.modified);
    EXPECT_FALSE(doc.buffer().redo());
    EXPECT_EQ(beeper.beeps, 1);
}

TEST_F(MoUndoBufferTest, SavedPointIsLostWithTheCommandEvenWhenItsAddressIsReused) {
    MoUndoTestDocument doc;
    doc.buffer().push(std::make_unique<MoLogCommand>(log, 1), true);
    doc.buffer().markSaved();
    doc.buffer().undo();
    // Dropping the redo list frees the saved command; the new one may take
    // its address but is not the saved state.
    for (int i = 2; i < 10; ++i) {
        // The push discards the redo list, which held the saved command at the first round. The
        // document must then read as modified both after the push and after its undo, because no
        // undo or redo can reach the saved state any more. Eight rounds give the allocator several
        // chances to hand out the old address.
        doc.buffer().push(std::make_unique<MoLogCommand>(log, i), true);
        EXPECT_TRUE(doc.modified);
        doc.buffer().undo();
        EXPECT_TRUE(doc.modified);
    }
}

TEST_F(MoUndoBufferTest, NewDocumentStaysModifiedAfterUndoingEverything) {
    MoUndoTestDocument doc;
    // The document counts as modified before its first edit, so undoing back to the start returns
    // it to that condition. Compare the clean document above, where the same walk back ends
    // unmodified.
    doc.modified = true;
    doc.buffer().push(std::make_unique<MoLogCommand>(log, 1), true);
    doc.buffer().undo();
    EXPECT_TRUE(doc.modified);
}

TEST_F(MoUndoBufferTest, GroupIsOneStepRevertedInReverseWithOneViewPass) {
    MoUndoTestDocument doc;
    MoUndoBuffer::setGroupOpen(true);
    // The result tells whether the push began a new step: true for the first command of the group,
    // false for the two that join it. The modified flag and the view pass both wait until the
    // group closes.
    EXPECT_TRUE(doc.buffer().push(std::make_unique<MoLogCommand>(log, 1), true));
    EXPECT_FALSE(doc.buffer().push(std::make_unique<MoLogCommand>(log, 2), true));
    EXPECT_FALSE(doc.buffer().push(std::make_unique<MoLogCommand>(log, 3), true));
    EXPECT_EQ(sink.viewPasses, 0);
    EXPECT_FALSE(doc.modified);
    MoUndoBuffer::setGroupOpen(false);
    EXPECT_EQ(sink.viewPasses, 1);
    EXPECT_TRUE(doc.modified);
    ASSERT_EQ(doc.buffer().undoStack().size(), 1u);

    log.clear();
    doc.buffer().undo();
    EXPECT_EQ(log, (std::vector<int>{-3, -2, -1}));
    EXPECT_EQ(sink.viewPasses, 2);
    EXPECT_FALSE(doc.modified);
    log.clear();
    doc.buffer().redo();
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(sink.restores, 1);
}

TEST_F(MoUndoBufferTest, GroupLevelsNestAndResetClosesThemAll) {
    // Closing with no group open is harmless and leaves none open. Of the three levels opened
    // next, one close leaves two, so grouping goes on until the reset drops both at once.
    MoUndoBuffer::setGroupOpen(false);
    EXPECT_FALSE(MoUndoBuffer::isGrouping());
    for (int i = 0; i < 3; ++i) MoUndoBuffer::setGroupOpen(true);
    MoUndoBuffer::setGroupOpen(false);
    EXPECT_TRUE(MoUndoBuffer::isGrouping());
    MoUndoBuffer::resetGroup();
    EXPECT_FALSE(MoUndoBuffer::isGrouping());
}

TEST_F(MoUndoBufferTest, DeferredCommandsWaitForPerformPending) {
    MoUndoTestDocument doc;
    // The flag is cleared first so that the check after the two pushes speaks of those pushes
    // alone. Passing false only queues a command: nothing is logged and the flag stays down until
    // performPending runs the queue in push order.
    doc.buffer().resetPerformedFlag();
    doc.buffer().push(std::make_unique<MoLogCommand>(log, 1), false);
    doc.buffer().push(std::make_unique<MoLogCommand>(log, 2), false);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(doc.buffer().isPerformedSinceLast());
    doc.buffer().performPending();
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    EXPECT_TRUE(doc.buffer().isPerformedSinceLast());
    EXPECT_TRUE(doc.modified);
}

TEST_F(MoUndoBufferTest, RecordingGuardRestoresOnException) {
    MoSetUndoRecording(true);
    try {
        MoUndoRecordingGuard guard;
        EXPECT_FALSE(MoIsUndoRecording());
        {
            // The inner guard finds recording already off and gives back off, so the outer scope
            // stays unrecorded after it ends. Only the outer guard, which found it on, turns it on
            // again as the exception unwinds.
            MoUndoRecordingGuard inner;
        }
        EXPECT_FALSE(MoIsUndoRecording());
        throw 1;
    } catch (int) {
    }
    EXPECT_TRUE(MoIsUndoRecording());
}

// The scoped switch gives back what it found, not a fixed setting: a
// scope that records (a key set from the attribute panel, the effect key
// editor's commit) inside one that records nothing leaves recording off.
TEST_F(MoUndoBufferTest, TheRecordingSwitchGivesBackWhatItFoundHoweverItsScopeIsLeft) {
    const struct {
        const char* what;
        bool found;
        bool switchedOn;
        bool throws;
    } cases[] = {
        {"on inside a scope that records nothing", false, true, false},
        {"on inside a scope that records nothing, left by an exception", false, true, true},
        {"on where it was on", true, true, false},
        {"off where it was off", false, false, false},
        {"off where it was on, left by an exception", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MoSetUndoRecording(c.found);
        try {
            MoUndoRecordingGuard recording(c.switchedOn);
            EXPECT_EQ(MoIsUndoRecording(), c.switchedOn);
            if (c.throws) throw std::runtime_error("the edit failed");
        } catch (const std::runtime_error&) {
        }
        // By now the guard is gone, by a normal exit or by unwinding. In the first row recording
        // was off, was switched on and must be off again; a guard that ended by switching it on
        // would fail there. The last row found it on, so the loop leaves recording on for the
        // tests that follow.
        EXPECT_EQ(MoIsUndoRecording(), c.found);
    }
}

} // namespace
