// The order of undo across documents, and the command runner that records
// into it.
#include "app/globalundo/MoExecuteCommand.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/serialization/MoProjectItem.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/undo/MoUndoRecording.h"

#include "tests/app/undo/MoUndoTestSupport.h"

#include <memory>
#include <vector>

namespace {

// A document as loaded: an undo buffer and not modified.
struct Document {
    explicit Document(int capacity = 0) {
        item.undoBuf = new MoUndoBuffer(&item, capacity);
        item.modified = false;
    }
    MoUndoBuffer& buffer() { return *item.undoBuf; }
    MoProjectItem item;
};

// The global buffer is created after the base fixture is set up and destroyed before it is torn
// down. The tests never pass it to the command runner, which finds it by itself, so it has to
// exist before the first edit.
class MoGlobalUndoBufferTest : public MoUndoBufferTest {
protected:
    void SetUp() override {
        MoUndoBufferTest::SetUp();
        global = std::make_unique<MoGlobalUndoBuffer>(100);
    }
    void TearDown() override {
        global.reset();
        MoUndoBufferTest::TearDown();
    }
    // The command logs its id when performed and the negated id when undone, so the log shows both
    // order and direction.
    void edit(Document& doc, int id) { MoExecuteCommand(&doc.item, new MoLogCommand(log, id)); }

    std::unique_ptr<MoGlobalUndoBuffer> global;
};

// The edits go to different documents, yet undo takes the latest first. Undoing a document's only
// edit also clears its modified mark, and an undo with nothing left returns false and beeps once.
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
    // After one redo, edit 2 is still waiting to be redone; a new edit discards it.
    edit(y, 3);
    EXPECT_FALSE(global->isRedoable());
}

// Nothing reaches the stack until the section's scope ends. The entry then lists one item per
// command, not per document, so a appears twice and each step is undone in the right document.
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
    // Clearing also closes the open group. Edit 2 therefore becomes an entry of its own at once
    // instead of waiting for a group end.
    global->clear();
    EXPECT_TRUE(global->pendingItems.empty());
    EXPECT_FALSE(global->isGrouping());
    edit(b, 2);
    ASSERT_EQ(global->undoStack.size(), 1u);
    EXPECT_EQ(global->undoStack.back()->items, (std::vector<MoProjectItem*>{&b.item}));
}

TEST_F(MoGlobalUndoBufferTest, RecordingOffPerformsWithoutRecording) {
    Document doc;
    MoSetUndoRecording(false);
    edit(doc, 1);
    EXPECT_EQ(log, (std::vector<int>{1}));
    EXPECT_TRUE(doc.buffer().undoStack().empty());
    EXPECT_TRUE(global->undoStack.empty());
    // The document changed even though nothing can be undone, so it still counts as modified.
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
    for (const Case& c : {Case{nullptr, true, false}, Case{&bufferless, true, false}, Case{nullptr, false, true}}) {
        SCOPED_TRACE(testing::Message() << "target " << c.target << " recording " << c.recording);
        log.clear();
        bufferless.modified = false;
        bool destroyed = false;
        // The beeper counts over the whole test, so each case compares with the count before it.
        const int beeps = beeper.beeps;
        MoSetUndoRecording(c.recording);
        // False is returned in all three cases, also where the command was performed without
        // recording, and the command is destroyed each time. The result alone does not tell
        // whether the edit was made.
        EXPECT_FALSE(MoExecuteCommand(c.target, new MoLogCommand(log, 1, &destroyed)));
        EXPECT_TRUE(destroyed);
        EXPECT_EQ(log, c.performed ? std::vector<int>{1} : std::vector<int>{});
        EXPECT_EQ(beeper.beeps - beeps, c.performed ? 0 : 1);
        EXPECT_TRUE(global->undoStack.empty());
        EXPECT_FALSE(bufferless.modified);
    }
}

} // namespace
