/*
 * Exercises the operations on parts: type and setting changes, renames, creation, deletion and
 * moves. The tests set the project's state first, such as the current animation, setup mode or
 * modifier keys, then call ops and read the model, the tracks and the undo count. shape() writes
 * the tree as "name<parent" words in order, so one string checks both parentage and sibling order.
 * The last test needs no scene and calls MoCollectTopParts on a bare model, to fix which parts of
 * a list stand for the others.
 */
#include "app/editing/MoPartOperations.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellRef.h"

#include "MoPartEditTestScene.h"

#include <memory>

using K = MoAttributeKind;
using T = MoPartType;
using Pos = MoTreeInsertPosition;

namespace {

class MoEditPartsTest : public MoPartEditScene {};

// ---- settings and renames ----

TEST_F(MoEditPartsTest, TypeChangesFollowTheTableAndNeverTouchTheRoot) {
    // One row of the table: a part of type from is asked to become to. A done row must add exactly
    // one undo step; a refused row must leave the type and the count alone, as when an instance is
    // asked to become an instance.
    struct Case {
        T from, to;
        bool done;
    };
    const Case cases[] = {
        {T::mesh, T::mask, false},      {T::mesh, T::normal, true},     {T::normal, T::mesh, true},
        {T::null, T::mask, false},      {T::null, T::normal, true},     {T::mask, T::normal, true},
        {T::armature, T::normal, false}, {T::instance, T::instance, false}, {T::text, T::armature, true},
        {T::camera, T::null, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each row gets a fresh part with its own name, p1, p2 and so on, so no row starts from a
        // type that an earlier one left.
        MoPart* part = add(u"p" + IntToStr(++n), nullptr, c.from);
        const std::size_t before = undoCount();
        ops.ChangePartType(part, c.to);
        EXPECT_EQ(part->type, c.done ? c.to : c.from) << int(c.from) << "->" << int(c.to);
        EXPECT_EQ(undoCount(), before + (c.done ? 1 : 0));
        if (c.done) {
            EXPECT_TRUE(undo());
            EXPECT_EQ(part->type, c.from);
        }
    }
    // The table lets an ordinary null part become normal, but the root must stay null.
    MoPart* root = pack->model->getRootPart();
    ops.ChangePartType(root, T::normal);
    EXPECT_EQ(root->type, T::null);
}

TEST_F(MoEditPartsTest, SettersRecordEvenAnUnchangedValueAndUndoAsAWhole) {
    MoPart* part = add(u"p");
    ops.ChangePartShow(part, true);
    EXPECT_EQ(undoCount(), 1u);
    ops.ChangePartLock(part, true);
    ops.ChangePartInheritRate(part, K::ALPH, 0.25f);
    ops.ChangePartFilterMode(part, MoTexFilterMode::nearest);
    EXPECT_TRUE(part->locked);
    EXPECT_EQ(part->inheritRates[int(K::ALPH)], 0.25f);
    EXPECT_EQ(part->filterMode, MoTexFilterMode::nearest);
    // Four calls made four steps. Three undos take back the filter, the rate and the lock in that
    // order; the show step stays applied, and the pack still counts as modified.
    EXPECT_TRUE(undo());
    EXPECT_TRUE(undo());
    EXPECT_TRUE(undo());
    EXPECT_FALSE(part->locked);
    EXPECT_EQ(part->inheritRates[int(K::ALPH)], MoPart().inheritRates[int(K::ALPH)]);
    EXPECT_EQ(part->filterMode, MoTexFilterMode::linear);
    EXPECT_TRUE(pack->modified);
}

TEST_F(MoEditPartsTest, InheritResetIsRecordedOnThePartsOwnPack) {
    // The part lives in the second pack, so its step must be counted there and not in the scene's
    // usual pack.
    MoAnimePack* other = addPack(u"b");
    addAnime(other, u"idle", false);
    MoPart* part = add(u"q", nullptr, T::normal, other);
    part->inheritType = MoInheritType::self;
    part->inheritRates[int(K::POSX)] = 0.5f;
    ops.InitializePartInheritSettings(part);
    EXPECT_EQ(part->inheritType, MoPart().inheritType);
    EXPECT_EQ(part->inheritRates[int(K::POSX)], 1.0f);
    EXPECT_EQ(undoCount(other), 1u);
    EXPECT_EQ(undoCount(pack), 0u);
    // A root's default is to take nothing from above: self, as a new model's.
    MoPart* root = other->model->getRootPart();
    // Puts the root in a state it does not start with, so the reset has something to change. An
    // ordinary part goes back to the default of a new MoPart, the root to self.
    root->inheritType = MoInheritType::parent;
    ops.InitializePartInheritSettings(root);
    EXPECT_EQ(root->inheritType, MoInheritType::self);
    EXPECT_FALSE(root->modifiedInheritance());
}

TEST_F(MoEditPartsTest, RenamingAPartMakesATakenNameUniqueAndUndoGivesTheOldOneBack) {
    MoPart* arm = add(u"arm");
    MoPart* leg = add(u"leg");
    EXPECT_TRUE(ops.RenamePart(u"arm", leg));
    EXPECT_NE(leg->name, u"arm");
    // SubString counts from 1, so this takes the first four characters. Only the prefix is fixed;
    // what follows the underscore is left open.
    EXPECT_EQ(leg->name.SubString(1, 4), u"arm_");
    // Finding the part by name checks that the model's lookup follows the rename, and the same is
    // asked again after the undo.
    EXPECT_EQ(pack->model->findPart(leg->name), leg);
    EXPECT_TRUE(undo());
    EXPECT_EQ(leg->name, u"leg");
    EXPECT_EQ(pack->model->findPart(u"leg"), leg);
    EXPECT_EQ(arm->name, u"arm");

    // The current part by default; refused without an animation or a model.
    project->currentPart_ = arm;
    EXPECT_TRUE(ops.RenamePart(u"hand", nullptr));
    EXPECT_EQ(arm->name, u"hand");
    // A part that was never added to a model: the rename is refused and reported once.
    MoPart loose;
    loose.name = u"loose";
    MoLogRecorder log;
    EXPECT_FALSE(ops.RenamePart(u"x", &loose));
    EXPECT_EQ(log.matching(MoLogLevel::error, u"Failed to change part's name").size(), 1u);
    project->currentAnime_ = nullptr;
    EXPECT_FALSE(ops.RenamePart(u"y", leg));
}

TEST_F(MoEditPartsTest, RenamingTheAnimationReplacesCharactersFileNamesRefuse) {
    // Both the slash and the colon become underscores, and the pack must find the animation under
    // the changed name.
    EXPECT_TRUE(ops.RenameAnimation(u"a/b:c"));
    EXPECT_EQ(walk->name, u"a_b_c");
    EXPECT_EQ(pack->anime(u"a_b_c"), walk);
    EXPECT_TRUE(undo());
    EXPECT_EQ(walk->name, u"walk");
    EXPECT_EQ(pack->anime(u"walk"), walk);
    project->currentAnime_ = nullptr;
    EXPECT_FALSE(ops.RenameAnimation(u"x"));
}

// ---- creating ----

TEST_F(MoEditPartsTest, NewPartsAreNamedFromTheCellOrNumbered) {
    MoCell cell;
    cell.name = u"eye";
    // Without a name or a cell the parts are numbered from part_1; with a cell its name is used as
    // it stands, here without a number.
    MoPart* first = ops.CreatePart(u"", T::normal, nullptr, Pos(-1), nullptr, nullptr, nullptr);
    MoPart* second = ops.CreatePart(u"", T::normal, nullptr, Pos(-1), nullptr, nullptr, nullptr);
    MoPart* fromCell = ops.CreatePart(u"", T::normal, nullptr, Pos(-1), &cell, nullptr, nullptr);
    ASSERT_TRUE(first && second && fromCell);
    EXPECT_EQ(first->name, u"part_1");
    EXPECT_EQ(second->name, u"part_2");
    EXPECT_EQ(fromCell->name, u"eye");
    // Each creation is one step; the part leaves and comes back as itself.
    EXPECT_EQ(undoCount(), 3u);
    EXPECT_TRUE(undo());
    EXPECT_FALSE(pack->model->isRegistered(fromCell));
    EXPECT_TRUE(redo());
    EXPECT_EQ(pack->model->findPart(u"eye"), fromCell);
    // Without a current animation nothing is created and the result is null.
    project->currentAnime_ = nullptr;
    EXPECT_EQ(ops.CreatePart(u"", T::normal, nullptr, Pos(-1), nullptr, nullptr, nullptr), nullptr);
}

TEST_F(MoEditPartsTest, NewPartsGoUnderTheRootNeverBesideIt) {
    MoPart* a = add(u"a");
    MoPart* root = pack->model->getRootPart();
    // A position of -1 leaves the place to the operation: first under the root when no part is
    // given, as here ahead of a, and under the given part otherwise. A passed name is only a base,
    // so "first" becomes first_1.
    ops.CreatePart(u"first", T::normal, nullptr, Pos(-1), nullptr, nullptr, nullptr);
    // The root can have no sibling, so "before the root" turns into its last child.
    ops.CreatePart(u"before", T::normal, root, Pos::Before, nullptr, nullptr, nullptr);
    ops.CreatePart(u"child", T::normal, a, Pos(-1), nullptr, nullptr, nullptr);
    EXPECT_EQ(shape(), "root< first_1<root a<root child_1<a before_1<root ");
}

TEST_F(MoEditPartsTest, FirstKeysOfANewPart) {
    MoCell cell;
    cell.name = u"eye";
    // Only the component that is not zero gets a key: none for x, one with 5 for y.
    const MoVector2 local(0.0f, 5.0f);
    MoPart* part = ops.CreatePart(u"", T::normal, nullptr, Pos(-1), &cell, nullptr, &local);
    ASSERT_NE(walk->anime(part), nullptr);
    EXPECT_NE(key(walk, part, K::CELL, 0), nullptr);
    EXPECT_EQ(key(walk, part, K::POSX, 0), nullptr);
    ASSERT_NE(key(walk, part, K::POSY, 0), nullptr);
    EXPECT_EQ(key(walk, part, K::POSY, 0)->value->get<float>(), 5.0f);
    // The whole creation is one step.
    EXPECT_EQ(undoCount(), 1u);
    EXPECT_TRUE(undo());
    EXPECT_EQ(walk->anime(part), nullptr);

    // A local position alone, without default kinds, makes no part animation.
    MoPart* bare = ops.CreatePart(u"bare", T::normal, nullptr, Pos(-1), nullptr, nullptr, &local);
    EXPECT_EQ(walk->anime(bare), nullptr);
}

TEST_F(MoEditPartsTest, ADropPointGivesPositionKeysAtTheFrameTheModifierAsks) {
    // Whole numbers are made by cutting towards zero: 9.7 moved by the camera is 10.7 and gives
    // 10, not 11, and -3.2 gives -3, not -4.
    project->settings_.restrictXYAsInteger = true;
    walk->currentFrame = 7;
    MoEditOperations::viewToLayoutPos = [](const MoVector2& view) { return MoVector2(view.x + 1.0f, view.y); };
    const MoVector2 drop(9.7f, -3.2f);   // the camera moves it by one
    MoLogRecorder log;
    MoPart* atZero = ops.CreatePart(u"", T::normal, nullptr, Pos(-1), nullptr, &drop, nullptr);
    // With the command key held the position keys go to the current frame, 7, instead of frame 0.
    services.modifiers = TShiftState{ssCommand};
    MoPart* atCurrent = ops.CreatePart(u"", T::normal, nullptr, Pos(-1), nullptr, &drop, nullptr);
    // The hook is shared by the whole class, so it has to be cleared or later tests would convert
    // their points through it.
    MoEditOperations::viewToLayoutPos = nullptr;
    ASSERT_NE(key(walk, atZero, K::POSX, 0), nullptr);
    EXPECT_EQ(key(walk, atZero, K::POSX, 0)->value->get<float>(), 10.0f);
    EXPECT_EQ(key(walk, atZero, K::POSY, 0)->value->get<float>(), -3.0f);
    EXPECT_NE(key(walk, atCurrent, K::POSX, 7), nullptr);
    EXPECT_EQ(key(walk, atCurrent, K::POSX, 0), nullptr);
    // Without a player the missing state is reported; the keys are still made.
    EXPECT_EQ(log.matching(MoLogLevel::error, u"animeState").size(), 2u);
}

TEST_F(MoEditPartsTest, KeysMadeInTheSetupAnimationDoNotInterpolate) {
    project->currentAnime_ = setup;
    // The default kinds alone are enough to give a new part keys, without a cell or a position.
    project->settings_.defaultSetAttributes = {K::POSX, K::ALPH};
    MoPart* part = ops.CreatePart(u"", T::normal, nullptr, Pos(-1), nullptr, nullptr, nullptr);
    ASSERT_NE(key(setup, part, K::POSX, 0), nullptr);
    EXPECT_EQ(key(setup, part, K::POSX, 0)->ipType, MoInterpolationType::none);
    // If the hook stayed set, the part made in walk below would also get keys without
    // interpolation.
    EXPECT_EQ(MoPartAnime::onCreateKey, nullptr);
    project->currentAnime_ = walk;
    MoPart* other = ops.CreatePart(u"", T::normal, nullptr, Pos(-1), nullptr, nullptr, nullptr);
    ASSERT_NE(key(walk, other, K::POSX, 0), nullptr);
    EXPECT_NE(key(walk, other, K::POSX, 0)->ipType, MoInterpolationType::none);
}

// ---- deleting and moving ----

TEST_F(MoEditPartsTest, BonesAreDeletedOnlyInSetupModeTogetherWithTheBindingsOnThem) {
    MoPart* bone = add(u"bone", nullptr, T::armature);
    // Bindings refer to bones by index, not by pointer: this 0 and the influence's boneIndex of 0
    // are what tie the mesh to the bone.
    bone->boneIndex = 0;
    MoPart* mesh = add(u"mesh", nullptr, T::mesh);
    mesh->meshBind.bindInfos.resize(1);
    MoMeshBindInfo::VerticesParam influence;
    influence.weight = 100;
    influence.boneIndex = 0;
    mesh->meshBind.bindInfos[0].params.push_back(influence);
    mesh->meshBind.bindInfos[0].isBind = true;
    ASSERT_TRUE(mesh->meshBind.isBoneBinded(0));
    std::vector<MoProjectItem*> items{bone};

    {
        // Answers OK, yet the bone must survive: outside setup mode the message is a refusal and
        // not a question. The inner scope ends the presenter before the real deletion.
        MoRecordingMessagePresenter presenter(MoQueryResult::OK);
        ops.DeleteParts(&items, nullptr);
        ASSERT_EQ(presenter.requests().size(), 1u);
        EXPECT_EQ(presenter.requests()[0].textId, u"Message_WarningJointPartDelete");
        EXPECT_EQ(undoCount(), 0u);
        EXPECT_TRUE(pack->model->isRegistered(bone));
    }

    project->setupMode_ = true;
    const std::string before = shape();
    ops.DeleteParts(&items, nullptr);
    EXPECT_FALSE(pack->model->isRegistered(bone));
    EXPECT_FALSE(mesh->meshBind.isBoneBinded());
    // Removing the bone and its binding is one step, so one undo has to restore both the tree and
    // the mesh's binding.
    EXPECT_EQ(undoCount(), 1u);
    EXPECT_TRUE(undo());
    EXPECT_EQ(shape(), before);
    EXPECT_TRUE(mesh->meshBind.isBoneBinded(0));
}

TEST_F(MoEditPartsTest, DeletingTakesWholeSubtreesAndNothingWithoutParts) {
    MoPart* a = add(u"a");
    MoPart* a1 = add(u"a1", a);
    add(u"b");
    std::vector<MoProjectItem*> none;
    ops.DeleteParts(&none, nullptr);
    ops.DeleteParts(nullptr, nullptr);   // nothing selected
    EXPECT_EQ(undoCount(), 0u);
    // A child listed ahead of its parent, and the root besides. Deleting a takes a1 along, which
    // must not be handled twice, and the root is passed over, so only b is left under it.
    std::vector<MoProjectItem*> items{a1, a, pack->model->getRootPart()};
    ops.DeleteParts(&items, nullptr);
    EXPECT_EQ(shape(), "root< b<root ");
    EXPECT_TRUE(undo());
    // The undo also restores the order: a comes back ahead of b, with a1 under it.
    EXPECT_EQ(shape(), "root< a<root a1<a b<root ");
}

TEST_F(MoEditPartsTest, MovingIsOneUndoStep) {
    MoPart* a = add(u"a");
    MoPart* b = add(u"b");
    ops.MoveParts(b, Pos::LastChild, {a});
    EXPECT_EQ(shape(), "root< b<root a<b ");
    // Leaving one parent and joining another is recorded together.
    EXPECT_EQ(undoCount(), 1u);
    EXPECT_TRUE(undo());
    EXPECT_EQ(shape(), "root< a<root b<root ");
}

// The order of the list matters: a part is left out only when one above it has already been taken.
TEST(MoPartOperationsTest, TopPartsKeepAParentBeforeItsChildOnce) {
    MoModel model;
    // Builds the chain root, p, c, g; a null parent puts the part under the root, as the root
    // cases below rely on.
    auto make = [&model](const char16_t* name, MoPart* parent) {
        auto* part = new MoPart();
        part->name = name;
        model.addPart(parent, part, 3);
        return part;
    };
    MoPart* p = make(u"p", nullptr);
    MoPart* c = make(u"c", p);
    MoPart* g = make(u"g", c);
    MoPart* root = model.getRootPart();
    struct Case {
        std::vector<MoPart*> in;
        bool subtrees, allowRoot;
        std::vector<MoPart*> out;
    };
    // For {c, p} without subtrees both stay, since c was taken before p. With subtrees c brings g,
    // then p is added without repeating them: {c, g, p}. The root is skipped unless allowed, and
    // when allowed it covers p.
    const Case cases[] = {
        {{p, c}, false, false, {p}},
        {{c, p}, false, false, {c, p}},
        {{p, c}, true, false, {p, c, g}},
        {{c, p}, true, false, {c, g, p}},
        {{root, p}, false, false, {p}},
        {{root, p}, false, true, {root}},
        {{}, true, true, {}},
    };
    for (const Case& k : cases) {
        std::vector<MoPart*> out;
        MoCollectTopParts(out, &k.in, k.subtrees, k.allowRoot);
        EXPECT_EQ(out, k.out);
    }
}

} // namespace

