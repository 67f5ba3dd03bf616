/*
 * Drives the undo buffer of a document, and the global buffer that spans documents, with commands
 * that only write their id to a log, so the order of performing and reverting reads as a list of
 * numbers. Commands enter a document's buffer directly through `push`, or through
 * `executeCommand`, which also records the edit in the global buffer. Counters in the view sink
 * and the beeper show when views are refreshed and when a request is refused. Group levels, the
 * recording flag, the sink and the display services are shared state, so the fixture sets them up
 * and puts them back around each test.
 */
#include "app/editing/MoController.h"
#include "app/editing/MoControllerViewSink.h"
#include "app/editing/MoEditOperations.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/model/MoAnime.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/serialization/MoProjectItem.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/undo/MoUndoCommand.h"
#include "platform/os/MoDisplayServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Appends +id on perform and -id on revert to a shared log.
class LogCommand : public MoUndoCommand {
public:
    // The log is kept by reference and the flag by pointer, so both must outlive the command.
    LogCommand(std::vector<int>& log, int id, bool* destroyed = nullptr) : log_(log), id_(id), destroyed_(destroyed) {}
    ~LogCommand() override {
        if (destroyed_) *destroyed_ = true;
    }
    void onPerform() override { log_.push_back(id_); }
    // The sign alone tells a revert from a perform, so ids must not be 0.
    void onRevert() override { log_.push_back(-id_); }
    void onUpdate() override { requestUpdateAnimationViews(0); }

private:
    std::vector<int>& log_;
    int id_;
    bool* destroyed_;
};

// The controller's sink with its passes recorded: commands still capture
// the controller's selection.
class RecordingSink : public MoControllerViewSink {
public:
    // None of these overrides calls its base version: a pass is counted and goes no further.
    void updateViews(const MoViewUpdateRequests& requests) override {
        ++viewPasses;
        if (requests.updateAnimationViews) ++animationRefreshes;
    }
    void respondChangeRequests(const MoViewUpdateRequests&) override { ++selectionPasses; }
    void restoreContext(const MoUndoContext&) override { ++restores; }

    int viewPasses = 0;
    int animationRefreshes = 0;
    int selectionPasses = 0;
    int restores = 0;
};

class BeepCounter : public MoDisplayServices {
public:
    void beep() override { ++beeps; }
    int beeps = 0;
};

// A document as loaded: an undo buffer and not modified.
struct Document {
    // A capacity of 0 is not raised to 1 as negative ones are: tests using this default undo three
    // steps in a row. `modified` is set here so that a test starts clean whatever state a new item
    // has.
    explicit Document(int capacity = 0) {
        item.undoBuf = new MoUndoBuffer(&item, capacity);
        item.modified = false;
    }
    MoUndoBuffer& buffer() { return *item.undoBuf; }
    MoProjectItem item;
};

class MoUndoBufferTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The setters return what they replace, and TearDown needs those values to put the former
        // state back.
        previousServices_ = setMoDisplayServices(&beeper);
        previousSink_ = MoSetViewSink(&sink);
        gController.project = new MoProject();
        previousRecording_ = MoEditOperations::setUndoRecording(true);
    }
    void TearDown() override {
        MoEditOperations::setUndoRecording(previousRecording_);
        // Group levels are static and shared by the buffers, so a level left open by a failing
        // test would swallow the steps of the next one.
        MoUndoBuffer::resetGroup();
        delete gController.project;
        gController.project = nullptr;
        MoSetViewSink(previousSink_);
        setMoDisplayServices(previousServices_);
    }

    BeepCounter beeper;
    RecordingSink sink;
    std::vector<int> log;

private:
    MoDisplayServices* previousServices_ = nullptr;
    MoViewSink* previousSink_ = nullptr;
    bool previousRecording_ = false;
};

TEST_F(MoUndoBufferTest, CapacityTrimsTheOldestAndIsNeverBelowOne) {
    Document doc(100);
    bool firstDestroyed = false;
    doc.buffer().push(std::make_unique<LogCommand>(log, 1, &firstDestroyed), true);
    // The push of id 101 exceeds the capacity of 100 and drops id 1. The flag shows that a trimmed
    // command is destroyed, not merely taken off the stack.
    for (int i = 2; i <= 101; ++i) doc.buffer().push(std::make_unique<LogCommand>(log, i), true);
    EXPECT_EQ(doc.buffer().undoStack().size(), 100u);
    EXPECT_TRUE(firstDestroyed);

    for (int capacity : {-5, -1}) {
        Document tiny(capacity);
        EXPECT_EQ(tiny.buffer().capacity(), 1);
        tiny.buffer().push(std::make_unique<LogCommand>(log, 1), true);
        tiny.buffer().push(std::make_unique<LogCommand>(log, 2), true);
        EXPECT_EQ(tiny.buffer().undoStack().size(), 1u);
    }
}

