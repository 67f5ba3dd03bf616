/*
 * Checks how keys turn into the state of a part at one frame, and how number rounding behaves at
 * its limits. Most tests follow one path: build a scene with parts, add keys to its setup or walk
 * animation, decode walk at a frame, then read the part states from the decoder. Keys and project
 * settings have to be in place before decoding, because the states are worked out there. The edge
 * cases are a table of build and check functions, and the number kinds a table of member pointers,
 * so a new case usually needs only a new row. Matrices are compared with values worked out by
 * hand.
 */
#include "app/foundation/MoMath.h"
#include "app/model/MoCell.h"
#include "app/model/MoColorAnime.h"
#include "app/model/MoSignalAttr.h"
#include "app/model/MoVertexAnime.h"
#include "app/project/MoProject.h"
#include "tests/app/playback/MoCurrentProjectScope.h"

#include "tests/app/playback/MoPlaybackFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using K = MoAttributeKind;

TEST(MoRoundingTest, HalvesAwayFromZeroAndClampsTheRest) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double x;
        // The lowest value is written as -2147483647 - 1 because 2147483648 does not fit an int,
        // so its negation would not be an int constant either. Values beyond the range stop at its
        // ends, and NaN gives 0.
        std::int32_t expected;
    } cases[] = {
        {2.5, 3}, {-2.5, -3}, {2.4999, 2}, {-0.4, 0}, {0.5, 1}, {-0.5, -1}, {0.0, 0},
        // One ulp below a half must not round up through the bias.
        {0.49999999999999994, 0}, {-0.49999999999999994, 0},
        {2147483646.6, 2147483647}, {2147483647.4, 2147483647}, {1e10, 2147483647}, {inf, 2147483647},
        {-2147483648.4, -2147483647 - 1}, {-1e10, -2147483647 - 1}, {-inf, -2147483647 - 1}, {nan, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ln::Math::DoubleToInt(c.x), c.expected) << c.x;
}

namespace {

// One edge case of the evaluation: build keys, then check the states at a
// frame.
struct EvalCase {
    const char* name;
    int frame;
    // Runs on a fresh scene before decoding. It gets the part under test, which already has a
    // child named "child".
    std::function<void(MoPlaybackScene&, MoPart*)> build;
    // Runs after decoding. The child's state follows directly after the given one, at st.index +
    // 1, because it is the next part added.
    std::function<void(MoAnimeDecoder&, MoPartState&)> check;
};

MoCell* testCell() {
    // Static, because the key stores a reference to the cell that has to hold after the build
    // function returns. Size and pivot are set on each call, so callers get the same values.
    static MoCell cell;
    cell.size = MoIntPoint{100, 40};
    cell.pivot = MoVector2(0.2f, 0.0f);
    return &cell;
}

} // namespace

