// The edit operations' undo group section: however its scope is left, the
// group it opened is closed.
#include "app/editing/MoEditOperations.h"
#include "app/undo/MoUndoBuffer.h"

#include "tests/app/undo/MoUndoTestSupport.h"

#include <memory>
#include <stdexcept>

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

} // namespace