TEST_F(MoUndoBufferTest, UndoingEveryEditOfACleanDocumentLeavesItCleanThenBeeps) {
    Document doc;
    for (int i = 1; i <= 3; ++i) doc.buffer().push(std::make_unique<LogCommand>(log, i), true);
    EXPECT_TRUE(doc.item.modified);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(doc.buffer().undo());
    EXPECT_FALSE(doc.item.modified);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, -3, -2, -1}));
    EXPECT_EQ(beeper.beeps, 0);
    // With nothing left to undo the call returns false and beeps, and the log keeps its six
    // entries.
    EXPECT_FALSE(doc.buffer().undo());
    EXPECT_EQ(beeper.beeps, 1);
    EXPECT_EQ(log.size(), 6u);
}

TEST_F(MoUndoBufferTest, SavedPointFollowsUndoAndRedo) {
    Document doc;
    for (int i = 1; i <= 3; ++i) doc.buffer().push(std::make_unique<LogCommand>(log, i), true);
    // The clean state now lies after command 3, so stepping back to command 2 makes the document
    // modified and redoing command 3 makes it clean again.
    doc.buffer().markSaved();
    EXPECT_FALSE(doc.item.modified);
    doc.buffer().undo();
    EXPECT_TRUE(doc.item.modified);
    doc.buffer().redo();
    EXPECT_FALSE(doc.item.modified);
    EXPECT_FALSE(doc.buffer().redo());
    EXPECT_EQ(beeper.beeps, 1);
}

TEST_F(MoUndoBufferTest, SavedPointIsLostWithTheCommandEvenWhenItsAddressIsReused) {
    Document doc;
    doc.buffer().push(std::make_unique<LogCommand>(log, 1), true);
    doc.buffer().markSaved();
    doc.buffer().undo();
    // Dropping the redo list frees the saved command; the new one may take
    // its address but is not the saved state.
    for (int i = 2; i < 10; ++i) {
        // Each push follows an undo and so drops the redo list. Repeating this gives the allocator
        // several chances to reuse the saved command's address, which a saved point compared by
        // pointer alone would mistake for the saved state.
        doc.buffer().push(std::make_unique<LogCommand>(log, i), true);
        EXPECT_TRUE(doc.item.modified);
        doc.buffer().undo();
        // Even an empty stack differs from what was saved, since the saved state included command
        // 1.
        EXPECT_TRUE(doc.item.modified);
    }
}

TEST_F(MoUndoBufferTest, NewDocumentStaysModifiedAfterUndoingEverything) {
    Document doc;
    // Modified before its first edit, the document has no clean state at the bottom of its stack
    // for undo to return to.
    doc.item.modified = true;
    doc.buffer().push(std::make_unique<LogCommand>(log, 1), true);
    doc.buffer().undo();
    EXPECT_TRUE(doc.item.modified);
}

TEST_F(MoUndoBufferTest, GroupIsOneStepRevertedInReverseWithOneViewPass) {
    Document doc;
    MoEditOperations::beginUndoGroup();
    // `push` returns true when the command starts a new step, so inside a group only the first one
    // does. Views and the modified flag wait for the group to end.
    EXPECT_TRUE(doc.buffer().push(std::make_unique<LogCommand>(log, 1), true));
    EXPECT_FALSE(doc.buffer().push(std::make_unique<LogCommand>(log, 2), true));
    EXPECT_FALSE(doc.buffer().push(std::make_unique<LogCommand>(log, 3), true));
    EXPECT_EQ(sink.viewPasses, 0);
    EXPECT_FALSE(doc.item.modified);
    MoEditOperations::endUndoGroup();
    EXPECT_EQ(sink.viewPasses, 1);
    EXPECT_TRUE(doc.item.modified);
    ASSERT_EQ(doc.buffer().undoStack().size(), 1u);

    log.clear();
    doc.buffer().undo();
    EXPECT_EQ(log, (std::vector<int>{-3, -2, -1}));
    EXPECT_EQ(sink.viewPasses, 2);
    EXPECT_FALSE(doc.item.modified);
    log.clear();
    doc.buffer().redo();
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    // One restore for the undo and redo together: redo gives the selection back at once, a single
    // time for the three commands, while undo queues it with the view requests.
    EXPECT_EQ(sink.restores, 1);
}

