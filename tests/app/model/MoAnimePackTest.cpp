/*
 * Exercises the animation pack, which holds a model and a set of named animations: its initial
 * state, free names, renaming, removal, the modified mark and the reference walk. Each test builds
 * its own pack, changes it and then looks animations up by name to see what it holds. Names must
 * stay distinct for that lookup, so creation adds a number to a taken name, while renaming refuses
 * it and offers a free one.
 */
#include "app/model/MoModel.h"

#include "MoAnimeTestUtil.h"
#include "MoModelTestUtil.h"

#include <memory>

TEST(MoAnimePackTest, ANewPack) {
    MoAnimePack pack;
    // Asserted rather than expected, because the next lines dereference the model.
    ASSERT_NE(pack.model, nullptr);
    EXPECT_EQ(pack.model->rootPart->name, UnicodeString(u"root"));
    EXPECT_EQ(pack.model->ownerPack, &pack);
    EXPECT_TRUE(pack.animes_.empty());
    EXPECT_TRUE(pack.cellmapNames_.empty());
    EXPECT_EQ(pack.classId, MoClassId::animePack);
    EXPECT_EQ(pack.fileFilter(), UnicodeString(u"Animation files (*.moae)|*.moae"));
    EXPECT_NE(pack.undoBuffer(), nullptr);
}

TEST(MoAnimePackTest, CreatedAnimationsGetFreeNames) {
    MoAnimePack pack;
    // An empty name becomes anime_ with the first free number, while a given name is kept unless
    // it is taken.
    EXPECT_EQ(pack.createAnime(u"", true, false)->name, UnicodeString(u"anime_1"));
    EXPECT_EQ(pack.createAnime(u"", true, false)->name, UnicodeString(u"anime_2"));
    EXPECT_EQ(pack.createAnime(u"walk", true, false)->name, UnicodeString(u"walk"));
    EXPECT_EQ(pack.createAnime(u"walk", true, false)->name, UnicodeString(u"walk_1"));
    MoAnime* setup = pack.createAnime(u"Setup", true, true);
    EXPECT_TRUE(setup->isSetup);
    // A setup animation is a single frame, so its end is frame 0, and its root part already has a
    // HIDE key there.
    EXPECT_EQ(setup->settings.frameCount, 1);
    EXPECT_EQ(setup->settings.endFrame, 0);
    const MoPartAnime* root = setup->anime(pack.model->rootPart);
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->keyframe(MoAttributeKind::HIDE, 0), nullptr);
    EXPECT_EQ(pack.getSetupAnimation(), setup);

    // Not added: the caller owns it, and the pack is unchanged.
    std::unique_ptr<MoAnime> loose(pack.createAnime(u"loose", false, false));
    EXPECT_EQ(pack.anime(u"loose"), nullptr);
}

TEST(MoAnimePackTest, UniqueNamesAreAtMost32Characters) {
    MoAnimePack pack;
    const struct {
        const char16_t* taken;
        const char16_t* next;
    } cases[] = {{u"walk_01", u"walk_02"}, {u"walk_9", u"walk_10"}, {u"a_b", u"a_b_1"}};
    for (const auto& c : cases) {
        pack.createAnime(c.taken, true, false);
        EXPECT_EQ(pack.getUniqueAnimeName(c.taken, false), UnicodeString(c.next));
    }
    // With true, even an unused name gets a suffix.
    EXPECT_EQ(pack.getUniqueAnimeName(u"free", true), UnicodeString(u"free_1"));
    const UnicodeString name32(u"abcdefghijabcdefghijabcdefghijab");
    pack.createAnime(name32, true, false);
    // The suffix takes 2 of the 32 characters, so 30 of the name remain. SubString counts from 1.
    EXPECT_EQ(pack.getUniqueAnimeName(name32, false), name32.SubString(1, 30) + u"_1");
    const UnicodeString name40 = name32 + u"abcdefgh";
    pack.createAnime(name40, true, false);
    // The suffix is _1 again, since the earlier call only answered a name and added nothing to the
    // pack.
    const UnicodeString unique40 = pack.getUniqueAnimeName(name40, false);
    EXPECT_EQ(unique40.Length(), 32);
    EXPECT_EQ(unique40.SubString(31, 2), UnicodeString(u"_1"));
}

TEST(MoAnimePackTest, RenamingAndRemoving) {
    MoAnimePack pack;
    MoAnime* a = pack.createAnime(u"a", true, false);
    MoAnime* b = pack.createAnime(u"b", true, false);
    MoAnime* c = pack.createAnime(u"c", true, false);
    UnicodeString suggestion;
    // An animation's own current name counts as taken too.
    EXPECT_FALSE(a->setName(u"a", &suggestion));
    EXPECT_EQ(suggestion, UnicodeString(u"a_1"));
    EXPECT_TRUE(c->setName(u"c2", nullptr));
    EXPECT_EQ(pack.anime(u"c2"), c);
    EXPECT_EQ(pack.anime(u"c"), nullptr);
    c->setName(u"c", nullptr);

    auto taken = std::make_unique<MoAnime>();
    taken->name = u"a";
    pack.addAnime(taken.get());
    // The name still finds the first holder, and the test keeps ownership of the second.
    EXPECT_EQ(pack.anime(u"a"), a);

    // The answer is the previous animation in name order, or the next one when the first is
    // removed, and null once none is left. With false the removed animation stays alive, so it can
    // be added again.
    EXPECT_EQ(pack.removeAnime(b, false), a);
    pack.addAnime(b);
    EXPECT_EQ(pack.removeAnime(a, false), b);
    pack.addAnime(a);
    EXPECT_EQ(pack.removeAnime(c, true), b);
    EXPECT_EQ(pack.removeAnime(a, true), b);
    EXPECT_EQ(pack.removeAnime(b, true), nullptr);

    MoLogRecorder log;
    MoAnime stranger;
    EXPECT_EQ(pack.removeAnime(&stranger, false), nullptr);
    EXPECT_EQ(log.count(MoLogLevel::error, u"it != animes_.end()"), 1);
}

TEST(MoAnimePackTest, ClearingTheModifiedMarkReachesTheContents) {
    MoAnimePack pack;
    MoAnime* a = pack.createAnime(u"a", true, false);
    pack.setDirty(true);
    a->setDirty(true);
    pack.model->setDirty(true);
    pack.setDirty(true);
    EXPECT_TRUE(a->modified);
    // Clearing goes down from the pack to its animations and model, while a mark set on an
    // animation goes up to the pack.
    pack.setDirty(false);
    EXPECT_FALSE(a->modified);
    EXPECT_FALSE(pack.model->modified);
    a->setDirty(true);
    EXPECT_TRUE(pack.modified);   // a changed animation marks its pack
}

TEST(MoAnimePackTest, ReferenceWalkOfThePackItself) {
    MoAnimePack pack;
    EXPECT_TRUE(pack.isReferencedBy(&pack));
    // The walk counter is back at 0 after the answer, so one walk leaves nothing behind for the
    // next.
    EXPECT_EQ(pack.referenceWalkCount_, 0);
    EXPECT_FALSE(pack.isReferencedBy(nullptr));
}
