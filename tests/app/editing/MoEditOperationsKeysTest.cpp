/*
 * Drives the keyframe edits of gEditOperations: adding, deleting, moving and replacing keys, and
 * changing their interpolation. Tests place keys with key(), in the setup animation when it is
 * passed, run an edit, and read a track back through floats() as a map from frame to value. What
 * is selected comes from the shared timeline object, which the edits consult when they get no
 * explicit list. Undo and redo then show that each edit is recorded with everything it overwrote
 * or removed.
 */
#include "MoKeyEditTestScene.h"

#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellRef.h"

#include <utility>

using K = MoAttributeKind;

namespace {

class KeyListTest : public MoKeyEditTest {};

// A kind without a track has nothing to interpolate, so the first value comes from elsewhere: 48
// and 32 from the cell's size, 7.5 and 30 from the bone's pose, 0.25 from the key in the setup
// animation.
TEST_F(KeyListTest, NewKeyStartsFromCellSizeBonePoseOrSetupKey) {
    MoPart* body = add(u"body");
    MoCell cell;
    cell.size = {48, 32};
    // The cell is keyed at 0 and the sizes are asked for at 5, so the cell has to be the one in
    // effect at that frame, not one keyed exactly there.
    key(body, K::CELL, 0, MoCellRef(&cell));
    MoPart* bone = add(u"bone", MoPartType::armature);
    bone->bonePosition = {7.5f, -3.0f};
    bone->boneRotation = 30.0f;
    MoPart* arm = add(u"arm");
    key(arm, K::ALPH, 4, 0.25f, setup);

    ASSERT_NE(gEditOperations->addKeyframe(5, K::SIZX, body), nullptr);
    ASSERT_NE(gEditOperations->addKeyframe(5, K::SIZY, body), nullptr);
    ASSERT_NE(gEditOperations->addKeyframe(2, K::POSX, bone), nullptr);
    ASSERT_NE(gEditOperations->addKeyframe(2, K::ROTZ, bone), nullptr);
    ASSERT_NE(gEditOperations->addKeyframe(9, K::ALPH, arm), nullptr);
    EXPECT_EQ(floatAt(body, K::SIZX, 5), 48.0f);
    EXPECT_EQ(floatAt(body, K::SIZY, 5), 32.0f);
    EXPECT_EQ(floatAt(bone, K::POSX, 2), 7.5f);
    EXPECT_EQ(floatAt(bone, K::ROTZ, 2), 30.0f);
    EXPECT_EQ(floatAt(arm, K::ALPH, 9), 0.25f);

    // With a track of the kind the key interpolates the track instead.
    ASSERT_NE(gEditOperations->addKeyframe(12, K::POSX, bone), nullptr);
    EXPECT_EQ(floatAt(bone, K::POSX, 12), 7.5f);
    // A frame that holds a key of the kind gives null and changes nothing.
    const size_t steps = undoSteps();
    EXPECT_EQ(gEditOperations->addKeyframe(5, K::SIZX, body), nullptr);
    EXPECT_EQ(undoSteps(), steps);
}

TEST_F(KeyListTest, SetupAnimationKeysGetNoInterpolation) {
    MoPart* body = add(u"body");
    project.currentAnime_ = setup;
    MoKeyframe* created = gEditOperations->addKeyframe(3, K::POSX, body);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->ipType, MoInterpolationType::none);

    // K::invalid asks for the default set of kinds instead of one. The result is null even though
    // keys are made, so the test has to look for them in the tracks.
    EXPECT_EQ(gEditOperations->addKeyframe(4, K::invalid, body), nullptr);
    const MoPartAnime* partAnime = setup->anime(body);
    ASSERT_NE(partAnime, nullptr);
    // Counts the keys found at frame 4, since the loop would also pass if no track had one.
    int defaults = 0;
    for (const auto& [kind, track] : partAnime->attrKeyListDic_) {
        if (const MoKeyframe* k = track->findKeyframe(4)) {
            ++defaults;
            EXPECT_EQ(k->ipType, MoInterpolationType::none) << static_cast<int>(kind);
        }
    }
    EXPECT_GT(defaults, 0);
    // The hook belongs to the type, not to one animation, so a call that left it set would affect
    // keys created later.
    EXPECT_EQ(MoPartAnime::onCreateKey, nullptr);
}

TEST_F(KeyListTest, DefaultKeysTakeTheSetupValueOfKindsNotYetKeyed) {
    MoPart* body = add(u"body");
    key(body, K::POSX, 0, 40.0f, setup);
    key(body, K::POSY, 0, 50.0f, setup);
    key(body, K::POSY, 0, 5.0f);   // the animation keys POSY already
    // POSX is keyed only in setup and takes 40. POSY has a track in the animation, so its value at
    // 6 is 5 from that track and not 50 from setup.
    gEditOperations->addKeyframe(6, K::invalid, body);
    EXPECT_EQ(floatAt(body, K::POSX, 6), 40.0f);
    EXPECT_EQ(floatAt(body, K::POSY, 6), 5.0f);
}

