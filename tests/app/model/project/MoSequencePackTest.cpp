/*
 * Checks how a sequence pack hands out names and indices, keeps its sequences registered by name,
 * passes the modified flag up and down, and is written to a file and read back. The pack tests
 * share a fixture whose add() registers sequences with the name and index a case needs, so
 * collisions can be set up by hand. The second group needs no pack: it feeds plain source records
 * to MoSequence::computeTiming and compares the ranges, speeds, rate and loop frame that come out.
 */
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/model/MoSequencePack.h"

#include "MoProjectTestUtil.h"

namespace {

// GoogleTest builds a new fixture for each test, so names and indices taken in one test are free
// in the next. The pack is declared last and so destroyed first, while the log recorder still
// exists.
class MoSequencePackTest : public ::testing::Test {
protected:
    // Goes around createSequence, which may choose another name or index. Both are set before
    // addSequence, because the pack finds a sequence by its name.
    MoSequence* add(const UnicodeString& name, int index) {
        auto* s = new MoSequence;
        s->name = name;
        s->index = index;
        pack.addSequence(s);
        return s;
    }
    MoTestFolder folder;
    MoLogRecorder log;
    MoSequencePack pack;
};

TEST_F(MoSequencePackTest, CreatedSequencesGetFreeNamesAndIndices) {
    MoSequence* first = pack.createSequence(u"", 0, true);
    MoSequence* second = pack.createSequence(u"", 0, true);
    EXPECT_EQ(first->name, u"sequence_1");
    EXPECT_EQ(first->index, 0);
    EXPECT_EQ(second->name, u"sequence_2");
    EXPECT_EQ(second->index, 1);
    EXPECT_EQ(second->pack_, &pack);
    add(u"x", 5);
    // Indices 0, 1 and 5 are taken, so a request for 5 gets the lowest free index, 2, not 6.
    EXPECT_EQ(pack.createSequence(u"named", 5, true)->index, 2);
    // Index 1 belongs to second, yet it comes back unchanged: the second argument is the index the
    // asker already holds.
    EXPECT_EQ(pack.getUniqueSequenceIndex(1, 1), 1);
    // With false the sequence is not registered, so the test has to delete it.
    MoSequence* loose = pack.createSequence(u"loose", 9, false);
    EXPECT_EQ(pack.sequence(u"loose"), nullptr);
    delete loose;
}

TEST_F(MoSequencePackTest, UniqueNames) {
    add(u"walk", 0);
    add(u"walk_1", 1);
    add(u"run_007", 2);
    EXPECT_EQ(pack.getUniqueSequenceName(u"walk", false, u""), u"walk_2");
    // A number at the end is counted up in its own width: 007 becomes 008, not 8.
    EXPECT_EQ(pack.getUniqueSequenceName(u"run_007", false, u""), u"run_008");
    EXPECT_EQ(pack.getUniqueSequenceName(u"jump", false, u""), u"jump");
    // The name is free, but true asks for a number in any case.
    EXPECT_EQ(pack.getUniqueSequenceName(u"sequence", true, u""), u"sequence_1");
    // The last argument is the asker's current name, which it may keep although it is registered.
    EXPECT_EQ(pack.getUniqueSequenceName(u"walk", false, u"walk"), u"walk");
    const UnicodeString longName(u'a', 40);
    add(longName, 3);
    // The base is cut to 30 characters before the suffix goes on, so 40 letters give a name of 32.
    EXPECT_EQ(pack.getUniqueSequenceName(longName, false, u""), UnicodeString(u'a', 30) + u"_1");
}

TEST_F(MoSequencePackTest, RenamingAndDeleting) {
    MoSequence* a = add(u"a", 0);
    MoSequence* b = add(u"b", 1);
    MoSequence* c = add(u"c", 2);
    UnicodeString suggestion;
    // Even the sequence's own present name is refused as taken.
    EXPECT_FALSE(a->setName(u"a", &suggestion));
    EXPECT_EQ(suggestion, u"a_1");
    EXPECT_FALSE(a->setName(u"b", &suggestion));
    EXPECT_TRUE(c->setName(u"z", &suggestion));
    EXPECT_EQ(pack.sequence(u"z"), c);
    EXPECT_EQ(pack.sequence(u"c"), nullptr);
    // The return value is a neighbour that remains. Of a, b and z, removing z gives the one before
    // it; removing a then gives the one after it; an emptied pack gives null.
    EXPECT_EQ(pack.deleteSequence(c, true), b);
    EXPECT_EQ(pack.deleteSequence(a, false), b);
    // false took the sequence out without deleting it, so it belongs to the test now.
    delete a;
    EXPECT_EQ(pack.deleteSequence(b, true), nullptr);
    MoSequence loose;
    loose.name = u"ghost";
    EXPECT_EQ(pack.deleteSequence(&loose, false), nullptr);
    EXPECT_EQ(log.matching(MoLogLevel::error, u"it != sequences_.end()").size(), 1u);
}

// Updating to a name another sequence holds would leave the sequence in no
// registry: it is refused and the sequence keeps its registration.
TEST_F(MoSequencePackTest, UpdateToATakenNameIsRefused) {
    MoSequence* a = add(u"a", 0);
    add(u"b", 1);
    MoSequence source(*a);
    source.name = u"b";
    // The index differs too, so the later check on a->index shows that a refused update copies
    // nothing at all.
    source.index = 7;
    EXPECT_FALSE(pack.updateSequence(a, source));
    EXPECT_EQ(pack.sequence(u"a"), a);
    EXPECT_EQ(a->index, 0);
    EXPECT_EQ(log.matching(MoLogLevel::warning, u"Sequence name is already used: b").size(), 1u);
    source.name = u"c";
    EXPECT_TRUE(pack.updateSequence(a, source));
    EXPECT_EQ(pack.sequence(u"c"), a);
    EXPECT_EQ(pack.sequence(u"a"), nullptr);
    EXPECT_EQ(a->index, 7);
}

TEST_F(MoSequencePackTest, ModifiedSequenceMarksItsPack) {
    MoSequence* a = add(u"a", 0);
    // Both flags start cleared, so the mark found on the pack can only come from
    // a->setDirty(true).
    pack.setDirty(false);
    a->setDirty(false);
    a->setDirty(true);
    EXPECT_TRUE(pack.modified);
    pack.setDirty(false);
    EXPECT_FALSE(a->modified);
}

TEST_F(MoSequencePackTest, FileRoundTripInNameOrder) {
    MoScopedEditorVersion v64(MoEditorVersionId::v6_4);
    pack.name = u"moves";
    // zeta is added first and has the lower index, so alpha coming first in the file shows that
    // names decide the order.
    MoSequence* z = add(u"zeta", 0);
    z->type = MoSequenceType::top;
    MoSequenceItem item;
    item.refAnimePack = u"hero";
    item.refAnime = u"walk";
    item.repeatCount = 3;
    z->list = {item, item};
    add(u"alpha", 1)->type = MoSequenceType::keep;
    const UnicodeString file = folder.path("moves.moqe");
    ASSERT_TRUE(pack.saveToFileIndependently(file));
    const std::string text = moReadFile(folder.file("moves.moqe"));
    EXPECT_NE(text.find("<MotiloomSequencePack version=\"2.00.00\""), std::string::npos);
    EXPECT_LT(text.find("<name>alpha</name>"), text.find("<name>zeta</name>"));
    EXPECT_NE(text.find("<type>TOP</type>"), std::string::npos);
    EXPECT_NE(text.find("<repeatCount>3</repeatCount>"), std::string::npos);

    MoSequencePack* back = MoSequencePack::createFromFile(file, MoDocumentBase::defaultIoOptions);
    EXPECT_TRUE(back->loaded);
    ASSERT_EQ(back->sequences_.size(), 2u);
    EXPECT_EQ(back->name, u"moves");
    const MoSequence* zeta = back->sequence(u"zeta");
    ASSERT_NE(zeta, nullptr);
    EXPECT_EQ(zeta->pack_, back);
    EXPECT_EQ(zeta->type, MoSequenceType::top);
    ASSERT_EQ(zeta->list.size(), 2u);
    EXPECT_EQ(zeta->list[1].refAnime, u"walk");
    EXPECT_EQ(zeta->list[1].repeatCount, 3);
    EXPECT_EQ(back->sequence(u"alpha")->type, MoSequenceType::keep);
    delete back;
}

TEST_F(MoSequencePackTest, ReadingIsLenient) {
    moWriteFile(folder.file("odd.moqe"),
                "<?xml version=\"1.0\"?>\n<Whatever version=\"2.00.00\"><name>odd</name><sequenceList>"
                "<x><name>s</name><type>SIDEWAYS</type><list><y><refAnime>w</refAnime></y></list></x>"
                "<x><name>s</name><index>4</index></x>"
                "<x><name>t</name></x></sequenceList></Whatever>");
    MoSequencePack independent;
    EXPECT_TRUE(independent.loadFromFileIndependently(folder.path("odd.moqe")));
    ASSERT_EQ(independent.sequences_.size(), 2u);
    const MoSequence* s = independent.sequence(u"s");
    EXPECT_EQ(s->type, MoSequenceType::invalid);
    // The first s wins: the duplicate with index 4 is dropped, which leaves two of the three
    // sequences.
    EXPECT_EQ(s->index, 0);
    ASSERT_EQ(s->list.size(), 1u);
    EXPECT_EQ(s->list[0].repeatCount, 1);
    EXPECT_FALSE(independent.loadFromFileIndependently(folder.path("missing.moqe")));
}

TEST_F(MoSequencePackTest, WrongRootIsReportedAndThePackStaysAPlaceholder) {
    MoRecordingMessagePresenter messages;
    moWriteFile(folder.file("pack.moqe"), "<?xml version=\"1.0\"?>\n<MotiloomAnimePack version=\"2.00.00\"/>");
    MoSequencePack* pack2 = MoSequencePack::createFromFile(folder.path("pack.moqe"), MoDocumentBase::defaultIoOptions);
    // A failed load still returns a pack, not null, and the caller has to delete it.
    EXPECT_TRUE(pack2->fileMissing);
    EXPECT_FALSE(pack2->modified);
    ASSERT_EQ(messages.requests().size(), 1u);
    EXPECT_EQ(messages.requests()[0].textId, u"Message_ErrorFileUnknownType");
    delete pack2;
    MoSequencePack* missing = MoSequencePack::createFromFile(folder.path("none.moqe"), MoDocumentBase::defaultIoOptions);
    EXPECT_TRUE(missing->fileMissing);
    delete missing;
}

} // namespace