TEST(MoPartStateTest, EvaluationEdgeCases) {
    // The HIDE cases show one rule: a part is shown only if some key says so. Before the first key
    // of the animation the setup value counts, and without one the part is hidden. A HIDE track
    // that exists in the animation but has no keys hides the part even though the setup has a key.
    const EvalCase cases[] = {
        {"no key tracks anywhere: hidden", 0,
         [](MoPlaybackScene& s, MoPart* p) { s.setup->anime(p)->clear(); },
         [](MoAnimeDecoder&, MoPartState& st) { EXPECT_TRUE(st.hide); }},
        {"shown with a setup HIDE key", 0, [](MoPlaybackScene&, MoPart*) {},
         [](MoAnimeDecoder&, MoPartState& st) { EXPECT_FALSE(st.hide); }},
        {"an empty HIDE track in the animation: hidden", 0,
         [](MoPlaybackScene& s, MoPart* p) { s.track(s.walk, p, K::HIDE); },
         [](MoAnimeDecoder&, MoPartState& st) { EXPECT_TRUE(st.hide); }},
        {"first HIDE key after the frame, no setup track: hidden", 3,
         [](MoPlaybackScene& s, MoPart* p) {
             // Removes the setup keys the part starts with, so at frame 3 no HIDE value applies
             // yet. The next case differs only in keeping them.
             s.setup->anime(p)->clear();
             s.key(s.walk, p, K::HIDE, 5, false);
         },
         [](MoAnimeDecoder&, MoPartState& st) { EXPECT_TRUE(st.hide); }},
        {"first HIDE key after the frame with a setup track: shown", 3,
         [](MoPlaybackScene& s, MoPart* p) { s.key(s.walk, p, K::HIDE, 5, false); },
         [](MoAnimeDecoder&, MoPartState& st) { EXPECT_FALSE(st.hide); }},
        {"ALPH 1.5 clamps to 1, LALP sets its flag", 0,
         [](MoPlaybackScene& s, MoPart* p) {
             s.key(s.walk, p, K::ALPH, 0, 1.5f);
             // Below the range on purpose: the value is clamped to 0, and the flag still records
             // that a local alpha was keyed.
             s.key(s.walk, p, K::LALP, 0, -0.5f);
         },
         [](MoAnimeDecoder&, MoPartState& st) {
             EXPECT_EQ(st.alpha, 1.0f);
             EXPECT_EQ(st.localAlpha, 0.0f);
             EXPECT_TRUE(st.localAlphaSet);
         }},
        {"a signal at frame 10 is there at 10", 10,
         [](MoPlaybackScene& s, MoPart* p) {
             // A signal counts only on the frame of its key and is not held until the next one,
             // which is why this case and the next differ by a single frame. One empty command is
             // enough to tell it from no signal.
             MoSignalAttr signal;
             signal.commands.resize(1);
             s.key(s.walk, p, K::SIGN, 10, signal);
         },
         [](MoAnimeDecoder&, MoPartState& st) { EXPECT_EQ(st.signal.commands.size(), 1u); }},
        {"and gone at 11", 11,
         [](MoPlaybackScene& s, MoPart* p) {
             MoSignalAttr signal;
             signal.commands.resize(1);
             s.key(s.walk, p, K::SIGN, 10, signal);
         },
         [](MoAnimeDecoder&, MoPartState& st) { EXPECT_TRUE(st.signal.commands.empty()); }},
        {"local scale scales the draw matrix only", 0,
         [](MoPlaybackScene& s, MoPart* p) {
             s.key(s.walk, p, K::LSCX, 0, 2.0f);
             s.key(s.walk, p, K::SCLY, 0, 3.0f);
         },
         [](MoAnimeDecoder& d, MoPartState& st) {
             // Elements 0 and 5 are the x and y scale on the diagonal. The local scale of 2
             // appears in the draw matrix only, while the ordinary scale of 3 appears in both.
             EXPECT_FLOAT_EQ(st.drawMatrix.m[0], 2.0f);
             EXPECT_FLOAT_EQ(st.drawMatrix.m[5], 3.0f);
             EXPECT_FLOAT_EQ(st.worldMatrix.m[0], 1.0f);
             EXPECT_FLOAT_EQ(st.worldMatrix.m[5], 3.0f);
             // The child inherits the world matrix, not the draw matrix.
             const MoPartState* child = d.getState(st.index + 1);
             EXPECT_FLOAT_EQ(child->worldMatrix.m[0], 1.0f);
         }},
        {"under rotations and a moved parent, the draw matrix is the world one with the local scale", 0,
         [](MoPlaybackScene& s, MoPart* p) {
             s.key(s.walk, p, K::POSX, 0, 5.0f);
             s.key(s.walk, p, K::ROTX, 0, 20.0f);
             s.key(s.walk, p, K::ROTZ, 0, 30.0f);
             s.key(s.walk, p, K::SCLX, 0, 3.0f);
             MoPart* child = p->ownerModel->findPart(u"child");
             s.key(s.walk, child, K::POSY, 0, 7.0f);
             s.key(s.walk, child, K::ROTY, 0, 40.0f);
             s.key(s.walk, child, K::LSCX, 0, 2.0f);
             s.key(s.walk, child, K::LSCY, 0, 0.5f);
         },
         [](MoAnimeDecoder& d, MoPartState& st) {
             const MoPartState& child = *d.getState(st.index + 1);
             // The local scale multiplies whole rows, as it is applied before the rotation:
             // elements 0 to 3 by 2 and 4 to 7 by 0.5. The last row holds the translation and
             // stays as it is.
             const float rowScale[4] = {2.0f, 0.5f, 1.0f, 1.0f};
             for (int i = 0; i < 16; ++i)
                 EXPECT_FLOAT_EQ(child.drawMatrix.m[i], rowScale[i / 4] * child.worldMatrix.m[i]) << i;
             // Makes sure that the rotations reached the matrix. With zeros off the diagonal,
             // scaling rows and scaling columns would look the same.
             EXPECT_NE(child.worldMatrix.m[1], 0.0f);
         }},
        {"flip H puts a pivot of 0.2 at 0.3 of the width", 0,
         [](MoPlaybackScene& s, MoPart* p) {
             // The pivot is measured from the centre, so 0.2 lies at 0.5 + 0.2 = 0.7 of the width.
             // The flip mirrors it to 0.3, which leaves 30 of the 100 units to its left and 70 to
             // its right.
             s.key(s.walk, p, K::CELL, 0, MoCellRef(testCell()));
             s.key(s.walk, p, K::FLPH, 0, true);
         },
         [](MoAnimeDecoder&, MoPartState& st) {
             EXPECT_FLOAT_EQ(st.vertices[0][0], -30.0f);   // left edge: 0.3 x 100 to the left
             EXPECT_FLOAT_EQ(st.vertices[1][0], 70.0f);
             // The pivot's y is 0, so the height of 40 is split evenly into 20 above and 20 below.
             EXPECT_FLOAT_EQ(st.vertices[0][1], 20.0f);
             EXPECT_FLOAT_EQ(st.vertices[2][1], -20.0f);
         }},
        {"vertex offsets are truncated", 0,
         [](MoPlaybackScene& s, MoPart* p) {
             MoVertexAnime offsets;
             // Truncation goes towards zero, so 1.7 becomes 1 and -1.7 becomes -1. Rounding would
             // give 2 and -2, and rounding down would give -2 for the second.
             offsets.offsets[0] = MoVector2(1.7f, -1.7f);
             s.key(s.walk, p, K::VERT, 0, offsets);
         },
         [](MoAnimeDecoder&, MoPartState& st) {
             // Without a cell the quad is 1 x 1 around the centre.
             EXPECT_FLOAT_EQ(st.vertices[0][0], -0.5f + 1.0f);
             EXPECT_FLOAT_EQ(st.vertices[0][1], 0.5f - 1.0f);
             EXPECT_TRUE(st.usesCentreVertex());
         }},
        {"parts colour whole and mix draws opaque", 0,
         [](MoPlaybackScene& s, MoPart* p) {
             MoPartsColorAnime colour;
             colour.target = MoColorBlendTarget::whole;
             colour.blendType = MoBlendType::mix;
             // For a colour over the whole part in mix mode this alpha is replaced by 255, and the
             // strength comes from the rate alone, which stays 0.25.
             colour.color.rgba.a = 40;
             colour.color.rate = 0.25f;
             s.key(s.walk, p, K::PCOL, 0, colour);
         },
         [](MoAnimeDecoder&, MoPartState& st) {
             EXPECT_EQ(st.partsColor.color.rgba.a, 255);
             EXPECT_EQ(st.partsColor.color.rate, 0.25f);
         }},
        {"parts colour of another blend keeps alpha, rate 1", 0,
         [](MoPlaybackScene& s, MoPart* p) {
             MoPartsColorAnime colour;
             // In the other blend modes it is the other way round: the alpha of 40 is kept and the
             // keyed rate is replaced by 1.
             colour.blendType = MoBlendType::add;
             colour.color.rgba.a = 40;
             colour.color.rate = 0.25f;
             s.key(s.walk, p, K::PCOL, 0, colour);
         },
         [](MoAnimeDecoder&, MoPartState& st) {
             EXPECT_EQ(st.partsColor.color.rgba.a, 40);
             EXPECT_EQ(st.partsColor.color.rate, 1.0f);
         }},
        {"alpha, flips and hide come from the parent", 0,
         [](MoPlaybackScene& s, MoPart* p) {
             // Flags are not inherited unless the rates say so.
             MoPart* child = p->ownerModel->findPart(u"child");
             // With self, the child's own inherit rates decide. Only the flags are raised to 1
             // below; the alpha is inherited without that.
             child->inheritType = MoInheritType::self;
             for (K kind : {K::FLPH, K::FLPV, K::HIDE}) child->inheritRates[static_cast<int>(kind)] = 1.0f;
             s.key(s.walk, p, K::HIDE, 0, true);
             s.key(s.walk, p, K::ALPH, 0, 0.5f);
             s.key(s.walk, p, K::FLPH, 0, true);
             s.key(s.walk, child, K::ALPH, 0, 0.5f);
             s.key(s.walk, child, K::FLPH, 0, true);
             s.key(s.walk, child, K::FLPV, 0, true);
         },
         [](MoAnimeDecoder& d, MoPartState& st) {
             const MoPartState* child = d.getState(st.index + 1);
             // Alphas multiply, 0.5 * 0.5. Flips toggle: both parts flip horizontally, so the
             // child ends up unflipped, while its vertical flip has no counterpart in the parent
             // and remains.
             EXPECT_FLOAT_EQ(child->alpha, 0.25f);
             EXPECT_FALSE(child->flipH);
             EXPECT_TRUE(child->flipV);
             EXPECT_TRUE(child->hide);
         }},
        {"flags are not inherited by default", 0,
         [](MoPlaybackScene& s, MoPart* p) {
             s.key(s.walk, p, K::HIDE, 0, true);
             s.key(s.walk, p, K::FLPH, 0, true);
         },
         [](MoAnimeDecoder& d, MoPartState& st) {
             const MoPartState* child = d.getState(st.index + 1);
             EXPECT_FALSE(child->hide);
             EXPECT_FALSE(child->flipH);
         }},
    };
    for (const EvalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, so that keys and part settings of one case cannot reach the
        // next.
        MoPlaybackScene scene;
        MoPart* part = scene.addPart(u"part");
        scene.addPart(u"child", MoPartType::normal, part);
        c.build(scene, part);
        auto decoder = scene.decode(scene.walk, static_cast<float>(c.frame));
        MoPartState* state = decoder->getPartState(part);
        // Stops the test here, because the check functions take the state by reference.
        ASSERT_NE(state, nullptr);
        c.check(*decoder, *state);
    }
}

