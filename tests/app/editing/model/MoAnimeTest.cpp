/*
 * Checks animations held in memory: labels, frames, settings, part animations, the undo records
 * that change them, and the navigation between keys and labels. The records follow one pattern: a
 * create function builds the command without applying it, perform applies it, and revert restores
 * the earlier state, after which it can be performed again. Most tests build a fresh scene with a
 * setup and a walk animation. Those that put a project or a decoder into the global controller or
 * player have to take it out again before it dies, as later tests share these globals.
 */
#include "app/editing/MoAnimeNavigation.h"
#include "app/model/MoAnimeRewriteUndo.h"
#include "app/editing/MoController.h"
#include "app/editing/MoEditOperations.h"
#include "app/model/MoAnimeUndo.h"
#include "app/model/MoAttributeUndo.h"
#include "app/model/MoModel.h"
#include "app/model/MoPartAnimeUndo.h"
#include "app/model/MoVertexAnime.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/project/MoProject.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/undo/MoUndoRecording.h"

#include "tests/app/model/MoAnimeTestUtil.h"
#include "tests/app/model/MoModelTestUtil.h"

#include <functional>
#include <memory>

using K = MoAttributeKind;
using T = MoInterpolationType;

namespace {

// A missing track gives an empty list, so it compares like a track without keys.
std::vector<int> framesOf(const MoAttribute* track) {
    std::vector<int> out;
    if (track)
        for (const auto& [time, key] : track->keyframeDic_) out.push_back(time);
    return out;
}

// Copies names and times by value, so a snapshot stays usable after a command has replaced or
// deleted the label objects.
std::vector<std::pair<std::string, int>> labelsOf(const MoAnime& anime) {
    std::vector<std::pair<std::string, int>> out;
    for (const MoLabel* l : anime.labels) out.emplace_back(l->name.ToUtf8(), l->time);
    return out;
}

// Appends the labels as given, without sorting, so a test can start from an order that the records
// themselves would not produce.
void addLabels(MoAnime& anime, std::initializer_list<std::pair<const char16_t*, int>> labels) {
    for (const auto& [name, time] : labels) anime.labels.push_back(new MoLabel{name, time});
}

} // namespace

TEST(MoAnimeTest, NewAnimationsTakeTheProjectsSettings) {
    // Built while no project is set, so it shows the built-in defaults. The constructor looks at
    // the controller, which is why the second animation is created only after the project is in
    // place.
    MoAnime plain;
    EXPECT_EQ(plain.settings.fps, 30);
    EXPECT_EQ(plain.settings.endFrame, 10);
    gController.project = new MoProject();
    gController.project->animeSettings_.fps = 24;
    gController.project->animeSettings_.frameCount = 50;
    MoAnime projected;
    EXPECT_EQ(projected.settings.fps, 24);
    EXPECT_EQ(projected.settings.frameCount, 50);
    delete gController.project;
    gController.project = nullptr;
}

TEST(MoAnimeTest, LabelLookupsAndFrames) {
    MoAnime anime;
    addLabels(anime, {{u"walk", 4}, {u"walk", 8}, {u"jump", 9}});
    // With two labels of one name the first in the list wins, and the comparison is
    // case-sensitive.
    EXPECT_EQ(anime.findLabelTime(u"walk"), 4);
    EXPECT_EQ(anime.findLabelTime(u"Walk"), -1);
    EXPECT_EQ(anime.getLabelAt(9)->name, UnicodeString(u"jump"));
    EXPECT_FALSE(anime.hasLabelAt(5));
    // Results are kept within the start and end frame: _end with 3 would be 13 and gives 10, and
    // an unknown label counts from the start, so -5 gives 0. The label none is the exception,
    // where the offset itself is the frame and 99 passes unchanged. For walk the first label
    // counts, 4 + 2 = 6.
    const struct {
        const char16_t* label;
        int offset;
        int frame;
    } cases[] = {{u"_start", 3, 3}, {u"_end", 3, 10}, {u"none", 99, 99}, {u"unknown", -5, 0}, {u"walk", 2, 6}};
    for (const auto& c : cases) EXPECT_EQ(anime.labelToFrame(c.label, c.offset), c.frame) << UnicodeString(c.label);
    // With the start behind the end, the end is the bound that wins: walk at 4 gives 2 and not 5.
    anime.settings.startFrame = 5;
    anime.settings.endFrame = 2;
    for (const char16_t* label : {u"_start", u"_end", u"unknown", u"walk"}) EXPECT_EQ(anime.labelToFrame(label, 0), 2);
}

