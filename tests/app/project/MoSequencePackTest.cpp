/*
 * Checks sequences from their registration in a pack, through saving and loading, to the timing
 * and the playable animation built from their items. The pack tests cover unique names and
 * indices, deletion, updates and lenient reading. The timing tests feed plain source values to a
 * static calculation, so they need no project. The last fixture sets up a current project, because
 * a sequence item refers to its pack and animation by name and is resolved when the animation is
 * updated.
 */
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoInstanceAttr.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/project/MoSequencePack.h"

#include "tests/app/model/MoRecordTestUtil.h"
#include "tests/app/project/MoCurrentProjectState.h"

namespace {

class MoSequencePackTest : public ::testing::Test {
protected:
    // Registers a sequence with exactly the given name and index, without the search for free
    // values that createSequence does.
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
    // Indices 0, 1 and 5 are taken, so the wanted 5 gives way to 2, the lowest free one.
    EXPECT_EQ(pack.createSequence(u"named", 5, true)->index, 2);
    // Index 1 is in use, but it is also passed as the second argument, and so it may be kept.
    EXPECT_EQ(pack.getUniqueSequenceIndex(1, 1), 1);
    // With false the sequence is not registered in the pack, so the test has to delete it.
    MoSequence* loose = pack.createSequence(u"loose", 9, false);
    EXPECT_EQ(pack.sequence(u"loose"), nullptr);
    delete loose;
}

TEST_F(MoSequencePackTest, UniqueNames) {
    add(u"walk", 0);
    add(u"walk_1", 1);
    add(u"run_007", 2);
    // "walk" and "walk_1" are both taken, so counting goes on to 2.
    EXPECT_EQ(pack.getUniqueSequenceName(u"walk", false, u""), u"walk_2");
    // A number at the end is counted up in place and keeps its width: 007 becomes 008, not 8.
    EXPECT_EQ(pack.getUniqueSequenceName(u"run_007", false, u""), u"run_008");
    EXPECT_EQ(pack.getUniqueSequenceName(u"jump", false, u""), u"jump");
    // No sequence is called "sequence", but true asks for a number even when the plain name is
    // free.
    EXPECT_EQ(pack.getUniqueSequenceName(u"sequence", true, u""), u"sequence_1");
    // The third argument names a sequence to leave out of the comparison, so a sequence can keep
    // its own name.
    EXPECT_EQ(pack.getUniqueSequenceName(u"walk", false, u"walk"), u"walk");
    // The base is cut before the number is added: 40 letters shrink to 30, followed by "_1".
    const UnicodeString longName(u'a', 40);
    add(longName, 3);
    EXPECT_EQ(pack.getUniqueSequenceName(longName, false, u""), UnicodeString(u'a', 30) + u"_1");
}

TEST_F(MoSequencePackTest, RenamingAndDeleting) {
    MoSequence* a = add(u"a", 0);
    MoSequence* b = add(u"b", 1);
    MoSequence* c = add(u"c", 2);
    UnicodeString suggestion;
    // A sequence's own current name counts as taken too, so setting it again fails and suggests
    // "a_1".
    EXPECT_FALSE(a->setName(u"a", &suggestion));
    EXPECT_EQ(suggestion, u"a_1");
    EXPECT_FALSE(a->setName(u"b", &suggestion));
    EXPECT_TRUE(c->setName(u"z", &suggestion));
    EXPECT_EQ(pack.sequence(u"z"), c);
    EXPECT_EQ(pack.sequence(u"c"), nullptr);
    // The return value is the sequence to select next: the one before when the last is deleted,
    // otherwise the one that follows, and null when none is left. The second argument decides
    // whether the object is freed, which is why the test deletes a itself after passing false.
    EXPECT_EQ(pack.deleteSequence(c, true), b);
    EXPECT_EQ(pack.deleteSequence(a, false), b);
    delete a;
    EXPECT_EQ(pack.deleteSequence(b, true), nullptr);
    // A sequence that was never registered is refused with a null result and one logged error. It
    // lives on the stack, so it must not be passed with true.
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
    // A copy serves as the source of new values; the registered object itself stays untouched
    // until the update is accepted.
    MoSequence source(*a);
    source.name = u"b";
    source.index = 7;
    EXPECT_FALSE(pack.updateSequence(a, source));
    EXPECT_EQ(pack.sequence(u"a"), a);
    // The refusal comes before anything is copied, so even the free index 7 is not taken over.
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
    // Both marks are cleared first, so the pack can only become modified through the sequence.
    pack.setDirty(false);
    a->setDirty(false);
    a->setDirty(true);
    EXPECT_TRUE(pack.modified);
    pack.setDirty(false);
    // Clearing the pack also clears its sequences, so the mark travels in both directions.
    EXPECT_FALSE(a->modified);
}

TEST_F(MoSequencePackTest, FileRoundTripInNameOrder) {
    // Holds the editor version fixed while the file is written and read back.
    MoScopedEditorVersion v64(MoEditorVersionId::v6_4);
    pack.name = u"moves";
    // Added first and with the lower index, yet "zeta" must come after "alpha" in the file, which
    // shows that names decide the order.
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
    // The back pointer must lead to the newly loaded pack, not to the one that was saved.
    EXPECT_EQ(zeta->pack_, back);
    EXPECT_EQ(zeta->type, MoSequenceType::top);
    ASSERT_EQ(zeta->list.size(), 2u);
    EXPECT_EQ(zeta->list[1].refAnime, u"walk");
    EXPECT_EQ(zeta->list[1].repeatCount, 3);
    EXPECT_EQ(back->sequence(u"alpha")->type, MoSequenceType::keep);
    delete back;
}

TEST_F(MoSequencePackTest, ReadingIsLenient) {
    // Covers several oddities at once: an unknown root, free tag names for the list entries, an
    // unknown type, a second sequence named "s" and an item without a repeat count.
    moWriteFile(folder.file("odd.moqe"),
                "<?xml version=\"1.0\"?>\n<Whatever version=\"2.00.00\"><name>odd</name><sequenceList>"
                "<x><name>s</name><type>SIDEWAYS</type><list><y><refAnime>w</refAnime></y></list></x>"
                "<x><name>s</name><index>4</index></x>"
                "<x><name>t</name></x></sequenceList></Whatever>");
    MoSequencePack independent;
    EXPECT_TRUE(independent.loadFromFileIndependently(folder.path("odd.moqe")));
    // Three entries give two sequences. The first "s" wins, so the index 4 of the duplicate is
    // dropped and s stays at 0.
    ASSERT_EQ(independent.sequences_.size(), 2u);
    const MoSequence* s = independent.sequence(u"s");
    EXPECT_EQ(s->type, MoSequenceType::invalid);
    EXPECT_EQ(s->index, 0);
    ASSERT_EQ(s->list.size(), 1u);
    // An item that stores no repeat count plays once.
    EXPECT_EQ(s->list[0].repeatCount, 1);
    EXPECT_FALSE(independent.loadFromFileIndependently(folder.path("missing.moqe")));
}

TEST_F(MoSequencePackTest, WrongRootIsReportedAndThePackStaysAPlaceholder) {
    // Has to exist before the load, so that the message lands in the recorder.
    MoRecordingMessagePresenter messages;
    moWriteFile(folder.file("pack.moqe"), "<?xml version=\"1.0\"?>\n<MotiloomAnimePack version=\"2.00.00\"/>");
    MoSequencePack* pack2 = MoSequencePack::createFromFile(folder.path("pack.moqe"), MoDocumentBase::defaultIoOptions);
    // Even a failed load returns a pack, marked as missing and not as modified. The caller still
    // owns it and has to delete it.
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

// The first item has 10 frames at 30 fps, played twice: 20 frames, which last 40 frames at the
// sequence rate of 60. The second adds its 30 frames unchanged, so the total is 70.
TEST(MoSequenceTimingTest, WorkedExample) {
    const MoSequenceTiming t = MoSequence::computeTiming(
        {Source{true, 0, 9, 30, 2}, Source{true, 0, 29, 60, 1}}, MoSequenceType::last, 30, 11);
    // Each pair is a start frame and a length, not a start and an end.
    EXPECT_EQ(t.ranges, (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 40}, {40, 30}}));
    EXPECT_EQ(t.speeds, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(t.fps, 60);
    EXPECT_EQ(t.frameCount, 70);
    // "last" loops back to the start of the final item, here 40. "keep" stays on the final frame,
    // 20 - 1 = 19, and "top" returns to 0.
    EXPECT_EQ(t.loopBackFrame, 40);
    EXPECT_EQ(MoSequence::computeTiming({Source{true, 0, 9, 30, 2}}, MoSequenceType::keep, 30, 11).loopBackFrame, 19);
    EXPECT_EQ(MoSequence::computeTiming({Source{true, 0, 9, 30, 2}}, MoSequenceType::top, 30, 11).loopBackFrame, 0);
}

TEST(MoSequenceTimingTest, RatesLengthsAndMissingAnimations) {
    // 10 frames at 24 fps in a 60 fps sequence: 25; 7 frames: 17 (truncated).
    MoSequenceTiming t = MoSequence::computeTiming(
        {Source{true, 0, 9, 24, 1}, Source{true, 0, 6, 24, 1}, Source{true, 0, 0, 60, 1}}, MoSequenceType::last, 30, 11);
    // The one-frame item at 60 fps is there to raise the sequence rate. 10 * 60 / 24 is exactly
    // 25, while 7 * 60 / 24 = 17.5 loses its fraction.
    EXPECT_EQ(t.ranges[0].second, 25);
    EXPECT_EQ(t.ranges[1].second, 17);
    // A missing animation and a repeat count of 0 take no frames.
    t = MoSequence::computeTiming({Source{}, Source{true, 0, 9, 30, 0}}, MoSequenceType::last, 30, 11);
    EXPECT_EQ(t.ranges, (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 0}, {0, 0}}));
    // With no frames at all, the length falls back to the last argument.
    EXPECT_EQ(t.frameCount, 11);
    EXPECT_EQ(t.fps, 30);
    // A rate of 0 divides nothing: the item plays at the sequence's rate.
    t = MoSequence::computeTiming({Source{true, 0, 9, 0, 1}}, MoSequenceType::last, 0, 11);
    // The item's rate and the third argument are both 0, yet the sequence rate must not drop below
    // 1. The 10 frames then count one to one.
    EXPECT_EQ(t.fps, 1);
    EXPECT_EQ(t.ranges[0].second, 10);
    // Long items do not wrap around in 32 bits.
    t = MoSequence::computeTiming({Source{true, 0, 99999, 1, 30000}, Source{true, 0, 0, 60, 1}}, MoSequenceType::last,
                                  30, 11);
    // 100000 frames times 30000 repeats times 60 is 180 thousand million, far above the 32-bit
    // limit, so the length is capped there.
    EXPECT_EQ(t.ranges[0].second, std::numeric_limits<std::int32_t>::max());
    EXPECT_GE(t.frameCount, 1);
}

} // namespace

