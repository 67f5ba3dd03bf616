/*
 * Builds small motions in memory, decodes them at one frame and checks the values that come out
 * for each part. The helpers go from keys to attributes, parts and a motion; decode() then gives a
 * list of FrameParam that byId() searches by part id. The tests cover interpolation, parts that
 * are absent or hidden, inheritance from the parent, drawing order and the text dump. Most parts
 * need a key at or before the decoded frame to appear at all, which is what present() supplies.
 */
#include "Converter/src/common/DebugUtil.h"
#include "Converter/src/common/MoMotionFrameDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

using namespace mo;
using Decoder = MoMotionFrameDecoder;
using FrameParam = Decoder::FrameParam;

namespace {

struct Key {
    int32_t frame;
    float value;
    MoCurve curve;
};

// Without a percentage the attribute states no inheritance share of its own; the inheritance tests
// pass 0 or 100 to set one.
MoAttributePtr floats(MoAttributeTag::Tag tag, std::vector<Key> keys, std::optional<float> percent = std::nullopt)
{
    std::vector<MoKeyframe> frames;
    for (const Key& k : keys) {
        MoKeyframe key(k.frame, std::make_shared<MoFloatValue>(k.value), k.curve.type);
        // The constructor takes the curve's type alone; assigning the whole curve keeps its
        // parameters, which the Hermite case needs.
        key.curve = k.curve;
        frames.push_back(key);
    }
    return std::make_shared<MoAttribute>(tag, percent, std::make_shared<MoKeyframeTimeline>(frames));
}

MoAttributePtr values(MoAttributeTag::Tag tag, std::vector<std::pair<int32_t, std::shared_ptr<MoValue>>> keys,
                      MoCurve::Type curve = MoCurve::Linear)
{
    std::vector<MoKeyframe> frames;
    for (auto& [frame, value] : keys)
        frames.emplace_back(frame, value, curve);
    return std::make_shared<MoAttribute>(tag, std::nullopt, std::make_shared<MoKeyframeTimeline>(frames));
}

// Type 1 makes the part a root and parentId -1 leaves it without a parent. A motion whose parts
// are all of type 0 decodes to nothing.
MoPartPtr part(int32_t type, int32_t id, int32_t parentId, std::vector<MoAttributePtr> attributes,
               bool inheritEach = true, int32_t endFrame = 20)
{
    auto p = std::make_shared<MoPart>();
    p->type = type;
    p->id = id;
    p->parentId = parentId;
    p->name = "p" + std::to_string(id);
    p->inheritEach = inheritEach;
    p->attributes = MoAttributes(attributes, endFrame);
    return p;
}

// This end frame and the one given to part() are separate arguments with the same default, 20. A
// test that changes one should look at the other.
std::shared_ptr<MoMotion> motionOf(std::vector<MoPartPtr> parts, int32_t endFrame = 20)
{
    MoMotion::Param param;
    param.endFrame = endFrame;
    return std::make_shared<MoMotion>(MoNode::createNodes(parts), param, std::make_shared<MoImageList>());
}

std::vector<FrameParam> decode(const std::shared_ptr<MoMotion>& motion, int32_t frame,
                               Decoder::InheritCalcuationType type = Decoder::Calculate, bool zeroRoot = false)
{
    // The three stale entries let the size and emptiness checks catch a decoder that appends to
    // the list instead of replacing it.
    std::vector<FrameParam> out(3);  // emptied by the decoder
    Decoder::decodeNodes(out, motion, frame, type, zeroRoot);
    return out;
}

// The reference points into params, so a caller that passes a temporary list must copy the result
// within the same statement, as "auto full = byId(...)" does; auto& would dangle. The exception
// lets a test assert that a part is absent.
const FrameParam& byId(const std::vector<FrameParam>& params, int32_t id)
{
    for (const FrameParam& p : params) {
        if (p.node->getId() == id)
            return p;
    }
    throw std::runtime_error("part not decoded");
}

// A priority key of 0 that brings a part into being from the given frame on, without touching its
// position or visibility.
MoAttributePtr present(int32_t from = 0)
{
    return floats(MoAttributeTag::PRIO, {{from, 0.0f, MoCurve()}});
}

} // namespace