TEST(MoAnimeTest, InsertingAndDeletingFrames) {
    MoTestScene scene;
    MoAnime& anime = *scene.walk;
    anime.settings.frameCount = 11;
    addLabels(anime, {{u"a", 5}});
    MoAttribute* track = scene.track(&anime, K::POSX);
    for (int t : {0, 3, 5}) track->addKeyframe(moMakeKey(K::POSX, t, 1.0f));
    // Keys from frame 3 on move by two, including the one on frame 3 itself. The label on frame 5
    // stays where it is.
    anime.insertFrames(3, 2, nullptr);
    EXPECT_EQ(framesOf(track), (std::vector<int>{0, 5, 7}));
    EXPECT_EQ(anime.settings.frameCount, 13);
    EXPECT_EQ(anime.labels[0]->time, 5);
    // Exactly undoes the insertion, since frames 3 and 4 hold no keys at this point.
    anime.deleteFrames(3, 2, nullptr);
    EXPECT_EQ(framesOf(track), (std::vector<int>{0, 3, 5}));
    // Now the key on frame 3 lies in the deleted range and is lost. The 3 that remains is the
    // former key on frame 5, moved down by two.
    anime.deleteFrames(3, 2, nullptr);
    EXPECT_EQ(framesOf(track), (std::vector<int>{0, 3}));
    EXPECT_EQ(anime.settings.frameCount, 9);
}

TEST(MoAnimeTest, CopiesAreIndependentAndNeverTheSetup) {
    MoTestScene scene;
    addLabels(*scene.setup, {{u"pose", 0}});
    scene.track(scene.setup, K::POSX)->addKeyframe(moMakeKey(K::POSX, 0, 2.0f));
    // A pack's setup is one particular animation, so the mark isn't copied, although the name is.
    // Labels, part animations and keys are copied deeply, and the copied part animations have to
    // point to their new owner.
    auto copy = std::make_unique<MoAnime>(*scene.setup);
    EXPECT_FALSE(copy->isSetup);
    EXPECT_EQ(copy->name, scene.setup->name);
    copy->labels[0]->name = u"other";
    EXPECT_EQ(scene.setup->labels[0]->name, UnicodeString(u"pose"));
    MoPartAnime* copied = copy->anime(&scene.part);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, scene.setup->anime(&scene.part));
    EXPECT_EQ(copied->animation, copy.get());
    EXPECT_EQ(copied->keyframe(K::POSX, 0)->value->get<float>(), 2.0f);
}

TEST(MoAnimeTest, TheSetupCacheFollowsThePack) {
    MoTestScene scene;
    // This first call fills the cache of the walk animation. Without it the removal below would
    // have no remembered pointer to clear.
    EXPECT_EQ(scene.walk->getMySetupAnimation(), scene.setup);
    // The setup animation leaves and is deleted: nobody keeps pointing at it.
    scene.pack.removeAnime(scene.setup, true);
    EXPECT_EQ(scene.walk->getMySetupAnimation(), nullptr);
    MoAnime* another = scene.pack.createAnime(u"Setup", true, true);
    EXPECT_EQ(scene.walk->getMySetupAnimation(), another);
}