namespace {

// A current project with pack "P": A (30 fps, frames 0..9, pivot 0.5/0.25) and
// B (60 fps, frames 0..29).
class MoSequenceAnimationTest : public ::testing::Test {
protected:
    MoSequenceAnimationTest() {
        // Items find this pack through the current project by its name "P", so it must be in the
        // project and the project must be current before updateAnimation runs.
        auto* pack = new MoAnimePack();
        pack->name = u"P";
        pack->path = u"P.moae";
        addAnime(pack, u"A", 30, 9, 320, 240)->settings.pivot = MoVector2(0.5f, 0.25f);
        addAnime(pack, u"B", 60, 29, 400, 200);
        project.addAnimePack(pack);
        state.project = &project;
        sequencePack.name = u"S";
        sequence = sequencePack.createSequence(u"Seq", 0, true);
        sequence->type = MoSequenceType::last;
    }
    // The body runs before the members are destroyed, so the current project is cleared while the
    // project still exists.
    ~MoSequenceAnimationTest() override { state.project = nullptr; }

    // The end frame is inclusive: an end of 9 means 10 frames.
    static MoAnime* addAnime(MoAnimePack* pack, const UnicodeString& name, int fps, int end, int w, int h) {
        MoAnime* anime = pack->createAnime(name, true, false);
        anime->settings.fps = fps;
        anime->settings.startFrame = 0;
        anime->settings.endFrame = end;
        anime->settings.canvasSize = MoIntPoint(w, h);
        return anime;
    }
    // Stores names only and checks nothing, so a test can also refer to an animation that doesn't
    // exist.
    void item(const UnicodeString& anime, int repeat) {
        MoSequenceItem i;
        i.refAnimePack = u"P";
        i.refAnime = anime;
        i.repeatCount = repeat;
        sequence->list.push_back(i);
    }
    // "frame:value" of every key of the kind on the part's track.
    std::string keys(const UnicodeString& partName, MoAttributeKind kind) {
        // Call updateAnimation first, since the built pack and animation are used here without a
        // null check. An unknown part or a missing track gives an empty string.
        MoPart* part = sequence->animePack_->model->findPart(partName);
        MoPartAnime* partAnime = part ? sequence->anime_->anime(part) : nullptr;
        MoAttribute* track = partAnime ? partAnime->getAttribute(kind) : nullptr;
        std::string out;
        if (!track) return out;
        std::vector<MoKeyframe*> all;
        track->getKeyframesInRange(&all, 0, 1000000);
        for (MoKeyframe* key : all) {
            out += std::to_string(key->time) + ":";
            // The type passed to get has to fit the kind of the track, so each kind that doesn't
            // hold a float needs its own branch.
            if (kind == MoAttributeKind::HIDE) out += key->value->get<bool>() ? "1 " : "0 ";
            else if (kind == MoAttributeKind::IPRM) out += std::to_string(key->value->get<MoInstanceAttr>().loopNum) + " ";
            else out += std::to_string(key->value->get<float>()) + " ";
        }
        return out;
    }

