#include "MoEditingTestUtil.h"

#include "app/effects/MoEffectFile.h"
#include "app/foundation/MoLog.h"

#include <algorithm>

namespace {

class MoReferencesTest : public MoEditingTest {
protected:
    // Packs A, B and C: B shows A's "walk" and C shows A's "run", B's "idle"
    // shows A's "walk" again.
    void SetUp() override {
        MoEditingTest::SetUp();
        a = addPack(u"a.moae", u"a");
        b = addPack(u"b.moae", u"b");
        c = addPack(u"c.moae", u"c");
        walk = addAnime(a, u"walk");
        run = addAnime(a, u"run");
        idle = addAnime(b, u"idle");
        bWalk = addInstance(b, u"bWalk", walk);
        bWalk2 = addInstance(b, u"bWalk2", walk);
        cRun = addInstance(c, u"cRun", run);
    }
    static std::vector<MoAnimePack*> sorted(std::vector<MoAnimePack*> packs) {
        std::sort(packs.begin(), packs.end());
        return packs;
    }
    MoAnimePack *a, *b, *c;
    MoAnime *walk, *run, *idle;
    MoPart *bWalk, *bWalk2, *cRun;
};

TEST_F(MoReferencesTest, InstanceQueriesListPartsAndEachPackOnce) {
    std::vector<MoPart*> parts{cRun};   // emptied first
    MoEditOperations::EnumerateInstancePartsReferTo(parts, walk);
    EXPECT_EQ(parts, (std::vector<MoPart*>{bWalk, bWalk2}));

    std::vector<MoAnimePack*> packs;
    MoEditOperations::EnumerateAnimePacksHavingInstancePartsReferTo(packs, walk);
    EXPECT_EQ(packs, std::vector<MoAnimePack*>{b});
    // The first animation is shown in B, the last in C: the pack query has both.
    MoEditOperations::EnumerateAnimePacksHavingInstancePartsReferTo(packs, a);
    EXPECT_EQ(sorted(packs), sorted({b, c}));
    MoEditOperations::EnumerateAnimePacksHavingInstancePartsReferTo(packs, c);
    EXPECT_TRUE(packs.empty());

    EXPECT_TRUE(MoEditOperations::HasAnimation(idle));
    MoAnime stray;
    EXPECT_FALSE(MoEditOperations::HasAnimation(&stray));

    setProject(nullptr);
    MoEditOperations::EnumerateInstancePartsReferTo(parts, walk);
    EXPECT_TRUE(parts.empty());
}

// The list of referable animations and the drops' check on one animation
// (IsReferableAnimation) answer alike.
TEST_F(MoReferencesTest, ReferableAnimationsLeaveOutTheOwnPackAndPacksReachingIt) {
    std::vector<MoEditOperations::AnimationListEntry> all;
    MoEditOperations::EnumrateAnimation(all, false);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].text, u"a:run");
    EXPECT_EQ(all[0].anime, run);

    std::vector<MoEditOperations::AnimationListEntry> referable{all[0]};
    const auto listed = [&] {
        MoEditOperations::EnumrateAnimation(referable, true);
        std::vector<UnicodeString> texts;
        for (const auto& entry : referable) texts.push_back(entry.text);
        std::vector<MoEditOperations::AnimationListEntry> every;
        MoEditOperations::EnumrateAnimation(every, false);
        for (const auto& entry : every) {
            const bool inList = std::any_of(referable.begin(), referable.end(),
                                            [&](const auto& r) { return r.anime == entry.anime; });
            EXPECT_EQ(MoEditOperations::IsReferableAnimation(entry.anime), inList) << entry.text.ToUtf8();
        }
        return texts;
    };
    EXPECT_TRUE(listed().empty()) << "no current animation";

    // From A: B and C both reach A (directly), so nothing may be shown.
    project().currentAnime_ = walk;
    EXPECT_TRUE(listed().empty());

    // From C: A does not reach C; B does not either.
    project().currentAnime_ = c->createAnime(u"c1", true, false);
    EXPECT_EQ(listed(), (std::vector<UnicodeString>{u"a:run", u"a:walk", u"b:idle"}));
    MoAnime stray;
    stray.animePack = a;
    EXPECT_FALSE(MoEditOperations::IsReferableAnimation(&stray)) << "not in the project";
    EXPECT_FALSE(MoEditOperations::IsReferableAnimation(nullptr));

    // A chain A -> C (A shows C's c1) makes B reach C through A.
    addInstance(a, u"aC", project().currentAnime_);
    EXPECT_TRUE(listed().empty());
}

TEST_F(MoReferencesTest, RelinkResolvesEveryInstanceByNameAndWarnsForMissing) {
    MoLogRecorder log;
    // Two packs named "a": the first lacks the animation, the second has it.
    MoAnimePack* a2 = addPack(u"z/a.moae", u"a");
    MoAnime* jump = addAnime(a2, u"jump");
    EXPECT_EQ(MoEditOperations::findAnime(u"a", u"jump"), jump);

    bWalk->setRefAnime_(nullptr);   // names kept
    cRun->setRefAnime_(idle);       // a wrong pointer is resolved again too
    cRun->refAnimePack = u"a";
    cRun->refAnime = u"run";
    MoPart* lost = addInstance(c, u"lost", nullptr);
    lost->refAnimePack = u"a";
    lost->refAnime = u"gone";

    MoEditOperations::RelinkMissingRefAnimes();
    EXPECT_EQ(bWalk->getRefAnime_(), walk);
    EXPECT_EQ(cRun->getRefAnime_(), run);
    EXPECT_EQ(lost->getRefAnime_(), nullptr);
    EXPECT_EQ(lost->refAnime, u"gone");
    EXPECT_EQ(log.matching(MoLogLevel::warning, u"NotFoundSourceAnime").size(), 1u);
}

TEST_F(MoReferencesTest, EffectPartsByTheEffectName) {
    MoPart* spark = addPart(b, u"spark", MoPartType::effect);
    spark->refEffectName = u"spark";
    addPart(c, u"other", MoPartType::effect)->refEffectName = u"smoke";
    MoEffectFile effect;
    effect.name = u"spark";
    std::vector<MoPart*> parts;
    MoEditOperations::EnumerateEffectPartsReferTo(parts, &effect);
    EXPECT_EQ(parts, std::vector<MoPart*>{spark});
}

} // namespace
