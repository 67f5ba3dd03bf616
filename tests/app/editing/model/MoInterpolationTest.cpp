/*
 * Checks interpolation between two key values, first for plain numbers and then for compound
 * records such as points, colours, vertex offsets and user data. The type and curve shape the
 * ratio, the values are blended, and each kind then applies its own rule for truncation, clamping
 * or padding. Expected numbers are worked out by hand, mostly at ratio 0.5, where truncation
 * shows. One colour case also depends on gController.project.
 */
#include "app/editing/MoController.h"
#include "app/model/MoColorAnime.h"
#include "app/model/MoCurve.h"
#include "app/model/MoDeformAttr.h"
#include "app/model/MoIntPoint.h"
#include "app/model/MoInterpolation.h"
#include "app/model/MoRect.h"
#include "app/model/MoUserData.h"
#include "app/model/MoVertexAnime.h"
#include "app/project/MoProject.h"

#include "tests/app/model/MoModelTestUtil.h"

#include <cmath>
#include <memory>

using T = MoInterpolationType;

namespace {

// The default key frames, 0 and 10, give a ten-frame segment.
MoCurve handles(float startT, float startV, float endT, float endV, float startKey = 0, float endKey = 10) {
    MoCurve c;
    c.startT = startT, c.startV = startV, c.endT = endT, c.endV = endV;
    c.startKeyTime = startKey, c.endKeyTime = endKey;
    return c;
}

// The value of a holder of the kind interpolated from a to b.
template <typename V>
V through(MoAttributeKind kind, T type, const MoCurve& curve, float ratio, V a, V b) {
    // Goes through the MoKeyValue interface, so the kind's own conversion is tested along with the
    // arithmetic. V must be the type that the kind stores.
    std::unique_ptr<MoKeyValue> from(MoKeyValue::create(kind)), to(MoKeyValue::create(kind)),
        out(MoKeyValue::create(kind));
    from->set(a);
    to->set(b);
    out->interpolate(type, curve, ratio, from.get(), to.get());
    return out->get<V>();
}

} // namespace

TEST(MoInterpolationTest, EveryTypeAndPlainValue) {
    const MoCurve none;
    struct Case { const char* what; T type; float a, b, ratio; MoCurve curve; float expected, tolerance; };
    // Acceleration squares the ratio, 0.25 * 10 = 2.5, and deceleration mirrors it. Hermite handle
    // values are absolute: endV 10 equals the end value, so that tangent is flat, while startV 4
    // adds 0.125 * 4 = 0.5 at the middle. Bezier handle values are offsets from their keys, so
    // zeros give (0 + 0 + 30 + 10) / 8 = 5.
    const Case cases[] = {
        {"none holds A", T::none, 0, 10, 0.5f, none, 0, 0},
        {"linear", T::linear, 0, 10, 0.5f, none, 5, 0},
        {"linear beyond 1 is not clamped", T::linear, 0, 10, 1.5f, none, 15, 0},
        {"acceleration", T::acceleration, 0, 10, 0.5f, none, 2.5f, 0},
        {"deceleration", T::deceleration, 0, 10, 0.5f, none, 7.5f, 0},
        {"hermite, flat tangents, middle", T::hermite, 0, 10, 0.5f, handles(1, 0, -1, 10), 5, 0},
        {"hermite, flat tangents, quarter", T::hermite, 0, 10, 0.25f, handles(1, 0, -1, 10), 1.5625f, 0},
        {"hermite ignores handle frames", T::hermite, 0, 10, 0.25f, handles(7, 0, -3, 10), 1.5625f, 0},
        {"hermite, tangents from the handles", T::hermite, 0, 10, 0.5f, handles(1, 4, -1, 10), 5.5f, 1e-6f},
        {"bezier, symmetric handles", T::bezier, 0, 10, 0.5f, handles(1, 0, -1, 0), 5, 0.1f},
        {"bezier, flat segment whatever the frames", T::bezier, 3, 3, 0.3f, handles(4, 0, -9, 0, 0, 0), 3, 0},
        {"bezier, end of the segment", T::bezier, 0, 10, 1.0f, handles(1, 0, -1, 0), 10, 0.01f},
    };
    for (const Case& c : cases) {
        const float v = interpolate(c.type, c.ratio, c.a, c.b, &c.curve);
        // A tolerance of zero asks for exact equality; the others allow for rounding or an
        // approximate solution.
        if (c.tolerance == 0) EXPECT_EQ(v, c.expected) << c.what;
        else EXPECT_NEAR(v, c.expected, c.tolerance) << c.what;
    }

    // Integers truncate toward zero; flags are true once the core leaves 0.
    struct IntCase { T type; int a, b; float ratio; int expected; };
    // The blended result is truncated, not the step: 10 to 0 at 0.55 gives 4.5 and so 4, where
    // truncating the step of 5.5 would give 5. The last case gives -4, where rounding down would
    // give -5.
    const IntCase ints[] = {
        {T::linear, 0, 3, 0.0f, 0},    {T::linear, 0, 3, 0.25f, 0},  {T::linear, 0, 3, 0.5f, 1},
        {T::linear, 0, 3, 0.75f, 2},   {T::linear, 0, 3, 1.0f, 3},   {T::linear, 0, 10, 0.55f, 5},
        {T::linear, 10, 0, 0.55f, 4},  {T::linear, -10, 0, 0.55f, -4},
    };
    for (const IntCase& c : ints)
        EXPECT_EQ(through<int>(MoAttributeKind::PRIO, c.type, none, c.ratio, c.a, c.b), c.expected)
            << c.a << "->" << c.b << " at " << c.ratio;
    EXPECT_TRUE(through<bool>(MoAttributeKind::HIDE, T::linear, none, 0.001f, false, true));
    EXPECT_FALSE(through<bool>(MoAttributeKind::HIDE, T::linear, none, 0.0f, false, true));
    // The blend is about 0.001 here, still not zero, so the flag holds until the ratio reaches 1.
    EXPECT_TRUE(through<bool>(MoAttributeKind::HIDE, T::linear, none, 0.999f, true, false));
    EXPECT_EQ(through<float>(MoAttributeKind::POSX, T::deceleration, none, 0.5f, 0.0f, 10.0f), 7.5f);

    MoLogRecorder log;
    // An unknown type returns the first value and logs a single error.
    EXPECT_EQ(interpolate(static_cast<T>(6), 0.5f, 2, 10, &none), 2.0f);
    EXPECT_EQ(log.count(MoLogLevel::error, u"invalid ID type=6"), 1);
}