TEST(MoAnimeTest, RootHideKeyIsAddedOnce) {
    MoTestScene scene;
    // The root part is found through the model, so the animation needs one before the call.
    scene.walk->model = scene.pack.model;
    MoLogRecorder log;
    EXPECT_TRUE(scene.walk->ensureRootHideKey());
    EXPECT_FALSE(scene.walk->ensureRootHideKey());
    const MoPartAnime* root = scene.walk->anime(scene.pack.model->rootPart);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(framesOf(root->getAttribute(K::HIDE)), (std::vector<int>{0}));
    EXPECT_EQ(log.count(MoLogLevel::info, u"frame=0"), 1);
}

TEST(MoAnimeTest, PartAnimationsEnterAndLeaveUndoably) {
    MoTestScene scene;
    MoPart other;
    other.name = u"other";
    {
        // While this guard lives, changes to the animation leave their commands on the pack's undo
        // stack, where the test picks them up.
        MoUndoRecordingGuard recorded(true);
        auto* partAnime = new MoPartAnime();
        scene.walk->addPartAnime(&other, partAnime);
        EXPECT_EQ(scene.walk->anime(&other), partAnime);
        EXPECT_EQ(partAnime->animation, scene.walk);
        // The stack keeps owning the command. The plain pointer stays valid when another command
        // is pushed, because only the owning pointers can move.
        MoUndoCommand* add = scene.pack.undoBuffer()->undoStack().back().get();
        add->revert();
        EXPECT_EQ(scene.walk->anime(&other), nullptr);
        EXPECT_EQ(partAnime->animation, nullptr);
        add->perform();
        // With false the part animation is detached but not deleted, so the recorded removal can
        // put the same object back.
        EXPECT_EQ(scene.walk->removePartAnime(&other, false), partAnime);
        EXPECT_EQ(scene.walk->anime(&other), nullptr);
        scene.pack.undoBuffer()->undoStack().back()->revert();
        EXPECT_EQ(scene.walk->anime(&other), partAnime);
    }
    // Runs after the recording has ended and deletes the part animation for good. The part is a
    // local that dies before the scene, so the animation must not keep an entry for it.
    scene.walk->removePartAnime(&other, true);

    // An undone addition owns its part animation.
    std::unique_ptr<MoAddPartAnimeUndo> undone(MoAnime::createAddPartAnimeUndo(scene.walk, &other, new MoPartAnime()));
    undone->perform();
    undone->revert();
}

TEST(MoAnimeTest, LabelRecords) {
    MoAnime anime;
    // The label d comes last although its frame is the earliest. That makes it visible whether a
    // revert restores the original order or just leaves a sorted list.
    addLabels(anime, {{u"a", 10}, {u"b", 10}, {u"c", 10}, {u"d", 2}});
    const auto before = labelsOf(anime);
    std::unique_ptr<MoLabelEditUndo> add(MoAnime::createAddLabelUndo(&anime, u"new", 10));
    add->perform();
    // Sorted by frame, keeping the order on one frame: the new one goes last.
    EXPECT_EQ(labelsOf(anime), (std::vector<std::pair<std::string, int>>{
                                   {"d", 2}, {"a", 10}, {"b", 10}, {"c", 10}, {"new", 10}}));
    add->revert();
    // Takes a frame, not a label, so all three labels on frame 10 go at once.
    std::unique_ptr<MoLabelEditUndo> remove(MoAnime::createDeleteLabelUndo(&anime, 10));
    remove->perform();
    EXPECT_EQ(labelsOf(anime), (std::vector<std::pair<std::string, int>>{{"d", 2}}));
    remove->revert();
    std::unique_ptr<MoLabelEditUndo> move(MoAnime::createMoveLabelUndo(&anime, 10, 1));
    move->perform();
    EXPECT_EQ(anime.labels[0]->name, UnicodeString(u"a"));
    EXPECT_EQ(anime.labels[0]->time, 1);
    move->revert();
    std::unique_ptr<MoLabelEditUndo> shift(MoAnime::createLabelEditUndo(&anime, 10, -5));
    shift->perform();
    // Only the labels on frame 10 move, to 10 - 5 = 5, while d stays on frame 2.
    EXPECT_EQ(labelsOf(anime), (std::vector<std::pair<std::string, int>>{{"d", 2}, {"a", 5}, {"b", 5}, {"c", 5}}));
    shift->revert();
    shift->perform();
    shift->revert();
    // The label is looked up afresh because the earlier commands may have replaced the objects.
    // This form removes that one label and leaves the others on its frame alone.
    std::unique_ptr<MoLabelEditUndo> removeOne(MoAnime::createDeleteLabelUndo(&anime, anime.labels[1]));
    removeOne->perform();
    EXPECT_EQ(anime.labels.size(), 3u);
    removeOne->revert();
    EXPECT_EQ(labelsOf(anime), before);
}