TEST_F(KeyListTest, LockedPartsGetNoKeysAndLoseNone) {
    MoPart* body = add(u"body");
    key(body, K::POSX, 2, 1.0f);
    body->locked = true;
    EXPECT_EQ(gEditOperations->addKeyframe(4, K::POSX, body), nullptr);
    gEditOperations->deleteKeyframe(2, K::POSX, body);
    gEditOperations->DeleteSelectedKeys(nullptr);
    std::vector<std::pair<MoPart*, int>> listed{{body, 2}};
    gEditOperations->DeleteSelectedKeys(&listed);
    // One comparison covers all the calls above: a key at 4 would show a failed add, a missing key
    // at 2 a failed delete.
    EXPECT_EQ(floats(body, K::POSX), (std::map<int, float>{{2, 1.0f}}));
}

TEST_F(KeyListTest, DeleteAtFrameTakesOneKindOrAllKindsAndUndoes) {
    MoPart* body = add(u"body");
    for (int frame : {2, 4}) {
        key(body, K::POSX, frame, 1.0f * frame);
        key(body, K::ROTZ, frame, 10.0f * frame);
    }
    gEditOperations->deleteKeyframe(2, K::ROTZ, body);
    EXPECT_EQ(floats(body, K::ROTZ), (std::map<int, float>{{4, 40.0f}}));
    // With K::invalid the deletion takes each kind keyed at frame 4, here POSX and ROTZ, which
    // leaves ROTZ without keys.
    gEditOperations->deleteKeyframe(4, K::invalid, body);
    EXPECT_EQ(floats(body, K::POSX), (std::map<int, float>{{2, 2.0f}}));
    EXPECT_TRUE(floats(body, K::ROTZ).empty());
    // Two undos for two deletions: the one that took both kinds counts as a single step.
    undo();
    undo();
    EXPECT_EQ(floats(body, K::ROTZ), (std::map<int, float>{{2, 20.0f}, {4, 40.0f}}));
    EXPECT_EQ(floats(body, K::POSX), (std::map<int, float>{{2, 2.0f}, {4, 4.0f}}));
}

TEST_F(KeyListTest, DeleteSelectedKeysRemovesEveryKindAtTheListedPairs) {
    MoPart* a = add(u"a");
    MoPart* b = add(u"b");
    for (MoPart* part : {a, b})
        for (int frame : {1, 3}) {
            key(part, K::POSX, frame, 1.0f);
            key(part, K::ALPH, frame, 0.5f);
        }
    // The pairs are taken as they are, not as every part at every frame: a loses only frame 1 and
    // b only frame 3.
    std::vector<std::pair<MoPart*, int>> listed{{a, 1}, {b, 3}};
    gEditOperations->DeleteSelectedKeys(&listed);
    EXPECT_EQ(floats(a, K::ALPH), (std::map<int, float>{{3, 0.5f}}));
    EXPECT_EQ(floats(b, K::POSX), (std::map<int, float>{{1, 1.0f}}));
    // Building the scene adds nothing to this count, so the one step is the deletion of four keys
    // in two parts.
    EXPECT_EQ(undoSteps(), 1u);
    undo();
    EXPECT_EQ(floats(a, K::ALPH).size(), 2u);
    EXPECT_EQ(floats(b, K::POSX).size(), 2u);

    // Without a list the keys come from the timeline's selection.
    selectPartKey(a, 3);
    gEditOperations->DeleteSelectedKeys();
    EXPECT_EQ(floats(a, K::POSX), (std::map<int, float>{{1, 1.0f}}));
}

TEST_F(KeyListTest, MovingSelectedKeysOverwritesTheLandingKeysAndUndoRestoresThem) {
    MoPart* body = add(u"body");
    // Each value equals its starting frame, so after a move it tells where a key came from.
    for (int frame : {2, 4, 5, 7}) key(body, K::POSX, frame, 1.0f * frame);
    selectPartKey(body, 2);
    selectPartKey(body, 4);
    // From 2 to 5 is a shift of 3: the key at 2 lands on 5 and the one at 4 on 7. Both frames are
    // taken, and the keys there give way to the moved ones.
    gEditOperations->moveSelectedKeys(2, 5, false, false);
    EXPECT_EQ(floats(body, K::POSX), (std::map<int, float>{{5, 2.0f}, {7, 4.0f}}));
    undo();
    EXPECT_EQ(floats(body, K::POSX), (std::map<int, float>{{2, 2.0f}, {4, 4.0f}, {5, 5.0f}, {7, 7.0f}}));
    redo();
    EXPECT_EQ(floats(body, K::POSX), (std::map<int, float>{{5, 2.0f}, {7, 4.0f}}));
}