TEST(MoInterpolationTest, RecordRules) {
    const MoCurve none;
    MoIntPoint point;
    interpolate(T::linear, none, 0.5f, MoIntPoint(0, 0), MoIntPoint(3, -3), &point);
    EXPECT_EQ(point, MoIntPoint(1, -1));
    MoRectOf<int> rect;
    // The fields blend to 0.5, 0.5, 1.5 and -1.5 before truncation.
    interpolate(T::linear, none, 0.5f, MoRectOf<int>(0, 0, 3, -3), MoRectOf<int>(1, 1, 0, 0), &rect);
    EXPECT_EQ(rect, MoRectOf<int>(0, 0, 1, -1));

    // Colour components are truncated and clamped; the rate is clamped.
    MoColorValue a, b, out;
    a.rgba = {250, 0, 10, 255};
    b.rgba = {255, 255, 11, 0};
    b.rate = 0;
    // The steep start handle pushes red and the rate far above their limits, so both come out at
    // the maximum.
    interpolate(T::hermite, handles(1, 2000, -1, 0), 0.5f, a, b, &out);
    EXPECT_EQ(out.rgba.r, 255);
    EXPECT_EQ(out.rate, 1.0f);
    interpolate(T::linear, none, 0.5f, a, b, &out);
    // Before truncation the components are 252.5, 127.5, 10.5 and 127.5.
    EXPECT_EQ(out.rgba, MoRgba<unsigned char>(252, 127, 10, 127));
    EXPECT_EQ(out.rate, 0.5f);

    // With the version-4 colour rule the ratio is shaped first, then linear.
    MoProject project;
    project.settings_.interpolateColorBlendAsVer4 = true;
    gController.project = &project;
    // Acceleration turns 0.5 into 0.25, and the rate then runs from 1 towards 0, giving 0.75.
    interpolate(T::acceleration, none, 0.5f, a, b, &out);
    // Cleared before the remaining checks, so they run without this colour rule.
    gController.project = nullptr;
    EXPECT_EQ(out.rate, 0.75f);

    // A whole colour meeting a per-corner one gives per-corner colours.
    MoPartsColorAnime whole, vertex, result;
    whole.color.rgba = {0, 0, 0, 255};
    vertex.target = MoColorBlendTarget::vertex;
    vertex.blendType = MoBlendType::add;
    for (int i = 0; i < 4; ++i) vertex.colors[i].rgba = {static_cast<unsigned char>(80 * i), 0, 0, 255};
    interpolate(T::linear, none, 0.5f, whole, vertex, &result);
    EXPECT_EQ(result.target, MoColorBlendTarget::vertex);
    EXPECT_EQ(result.blendType, MoBlendType::mul);
    // The whole colour stands in for all four corners with red 0, so corner reds of 0, 80, 160 and
    // 240 are halved.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(result.colors[i].rgba.r, 40 * i);

    // Vertex offsets: the curve shapes the ratio once, then linearly.
    MoVertexAnime va, vb, vout;
    vb.offsets[2] = MoVector2(10, -4);
    interpolate(T::acceleration, none, 0.5f, va, vb, &vout);
    // The ratio 0.5 becomes 0.25, applied to 10 and -4 from zero offsets.
    EXPECT_EQ(vout.offsets[2].x, 2.5f);
    EXPECT_EQ(vout.offsets[2].y, -1.0f);

    // Deform: the shorter list is padded with zero offsets.
    MoDeformAttr d3, d5, dout;
    d3.offsets.assign(3, MoVector2(2, 2));
    d5.offsets.assign(5, MoVector2(4, 4));
    // Starts longer than both inputs to show that the output is resized to the longer input, five
    // entries, rather than keeping old ones.
    dout.offsets.assign(9, MoVector2(7, 7));
    interpolate(T::linear, none, 0.5f, d3, d5, &dout);
    ASSERT_EQ(dout.offsets.size(), 5u);
    EXPECT_EQ(dout.offsets[0].x, 3.0f);
    // The first list has no entry 4, so the blend runs from 0 to 4.
    EXPECT_EQ(dout.offsets[4].x, 2.0f);

    // User data moves its numbers only.
    MoUserData ua, ub, uout;
    ub.integer = 9;
    ub.point = MoIntPoint(4, 4);
    ub.string = u"to";
    // Set beforehand to show that the output keeps its own flag; the string from ub is not copied
    // either.
    uout.useString = true;
    interpolate(T::linear, none, 0.5f, ua, ub, &uout);
    EXPECT_EQ(uout.integer, 4);
    EXPECT_EQ(uout.point, MoIntPoint(2, 2));
    EXPECT_TRUE(uout.useString);
    EXPECT_EQ(uout.string, UnicodeString());
}