    MoProject project;
    MoCurrentProjectState state;
    MoSequencePack sequencePack;
    MoSequence* sequence = nullptr;
};

} // namespace

TEST_F(MoSequenceAnimationTest, WorkedExampleBuildsTheInstancePartsAndTheirKeys) {
    item(u"A", 2);
    item(u"B", 1);
    for (int run = 0; run < 2; ++run) {   // rebuilding gives the same result
        sequence->updateAnimation();
        MoAnime* play = sequence->anime_;
        EXPECT_EQ(play->name, u"Seq");
        EXPECT_EQ(sequence->animePack_->name, u"S");
        EXPECT_EQ(play->settings.frameCount, 70);
        EXPECT_EQ(play->settings.fps, 60);
        EXPECT_EQ(play->settings.endFrame, 69);
        // Width and height are chosen separately: 400 comes from B and 240 from A, so neither
        // canvas alone would fit.
        EXPECT_EQ(play->settings.canvasSize.x, 400);
        EXPECT_EQ(play->settings.canvasSize.y, 240);
        // The type is "last", so playback returns to frame 40, where B starts.
        EXPECT_EQ(play->playEndFrame, 40);
        EXPECT_TRUE(play->isSequenceAnime);
        EXPECT_EQ(sequence->itemRanges_, (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 40}, {40, 30}}));
        // Parts stand in reverse item order under the root.
        const auto& parts = sequence->animePack_->model->getPartList();
        ASSERT_EQ(parts.size(), 3u);
        EXPECT_EQ(parts[1]->name, u"B");
        EXPECT_EQ(parts[2]->name, u"A");
        EXPECT_EQ(parts[2]->type, MoPartType::instance);
        // 1 means hidden. A shows from 0 and hides at 40, just where B, hidden until then,
        // appears.
        EXPECT_EQ(keys(u"A", MoAttributeKind::HIDE), "0:0 40:1 ");
        EXPECT_EQ(keys(u"B", MoAttributeKind::HIDE), "0:1 40:0 ");
        EXPECT_EQ(keys(u"A", MoAttributeKind::IPRM), "0:2 ");
        EXPECT_EQ(keys(u"B", MoAttributeKind::IPRM), "40:1 ");
        // 200 is half of the 400 wide canvas and 60 a quarter of the 240 high one, in line with
        // A's pivot of 0.5/0.25.
        EXPECT_EQ(keys(u"A", MoAttributeKind::POSX), "0:200.000000 ");
        EXPECT_EQ(keys(u"A", MoAttributeKind::POSY), "0:60.000000 ");
        std::vector<MoKeyframe*> instance;
        // Both ends of the range count, so 0 to 0 finds the key at frame 0.
        play->anime(parts[2])->getAttribute(MoAttributeKind::IPRM)->getKeyframesInRange(&instance, 0, 0);
        ASSERT_EQ(instance.size(), 1u);
        // A's 30 fps in a 60 fps sequence play at half speed.
        EXPECT_EQ(instance[0]->value->get<MoInstanceAttr>().speed, 0.5f);
    }
}

