/*
 * Checks how parts are copied, cut, duplicated and pasted, and what each of these leaves on the
 * undo history. The base fixture turns parts into clipboard entries twice, one set for the
 * clipboard and one to hand straight to PasteParts, so that a paste can be tested from either
 * source. A second fixture adds the timeline selection that CopyParts and DuplicateParts work on.
 * The tests then read the outcome from the model tree, the part animations and the undo count. The
 * last one chains edits of several kinds on a pack read from a file and compares the saved
 * documents.
 */
#include "app/foundation/MoClipboard.h"
#include "app/clipboard/MoPartAnimeClipboardData.h"

#include "app/settings/MoOptions.h"

#include "MoPartEditTestScene.h"
#include "MoTimelineSelectionFake.h"
#include "tests/app/foundation/MoFixtureRead.h"
#include "tests/app/foundation/MoTestClipboardBlock.h"

#include <cstdlib>
#include <memory>
#include <optional>

using K = MoAttributeKind;
using T = MoPartType;
using Pos = MoTreeInsertPosition;

namespace {

// The clipboard block is taken after the base scene is up and given back before the scene goes.
// The clipboard is emptied while the block is still held.
class MoEditClipboardTest : public MoPartEditScene {
protected:
    void SetUp() override {
        MoPartEditScene::SetUp();
        clipboardBlock_.emplace("MoEditPartsTest");
    }
    void TearDown() override {
        MoClipboard::instance().clear();
        clipboardBlock_.reset();
        // The entries are raw pointers owned by the fixture, so they are freed here. The set given
        // to the clipboard is a separate one and is not touched by this loop.
        for (MoPartAnimeClipboardData* entry : entries) delete entry;
        MoPartEditScene::TearDown();
    }
    // Entries of the parts as a copy makes them, put on the clipboard too.
    void copyToClipboard(const std::vector<MoPart*>& parts, MoAnime* anime) {
        // Two sets are made from the same parts: a test may pass its own entries to PasteParts or
        // pass null to have the clipboard read, and neither set shares entry objects with the
        // other.
        std::vector<MoPartAnimeClipboardData*> onClipboard;
        MoPart* reference = MoPartAnimeClipboardData::createFromParts(onClipboard, parts, parts.front(), anime);
        MoClipboard::instance().copy(onClipboard, reference);
        MoPartAnimeClipboardData::createFromParts(entries, parts, parts.front(), anime);
    }
    std::vector<MoPartAnimeClipboardData*> entries;
    std::optional<MoTestClipboardBlock> clipboardBlock_;
};

// A timeline selection of the parts, the first one active.
class MoEditSelectionClipboardTest : public MoEditClipboardTest {
protected:
    // Keeps the timeline's active part and the project's current part the same, and sets both to
    // null for an empty selection.
    void select(const std::vector<MoPart*>& parts) {
        timeline.rows = parts;
        timeline.active = parts.empty() ? nullptr : parts.front();
        project->currentPart_ = timeline.active;
    }
    MoTimelineSelectionFake timeline;
};

TEST_F(MoEditSelectionClipboardTest, CopyTakesTheRootAlongButCutLeavesItInTheModel) {
    MoPart* root = pack->model->getRootPart();
    MoPart* a = add(u"a");
    MoPart* a1 = add(u"a1", a);
    select({root, a, a1});
    // The first argument tells a cut from a copy: false here, true in the second half. A copy
    // changes no part, hence no undo step.
    ops.CopyParts(false, true, true);
    EXPECT_EQ(MoEditOperations::partCopy_.parts, (std::vector<MoPart*>{root, a, a1}));
    EXPECT_EQ(MoClipboard::instance().get().size(), 3u);
    EXPECT_EQ(undoCount(), 0u);

    // The root is selected again but comes last, so the active part is one that the cut may take.
    select({a, a1, root});
    ops.CopyParts(true, true, true);
    EXPECT_EQ(MoEditOperations::partCopy_.parts, (std::vector<MoPart*>{a, a1}));
    EXPECT_EQ(MoClipboard::instance().type(), static_cast<int>(MoClassId::partAndAnime));
    // shape() writes each part as name<parent, in list order, with nothing after the sign for the
    // root. Only the root is left here, so a and a1 were both cut.
    EXPECT_EQ(shape(), "root< ");
    EXPECT_TRUE(undo());
    EXPECT_EQ(shape(), "root< a<root a1<a ");

    // What was cut pastes back, with its part animations.
    project->currentPart_ = nullptr;
    // Null entries, animation and destination with position -1 leave every choice to the defaults.
    // The undo above brought a back, so its name is in use and the pasted part becomes a_1.
    EXPECT_TRUE(ops.PasteParts(nullptr, nullptr, nullptr, Pos(-1), true));
    MoPart* pasted = pack->model->findPart(u"a_1");
    ASSERT_NE(pasted, nullptr);
    EXPECT_NE(walk->anime(pasted), nullptr);
}

TEST_F(MoEditSelectionClipboardTest, BonesAreDuplicatedInSetupModeOnly) {
    MoPart* bone = add(u"bone", nullptr, T::armature);
    select({bone});
    ops.DuplicateParts(true);
    // Outside setup mode the bone is refused with a beep and no undo step; the same call goes
    // through once the mode is on.
    EXPECT_EQ(services.beeps, 1);
    EXPECT_EQ(undoCount(), 0u);
    project->setupMode_ = true;
    ops.DuplicateParts(true);
    EXPECT_EQ(undoCount(), 1u);
    // The root, the bone and its duplicate.
    EXPECT_EQ(pack->model->getPartList().size(), 3u);
}

TEST_F(MoEditSelectionClipboardTest, DuplicatesLoseBoneWeightsAndGetKeysInTheOtherAnimations) {
    MoOptions options;
    options.setValue(u"edit.SetDefaultKeysForOtherAnimesWhenAddingPart", true);
    gOptions = &options;
    // The option puts keys for these attributes into the other animations, so POSX is the one
    // looked for in run below.
    project->settings_.defaultSetAttributes = {K::POSX};
    MoPart* mesh = add(u"mesh", nullptr, T::mesh);
    mesh->meshBind.bindInfos.resize(1);
    mesh->meshBind.bindInfos[0].params.resize(1);
    mesh->meshBind.bindInfos[0].params[0].weight = 100;
    mesh->meshBind.bindInfos[0].isBind = true;
    {
        // Taking the part animations away is not recorded, so the undo count below is that of the
        // duplication alone. With no animation of the mesh in run, whatever the copy has there
        // comes from the option and not from the original.
        MoUndoRecordingGuard off;
        run->removePartAnime(mesh, true);
        setup->removePartAnime(mesh, true);
    }
    select({mesh});
    ops.DuplicateParts(true);
    // Reset before the first ASSERT: a failing one returns at once, and the global would be left
    // pointing at the local options.
    gOptions = nullptr;
    MoPart* copy = pack->model->findPart(u"mesh_1");
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->meshBind.bindInfos.empty());
    EXPECT_FALSE(mesh->meshBind.bindInfos.empty());
    EXPECT_NE(walk->anime(copy), nullptr);
    ASSERT_NE(run->anime(copy), nullptr);
    EXPECT_NE(key(run, copy, K::POSX, 0), nullptr);
    // The setup animation is left out when the other animations get their default keys.
    EXPECT_EQ(setup->anime(copy), nullptr);
    EXPECT_EQ(undoCount(), 1u);
    EXPECT_TRUE(undo());
    EXPECT_EQ(pack->model->findPart(u"mesh_1"), nullptr);
    // Undo has to take out the part animation made in run as well, not just the part.
    EXPECT_EQ(run->animes.count(copy), 0u);
}