TEST(MoAnimeTest, LabelScalingFindsLabelsAfterTheyWereReplaced) {
    MoAnime anime;
    addLabels(anime, {{u"a", 1}, {u"b", 7}, {u"c", 10}});
    // Created before the renaming, which replaces the label objects. The record must therefore
    // find its labels again when it is performed and can't rely on pointers taken here.
    std::unique_ptr<MoScaleLabelPosUndo> toSix(MoAnime::createScaleLabelPosUndo(&anime, 11, 6));
    std::unique_ptr<MoLabelEditUndo> rename(MoAnime::createRenameLabelUndo(&anime, anime.labels[1], u"B"));
    rename->perform();
    rename->revert();   // every label object of the animation is new now
    toSix->perform();
    // Fractions are dropped and not rounded: going from 11 frames to 6 takes 7 to 3 and 1 to 0.
    EXPECT_EQ(labelsOf(anime), (std::vector<std::pair<std::string, int>>{{"a", 0}, {"b", 3}, {"c", 5}}));
    toSix->revert();
    // The old times can't be calculated back from 0, 3 and 5, so the record has to have kept them.
    EXPECT_EQ(labelsOf(anime), (std::vector<std::pair<std::string, int>>{{"a", 1}, {"b", 7}, {"c", 10}}));
    std::unique_ptr<MoScaleLabelPosUndo> double_(MoAnime::createScaleLabelPosUndo(&anime, 11, 22));
    double_->perform();
    EXPECT_EQ(anime.labels[1]->time, 14);
}

TEST(MoAnimeTest, SettingsGuidelinesAndBackgrounds) {
    MoAnime anime;
    MoAnimationSettings changed = anime.settings;
    changed.fps = 12;
    changed.sortMode = MoSortMode::z;
    // A settings command can't change the number of frames, since keys and labels would have to
    // follow. The mismatch is logged when the command is created, and performing it applies the
    // other values while the count stays at 11.
    changed.frameCount = 99;
    changed.bgSettings[1].imageDisp = false;
    MoLogRecorder log;
    std::unique_ptr<MoAnimeSettingsUndo> settings(MoAnime::createModifyUndo(&anime, &anime.settings, changed));
    EXPECT_EQ(log.count(MoLogLevel::error, u"dest_->frameCount == src_->frameCount"), 1);
    // The requests are shared by all commands, so they are emptied first to see only what this
    // perform asks for.
    MoUndoCommand::pendingRequests() = MoViewUpdateRequests();
    settings->perform();
    EXPECT_EQ(anime.settings.fps, 12);
    EXPECT_EQ(anime.settings.frameCount, 11);
    EXPECT_EQ(MoUndoCommand::pendingRequests().layoutInfoFlags, 1u);
    settings->revert();
    EXPECT_EQ(anime.settings.fps, 30);
    EXPECT_TRUE(anime.settings.bgSettings[1].imageDisp);

    anime.guidelines.push_back(new MoGuidelineParam());
    auto* fresh = new MoGuidelineParam();
    fresh->position = 40;
    // The command takes the new guideline and swaps it with the old one. The last perform shows
    // that the new one survived the revert.
    std::unique_ptr<MoAnimeGuidelineUndo> guides(MoAnime::updateAnimeGuidelineUndo(&anime, {fresh}));
    guides->perform();
    ASSERT_EQ(anime.guidelines.size(), 1u);
    EXPECT_EQ(anime.guidelines[0]->position, 40);
    guides->revert();
    EXPECT_EQ(anime.guidelines[0]->position, 0);
    guides->perform();
    EXPECT_EQ(anime.guidelines[0]->position, 40);
}