// Each number kind lands in its own field, whichever animation keys it, and
// a kind between two keys gets the interpolated value: a kind sent to
// another field would leave its own at the default.
TEST(MoPartStateTest, EachNumberKindReachesItsField) {
    const struct {
        K kind;
        // Exactly one of the three member pointers is set in each row and names the field. The
        // axis picks the component and has no effect for a plain float.
        float MoPartState::*scalar;
        MoVector2 MoPartState::*pair;
        MoVector3 MoPartState::*triple;
        int axis;
    } cases[] = {
        {K::POSX, nullptr, nullptr, &MoPartState::position, 0},
        {K::POSY, nullptr, nullptr, &MoPartState::position, 1},
        {K::POSZ, nullptr, nullptr, &MoPartState::position, 2},
        {K::ROTX, nullptr, nullptr, &MoPartState::rotation, 0},
        {K::ROTY, nullptr, nullptr, &MoPartState::rotation, 1},
        {K::ROTZ, nullptr, nullptr, &MoPartState::rotation, 2},
        {K::SCLX, nullptr, &MoPartState::scale, nullptr, 0},
        {K::SCLY, nullptr, &MoPartState::scale, nullptr, 1},
        {K::LSCX, nullptr, &MoPartState::localScale, nullptr, 0},
        {K::LSCY, nullptr, &MoPartState::localScale, nullptr, 1},
        {K::PVTX, nullptr, &MoPartState::pivotOffset, nullptr, 0},
        {K::PVTY, nullptr, &MoPartState::pivotOffset, nullptr, 1},
        {K::ANCX, nullptr, &MoPartState::anchor, nullptr, 0},
        {K::ANCY, nullptr, &MoPartState::anchor, nullptr, 1},
        {K::SIZX, nullptr, &MoPartState::size, nullptr, 0},
        {K::SIZY, nullptr, &MoPartState::size, nullptr, 1},
        {K::UVTX, nullptr, &MoPartState::uvTranslation, nullptr, 0},
        {K::UVTY, nullptr, &MoPartState::uvTranslation, nullptr, 1},
        {K::UVRZ, &MoPartState::uvRotation, nullptr, nullptr, 0},
        {K::UVSX, nullptr, &MoPartState::uvScale, nullptr, 0},
        {K::UVSY, nullptr, &MoPartState::uvScale, nullptr, 1},
        {K::BNDR, &MoPartState::boundingRadius, nullptr, nullptr, 0},
        {K::ALPH, &MoPartState::alpha, nullptr, nullptr, 0},
        {K::LALP, &MoPartState::localAlpha, nullptr, nullptr, 0},
    };
    // Tries the pointers in order, so the triple is used only when the other two are null. A row
    // with none set would dereference a null member pointer.
    const auto field = [](const auto& c, const MoPartState& st) {
        if (c.scalar) return st.*c.scalar;
        if (c.pair) return c.axis == 0 ? (st.*c.pair).x : (st.*c.pair).y;
        const MoVector3& v = st.*c.triple;
        return c.axis == 0 ? v.x : c.axis == 1 ? v.y : v.z;
    };
    // In the first round both keys are in walk, and frame 8 is halfway between 0 and 16: 0.25 +
    // 0.5 * 0.5 = 0.5. In the second the first key is in the setup, and at frame 0 the walk track
    // has not begun, so the setup's 0.25 is used.
    for (bool inSetup : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.kind) << (inSetup ? " in setup" : ""));
            MoPlaybackScene scene;
            MoPart* part = scene.addPart(u"part");
            // Alpha clamps to 0..1: keys within it.
            scene.key(inSetup ? scene.setup : scene.walk, part, c.kind, 0, 0.25f);
            scene.key(scene.walk, part, c.kind, 16, 0.75f);
            const auto decoder = scene.decode(scene.walk, inSetup ? 0.0f : 8.0f);
            // Exact comparison works because 0.25, 0.5 and 0.75 have exact binary forms.
            EXPECT_EQ(field(c, *decoder->getPartState(part)), inSetup ? 0.25f : 0.5f);
        }
    }
}