namespace {

using Source = MoSequenceTiming::Source;

TEST(MoSequenceTimingTest, WorkedExample) {
    // A source gives presence, first and last frame, rate and repeat count. The highest rate, 60,
    // becomes the sequence's. Ten frames at 30 stretch to 20 and play twice, so the first range is
    // 40 long at speed 0.5; the second starts at 40 and adds 30, which makes 70. Type last loops
    // back to the start of the last item.
    const MoSequenceTiming t = MoSequence::computeTiming(
        {Source{true, 0, 9, 30, 2}, Source{true, 0, 29, 60, 1}}, MoSequenceType::last, 30, 11);
    EXPECT_EQ(t.ranges, (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 40}, {40, 30}}));
    EXPECT_EQ(t.speeds, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(t.fps, 60);
    EXPECT_EQ(t.frameCount, 70);
    EXPECT_EQ(t.loopBackFrame, 40);
    // Ten frames played twice last 20; keep stays on the last one, 19.
    EXPECT_EQ(MoSequence::computeTiming({Source{true, 0, 9, 30, 2}}, MoSequenceType::keep, 30, 11).loopBackFrame, 19);
    EXPECT_EQ(MoSequence::computeTiming({Source{true, 0, 9, 30, 2}}, MoSequenceType::top, 30, 11).loopBackFrame, 0);
}