TEST(FrameDecoder, CurveTable)
{
    struct Case {
        const char* what;
        MoCurve curve;
        float a, b;
        int32_t frame;
        float expected;
    };
    // Keys lie at frames 0 and 10, so frame 5 is halfway: 10 to 20 gives 15 for the linear curve.
    // The comparison is exact, so a change in the curve arithmetic shows even in the last digits
    // of the Bezier value.
    const Case cases[] = {
        {"linear mid", MoCurve(MoCurve::Linear), 10, 20, 5, 15.0f},
        {"linear on key", MoCurve(MoCurve::Linear), 10, 20, 10, 20.0f},
        {"linear after", MoCurve(MoCurve::Linear), 10, 20, 15, 20.0f},
        {"linear before", MoCurve(MoCurve::Linear), 10, 20, -1, 10.0f},
        {"none holds", MoCurve(MoCurve::None), 10, 20, 9, 10.0f},
        {"none on key", MoCurve(MoCurve::None), 10, 20, 10, 20.0f},
        {"hermite", MoCurve(MoCurve::Hermite, 0, 4, 0, 10), 0, 10, 5, 5.5f},
        {"bezier", MoCurve(MoCurve::Bezier), 0, 10, 5, 5.029296875f},
    };
    for (const Case& c : cases) {
        auto motion = motionOf({part(1, 0, -1, {floats(MoAttributeTag::POSX, {{0, c.a, c.curve}, {10, c.b, MoCurve()}})}, true)});
        // A case at -1 is decoded at 0 here merely to fill params; the block below replaces the
        // result with a motion whose position keys start at 5.
        auto params = decode(motion, std::max(c.frame, 0));
        if (c.frame < 0) {
            // Before the first key: the first key's value.
            auto later = motionOf({part(1, 0, -1, {present(), floats(MoAttributeTag::POSX, {{5, c.a, c.curve}, {15, c.b, MoCurve()}})})});
            params = decode(later, 0);
        }
        ASSERT_EQ(params.size(), 1u) << c.what;
        EXPECT_EQ(params[0].posX.value, c.expected) << c.what;
    }
}

TEST(FrameDecoder, HideBeforeItsFirstKeyAndAbsentParts)
{
    // Before its first key HIDE reads as 1, unlike a position, which takes the first key's value.
    // Part 1 is therefore hidden at frame 3 and shown at 4, while part 2, with no HIDE attribute,
    // is shown throughout.
    auto motion = motionOf({part(1, 0, -1, {present()}),
                            part(0, 1, 0, {present(), floats(MoAttributeTag::HIDE, {{4, 0.0f, MoCurve()}})}),
                            part(0, 2, 0, {present()}),
                            part(0, 3, 0, {present(5)}),
                            part(0, 4, 3, {present(), floats(MoAttributeTag::POSX, {{0, 7.0f, MoCurve()}})})});
    auto frame3 = decode(motion, 3);
    EXPECT_EQ(byId(frame3, 1).hide.value, 1.0f);
    EXPECT_EQ(byId(frame3, 2).hide.value, 0.0f);
    EXPECT_THROW(byId(frame3, 3), std::runtime_error);       // absent before frame 5
    EXPECT_EQ(byId(frame3, 4).posX.value, 7.0f);             // its child sees a default parent
    EXPECT_EQ(byId(decode(motion, 4), 1).hide.value, 0.0f);
    EXPECT_TRUE(decode(motion, 21).empty());                  // beyond the end frame
    EXPECT_TRUE(decode(motionOf({part(0, 0, -1, {present()})}), 0).empty());  // no root
}

TEST(FrameDecoder, ColourAndVertexInterpolation)
{
    auto red = std::make_shared<MoColorBlendValue>();
    red->type = MoColorBlendValue::WholeColorBlend;
    red->blend = 2;
    red->colors.fill(MoColor{255, 0, 0, 255});
    auto clear = std::make_shared<MoColorBlendValue>();
    auto from = std::make_shared<MoVertex4Value>();
    auto to = std::make_shared<MoVertex4Value>();
    to->points[0] = MoPoint{3, -3};
    auto motion = motionOf({part(1, 0, -1, {values(MoAttributeTag::PCOL, {{0, red}, {10, clear}}),
                                             values(MoAttributeTag::VERT, {{0, from}, {10, to}})})});
    const FrameParam p = decode(motion, 5)[0];
    // Type and blend are not interpolated: halfway through they are still those of the earlier
    // key.
    EXPECT_EQ(p.color.value.type, MoColorBlendValue::WholeColorBlend);
    EXPECT_EQ(p.color.value.blend, 2);
    EXPECT_EQ(p.color.value.colors[0].r, 255);
    EXPECT_EQ(p.color.value.colors[0].a, 128);
    // Halfway to 3 and -3 is 1.5 and -1.5; the expected 1 and -1 require truncation toward zero,
    // where rounding down would give -2.
    EXPECT_EQ(p.vertex.value.points[0].x, 1);
    EXPECT_EQ(p.vertex.value.points[0].y, -1);
}

