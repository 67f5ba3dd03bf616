/*
 * Runs the sequence edits (add, delete, duplicate, update) through gEditOperations on one pack
 * built in memory. The tests read the results from the pack's sequence map and from the requests
 * the sink recorded, then mostly undo and redo. Sequences are compared by pointer, so an equal
 * copy put back by undo or redo would fail.
 */
#include "MoEditingTestUtil.h"

#include "app/project/MoSequencePack.h"

namespace {

class MoSequenceEditTest : public MoEditingTest {
protected:
    void SetUp() override {
        MoEditingTest::SetUp();
        pack = new MoSequencePack;
        pack->path = u"moves.moqe";
        // The edit calls take no pack argument, so the pack has to be made current as well as
        // added.
        project().addSequencePack(pack);
        project().setCurrentSequencePack(pack);
    }
    std::vector<UnicodeString> names() const {
        std::vector<UnicodeString> out;
        // Collects the map keys, not the sequences' own name fields, so a rename that fails to
        // rekey the map shows up.
        for (const auto& [name, sequence] : pack->sequences_) out.push_back(name);
        return out;
    }
    MoSequencePack* pack = nullptr;
};

TEST_F(MoSequenceEditTest, AddNumbersNamesAndIndexesAndUndoKeepsTheObject) {
    gEditOperations->AddSequence(UnicodeString());
    gEditOperations->AddSequence(UnicodeString());
    ASSERT_EQ(names(), (std::vector<UnicodeString>{u"sequence_1", u"sequence_2"}));
    MoSequence* second = pack->sequence(u"sequence_2");
    // Generated names count from 1 while indexes count from 0, so sequence_2 has index 1.
    EXPECT_EQ(pack->sequence(u"sequence_1")->index, 0);
    EXPECT_EQ(second->index, 1);
    ASSERT_FALSE(sink.passes.empty());
    EXPECT_EQ(sink.passes.back().addedItem, second);
    EXPECT_EQ(sink.passes.back().addedItemParent, pack);
    EXPECT_EQ(sink.responses.back().sequence, second);

    ASSERT_TRUE(gUndoBuffer->undo());
    EXPECT_EQ(names(), std::vector<UnicodeString>{u"sequence_1"});
    EXPECT_EQ(sink.passes.back().removedItem, second);
    ASSERT_TRUE(gUndoBuffer->redo());
    EXPECT_EQ(pack->sequence(u"sequence_2"), second);
}

TEST_F(MoSequenceEditTest, DeleteTheOnlySequenceLeavesNoneAndUndoPutsTheSameBack) {
    gEditOperations->AddSequence(u"walk");
    MoSequence* walk = pack->sequence(u"walk");
    project().setCurrentSequence(walk);
    // Drops the step recorded by AddSequence, so the last check shows that the deletion was a
    // single step.
    gUndoBuffer->clear();

    EXPECT_TRUE(gEditOperations->DeleteSequence(walk));
    EXPECT_TRUE(pack->sequences_.empty());
    // The flag tells a switch to no sequence apart from a pass that asks for no change, as both
    // carry a null pointer.
    EXPECT_TRUE(sink.responses.back().changeSequence);
    EXPECT_EQ(sink.responses.back().sequence, nullptr);
    ASSERT_TRUE(gUndoBuffer->undo());
    EXPECT_EQ(pack->sequence(u"walk"), walk);
    EXPECT_FALSE(gUndoBuffer->isUndoable());
}

TEST_F(MoSequenceEditTest, DuplicateTakesAFreeNameAndTheLowestFreeIndex) {
    gEditOperations->AddSequence(u"walk_3");
    gEditOperations->AddSequence(u"run");
    MoSequence* walk = pack->sequence(u"walk_3");
    walk->list.resize(2);
    project().setCurrentSequence(walk);
    // The indexes were 0 and 1. Moving run to 5 frees 1, so the copy must get 1 and not 6, one
    // past the highest. Its name counts on from walk_3 to walk_4.
    pack->sequence(u"run")->index = 5;

    gEditOperations->DuplicateSequence(walk);
    MoSequence* copy = pack->sequence(u"walk_4");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->index, 1);
    EXPECT_EQ(copy->list.size(), 2u);
    ASSERT_TRUE(gUndoBuffer->undo());
    EXPECT_EQ(pack->sequence(u"walk_4"), nullptr);
    ASSERT_TRUE(gUndoBuffer->redo());
    EXPECT_EQ(pack->sequence(u"walk_4"), copy);
}

TEST_F(MoSequenceEditTest, UpdateRekeysAndUndoRestoresEverythingInTheSameObject) {
    gEditOperations->AddSequence(u"walk");
    MoSequence* walk = pack->sequence(u"walk");
    walk->list.resize(1);
    project().setCurrentSequence(walk);

    // The edit is made on a separate copy, so walk still holds the old values when UpdateSequence
    // records them for undo.
    MoSequence edited(*walk);
    edited.name = u"stroll";
    edited.index = 7;
    edited.type = MoSequenceType::top;
    edited.list.resize(3);
    gEditOperations->UpdateSequence(walk, edited);
    EXPECT_EQ(names(), std::vector<UnicodeString>{u"stroll"});
    EXPECT_EQ(pack->sequence(u"stroll"), walk);
    EXPECT_EQ(walk->list.size(), 3u);
    EXPECT_EQ(sink.passes.back().updatedProjectItem, walk);

    ASSERT_TRUE(gUndoBuffer->undo());
    EXPECT_EQ(pack->sequence(u"walk"), walk);
    EXPECT_EQ(walk->index, 0);
    EXPECT_EQ(walk->type, MoSequenceType::last);
    EXPECT_EQ(walk->list.size(), 1u);
}

TEST_F(MoSequenceEditTest, WithoutACurrentSequenceNothingIsRecorded) {
    MoSequence loose;
    EXPECT_FALSE(gEditOperations->DeleteSequence(&loose));
    // This call returns nothing, so the empty undo order is the only evidence that it did nothing.
    gEditOperations->DuplicateSequence(&loose);
    EXPECT_FALSE(gUndoBuffer->isUndoable());
}

} // namespace