TEST_F(MoEditClipboardTest, PastingBesideTheRootPutsThePartsFirstUnderIt) {
    MoPart* a = add(u"a");
    add(u"b");
    copyToClipboard({a}, walk);
    MoPart* root = pack->model->getRootPart();
    for (Pos position : {Pos::Before, Pos::After}) {
        EXPECT_TRUE(ops.PasteParts(&entries, nullptr, root, position, true));
        ASSERT_GE(pack->model->getPartList().size(), 2u);
        // Index 0 is the root, so index 1 is the first part under it. The size check above keeps
        // this access in range.
        MoPart* pasted = pack->model->getPartList()[1];
        EXPECT_EQ(pasted->parentPart(), root);
        // If nothing were pasted, a itself would stand at index 1 and pass the parent check.
        EXPECT_NE(pasted, a);
        EXPECT_NE(walk->anime(pasted), nullptr);
        // Each round is undone, so After starts from the same tree as Before.
        EXPECT_TRUE(undo());
    }
    EXPECT_EQ(shape(), "root< a<root b<root ");
}

TEST_F(MoEditClipboardTest, PasteDefaultsToBeforeTheCurrentPartAndTheClipboardEntries) {
    MoPart* a = add(u"a");
    MoPart* b = add(u"b");
    copyToClipboard({a}, walk);
    project->currentPart_ = b;
    EXPECT_TRUE(ops.PasteParts(nullptr, nullptr, nullptr, Pos(-1), true));
    // The copy a_1 lands directly ahead of b, the current part, which shows both defaults at once:
    // destination and position.
    EXPECT_EQ(shape(), "root< a<root a_1<root b<root ");
}