TEST(MoPartStateTest, WorldMatrixByHand) {
    MoPlaybackScene scene;
    MoPart* arm = scene.addPart(u"arm");
    MoPart* hand = scene.addPart(u"hand", MoPartType::normal, arm);
    MoPart* pin = scene.addPart(u"pin", MoPartType::constraint, arm);
    scene.key(scene.walk, arm, K::POSX, 0, 10.0f);
    scene.key(scene.walk, arm, K::POSY, 0, 20.0f);
    scene.key(scene.walk, arm, K::ROTZ, 0, 90.0f);
    // The arm's size matters only through its children's anchors, which are fractions of the
    // parent's size.
    scene.key(scene.walk, arm, K::SIZX, 0, 8.0f);
    scene.key(scene.walk, arm, K::SIZY, 0, 6.0f);
    scene.key(scene.walk, hand, K::POSX, 0, 5.0f);
    scene.key(scene.walk, hand, K::SCLX, 0, 2.0f);
    scene.key(scene.walk, hand, K::ANCX, 0, 0.5f);
    scene.key(scene.walk, pin, K::POSX, 0, 5.0f);
    scene.key(scene.walk, pin, K::ANCY, 0, 1.0f);
    auto decoder = scene.decode(scene.walk, 0.0f);

    // hand = S(2, 1) x T(5 + 8 x 0.5, 0) x Rz(90) x T(10, 20): (0, 0) lands
    // at (10, 20) + (0, 9), its x axis points along +y with length 2.
    const float* m = decoder->getPartState(hand)->worldMatrix.m;
    // Rows are the images of the axes and elements 12 to 14 the translation. The comparison needs
    // a tolerance because the cosine of 90 degrees is not exactly 0 in floats.
    const float expected[16] = {0, 2, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 10, 29, 0, 1};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], expected[i], 1e-5f) << i;
    // The evaluated position is the keyed one, without the 4 units that the anchor adds to the
    // matrix.
    EXPECT_FLOAT_EQ(decoder->getPartState(hand)->evaluatedPosition.x, 5.0f);

    // A constraint ignores the parent's matrix but keeps the anchor offset.
    const MoPartState* p = decoder->getPartState(pin);
    // x is the keyed 5, and y is the anchor 1 times the arm's height of 6. With the parent's
    // matrix applied, the rotation and the move by (10, 20) would show here.
    EXPECT_FLOAT_EQ(p->worldMatrix.m[12], 5.0f);
    EXPECT_FLOAT_EQ(p->worldMatrix.m[13], 6.0f);
}