TEST_F(MoSequenceAnimationTest, MissingAnimationsAndEmptySequences) {
    sequence->updateAnimation();
    // Without items only the root part is left, and the frame count stays at the default of the
    // settings.
    EXPECT_EQ(sequence->animePack_->model->getPartList().size(), 1u);
    EXPECT_EQ(sequence->anime_->playEndFrame, 0);
    EXPECT_EQ(sequence->anime_->settings.frameCount, MoAnimationSettings().frameCount);

    item(u"A", 1);
    item(u"Gone", 1);
    item(u"A", 1);
    sequence->updateAnimation();
    // The missing item keeps its place with length 0, so the third item starts at 10 as well.
    EXPECT_EQ(sequence->itemRanges_, (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 10}, {10, 0}, {10, 10}}));
    // Two items of one animation get two parts; the missing one hides at once.
    const auto& parts = sequence->animePack_->model->getPartList();
    ASSERT_EQ(parts.size(), 4u);
    // Names must differ because parts are looked up by name; equal ones would make the second part
    // unreachable.
    EXPECT_NE(parts[1]->name, parts[3]->name);
    // Hidden from 0 on, and the key at 10, where the item would otherwise appear, hides it too.
    EXPECT_EQ(keys(u"Gone", MoAttributeKind::HIDE), "0:1 10:1 ");
    EXPECT_EQ(sequence->anime_->settings.frameCount, 20);
    state.project = nullptr;
    sequence->updateAnimation();   // no project: every item is missing
    // Ranges still match the items one to one, even when none can be resolved.
    EXPECT_EQ(sequence->itemRanges_.size(), 3u);
}