TEST(MoSequenceTimingTest, RatesLengthsAndMissingAnimations) {
    // 10 frames at 24 fps in a 60 fps sequence: 25; 7 frames: 17 (truncated).
    MoSequenceTiming t = MoSequence::computeTiming(
        {Source{true, 0, 9, 24, 1}, Source{true, 0, 6, 24, 1}, Source{true, 0, 0, 60, 1}}, MoSequenceType::last, 30, 11);
    // The one-frame third source is there to raise the sequence's rate to 60.
    EXPECT_EQ(t.ranges[0].second, 25);
    EXPECT_EQ(t.ranges[1].second, 17);
    // A missing animation and a repeat count of 0 take no frames.
    t = MoSequence::computeTiming({Source{}, Source{true, 0, 9, 30, 0}}, MoSequenceType::last, 30, 11);
    EXPECT_EQ(t.ranges, (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 0}, {0, 0}}));
    // The lengths add up to 0, so the last argument, 11, serves as the frame count.
    EXPECT_EQ(t.frameCount, 11);
    EXPECT_EQ(t.fps, 30);
    // A rate of 0 divides nothing: the item plays at the sequence's rate.
    t = MoSequence::computeTiming({Source{true, 0, 9, 0, 1}}, MoSequenceType::last, 0, 11);
    EXPECT_EQ(t.fps, 1);
    EXPECT_EQ(t.ranges[0].second, 10);
    // Long items do not wrap around in 32 bits.
    t = MoSequence::computeTiming({Source{true, 0, 99999, 1, 30000}, Source{true, 0, 0, 60, 1}}, MoSequenceType::last,
                                  30, 11);
    // 100000 frames at rate 1 become 6000000 at 60, and 30000 repeats make 180000000000, which is
    // cut to the largest 32-bit value.
    EXPECT_EQ(t.ranges[0].second, std::numeric_limits<std::int32_t>::max());
    // The second item adds a frame on top of that maximum; the sum must not turn negative.
    EXPECT_GE(t.frameCount, 1);
}

} // namespace