TEST(MoAnimeTest, KeyScalingAcrossTheAnimation) {
    MoTestScene scene;
    // Makes room for the doubled times, as the last key ends up on frame 20.
    scene.walk->settings.frameCount = 22;
    MoAttribute* track = scene.track(scene.walk, K::POSX);
    for (int t : {0, 5, 10}) track->addKeyframe(moMakeKey(K::POSX, t, 1.0f));
    std::map<MoPartAnime*, std::vector<MoDroppedKeys>> dropped;
    // Building the command only works out which keys would be lost and changes nothing. Three keys
    // can't fit on two frames, so something has to drop. The result is grouped by part animation,
    // which is why its size is 1.
    std::unique_ptr<MoScaleAnimeKeyPosUndo> probe(MoAnime::createScaleKeyPosUndo(scene.walk, 11, 2, &dropped));
    EXPECT_EQ(framesOf(track), (std::vector<int>{0, 5, 10}));
    EXPECT_EQ(dropped.size(), 1u);
    std::unique_ptr<MoScaleAnimeKeyPosUndo> scale(MoAnime::createScaleKeyPosUndo(scene.walk, 11, 22, nullptr));
    scale->perform();
    // The factor is the ratio of the frame counts, 22 / 11 = 2, so the key on 10 goes to 20.
    EXPECT_EQ(framesOf(track), (std::vector<int>{0, 10, 20}));
    scale->revert();
    EXPECT_EQ(framesOf(track), (std::vector<int>{0, 5, 10}));

    MoAnime empty;
    std::unique_ptr<MoOptimizeKeyUndo> none(MoAnime::createOptimizeKeyUndo(&empty, MoKeyOptimizerParams()));
    EXPECT_TRUE(none->steps.empty());
}

TEST(MoAnimeTest, Navigation) {
    MoTestScene scene;
    gController.project = new MoProject();
    gController.project->currentAnime_ = scene.walk;
    gController.project->currentPart_ = &scene.part;
    MoAnimeDecoder decoder;
    // The player gets the address of a local, so it has to be reset before the test ends.
    MoAnimePlayer::instance()->decoder = &decoder;
    addLabels(*scene.walk, {{u"a", 0}, {u"b", 10}, {u"c", 20}});
    // The position counts as whole frame 10, and the search leaves out the current frame. Taken as
    // 10.7, the label on frame 10 would be the previous one instead of the label on 0.
    decoder.currentFrame = 10.7f;
    EXPECT_EQ(MoAnimeNavigation::GetPrevLabelFrameofCurrentPart(), 0);
    EXPECT_EQ(MoAnimeNavigation::GetNextLabelFrameofCurrentPart(), 20);
    MoAnimeNavigation::AnimationMoveToNextLabel();
    EXPECT_EQ(decoder.currentFrame, 20.0f);
    // A move sets both the decoder's position and the frame that the animation remembers.
    EXPECT_EQ(scene.walk->currentFrame, 20);
    EXPECT_FALSE(MoAnimeNavigation::AnimationHasNextLabel());

    for (int t : {5, 15}) scene.track(scene.walk, K::POSX)->addKeyframe(moMakeKey(K::POSX, t, 1.0f));
    scene.track(scene.walk, K::ALPH)->addKeyframe(moMakeKey(K::ALPH, 8, 1.0f));
    decoder.currentFrame = 10;
    // The kind invalid stands for all tracks together, so the nearest key before 10 is the ALPH
    // one on 8. Restricted to POSX it is the one on 5.
    EXPECT_EQ(MoAnimeNavigation::GetPrevKeyFrameofCurrentPart(K::invalid), 8);
    EXPECT_EQ(MoAnimeNavigation::GetNextKeyFrameofCurrentPart(K::invalid), 15);
    EXPECT_EQ(MoAnimeNavigation::GetPrevKeyFrameofCurrentPart(K::POSX), 5);
    decoder.currentFrame = 15;
    EXPECT_EQ(MoAnimeNavigation::GetNextKeyFrameofCurrentPart(K::invalid), -1);

    // Without a current animation the lookups give -1, and a move leaves the decoder where it was.
    gController.project->currentAnime_ = nullptr;
    EXPECT_EQ(MoAnimeNavigation::GetPrevLabelFrameofCurrentPart(), -1);
    MoAnimeNavigation::AnimationMoveToPrevKey(K::invalid);
    EXPECT_EQ(decoder.currentFrame, 15.0f);
    MoAnimePlayer::instance()->decoder = nullptr;
    delete gController.project;
    gController.project = nullptr;
}