TEST_F(MoUndoBufferTest, GroupLevelsNestAndResetClosesThemAll) {
    // Closing with no group open must not take the level below zero. Three opens and one close
    // then leave two levels, so grouping is still on until the reset drops both.
    MoUndoBuffer::setGroupOpen(false);
    EXPECT_FALSE(MoUndoBuffer::isGrouping());
    for (int i = 0; i < 3; ++i) MoUndoBuffer::setGroupOpen(true);
    MoUndoBuffer::setGroupOpen(false);
    EXPECT_TRUE(MoUndoBuffer::isGrouping());
    MoUndoBuffer::resetGroup();
    EXPECT_FALSE(MoUndoBuffer::isGrouping());
}

TEST_F(MoUndoBufferTest, AnExceptionInsideASectionLeavesNoGroupOpen) {
    Document doc;
    try {
        // The section's destructor closes the group while the exception unwinds, so the group is
        // already closed when the checks after the handler run.
        MoUndoGroupSection group;
        doc.buffer().push(std::make_unique<LogCommand>(log, 1), true);
        EXPECT_TRUE(MoUndoBuffer::isGrouping());
        throw std::runtime_error("an edit fails half way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(MoUndoBuffer::isGrouping());
    EXPECT_EQ(sink.viewPasses, 1) << "the close shows what the group changed";
    EXPECT_TRUE(doc.item.modified);
    EXPECT_TRUE(doc.buffer().push(std::make_unique<LogCommand>(log, 2), true)) << "the next edit is a step of its own";
    EXPECT_EQ(doc.buffer().undoStack().size(), 2u);
}

TEST_F(MoUndoBufferTest, DeferredCommandsWaitForPerformPending) {
    Document doc;
    // Clearing the flag first makes it report only what happens from here on. Passing false to
    // `push` stores the command without performing it, and `performPending` later runs the waiting
    // ones in push order.
    doc.buffer().resetPerformedFlag();
    doc.buffer().push(std::make_unique<LogCommand>(log, 1), false);
    doc.buffer().push(std::make_unique<LogCommand>(log, 2), false);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(doc.buffer().isPerformedSinceLast());
    doc.buffer().performPending();
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    EXPECT_TRUE(doc.buffer().isPerformedSinceLast());
    EXPECT_TRUE(doc.item.modified);
}

TEST_F(MoUndoBufferTest, RecordingGuardRestoresOnException) {
    MoEditOperations::setUndoRecording(true);
    try {
        MoUndoRecordingGuard guard;
        EXPECT_FALSE(MoEditOperations::isUndoRecording());
        {
            // The inner guard must put back the value it found, which is off. If it simply
            // switched recording on, the rest of the outer guard's scope would be recorded.
            MoUndoRecordingGuard inner;
        }
        EXPECT_FALSE(MoEditOperations::isUndoRecording());
        throw 1;
    } catch (int) {
    }
    EXPECT_TRUE(MoEditOperations::isUndoRecording());
}

class MoGlobalUndoBufferTest : public MoUndoBufferTest {
protected:
    void SetUp() override {
        MoUndoBufferTest::SetUp();
        // `executeCommand` is never handed this buffer, so constructing it is what lets edits
        // reach it. It comes after the base setup and goes before the base teardown.
        global = std::make_unique<MoGlobalUndoBuffer>(100);
    }
    void TearDown() override {
        global.reset();
        MoUndoBufferTest::TearDown();
    }
    // `executeCommand` takes over the raw command and destroys it even when it refuses it.
    void edit(Document& doc, int id) { MoEditOperations::executeCommand(&doc.item, new LogCommand(log, id)); }

    std::unique_ptr<MoGlobalUndoBuffer> global;
};

TEST_F(MoGlobalUndoBufferTest, UndoWalksBackAcrossDocumentsInEditOrder) {
    Document x, y;
    edit(x, 1);
    edit(y, 2);
    ASSERT_EQ(global->undoStack.size(), 2u);
    log.clear();
    EXPECT_TRUE(global->undo());
    EXPECT_TRUE(global->undo());
    EXPECT_EQ(log, (std::vector<int>{-2, -1}));
    EXPECT_FALSE(x.item.modified);
    EXPECT_FALSE(y.item.modified);
    EXPECT_FALSE(global->undo());
    EXPECT_EQ(beeper.beeps, 1);

    EXPECT_TRUE(global->redo());
    EXPECT_TRUE(global->isRedoable());
    // The redo brought back only the edit of x, so that of y was still redoable. A new edit in any
    // document, here y, drops what the global buffer could redo.
    edit(y, 3);
    EXPECT_FALSE(global->isRedoable());
}

TEST_F(MoGlobalUndoBufferTest, GlobalGroupIsOneEntryUndoneInReverse) {
    Document a, b;
    {
        MoGlobalUndoGroupSection section;
        edit(a, 1);
        edit(b, 2);
        edit(a, 3);
        EXPECT_TRUE(global->undoStack.empty());
    }
    ASSERT_EQ(global->undoStack.size(), 1u);
    // The entry lists one item per edit, not per document, so a appears twice. That keeps the
    // interleaving: undo reverts 3 in a, 2 in b, then 1 in a.
    EXPECT_EQ(global->undoStack.back()->items, (std::vector<MoProjectItem*>{&a.item, &b.item, &a.item}));
    log.clear();
    global->undo();
    EXPECT_EQ(log, (std::vector<int>{-3, -2, -1}));
    global->redo();
    EXPECT_EQ(log, (std::vector<int>{-3, -2, -1, 1, 2, 3}));
}

TEST_F(MoGlobalUndoBufferTest, ClearingDropsItemsOfAnOpenGroup) {
    Document a, b;
    global->beginGrouping();
    edit(a, 1);
    // Clearing also ends the open group, otherwise the edit of b would wait among the pending
    // items and never become an entry of its own here.
    global->clear();
    EXPECT_TRUE(global->pendingItems.empty());
    EXPECT_FALSE(global->isGrouping());
    edit(b, 2);
    ASSERT_EQ(global->undoStack.size(), 1u);
    EXPECT_EQ(global->undoStack.back()->items, (std::vector<MoProjectItem*>{&b.item}));
}

TEST_F(MoGlobalUndoBufferTest, RecordingOffPerformsWithoutRecording) {
    Document doc;
    MoEditOperations::setUndoRecording(false);
    edit(doc, 1);
    EXPECT_EQ(log, (std::vector<int>{1}));
    EXPECT_TRUE(doc.buffer().undoStack().empty());
    EXPECT_TRUE(global->undoStack.empty());
    // The edit cannot be undone, but the document did change and has to be marked so.
    EXPECT_TRUE(doc.item.modified);
}

// Refused with a beep: the user hears that the edit was not made.
TEST_F(MoGlobalUndoBufferTest, CommandWithoutABufferToKeepItIsRefusedNotMadeUnlessRecordingIsOff) {
    MoProjectItem bufferless;
    struct Case {
        MoProjectItem* target;
        bool recording;
        bool performed;
    };
    // A missing target and a target without an undo buffer are both refused while recording is on.
    // With recording off the command runs even without a target. The result is false in all three
    // cases, so it does not tell whether the command was performed; the log does.
    for (const Case& c : {Case{nullptr, true, false}, Case{&bufferless, true, false}, Case{nullptr, false, true}}) {
        SCOPED_TRACE(testing::Message() << "target " << c.target << " recording " << c.recording);
        log.clear();
        bufferless.modified = false;
        bool destroyed = false;
        const int beeps = beeper.beeps;
        MoEditOperations::setUndoRecording(c.recording);
        EXPECT_FALSE(MoEditOperations::executeCommand(c.target, new LogCommand(log, 1, &destroyed)));
        EXPECT_TRUE(destroyed);
        EXPECT_EQ(log, c.performed ? std::vector<int>{1} : std::vector<int>{});
        EXPECT_EQ(beeper.beeps - beeps, c.performed ? 0 : 1);
        EXPECT_TRUE(global->undoStack.empty());
        EXPECT_FALSE(bufferless.modified);
    }
}

TEST_F(MoGlobalUndoBufferTest, KeysOfAnAnimationOutsideAnyPackAreSetDirectly) {
    MoAnime loose;
    MoPart part;
    MoPartAnime* partAnime = loose.getOrCreatePartAnime(&part, 0);
    ASSERT_NE(partAnime, nullptr);
    // Recording is on here, yet the key is added without a command, because `loose` belongs to no
    // pack and so no document could keep the step.
    MoKeyframe* key = partAnime->ensureKeyframe(MoAttributeKind::POSX, 4);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(partAnime->keyframe(MoAttributeKind::POSX, 4), key);
    EXPECT_TRUE(global->undoStack.empty());
}

} // namespace