TEST_F(MoEditClipboardTest, KeysBeyondTheEndLengthenAnOrdinaryAnimationFirst) {
    MoPart* a = add(u"a");
    MoPart* b = add(u"b");
    setKey(walk, a, K::POSX, 10, 1.0f);
    setKey(walk, b, K::POSX, 20, 2.0f);
    copyToClipboard({b}, walk);
    // A key on frame 10 needs 11 frames, counted from 0. The copied key of b sits on frame 20, so
    // the paste must raise the count to 21.
    ASSERT_EQ(walk->settings.frameCount, 11);
    EXPECT_TRUE(ops.PasteParts(&entries, nullptr, a, Pos::After, true));
    EXPECT_EQ(walk->settings.frameCount, 21);
    // The key a had on the old last frame 10 has its counterpart on the new last frame 20; undo
    // brings back the one on 10.
    EXPECT_NE(key(walk, a, K::POSX, 20), nullptr);
    // Lengthening and pasting form one undo step, so one undo restores the frame count too.
    EXPECT_EQ(undoCount(), 1u);
    EXPECT_TRUE(undo());
    EXPECT_EQ(walk->settings.frameCount, 11);
    EXPECT_NE(key(walk, a, K::POSX, 10), nullptr);

    // The setup animation is the exception: it keeps its single frame although the same entries
    // reach frame 20.
    setup->settings.frameCount = 1;
    EXPECT_TRUE(ops.PasteParts(&entries, setup, a, Pos::After, true));
    EXPECT_EQ(setup->settings.frameCount, 1);
}

TEST_F(MoEditClipboardTest, PastingAnInstanceCycleBeepsAndChangesNothing) {
    MoPart* a = add(u"a");
    MoPart* instance = add(u"inst", nullptr, T::instance);
    instance->setRefAnime_(run);   // an animation of the destination pack
    // The harmless part a is copied along, so the check covers the whole paste being refused and
    // not only the instance.
    copyToClipboard({a, instance}, walk);
    const std::string before = shape();
    EXPECT_FALSE(ops.PasteParts(&entries, nullptr, a, Pos::After, true));
    EXPECT_EQ(services.beeps, 1);
    EXPECT_EQ(shape(), before);
    EXPECT_EQ(undoCount(), 0u);
}

TEST_F(MoEditClipboardTest, PasteWithoutADestinationIsReportedAndChangesNothing) {
    MoPart* a = add(u"a");
    copyToClipboard({a}, walk);
    MoAnime bare;   // an animation without a model
    bare.animePack = pack;
    MoLogRecorder log;
    // No destination part is passed and the animation has no model to supply one, so the error
    // names destPart itself.
    EXPECT_FALSE(ops.PasteParts(&entries, &bare, nullptr, Pos(-1), true));
    EXPECT_EQ(log.matching(MoLogLevel::error, u"destPart").size(), 1u);

    MoPart detached;
    // Here a destination is given but belongs to no model, which is a separate check with its own
    // message.
    EXPECT_FALSE(ops.PasteParts(&entries, walk, &detached, Pos::After, true));
    EXPECT_EQ(log.matching(MoLogLevel::error, u"destPart->model").size(), 1u);
    EXPECT_EQ(undoCount(), 0u);
}