TEST(MoPartStateTest, VersionFourTransformInheritsPositionRotationAndScale) {
    MoCurrentProjectScope current;
    // Has to be set before decoding. The scope object stays alive for the whole test, so the
    // setting holds while the scene is evaluated.
    current.project->settings_.dontUseMatrixForTransform = true;
    {
        MoPlaybackScene scene;
        MoPart* arm = scene.addPart(u"arm");
        MoPart* hand = scene.addPart(u"hand", MoPartType::normal, arm);
        scene.key(scene.walk, arm, K::POSX, 0, 10.0f);
        scene.key(scene.walk, arm, K::ROTZ, 0, 90.0f);
        scene.key(scene.walk, arm, K::SCLX, 0, 3.0f);
        scene.key(scene.walk, hand, K::POSX, 0, 4.0f);
        scene.key(scene.walk, hand, K::ROTZ, 0, 30.0f);
        auto decoder = scene.decode(scene.walk, 0.0f);
        const MoPartState* h = decoder->getPartState(hand);
        // arm: v4 position (10, 0), rotation 90, scale (3, 1); hand: (10, 0)
        // + rotate90(3 x 4, 0) = (10, 12), rotation 120, scale (3, 1).
        EXPECT_NEAR(h->ver4Position.x, 10.0f, 1e-4f);
        EXPECT_NEAR(h->ver4Position.y, 12.0f, 1e-4f);
        // The angles simply add up, 90 + 30, and the scales multiply, 3 * 1.
        EXPECT_FLOAT_EQ(h->ver4Rotation.z, 120.0f);
        EXPECT_FLOAT_EQ(h->ver4Scale.x, 3.0f);
        // The world matrix is composed from these inherited values: the translation is (10, 12),
        // and the first element is 3 * cos(120 degrees) = -1.5.
        EXPECT_NEAR(h->worldMatrix.m[12], 10.0f, 1e-4f);
        EXPECT_NEAR(h->worldMatrix.m[13], 12.0f, 1e-4f);
        EXPECT_NEAR(h->worldMatrix.m[0], 3.0f * std::cos(120.0f * 0.017453292f), 1e-5f);
    }
}