TEST(MoAnimeTest, DrawCallCount) {
    using namespace MoAnimeNavigation;
    DrawCallCountReset();
    // Only a change of the value counts, so three equal ones add 1.
    for (int i = 0; i < 3; ++i) SetDrawCallStats({0, 0, 0, 7});
    EXPECT_EQ(GetDrawCallCount(), 1);
    // A negative value is ignored and isn't remembered either, so the 7 that follows still equals
    // the last one and adds nothing.
    SetDrawCallStats({0, 0, 0, -1});
    SetDrawCallStats({0, 0, 0, 7});
    EXPECT_EQ(GetDrawCallCount(), 1);
    // The sequence is 7, 8, 7, 8. The first 7 repeats the last value and the other three are
    // changes, which gives 1 + 3 = 4.
    for (int i = 0; i < 4; ++i) SetDrawCallStats({0, 0, 0, i % 2 ? 8 : 7});
    EXPECT_EQ(GetDrawCallCount(), 4);
}

TEST(MoAnimeTest, ResizeScalesPositionsSizesAndVertices) {
    MoTestScene scene;
    MoKeyframe* posx = moMakeKey(K::POSX, 0, 3.0f, T::bezier);
    // The curve's end values are measured along the same axis as the key's value. They have to be
    // scaled with it, or the shape of the motion would change.
    posx->curve.startV = 1.5f;
    posx->curve.endV = -2.0f;
    scene.track(scene.walk, K::POSX)->addKeyframe(posx);
    scene.track(scene.walk, K::SIZX)->addKeyframe(moMakeKey(K::SIZX, 0, 10.0f));
    scene.track(scene.walk, K::POSY)->addKeyframe(moMakeKey(K::POSY, 0, 5.0f));
    scene.track(scene.walk, K::POSZ)->addKeyframe(moMakeKey(K::POSZ, 0, 1.0f));
    MoVertexAnime corners;
    corners.offsets[1] = MoVector2(4, 6);
    scene.track(scene.walk, K::VERT)->addKeyframe(moMakeKey(K::VERT, 0, corners));
    // Looks the value up on each call, so the checks see the current state whether a command
    // changes a value in place or replaces it.
    auto value = [&](K kind) { return scene.walk->anime(&scene.part)->keyframe(kind, 0)->value; };

    std::unique_ptr<MoResizeAnimationUndo> x2(MoAnime::createResizeAnimationUndo(scene.walk, MoVector3(2, 1, 1)));
    x2->perform();
    EXPECT_EQ(value(K::POSX)->get<float>(), 6.0f);
    EXPECT_EQ(posx->curve.startV, 3.0f);
    EXPECT_EQ(posx->curve.endV, -4.0f);
    EXPECT_EQ(value(K::SIZX)->get<float>(), 20.0f);
    EXPECT_EQ(value(K::POSY)->get<float>(), 5.0f);
    // A vertex key carries both axes in one value, so a factor of 2 for x alone has to turn (4, 6)
    // into (8, 6).
    EXPECT_EQ(value(K::VERT)->get<MoVertexAnime>().offsets[1].x, 8.0f);
    EXPECT_EQ(value(K::VERT)->get<MoVertexAnime>().offsets[1].y, 6.0f);
    x2->revert();
    EXPECT_EQ(value(K::POSX)->get<float>(), 3.0f);
    EXPECT_EQ(posx->curve.endV, -2.0f);
    EXPECT_EQ(value(K::VERT)->get<MoVertexAnime>().offsets[1].x, 4.0f);

    std::unique_ptr<MoResizeAnimationUndo> z3(MoAnime::createResizeAnimationUndo(scene.walk, MoVector3(1, 1, 3)));
    z3->perform();
    EXPECT_EQ(value(K::POSZ)->get<float>(), 3.0f);
    EXPECT_EQ(value(K::POSX)->get<float>(), 3.0f);
    EXPECT_EQ(value(K::VERT)->get<MoVertexAnime>().offsets[1].x, 4.0f);
}