TEST(FrameDecoder, Inheritance)
{
    auto parentAt = [](float angle) {
        return part(1, 0, -1, {floats(MoAttributeTag::POSX, {{0, 100.0f, MoCurve()}}),
                               floats(MoAttributeTag::SCAX, {{0, 2.0f, MoCurve()}}),
                               floats(MoAttributeTag::ANGL, {{0, angle, MoCurve()}}),
                               floats(MoAttributeTag::FLPH, {{0, 1.0f, MoCurve()}})});
    };
    auto child = [](float scalePercent, bool inheritEach = true) {
        return part(0, 1, 0, {floats(MoAttributeTag::POSX, {{0, 10.0f, MoCurve()}}, 100.0f),
                              floats(MoAttributeTag::SCAX, {{0, 1.5f, MoCurve()}}, scalePercent),
                              floats(MoAttributeTag::FLPH, {{0, 1.0f, MoCurve()}}, 100.0f)},
                    inheritEach);
    };

    // The child's offset is scaled by the parent: 100 + 10 × 2 = 120. Scales multiply, 1.5 × 2 =
    // 3, and two flips cancel out to 0.
    auto full = byId(decode(motionOf({parentAt(0), child(100)}), 0), 1);
    EXPECT_EQ(full.posX.value, 120.0f);
    EXPECT_EQ(full.scaleX.value, 3.0f);
    EXPECT_EQ(full.flipH.value, 0.0f);

    // A scale share of 0 also keeps the parent's scale off the child's offset: 100 + 10 = 110.
    auto noScale = byId(decode(motionOf({parentAt(0), child(0)}), 0), 1);
    EXPECT_EQ(noScale.posX.value, 110.0f);
    EXPECT_EQ(noScale.scaleX.value, 1.5f);

    // A part that does not inherit on its own takes the parent's percentages.
    auto following = byId(decode(motionOf({parentAt(0), child(0, false)}), 0), 1);
    EXPECT_EQ(following.scaleX.value, 3.0f);
    EXPECT_EQ(following.flipH.value, 1.0f);  // the root's flip percentage is 0

    // A quarter turn carries the offset (10, 0) to (0, -10), so a positive angle turns toward
    // negative y. The tolerance is there because the cosine of a float π/2 is not exactly 0.
    auto turned = byId(decode(motionOf({parentAt(float(std::numbers::pi / 2)), child(0)}), 0), 1);
    EXPECT_NEAR(turned.posX.value, 100.0f, 1e-5);
    EXPECT_NEAR(turned.posY.value, -10.0f, 1e-5);

    // NotCalculate leaves the child's own value, with no parent applied.
    auto unchanged = byId(decode(motionOf({parentAt(0), child(100)}), 0, Decoder::NotCalculate), 1);
    EXPECT_EQ(unchanged.posX.value, 10.0f);

    auto zeroed = decode(motionOf({parentAt(0), child(100)}), 0, Decoder::Calculate, true);
    EXPECT_EQ(byId(zeroed, 0).posX.value, 0.0f);
    EXPECT_EQ(byId(zeroed, 1).posX.value, 20.0f);  // its own position, scaled by the root
}

TEST(FrameDecoder, PriorityOrderAndPredicates)
{
    auto motion = motionOf({part(1, 0, -1, {present()}), part(0, 1, 0, {present()}), part(0, 2, 0, {present()})});
    auto params = decode(motion, 0);
    params[0].prio.value = 2;
    params[1].prio.value = 1;
    params[2].prio.value = 1;
    // The lower priority sorts first, and on a tie part 1 comes before part 2.
    EXPECT_TRUE(FrameParam::priorityComparator(params[1], params[0]));
    EXPECT_TRUE(FrameParam::priorityComparator(params[1], params[2]));
    EXPECT_FALSE(FrameParam::priorityComparator(params[2], params[1]));
    // With a NaN priority the comparator answers false both ways, so neither part is placed before
    // the other.
    params[2].prio.value = std::nanf("");
    EXPECT_FALSE(FrameParam::priorityComparator(params[2], params[1]));
    EXPECT_FALSE(FrameParam::priorityComparator(params[1], params[2]));

    FrameParam p = params[1];
    // NaN falls differently in the two predicates: a NaN hide counts as hidden, a NaN trans does
    // not count as invisible.
    p.hide.value = std::nanf("");
    p.trans.value = std::nanf("");
    EXPECT_TRUE(FrameParam::isHidden(p));
    EXPECT_FALSE(FrameParam::isInvisible(p));
    EXPECT_TRUE(FrameParam::isRoot(params[0]));
}

TEST(FrameDump, LinesPerPart)
{
    auto data = std::make_shared<MoUserDataValue>();
    data->number = 5;
    data->rect = MoRect(0, 0, 10, 20, false);
    data->point = MoPoint{3, 4};
    data->string = "text";
    auto motion = motionOf({part(1, 0, -1, {present(), values(MoAttributeTag::UDAT, {{0, data}})})});
    auto params = decode(motion, 0);
    // A missing percentage is printed as -1, hence tran[1,-1] in the expected text.
    params[0].trans.inheritPercent.reset();
    std::ostringstream os;
    // The 7 is merely the number printed in the heading; the values come from the decode at frame
    // 0.
    debug::dumpPrefix(os, 7);
    debug::dumpFrameParamList(os, params);
    debug::dumpSuffix(os);
    EXPECT_EQ(os.str(), "/* \nframeNo 7\n"
                        "part[0,p0], posx[0], posy[0], scax[1], scay[1], angl[rad:0 deg:0], hide[0,0], tran[1,-1], "
                        "flph[0,0], flpv[0,0], udat[number(5) rect(0,0,10,20) point(3, 4) string(text)]\n*/\n");
}
