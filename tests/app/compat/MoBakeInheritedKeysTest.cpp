// Inherited alpha, flip and hide values baked into the parts' own keys.
#include "tests/app/compat/MoConverterTestScene.h"

namespace {

using Kind = MoAttributeKind;
using Ip = MoInterpolationType;

class MoBakeInheritedKeysTest : public MoConverterScene {};

TEST_F(MoBakeInheritedKeysTest, AlphaOfPartsThatDoNotInheritIt) {
    const auto ownAlpha = [](MoPart* p) {
        p->inheritType = MoInheritType::self;
        p->inheritRates[int(Kind::ALPH)] = 0.0f;
    };
    // body inherits; arm does not and has no alpha keys; the others do not
    // and have keys at 0 (0.5, linear, a curve) and 10 (1.0).
    MoPart* plain = part(u"plain");
    MoPart* parentOfOne = part(u"parentOfOne");
    MoPart* inheritingChild = part(u"inheritingChild", parentOfOne);
    MoPart* withLocal = part(u"withLocal");
    for (MoPart* p : {arm, plain, parentOfOne, withLocal}) ownAlpha(p);
    inheritingChild->inheritType = MoInheritType::self;
    for (MoPart* p : {plain, parentOfOne, withLocal}) {
        MoKeyframe* first = put(walk, p, Kind::ALPH, 0, 0.5f, Ip::linear);
        first->curve.startT = 3.0f;
        put(walk, p, Kind::ALPH, 10, 1.0f);
    }
    // A local-alpha key already at 10 takes the alpha key's value and type.
    put(walk, withLocal, Kind::LALP, 10, 0.3f, Ip::hermite);

    for (MoPart* p : {body, arm, plain, parentOfOne, withLocal}) bakeAlphaKeys_(walk->anime(p), location(walk, p));

    EXPECT_TRUE(values<float>(walk, body, Kind::LALP).empty());
    EXPECT_EQ(values<float>(walk, arm, Kind::LALP).size(), 1u);
    EXPECT_NE(keyAt(walk, arm, Kind::LALP, 0), nullptr);
    for (MoPart* p : {plain, parentOfOne, withLocal}) {
        SCOPED_TRACE(p->name.ToUtf8());
        EXPECT_EQ(values<float>(walk, p, Kind::LALP), (std::map<int, float>{{0, 0.5f}, {10, 1.0f}}));
        EXPECT_EQ(keyAt(walk, p, Kind::LALP, 0)->ipType, Ip::linear);
        EXPECT_EQ(keyAt(walk, p, Kind::LALP, 0)->curve.startT, 3.0f);
        EXPECT_EQ(keyAt(walk, p, Kind::LALP, 10)->ipType, Ip::none);
    }
    // A direct child that takes the alpha keeps the alpha keys.
    EXPECT_TRUE(values<float>(walk, plain, Kind::ALPH).empty());
    EXPECT_EQ(values<float>(walk, parentOfOne, Kind::ALPH).size(), 2u);
    EXPECT_EQ(lines(location(walk, body)).size(), 0u);
    EXPECT_EQ(lines(location(walk, arm) + u"attr=ALPH:").size(), 1u);
    EXPECT_EQ(lines(location(walk, plain)).size(), 3u);
    EXPECT_EQ(lines(location(walk, parentOfOne)).size(), 2u);
    EXPECT_EQ(lines(u"Removed alpha key").size(), 2u);

    // Each change is undone with the rest.
    while (pack->undoBuffer()->undo()) {}
    EXPECT_EQ(values<float>(walk, withLocal, Kind::LALP), (std::map<int, float>{{10, 0.3f}}));
    EXPECT_EQ(keyAt(walk, withLocal, Kind::LALP, 10)->ipType, Ip::hermite);
    EXPECT_EQ(values<float>(walk, plain, Kind::ALPH).size(), 2u);
}

TEST_F(MoBakeInheritedKeysTest, FlipsAndHidingDownTheWholeChain) {
    // As older documents read: the root passes its flips and hiding down.
    root()->inheritRates[int(Kind::FLPH)] = 1.0f;
    root()->inheritRates[int(Kind::HIDE)] = 1.0f;
    put(walk, root(), Kind::FLPH, 0, true);
    put(walk, root(), Kind::FLPH, 20, false);
    put(walk, root(), Kind::HIDE, 0, false);
    put(walk, root(), Kind::HIDE, 5, true);
    // body has no flip keys; arm one of its own; cape below arm.
    put(walk, arm, Kind::FLPH, 0, true);
    put(walk, arm, Kind::HIDE, 3, true);
    MoPart* cape = part(u"cape", arm);

    run().bake = bakeFlagKeys_;
    foreachParts(root(), MoPartBakeVisitor());

    EXPECT_EQ(values<bool>(walk, body, Kind::FLPH), (std::map<int, bool>{{0, true}, {20, false}}));
    // Its own true at 0 against the root's true; at 20 its own (true) against false.
    EXPECT_EQ(values<bool>(walk, arm, Kind::FLPH), (std::map<int, bool>{{0, false}, {20, true}}));
    // cape takes arm's keys as they were baked.
    EXPECT_EQ(values<bool>(walk, cape, Kind::FLPH), (std::map<int, bool>{{0, false}, {20, true}}));
    for (MoPart* p : {body, arm, cape})
        EXPECT_EQ(values<bool>(walk, p, Kind::HIDE), (std::map<int, bool>{{0, false}, {5, true}})) << p->name.ToUtf8();
    // The root itself is never baked.
    EXPECT_EQ(values<bool>(walk, root(), Kind::FLPH).size(), 2u);
    EXPECT_TRUE(lines(location(walk, root())).empty());
    EXPECT_EQ(lines(u"Copied/applied parent's key").size(), 3u);
    // The setup animation's root has its hide key too, which is baked alike.
    EXPECT_EQ(lines(u"anime=walk:").size(), 6u);
    EXPECT_EQ(lines(u"Copied parent's key").size(), 6u);

    // A part that takes nothing from above is left alone.
    MoPart* own = part(u"own");
    own->inheritType = MoInheritType::self;
    own->inheritRates[int(Kind::FLPH)] = 0.0f;
    own->inheritRates[int(Kind::HIDE)] = 0.0f;
    put(walk, own, Kind::HIDE, 2, true);
    bakeFlagKeys_(walk->anime(own), location(walk, own));
    EXPECT_EQ(values<bool>(walk, own, Kind::HIDE), (std::map<int, bool>{{2, true}}));
    EXPECT_TRUE(values<bool>(walk, own, Kind::FLPH).empty());
}

TEST_F(MoBakeInheritedKeysTest, WalksVisitParentsBeforeChildren) {
    MoPart* cape = part(u"cape", arm);
    std::vector<UnicodeString> topDown, bottomUp;
    foreachParts(root(), [&](MoPart* p) {
        topDown.push_back(p->name);
        return p != arm;   // arm's children are skipped
    });
    foreachPartsBottomToUp(root(), [&](MoPart* p) {
        bottomUp.push_back(p->name);
        return true;
    });
    EXPECT_EQ(topDown, (std::vector<UnicodeString>{u"root", u"body", u"arm"}));
    EXPECT_EQ(bottomUp, (std::vector<UnicodeString>{u"body", u"arm", u"cape", u"root"}));
    EXPECT_NE(cape, nullptr);
}

} // namespace