TEST(MoAnimeTest, RecordsFreeWhatTheyOwnInEitherState) {
    using Factory = std::function<MoUndoCommand*(MoTestScene&)>;
    // The position in this list matters: entries 0 and 1 are treated specially in the loop below.
    const std::vector<Factory> factories = {
        [](MoTestScene& s) { return MoAnime::createAddPartAnimeUndo(s.walk, &s.part, new MoPartAnime()); },
        [](MoTestScene& s) {
            // Filled in by hand instead of through a create function. The part animation still
            // belongs to the animation here and passes to the command when that is performed.
            auto* command = new MoRemovePartAnimeUndo();
            command->anime_ = s.walk;
            command->part = &s.part;
            command->partAnime = s.walk->anime(&s.part);
            return command;
        },
        [](MoTestScene& s) { return MoAnime::createAddLabelUndo(s.walk, u"x", 3); },
        [](MoTestScene& s) { return MoAnime::updateAnimeGuidelineUndo(s.walk, {new MoGuidelineParam()}); },
        [](MoTestScene& s) { return MoAnime::createResizeAnimationUndo(s.walk, MoVector3(2, 2, 2)); },
        [](MoTestScene& s) { return MoAnime::createScaleKeyPosUndo(s.walk, 20, 5, nullptr); },
        [](MoTestScene& s) {
            // The new key isn't in the track yet. It is handed to the command, which has to free
            // it if it is destroyed after a revert.
            MoPartAnime* pa = s.walk->anime(&s.part);
            return MoPartAnime::createAddKeyframeUndo(pa, K::SCLY, pa->createKeyframe(K::SCLY, 2));
        },
        [](MoTestScene& s) { return MoPartAnime::createRemoveKeyframesUndo(s.walk->anime(&s.part), K::POSX, 0, 19); },
        [](MoTestScene& s) { return MoPartAnime::createRemoveKeyframesInRangeUndo(s.walk->anime(&s.part), 0, 9); },
    };
    // A command owns different objects depending on its state: after a revert an addition holds
    // what it added, and after a perform a removal holds what it removed. Each record is therefore
    // destroyed once in either state, where a memory checker would notice a leak or a double free.
    for (int revertToo = 0; revertToo < 2; ++revertToo)
        for (std::size_t i = 0; i < factories.size(); ++i) {
            MoTestScene scene;
            for (int t : {0, 5, 15}) scene.track(scene.walk, K::POSX)->addKeyframe(moMakeKey(K::POSX, t, 1.0f));
            // The scene's part already has an animation, so it is taken out first to give the
            // addition a free place.
            if (i == 0) delete scene.walk->removePartAnime(&scene.part, false);
            // Declared after the scene and so destroyed before it, while the animation the command
            // refers to still exists.
            std::unique_ptr<MoUndoCommand> command(factories[i](scene));
            command->perform();
            if (revertToo) command->revert();
            if (i == 1 && revertToo == 0) {
                EXPECT_EQ(scene.walk->anime(&scene.part), nullptr) << i;
            }
        }
}