TEST_F(KeyListTest, MovingPastTheLastFrameDropsKeysAndKeysAfterFollowWhenAsked) {
    MoPart* body = add(u"body");
    for (int frame : {3, 10, 18}) key(body, K::POSX, frame, 1.0f * frame);
    selectPartKey(body, 3);
    // The shift is 2. The last flag brings along the unselected keys that follow: 3 goes to 5, 10
    // to 12, and 18 would reach 20, past the last frame, so it is dropped. Undo has to bring that
    // key back too.
    gEditOperations->moveSelectedKeys(3, 5, false, true);
    EXPECT_EQ(floats(body, K::POSX), (std::map<int, float>{{5, 3.0f}, {12, 10.0f}}));
    undo();
    EXPECT_EQ(floats(body, K::POSX), (std::map<int, float>{{3, 3.0f}, {10, 10.0f}, {18, 18.0f}}));

    // Nothing moves without a selection or with equal frames.
    gEditOperations->moveSelectedKeys(3, 3, false, false);
    timeline.partKeys.clear();
    gEditOperations->moveSelectedKeys(3, 4, false, false);
    EXPECT_EQ(floats(body, K::POSX).size(), 3u);
}

TEST_F(KeyListTest, ReplaceKeepsTheFrameAndNeedsAnExistingKey) {
    MoPart* body = add(u"body");
    key(body, K::POSX, 6, 1.0f);
    MoKeyframe source;
    // The source's own time must not be carried over: the key has to be found at 6 afterwards,
    // with only its value and interpolation replaced.
    source.time = 99;
    source.ipType = MoInterpolationType::bezier;
    source.value = MoKeyValue::create(K::POSX);
    source.value->set<float>(9.0f);
    gEditOperations->replaceKeyframe(6, K::POSX, source);
    ASSERT_NE(find(body, K::POSX, 6), nullptr);
    EXPECT_EQ(find(body, K::POSX, 6)->ipType, MoInterpolationType::bezier);
    EXPECT_EQ(floatAt(body, K::POSX, 6), 9.0f);

    // Frame 7 has no key to replace, and none is added.
    gEditOperations->replaceKeyframe(7, K::POSX, source);
    EXPECT_EQ(floats(body, K::POSX).size(), 1u);
}

// The main window's interpolation chooser, answering with a set type.
class Chooser : public MoMainWindowHost {
public:
    // Takes the main window's place for its own lifetime and puts the previous host back on
    // destruction, so nested choosers must end in reverse order of creation.
    Chooser() : previous_(std::exchange(MoGetControllerHosts().mainWindow, this)) {}
    ~Chooser() override { MoGetControllerHosts().mainWindow = previous_; }
    // Ignores the offered types and the current one; the test sets the answer beforehand and reads
    // how often it was asked.
    MoInterpolationType showInterpolationSelector(const std::vector<MoInterpolationType>&,
                                                  MoInterpolationType) override {
        ++shown;
        return answer;
    }
    MoInterpolationType answer = MoInterpolationType::invalid;
    int shown = 0;

private:
    MoMainWindowHost* previous_;
};

TEST_F(KeyListTest, DeferredInterpolationChangeAsksThenChangesTheSelectedKeys) {
    using T = MoInterpolationType;
    MoPart* body = add(u"body");
    key(body, K::POSX, 2, 1.0f);
    key(body, K::POSX, 8, 2.0f);
    // HIDE holds a bool and is not interpolated, so its key at the selected frame must keep the
    // type it was made with.
    key(body, K::HIDE, 2, false);
    Chooser chooser;

    // Part keys: every interpolated kind at the selected frames.
    selectPartKey(body, 2);
    chooser.answer = T::bezier;
    EXPECT_TRUE(MoEditOperations::ChangeIpTypeCallback(nullptr));
    EXPECT_EQ(chooser.shown, 1);
    EXPECT_EQ(find(body, K::POSX, 2)->ipType, T::bezier);
    EXPECT_EQ(find(body, K::POSX, 8)->ipType, T::linear);
    EXPECT_EQ(find(body, K::HIDE, 2)->ipType, T::linear);

    // Attribute keys of the current part: those keys only. Dismissing the
    // chooser changes nothing and the call is still done.
    timeline.partKeys.clear();
    // From here the selection is read as attribute keys of linePart, so only POSX at 8 may change;
    // the key at 2 keeps the bezier set above.
    timeline.keysOnLines = true;
    timeline.linePart = body;
    timeline.attributeKeys = {{K::POSX, 8}};
    chooser.answer = T::invalid;
    EXPECT_TRUE(MoEditOperations::ChangeIpTypeCallback(nullptr));
    EXPECT_EQ(find(body, K::POSX, 8)->ipType, T::linear);
    chooser.answer = T::none;
    EXPECT_TRUE(MoEditOperations::ChangeIpTypeCallback(nullptr));
    EXPECT_EQ(find(body, K::POSX, 8)->ipType, T::none);
    EXPECT_EQ(find(body, K::POSX, 2)->ipType, T::bezier);
}

} // namespace
