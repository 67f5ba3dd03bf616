/*
 * Walks a motion's node tree from the root and turns a node that exists at the requested frame
 * into a FrameParam. A value starts as the default of its tag and is replaced from the node's
 * timeline, where findKeys picks the surrounding keys and calcCurve blends them. If asked,
 * calcInheritance then combines the record with the parent's, and the result is handed down to the
 * children. Parents must be finished before their children, because their values are read as
 * already accumulated. No state is kept between calls.
 */
#include "Converter/src/common/MoMotionFrameDecoder.h"

#include "Converter/src/common/MathUtil.h"

#include <cassert>
#include <cmath>

namespace mo {

using Decoder = MoMotionFrameDecoder;
using FrameParam = Decoder::FrameParam;

namespace {

template <typename Value>
const Value& defaultOf(int32_t tag)
{
    return static_cast<const Value&>(*MoAttributeTag::getType(tag).defaultValue);
}

std::optional<float> defaultPercent(int32_t tag)
{
    const MoAttributeType& type = MoAttributeTag::getType(tag);
    return type.inheritable ? std::optional<float>(type.defaultInheritPercent) : std::nullopt;
}

void initFloatValue(Decoder::FloatValue& v, int32_t tag)
{
    v.value = defaultOf<MoFloatValue>(tag).value;
    v.inheritPercent = defaultPercent(tag);
}

void initVertex4Value(Decoder::Vertex4Value& v)
{
    v.value = defaultOf<MoVertex4Value>(MoAttributeTag::VERT);
    v.inheritPercent = defaultPercent(MoAttributeTag::VERT);
}

void initColorBlendValue(Decoder::ColorBlendValue& v)
{
    v.value = defaultOf<MoColorBlendValue>(MoAttributeTag::PCOL);
    v.inheritPercent = defaultPercent(MoAttributeTag::PCOL);
}

void initUserDataValue(Decoder::UserDataValue& v)
{
    v.value = defaultOf<MoUserDataValue>(MoAttributeTag::UDAT);
}

// Hermite and Bezier curves can overshoot both key values, so the float goes through clip first;
// converting an out-of-range float to uint8_t directly is undefined.
uint8_t calcCurveColor(const Decoder::InterpolationParams& params, uint8_t a, uint8_t b)
{
    return MoColor::clip(Decoder::calcCurve(params, a, b));
}

// The keys around the frame, and the interpolation between them when the
// frame lies strictly between two keys.
struct KeyPair {
    MoKeyframePtr forward;
    MoKeyframePtr backward;
    bool between = false;
    Decoder::InterpolationParams params;
};

// Either key may be Invalid, so callers test forward first and then backward. When between stays
// false, params holds only its defaults and must not be used for interpolation. Two distinct keys
// are required because calcTimeRatio divides by the distance between their frames.
KeyPair findKeys(const MoKeyframeTimeline& timeline, int32_t frameNo)
{
    KeyPair keys;
    keys.forward = timeline.findForward(frameNo);
    keys.backward = timeline.findBackward(frameNo);
    if (keys.forward != MoKeyframeTimeline::Invalid && keys.backward != MoKeyframeTimeline::Invalid
        && keys.forward != keys.backward) {
        keys.between = true;
        keys.params.forwardFrameNo = keys.forward->frameNo;
        keys.params.backwardFrameNo = keys.backward->frameNo;
        keys.params.curve = keys.forward->curve;
        keys.params.timeRatio = Decoder::calcTimeRatio(keys.forward->frameNo, keys.backward->frameNo, frameNo);
    }
    return keys;
}

// The cast is unchecked. It relies on readKey storing a MoVertex4Value under VERT, a
// MoColorBlendValue under PCOL, a MoUserDataValue under UDAT and a MoFloatValue under the other
// tags. The key must not be Invalid.
template <typename Value>
const Value& valueOf(const MoKeyframePtr& key)
{
    return static_cast<const Value&>(*key->value);
}

// With only a backward key its value is held, and with only a forward key that one's; with
// neither, the default of the tag applies.
float calcFloatAttribute(const MoAttribute& attribute, int32_t frameNo)
{
    const KeyPair keys = findKeys(*attribute.timeline, frameNo);
    const bool isHide = attribute.tag == MoAttributeTag::HIDE;
    if (keys.forward == MoKeyframeTimeline::Invalid) {
        // Without a forward key a part counts as hidden, even when a later key says otherwise.
        if (isHide)
            return 1.0f;
        if (keys.backward == MoKeyframeTimeline::Invalid)
            return defaultOf<MoFloatValue>(attribute.tag).value;
        return valueOf<MoFloatValue>(keys.backward).value;
    }
    const float a = valueOf<MoFloatValue>(keys.forward).value;
    if (!keys.between)
        return a;
    return Decoder::calcCurve(keys.params, a, valueOf<MoFloatValue>(keys.backward).value);
}

MoVertex4Value calcVertex4Attribute(const MoAttribute& attribute, int32_t frameNo)
{
    const KeyPair keys = findKeys(*attribute.timeline, frameNo);
    if (keys.forward == MoKeyframeTimeline::Invalid) {
        if (keys.backward == MoKeyframeTimeline::Invalid)
            return defaultOf<MoVertex4Value>(MoAttributeTag::VERT);
        return valueOf<MoVertex4Value>(keys.backward);
    }
    const auto& f = valueOf<MoVertex4Value>(keys.forward);
    if (!keys.between)
        return f;
    const auto& b = valueOf<MoVertex4Value>(keys.backward);
    MoVertex4Value result;
    for (size_t i = 0; i < 4; ++i) {
        result.points[i].x = mathutil::truncateToInt(
            Decoder::calcCurve(keys.params, float(f.points[i].x), float(b.points[i].x)));
        result.points[i].y = mathutil::truncateToInt(
            Decoder::calcCurve(keys.params, float(f.points[i].y), float(b.points[i].y)));
    }
    return result;
}

MoColorBlendValue calcColorBlendAttribute(const MoAttribute& attribute, int32_t frameNo)
{
    const KeyPair keys = findKeys(*attribute.timeline, frameNo);
    if (keys.forward == MoKeyframeTimeline::Invalid) {
        if (keys.backward == MoKeyframeTimeline::Invalid)
            return defaultOf<MoColorBlendValue>(MoAttributeTag::PCOL);
        return valueOf<MoColorBlendValue>(keys.backward);
    }
    const auto& f = valueOf<MoColorBlendValue>(keys.forward);
    if (!keys.between)
        return f;
    const auto& b = valueOf<MoColorBlendValue>(keys.backward);
    MoColorBlendValue result;
    result.blend = f.blend;
    // The richer type wins: whole colour towards vertex colour gives VertexColorBlend, which works
    // because the loader fills all four corners for a whole colour too.
    if (f.type == MoColorBlendValue::NoColorBlend && b.type == MoColorBlendValue::NoColorBlend)
        result.type = MoColorBlendValue::NoColorBlend;
    else if (f.type == MoColorBlendValue::VertexColorBlend || b.type == MoColorBlendValue::VertexColorBlend)
        result.type = MoColorBlendValue::VertexColorBlend;
    else
        result.type = MoColorBlendValue::WholeColorBlend;
    // A key without colour (type 0) fades through alpha only; the colour
    // comes from the key that has one.
    const auto& from = b.type == MoColorBlendValue::NoColorBlend ? f.colors : (f.type == MoColorBlendValue::NoColorBlend ? b.colors : f.colors);
    // With colour in both keys, from is the forward key's and to the backward key's. If only one
    // key has colour, both names refer to it, so red, green and blue start and end on the same
    // values while alpha runs between the keys' own alphas.
    const auto& to = f.type == MoColorBlendValue::NoColorBlend ? b.colors : (b.type == MoColorBlendValue::NoColorBlend ? f.colors : b.colors);
    for (size_t i = 0; i < 4; ++i) {
        result.colors[i].a = calcCurveColor(keys.params, f.colors[i].a, b.colors[i].a);
        result.colors[i].r = calcCurveColor(keys.params, from[i].r, to[i].r);
        result.colors[i].g = calcCurveColor(keys.params, from[i].g, to[i].g);
        result.colors[i].b = calcCurveColor(keys.params, from[i].b, to[i].b);
    }
    return result;
}

// An absent attribute leaves the value and percentage set by clear. A present one replaces both,
// and its percentage may be empty, which fixSelfInherit and isInherit then settle.
void decodeFloatValue(Decoder::FloatValue& v, const MoNode& node, int32_t tag, int32_t frameNo)
{
    if (auto attribute = node.getAttribute(tag)) {
        v.value = calcFloatAttribute(*attribute, frameNo);
        v.inheritPercent = attribute->inheritedPercent;
    }
}

void decodeVertex4Value(Decoder::Vertex4Value& v, const MoNode& node, int32_t frameNo)
{
    if (auto attribute = node.getAttribute(MoAttributeTag::VERT)) {
        v.value = calcVertex4Attribute(*attribute, frameNo);
        v.inheritPercent = attribute->inheritedPercent;
    }
}

void decodeColorBlendValue(Decoder::ColorBlendValue& v, const MoNode& node, int32_t frameNo)
{
    if (auto attribute = node.getAttribute(MoAttributeTag::PCOL)) {
        v.value = calcColorBlendAttribute(*attribute, frameNo);
        v.inheritPercent = attribute->inheritedPercent;
    }
}

// User data is neither interpolated nor taken from a neighbouring key; if find yields Invalid, the
// default from clear remains.
void decodeUserDataValue(Decoder::UserDataValue& v, const MoNode& node, int32_t frameNo)
{
    if (auto attribute = node.getAttribute(MoAttributeTag::UDAT)) {
        MoKeyframePtr key = attribute->timeline->find(frameNo);
        if (key != MoKeyframeTimeline::Invalid)
            v.value = valueOf<MoUserDataValue>(key);
    }
}

// Solves the time curve for u, then evaluates the value curve at that u. The curve's T fields are
// offsets in frames and its V fields offsets in value, each counted from its own key. The search
// assumes that x grows with u.
float calcCurveBezier(const Decoder::InterpolationParams& params, float a, float b)
{
    const MoCurve& c = params.curve;
    const float fwd = float(params.forwardFrameNo);
    const float bwd = float(params.backwardFrameNo);
    const float target = float(params.backwardFrameNo - params.forwardFrameNo) * params.timeRatio + fwd;
    float u = 0.5f;
    float step = 0.5f;
    // The steps shrink from 1/4 to 1/512. With keys at 0 and 10, ratio 0.5 and zero offsets, the
    // target is 5: the first x equals 5, so u rises to 0.75 and then falls back to about 0.502.
    // Between the values 0 and 100 that gives about 50.3.
    for (int i = 0; i < 8; ++i) {
        const float m = 1.0f - u;
        const float x = m * m * m * fwd + 3.0f * m * m * u * (fwd + c.startT)
                        + 3.0f * m * u * u * (bwd + c.endT) + u * u * u * bwd;
        step *= 0.5f;
        if (x > target)
            u -= step;
        else
            u += step;
    }
    const float m = 1.0f - u;
    return m * m * m * a + 3.0f * m * m * u * (a + c.startV) + 3.0f * m * u * u * (b + c.endV) + u * u * u * b;
}

// The percentage is a switch: absent (an attribute without its own
// percentage on a part that inherits on its own) counts as inheriting.
bool isInherit(const std::optional<float>& percent)
{
    return !percent || *percent != 0.0f;
}

// Settles which percentage decides. Without inheritEach the child takes the parent's, which was
// itself settled one level up, so a setting runs down the tree. With inheritEach the child keeps
// its own, and an empty one becomes 0, meaning no inheritance, only where zeroWhenAbsent is set.
void fixSelfInherit(Decoder::FloatValue& child, const Decoder::FloatValue& parent, bool inheritEach, bool zeroWhenAbsent)
{
    if (!inheritEach)
        child.inheritPercent = parent.inheritPercent;
    else if (zeroWhenAbsent && !child.inheritPercent)
        child.inheritPercent = 0.0f;
}

float flipXor(float child, float parent)
{
    return float(mathutil::truncateToInt(child) ^ mathutil::truncateToInt(parent));
}

void decodeNodesSub(std::vector<FrameParam>& out, const MoNodePtr& node, int32_t frameNo,
                    const FrameParam& parent, int depth, Decoder::InheritCalcuationType inheritType,
                    bool zeroRootPosition)
{
    FrameParam record;
    // A node absent at this frame adds no record, but its children are still visited; they then
    // inherit from a record of defaults, not from the grandparent.
    if (node->hasFrame(frameNo)) {
        record.decode(node, frameNo);
        // Done before inheritance is calculated, so that the descendants are placed without the
        // root's own offset as well.
        if (depth == 0 && zeroRootPosition) {
            record.posX.value = 0.0f;
            record.posY.value = 0.0f;
        }
        if (inheritType == Decoder::Calculate)
            Decoder::calcInheritance(record, parent);
        out.push_back(record);
    }
    for (const MoNodePtr& child : node->getChildren())
        decodeNodesSub(out, child, frameNo, record, depth + 1, inheritType, zeroRootPosition);
}

} // namespace

void FrameParam::clear()
{
    node.reset();
    initFloatValue(posX, MoAttributeTag::POSX);
    initFloatValue(posY, MoAttributeTag::POSY);
    initFloatValue(angle, MoAttributeTag::ANGL);
    initFloatValue(scaleX, MoAttributeTag::SCAX);
    initFloatValue(scaleY, MoAttributeTag::SCAY);
    initFloatValue(trans, MoAttributeTag::TRAN);
    initFloatValue(prio, MoAttributeTag::PRIO);
    initFloatValue(flipH, MoAttributeTag::FLPH);
    initFloatValue(flipV, MoAttributeTag::FLPV);
    initFloatValue(hide, MoAttributeTag::HIDE);
    initFloatValue(imageX, MoAttributeTag::IMGX);
    initFloatValue(imageY, MoAttributeTag::IMGY);
    initFloatValue(imageW, MoAttributeTag::IMGW);
    initFloatValue(imageH, MoAttributeTag::IMGH);
    initFloatValue(originX, MoAttributeTag::ORFX);
    initFloatValue(originY, MoAttributeTag::ORFY);
    initVertex4Value(vertex);
    initColorBlendValue(color);
    initUserDataValue(userData);
}

void FrameParam::decode(const MoNodeConstPtr& n, int32_t frameNo)
{
    // This has to come first: it drops values from an earlier use of the record and also resets
    // node.
    clear();
    node = n;
    // The order must match the tag numbers from POSX to ORFY, with POSX equal to 1, since the loop
    // indexes with tag - 1.
    FloatValue* const floats[] = {&posX, &posY, &angle, &scaleX, &scaleY, &trans, &prio, &flipH,
                                  &flipV, &hide, &imageX, &imageY, &imageW, &imageH, &originX, &originY};
    for (int32_t tag = MoAttributeTag::POSX; tag <= MoAttributeTag::ORFY; ++tag)
        decodeFloatValue(*floats[tag - 1], *n, tag, frameNo);
    decodeVertex4Value(vertex, *n, frameNo);
    decodeColorBlendValue(color, *n, frameNo);
    decodeUserDataValue(userData, *n, frameNo);
}

bool FrameParam::priorityComparator(const FrameParam& a, const FrameParam& b)
{
    if (a.prio.value < b.prio.value)
        return true;
    if (a.prio.value == b.prio.value)
        return a.node->getId() < b.node->getId();
    return false;
}

void Decoder::decodeNodes(std::vector<FrameParam>& out, const std::shared_ptr<const MoMotion>& motion,
                          int32_t frameNo, InheritCalcuationType inheritType, bool zeroRootPosition)
{
    out.clear();
    if (!motion || !motion->getRootNode())
        return;
    const FrameParam defaults;
    decodeNodesSub(out, motion->getRootNode(), frameNo, defaults, 0,
                   inheritType == Calculate ? Calculate : NotCalculate, zeroRootPosition);
}

float Decoder::calcTimeRatio(int32_t forwardFrameNo, int32_t backwardFrameNo, int32_t frameNo)
{
    assert(forwardFrameNo < backwardFrameNo && "forwardFrameNo < backwardFrameNo");
    assert(forwardFrameNo <= frameNo && "forwardFrameNo <= frameNo");
    // Frame 15 between keys at 10 and 30 gives 5 / 20 = 0.25. The clamp below takes effect where
    // asserts are compiled out.
    const float ratio = float(frameNo - forwardFrameNo) / float(backwardFrameNo - forwardFrameNo);
    if (ratio < 0.0f)
        return 0.0f;
    if (ratio > 1.0f)
        return 1.0f;
    return ratio;
}

float Decoder::calcCurve(const InterpolationParams& params, float a, float b)
{
    const float t = params.timeRatio;
    switch (params.curve.type) {
    case MoCurve::None:
        return a;
    case MoCurve::Linear:
        return (b - a) * t + a;
    case MoCurve::Hermite: {
        // Here startV and endV are absolute: their distances from a and b are the tangents,
        // whereas Bezier adds them to a and b. From 0 to 10 with startV 0 and endV 10 both
        // tangents vanish, and ratio 0.25 gives 1.5625.
        const float t2 = t * t;
        const float t3 = t2 * t;
        return (2.0f * t3 - 3.0f * t2 + 1.0f) * a + (-2.0f * t3 + 3.0f * t2) * b
               + (t3 - 2.0f * t2 + t) * (params.curve.startV - a) + (t3 - t2) * (params.curve.endV - b);
    }
    case MoCurve::Bezier:
        return calcCurveBezier(params, a, b);
    }
    assert(false);
    return a;
}

// The parent's scale and rotation act on the child's offset first, and only then are the child's
// own angle, flips, scale and the rest combined. Priority, image area, origin, corners, colour and
// user data are not inherited.
void Decoder::calcInheritance(FrameParam& r, const FrameParam& p)
{
    const bool own = r.node && r.node->isInheritEach();
    fixSelfInherit(r.posX, p.posX, own, false);
    fixSelfInherit(r.posY, p.posY, own, false);
    fixSelfInherit(r.angle, p.angle, own, false);
    fixSelfInherit(r.scaleX, p.scaleX, own, false);
    fixSelfInherit(r.scaleY, p.scaleY, own, false);
    // On a part that inherits on its own, these four ignore the parent when no percentage is
    // present, while position, angle and scale above still follow it.
    fixSelfInherit(r.trans, p.trans, own, true);
    fixSelfInherit(r.flipH, p.flipH, own, true);
    fixSelfInherit(r.flipV, p.flipV, own, true);
    fixSelfInherit(r.hide, p.hide, own, true);

    // Copies are used because scaling and rotation need both coordinates, even when only one of
    // posX and posY inherits.
    float x = r.posX.value;
    float y = r.posY.value;
    if (isInherit(r.scaleX.inheritPercent))
        x = x * p.scaleX.value;
    if (isInherit(r.scaleY.inheritPercent))
        y = y * p.scaleY.value;
    // Rotation follows scaling, and the angle is negated: under a parent angle of half pi, an
    // offset of (10, 0) becomes (0, -10).
    if (isInherit(r.angle.inheritPercent) && p.angle.value != 0.0f) {
        const double rad = -double(p.angle.value);
        const double c = std::cos(rad);
        const double s = std::sin(rad);
        const float rx = float(double(x) * c - double(y) * s);
        const float ry = float(double(x) * s + double(y) * c);
        x = rx;
        y = ry;
    }
    if (isInherit(r.posX.inheritPercent))
        r.posX.value = p.posX.value + x;
    if (isInherit(r.posY.inheritPercent))
        r.posY.value = p.posY.value + y;
    if (isInherit(r.angle.inheritPercent))
        r.angle.value = r.angle.value + p.angle.value;
    if (isInherit(r.flipH.inheritPercent))
        r.flipH.value = flipXor(r.flipH.value, p.flipH.value);
    if (isInherit(r.flipV.inheritPercent))
        r.flipV.value = flipXor(r.flipV.value, p.flipV.value);
    if (isInherit(r.scaleX.inheritPercent))
        r.scaleX.value = r.scaleX.value * p.scaleX.value;
    if (isInherit(r.scaleY.inheritPercent))
        r.scaleY.value = r.scaleY.value * p.scaleY.value;
    // The parent's flag replaces the child's own, whereas transparency below multiplies: 0.5 under
    // 0.5 gives 0.25.
    if (isInherit(r.hide.inheritPercent))
        r.hide.value = p.hide.value;
    if (isInherit(r.trans.inheritPercent))
        r.trans.value = r.trans.value * p.trans.value;
}

} // namespace mo