TEST_F(MoEditClipboardTest, PastedMeshesLoseTheirBoneWeights) {
    MoPart* mesh = add(u"mesh", nullptr, T::mesh);
    mesh->meshBind.bindInfos.resize(1);
    mesh->meshBind.bindInfos[0].params.resize(1);
    mesh->meshBind.bindInfos[0].params[0].weight = 100;
    mesh->meshBind.bindInfos[0].isBind = true;
    copyToClipboard({mesh}, walk);
    EXPECT_TRUE(ops.PasteParts(&entries, nullptr, mesh, Pos::After, true));
    MoPart* pasted = pack->model->findPart(u"mesh_1");
    ASSERT_NE(pasted, nullptr);
    EXPECT_TRUE(pasted->meshBind.bindInfos.empty());
    EXPECT_FALSE(mesh->meshBind.bindInfos.empty());
}

// Edits of every kind on a pack read from a file, all undone, leave the
// saved document as it was.
TEST_F(MoEditClipboardTest, UndoingEveryPartEditGivesTheSameDocumentBack) {
    // The test fails, rather than being skipped, when the variable is not set.
    const char* data = std::getenv("MOTILOOM_TEST_DATA");
    ASSERT_NE(data, nullptr);
    MoTestFolder folder;
    MoAnimePack* hero = nullptr;
    const bool read = moReadFixture([&] {
        hero = MoAnimePack::createFromFile(UnicodeString(std::string(data) + "/model/anipack/hero.moae"));
        return !hero->loadFailed;
    }, {u"name:exportPath ", u"CellMapFileDoesNotExist"});   // a pack alone, its optional elements left out
    ASSERT_TRUE(read);
    hero->path = u"hero.moae";
    project->addAnimePack(hero);
    MoAnime* heroWalk = hero->anime(u"walk");
    ASSERT_NE(heroWalk, nullptr);
    project->currentAnime_ = heroWalk;
    // The baseline is saved from the loaded pack, not taken from the fixture file, so both sides
    // of the final comparison come from the same writer.
    ASSERT_TRUE(hero->saveToFile(folder.path("before.moae"), MoDocumentBase::defaultIoOptions, false));

    MoModel* model = hero->model;
    MoPart* body = model->findPart(u"body");
    MoPart* bone = model->findPart(u"bone");
    ASSERT_TRUE(body && bone);
    const MoVector2 local(3.0f, 4.0f);
    MoPart* arm = ops.CreatePart(u"arm", T::normal, body, Pos::LastChild, nullptr, nullptr, &local);
    ASSERT_NE(arm, nullptr);
    ops.MoveParts(model->getRootPart(), Pos::LastChild, {arm});
    ops.RenamePart(u"torso", body);
    ops.ChangePartShow(body, false);
    ops.ChangePartType(arm, T::mesh);
    copyToClipboard({arm}, heroWalk);
    EXPECT_TRUE(ops.PasteParts(&entries, nullptr, bone, Pos::After, true));
    std::vector<MoProjectItem*> doomed{body};
    ops.DeleteParts(&doomed, nullptr);
    // Only body is listed for deletion, yet inst must be gone as well.
    EXPECT_EQ(model->findPart(u"inst"), nullptr);
    // Create, move, rename, show, type, paste and delete make one step each; copying adds none.
    EXPECT_EQ(undoCount(hero), 7u);

    // undo() returns false once nothing is left, which ends the loop with all seven steps taken
    // back.
    while (hero->undoBuffer()->undo()) {
    }
    ASSERT_TRUE(hero->saveToFile(folder.path("after.moae"), MoDocumentBase::defaultIoOptions, false));
    EXPECT_EQ(moReadFile(folder.file("after.moae")), moReadFile(folder.file("before.moae")));
}

} // namespace
