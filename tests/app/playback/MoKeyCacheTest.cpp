// Evaluation reads number, integer and flag keys, and whole colour, shader,
// vertex, deform, signal, instance and effect values, from a copy beside the
// part state. The copy must give bit for bit what the track gives wherever
// it answers, leave the rest to the track, and never outlive a change to
// the keys: a key whose edit did not reach the next frame would have no
// effect.
#include "app/model/MoAttributeTraits.h"
#include "app/model/MoAttributeUndo.h"
#include "app/model/MoKeyEdits.h"
#include "app/playback/MoKeyCache.h"
#include "app/playback/MoPartState.h"

#include "tests/app/playback/MoPlaybackFixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <random>

namespace {

using K = MoAttributeKind;
using Reading = MoKeyCache::Reading;
constexpr auto linear = MoInterpolationType::linear;
constexpr auto none = MoInterpolationType::none;

MoKeyCache::Readings readingsByValueType() {
    MoKeyCache::Readings readings;
    for (int i = 0; i < MoKeyCache::kKinds; ++i) {
        switch (MoAttributeTraitsTable::get(static_cast<K>(i)).valueType) {
        case MoKeyValueType::boolean: readings[i] = Reading::flag; break;
        case MoKeyValueType::integer: readings[i] = Reading::integer; break;
        case MoKeyValueType::floating: readings[i] = Reading::number; break;
        default:
            readings[i] = MoKeyCache::stores(MoAttributeTraitsTable::get(static_cast<K>(i)).valueType) ? Reading::value
                                                                                                     : Reading::track;
            break;
        }
    }
    return readings;
}

// Whether the copy's answer at the frame is the track's own, bit for bit.
testing::AssertionResult sameAsTrack(const MoKeyCache::Track& entry, int frame, const MoKeyCache::Value& copy) {
    if (entry.reading == Reading::number) {
        float expected = 0.0f;
        entry.track->value(frame, &expected);
        if (std::bit_cast<std::uint32_t>(copy.number) == std::bit_cast<std::uint32_t>(expected))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "copy " << copy.number << ", track " << expected;
    }
    if (entry.reading == Reading::integer) {
        int expected = 0;
        entry.track->value(frame, &expected);
        if (copy.integer == expected) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "copy " << copy.integer << ", track " << expected;
    }
    bool expected = false;
    entry.track->value(frame, &expected);
    if (copy.flag == expected) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "copy " << copy.flag << ", track " << expected;
}

// Evaluates every frame of the walk (0..19) in turn and checks each.
void forEachFrame(MoAnimeDecoder& decoder, const std::function<void(int)>& check) {
    for (int frame = 0; frame < 20; ++frame) {
        SCOPED_TRACE(frame);
        decoder.currentFrame = static_cast<float>(frame);
        decoder.update();
        check(frame);
    }
}

TEST(MoKeyCache, CopiedTracksGiveWhatTheirTracksGive) {
    MoPlaybackScene s;
    MoPart* p = s.addPart(u"p");
    // Seven keys (a search, not a scan), held and moving segments, values
    // whose arithmetic rounds.
    const struct {
        int time;
        float value;
        MoInterpolationType type;
    } posx[] = {{0, 0.1f, linear}, {3, 7.3f, none},   {4, -2.5f, linear}, {9, 1e-3f, linear},
                {10, 3.0f, linear}, {15, 1e7f, linear}, {18, -1e7f, linear}};
    for (const auto& k : posx) s.key(s.walk, p, K::POSX, k.time, k.value, k.type);
    s.key(s.walk, p, K::POSY, 2, 1.0f / 3.0f);
    s.key(s.walk, p, K::POSY, 17, 2.0f / 3.0f);
    // Integers beyond a float's exact range, and fractions to truncate.
    s.key(s.walk, p, K::PRIO, 0, 16777217);
    s.key(s.walk, p, K::PRIO, 7, -16777219);
    s.key(s.walk, p, K::PRIO, 10, 5, none);
    s.key(s.walk, p, K::PRIO, 12, 0);
    s.key(s.walk, p, K::PRIO, 19, -3);
    s.key(s.walk, p, K::PRIO, 22, 2147483647);
    s.key(s.walk, p, K::FLPH, 0, false);
    s.key(s.walk, p, K::FLPH, 10, true);
    s.key(s.walk, p, K::FLPH, 12, false, none);
    // Before frame 5 the setup animation's key decides.
    s.key(s.setup, p, K::ALPH, 0, 0.5f);
    s.key(s.walk, p, K::ALPH, 5, 0.25f);
    s.key(s.walk, p, K::ALPH, 15, 0.75f);
    // A curve the copy leaves to the track.
    s.key(s.walk, p, K::ROTZ, 0, 10.0f, MoInterpolationType::bezier);
    s.key(s.walk, p, K::ROTZ, 10, 20.0f);

    MoKeyCache cache;
    cache.refresh(s.walk->anime(p), readingsByValueType());
    std::map<K, int> answered;
    for (const MoKeyCache::Track& entry : cache.tracks()) {
        answered[entry.kind] = 0;
        for (int frame = -3; frame < 23; ++frame) {
            MoKeyCache::Value copy;
            if (!cache.value(entry, frame, &copy)) continue;
            ++answered[entry.kind];
            SCOPED_TRACE(testing::Message() << static_cast<int>(entry.kind) << " at " << frame);
            EXPECT_TRUE(sameAsTrack(entry, frame, copy));
        }
    }
    const std::map<K, int> expected = {{K::POSX, 23}, {K::POSY, 21}, {K::ROTZ, 0}, {K::ALPH, 18},
                                       {K::PRIO, 23}, {K::FLPH, 23}};
    EXPECT_EQ(answered, expected);
}

// Tracks of random keys, types and values (infinities and NaN among them),
// some keyed at the same frames and some not: wherever the copy answers, it
// answers what the track gives, bit for bit.
TEST(MoKeyCache, RandomTracksAgreeBitForBit) {
    std::mt19937 random(20261218);
    const float specials[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN(), -0.0f, 1e-40f, 3.4e38f};
    const K kinds[] = {K::POSX, K::ROTZ, K::SCLY, K::PRIO, K::MASK, K::HIDE, K::FLPV};
    int answered = 0;
    for (int round = 0; round < 40; ++round) {
        MoPlaybackScene s;
        MoPart* p = s.addPart(u"p");
        for (const K kind : kinds) {
            const int keys = std::uniform_int_distribution<int>(1, 9)(random);
            for (int k = 0; k < keys; ++k) {
                const int time = std::uniform_int_distribution<int>(0, 30)(random);
                const auto type = random() % 3 == 0 ? none : linear;
                if (s.walk->anime(p) && s.walk->anime(p)->getAttribute(kind) &&
                    s.walk->anime(p)->getAttribute(kind)->findKeyframe(time))
                    continue;
                if (kind == K::PRIO || kind == K::MASK) {
                    s.key(s.walk, p, kind, time, static_cast<int>(random()) >> (random() % 31), type);
                } else if (kind == K::HIDE || kind == K::FLPV) {
                    s.key(s.walk, p, kind, time, random() % 2 == 0, type);
                } else {
                    const float value = random() % 8 == 0 ? specials[random() % std::size(specials)]
                                                          : std::uniform_real_distribution<float>(-1e4f, 1e4f)(random);
                    s.key(s.walk, p, kind, time, value, type);
                }
            }
        }
        MoKeyCache cache;
        cache.refresh(s.walk->anime(p), readingsByValueType());
        for (int frame = -2; frame < 34; ++frame) {
            // As evaluation reads them: the tracks of one frame share the
            // ratios of the key frames they have in common.
            MoKeyCache::Ratio ratio(frame);
            for (const MoKeyCache::Track& entry : cache.tracks()) {
                MoKeyCache::Value copy;
                if (!cache.value(entry, ratio, &copy)) continue;
                ++answered;
                SCOPED_TRACE(testing::Message() << "round " << round << " kind " << static_cast<int>(entry.kind)
                                                << " frame " << frame);
                ASSERT_TRUE(sameAsTrack(entry, frame, copy));
            }
        }
    }
    EXPECT_GT(answered, 5000);
}

TEST(MoKeyCache, TracksLeftToTheModelStillCount) {
    MoPlaybackScene s;
    MoPart* p = s.addPart(u"p");
    // A curve, and keys from frame 8 whose setup keys decide before.
    s.key(s.walk, p, K::POSX, 0, 0.0f, MoInterpolationType::bezier);
    s.key(s.walk, p, K::POSX, 10, 10.0f);
    s.key(s.setup, p, K::ROTZ, 0, 45.0f);
    s.key(s.walk, p, K::ROTZ, 8, 90.0f);
    s.key(s.setup, p, K::ALPH, 0, 0.25f);
    s.key(s.walk, p, K::ALPH, 8, 1.0f);
    const MoPartAnime* walk = s.walk->anime(p);
    auto decoder = s.decode(s.walk, 0.0f);
    const MoPartState* state = decoder->getPartState(p);
    forEachFrame(*decoder, [&](int frame) {
        float x = 0.0f, rotation = 0.0f, alpha = 0.0f;
        walk->getAttribute(K::POSX)->value(frame, &x);
        walk->getAttribute(K::ROTZ)->value(frame, &rotation);
        walk->getAttribute(K::ALPH)->value(frame, &alpha);
        EXPECT_EQ(state->position.x, x);
        EXPECT_EQ(state->rotation.z, rotation);
        EXPECT_EQ(state->alpha, alpha);
    });
    EXPECT_EQ(state->rotation.z, 90.0f);
}

// The bits of every float, so that a rounding difference (or -0 for 0)
// shows where operator== would pass it.
std::string bits(const float* values, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += std::to_string(std::bit_cast<std::uint32_t>(values[i])) + " ";
    return out;
}

std::string describe(const MoColorAnime& c) {
    std::string out = std::to_string(static_cast<int>(c.target)) + "/" + std::to_string(static_cast<int>(c.blendType));
    for (const MoColorValue* v : {&c.color, &c.colors[0], &c.colors[1], &c.colors[2], &c.colors[3]})
        out += " " + std::to_string(v->rgba.r) + "," + std::to_string(v->rgba.g) + "," + std::to_string(v->rgba.b) +
               "," + std::to_string(v->rgba.a) + "," + bits(&v->rate, 1);
    return out;
}
std::string describe(const MoShaderAnime& v) { return v.id.ToUtf8() + " " + bits(v.param.data(), 4); }
std::string describe(const MoVertexAnime& v) { return bits(&v.offsets[0].x, 8); }
std::string describe(const MoDeformAttr& v) {
    return v.offsets.empty() ? std::string() : bits(&v.offsets.front().x, 2 * v.offsets.size());
}
std::string describe(const MoSignalAttr& v) {
    std::string out;
    for (const MoSignalCommand& c : v.commands) out += c.commandId.ToUtf8() + ";";
    return out;
}
std::string describe(const MoInstanceAttr& v) {
    return v.startLabel.ToUtf8() + " " + v.endLabel.ToUtf8() + " " + std::to_string(v.loopNum) + " " +
           std::to_string(v.keyFrame) + " " + bits(&v.speed, 1) + (v.reverse ? " reverse" : "");
}
std::string describe(const MoEffectAttr& v) {
    return std::to_string(v.startTime) + " " + bits(&v.speed, 1) + (v.independent ? " independent" : "");
}

MoPartsColorAnime partsColor(MoColorBlendTarget target, MoBlendType blend, unsigned char base, float rate) {
    MoPartsColorAnime c;
    c.target = target;
    c.blendType = blend;
    c.color.rgba = MoRgba<unsigned char>(base, static_cast<unsigned char>(255 - base), 7, 200);
    c.color.rate = rate;
    for (int i = 0; i < 4; ++i) {
        c.colors[i].rgba = MoRgba<unsigned char>(static_cast<unsigned char>(base + 40 * i), 3, 250, 9);
        c.colors[i].rate = rate * 0.5f + 0.1f * static_cast<float>(i);
    }
    return c;
}

// The state's colour blend, shader, vertex and deform values against what
// the tracks give at the frame. Colour blends and deforms move in place from
// one frame to the next (a side that colours its corners leaves the whole
// colour as it was): the expected ones are carried like the state's.
void expectMovingValuesOfTracks(const MoPartState& state, const MoPartAnime& walk, int frame,
                                MoColorBlendAnime* colourBlend, MoDeformAttr* deform) {
    colourBlend->blendType = MoBlendType::mix;
    EXPECT_EQ(describe(state.colorBlend), describe(*walk.getAttribute(K::VCOL)->value(frame, colourBlend)));
    MoShaderAnime shader;
    EXPECT_EQ(describe(state.shader), describe(*walk.getAttribute(K::SHDR)->value(frame, &shader)));
    MoVertexAnime vertex;
    EXPECT_EQ(describe(state.vertexOffsets), describe(*walk.getAttribute(K::VERT)->value(frame, &vertex)));
    EXPECT_EQ(describe(state.deform), describe(*walk.getAttribute(K::DEFM)->value(frame, deform)));
}

// The part state's whole values, evaluated from the copies, against what
// the tracks give (the evaluation before the copies), on every frame:
// before the first key (the setup key decides), between moving and held
// keys, on keys and after the last one.
TEST(MoKeyCache, WholeValuesGiveWhatTheirTracksGive) {
    MoPlaybackScene s;
    MoPart* p = s.addPart(u"p");
    s.key(s.setup, p, K::PCOL, 0, partsColor(MoColorBlendTarget::whole, MoBlendType::mix, 10, 1.0f));
    s.key(s.walk, p, K::PCOL, 3, partsColor(MoColorBlendTarget::vertex, MoBlendType::mul, 20, 0.3f));
    s.key(s.walk, p, K::PCOL, 9, partsColor(MoColorBlendTarget::whole, MoBlendType::mix, 250, 0.9f), none);
    s.key(s.walk, p, K::PCOL, 12, partsColor(MoColorBlendTarget::whole, MoBlendType::add, 0, 1.7f));
    s.key(s.walk, p, K::PCOL, 17, partsColor(MoColorBlendTarget::vertex, MoBlendType::mix, 99, -0.2f));
    MoColorBlendAnime blend;
    blend.target = MoColorBlendTarget::vertex;
    blend.colors[2].rgba = MoRgba<unsigned char>(255, 1, 128, 77);
    blend.colors[2].rate = 1.0f / 3.0f;
    s.key(s.walk, p, K::VCOL, 0, MoColorBlendAnime());
    s.key(s.walk, p, K::VCOL, 13, blend);
    MoShaderAnime shader;
    shader.id = u"wave";
    shader.param = {0.1f, -3.0f, 1e7f, 2.0f / 3.0f};
    s.key(s.walk, p, K::SHDR, 2, MoShaderAnime());
    s.key(s.walk, p, K::SHDR, 11, shader);
    MoVertexAnime vertex;
    vertex.offsets = {MoVector2(1.5f, -2.25f), MoVector2(0.1f, 0.2f), MoVector2(-7.0f, 3.0f), MoVector2(1e-3f, 9.0f)};
    s.key(s.walk, p, K::VERT, 0, vertex);
    s.key(s.walk, p, K::VERT, 7, MoVertexAnime(), none);
    s.key(s.walk, p, K::VERT, 15, vertex);
    MoDeformAttr deform;
    deform.offsets = {MoVector2(0.5f, 0.25f), MoVector2(-1.0f / 3.0f, 8.0f)};
    MoDeformAttr deformed = deform;
    deformed.offsets[1] = MoVector2(4.0f, -0.7f);
    s.key(s.walk, p, K::DEFM, 1, deform);
    s.key(s.walk, p, K::DEFM, 16, deformed);
    MoSignalAttr signal;
    signal.commands.resize(1);
    signal.commands[0].commandId = u"jump";
    s.key(s.walk, p, K::SIGN, 4, signal);
    s.key(s.walk, p, K::SIGN, 14, MoSignalAttr());
    MoInstanceAttr instance;
    instance.startLabel = u"run";
    instance.loopNum = 3;
    instance.speed = 1.5f;
    s.key(s.walk, p, K::IPRM, 5, instance);
    s.key(s.walk, p, K::IPRM, 10, MoInstanceAttr());
    MoEffectAttr effect;
    effect.startTime = 4;
    effect.speed = 0.75f;
    s.key(s.walk, p, K::EFCT, 6, effect);

    // The values evaluation writes into, as the state keeps them from one
    // frame to the next: colours move in place (a side that colours its
    // corners leaves the whole colour as it was).
    const MoPartAnime* walk = s.walk->anime(p);
    const MoPartAnime* setup = s.setup->anime(p);
    MoPartsColorAnime colour;
    MoColorBlendAnime colourBlend;
    MoDeformAttr expectedDeform;
    auto decoder = s.decode(s.walk, 0.0f);
    const MoPartState* state = decoder->getPartState(p);
    forEachFrame(*decoder, [&](int frame) {
        colour.blendType = MoBlendType::mix;
        for (const MoPartAnime* pass : {setup, walk}) {
            pass->getAttribute(K::PCOL)->value(frame, &colour);
            if (colour.target == MoColorBlendTarget::whole && colour.blendType == MoBlendType::mix)
                colour.color.rgba.a = 255;
            else
                colour.color.rate = 1.0f;
        }
        EXPECT_EQ(describe(state->partsColor), describe(colour));
        expectMovingValuesOfTracks(*state, *walk, frame, &colourBlend, &expectedDeform);
        const MoKeyframe* signalKey = walk->getAttribute(K::SIGN)->findKeyframe(frame);
        EXPECT_EQ(describe(state->signal), signalKey ? describe(signalKey->value->get<MoSignalAttr>()) : "");
        MoInstanceAttr expectedInstance;
        if (const MoKeyframe* key = walk->getAttribute(K::IPRM)->findKeyframeAtOrBefore(frame)) {
            expectedInstance = key->value->get<MoInstanceAttr>();
            expectedInstance.keyFrame = key->time;
        }
        EXPECT_EQ(describe(state->instance), describe(expectedInstance));
        const MoKeyframe* effectKey = walk->getAttribute(K::EFCT)->findKeyframeAtOrBefore(frame);
        EXPECT_EQ(describe(state->effect), describe(effectKey ? effectKey->value->get<MoEffectAttr>() : MoEffectAttr()));
        // Instance and effect keys share the frame of the key in force; the
        // effect key, read last, decides.
        EXPECT_EQ(state->instanceKeyFrame, effectKey ? 6 : 0);
    });
    // Every one of those tracks was read from the copy.
    MoKeyCache cache;
    cache.refresh(walk, readingsByValueType());
    int copied = 0;
    for (const MoKeyCache::Track& entry : cache.tracks()) copied += entry.reading == Reading::value && entry.copied;
    EXPECT_EQ(copied, 8);
}

// Between two equal keys the copy skips the arithmetic where it would give
// the key's own numbers back; where it would not (an infinity, -0, a rate
// that the interpolation clamps) it does the arithmetic. Either way the
// state gets what the track gives, the fields the interpolation leaves
// untouched included: the frames jump into and out of the equal span.
TEST(MoKeyCache, EqualKeysGiveWhatTheirTracksGive) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    const auto colour = [](MoColorBlendTarget target, float rate, float cornerRate) {
        MoColorBlendAnime c;
        c.target = target;
        c.blendType = MoBlendType::add;
        c.color.rgba = MoRgba<unsigned char>(200, 0, 255, 17);
        c.color.rate = rate;
        for (int i = 0; i < 4; ++i) {
            c.colors[i].rgba = MoRgba<unsigned char>(static_cast<unsigned char>(60 * i), 255, 1, 128);
            c.colors[i].rate = i == 2 ? cornerRate : 0.25f * static_cast<float>(i);
        }
        return c;
    };
    const auto shader = [](float p0, float p3) {
        MoShaderAnime v;
        v.id = u"wave";
        v.param = {p0, 0.5f, 1e7f, p3};
        return v;
    };
    const auto vertex = [](float x) {
        MoVertexAnime v;
        v.offsets = {MoVector2(x, 1.5f), MoVector2(-2.0f, 0.0f), MoVector2(0.1f, x), MoVector2(3.0f, -4.0f)};
        return v;
    };
    const auto deform = [](std::vector<MoVector2> offsets) {
        MoDeformAttr v;
        v.offsets = std::move(offsets);
        return v;
    };
    const struct {
        const char* name;
        MoColorBlendAnime colour;
        MoShaderAnime shader;
        MoVertexAnime vertex;
        MoDeformAttr deform;
    } cases[] = {
        {"plain", colour(MoColorBlendTarget::whole, 0.5f, 0.5f), shader(0.25f, -3.0f), vertex(7.5f),
         deform({MoVector2(0.5f, -0.25f), MoVector2(2.0f, 0.0f)})},
        {"corners, zeros", colour(MoColorBlendTarget::vertex, 0.0f, 1.0f), shader(0.0f, 1.0f), vertex(0.0f),
         deform({})},
        {"negative zeros", colour(MoColorBlendTarget::whole, -0.0f, 0.5f), shader(-0.0f, 1.0f), vertex(-0.0f),
         deform({MoVector2(-0.0f, 1.0f)})},
        {"rates clamped, infinities", colour(MoColorBlendTarget::whole, 1.5f, 0.5f), shader(inf, 1.0f),
         vertex(-inf), deform({MoVector2(1.0f, inf)})},
        {"corner rate clamped", colour(MoColorBlendTarget::vertex, 0.5f, -2.0f), shader(1.0f, -inf), vertex(1e-40f),
         deform({MoVector2(1e-40f, 3.0f)})},
    };
    MoColorBlendAnime other = colour(MoColorBlendTarget::vertex, 0.75f, 0.125f);
    other.colors[1].rgba = MoRgba<unsigned char>(9, 9, 9, 9);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MoPlaybackScene s;
        MoPart* p = s.addPart(u"p");
        // A different value before and after the equal span of 4 to 12.
        s.key(s.walk, p, K::VCOL, 0, other);
        s.key(s.walk, p, K::VCOL, 4, c.colour);
        s.key(s.walk, p, K::VCOL, 12, c.colour);
        s.key(s.walk, p, K::VCOL, 16, other);
        s.key(s.walk, p, K::SHDR, 0, MoShaderAnime());
        s.key(s.walk, p, K::SHDR, 4, c.shader);
        s.key(s.walk, p, K::SHDR, 12, c.shader);
        s.key(s.walk, p, K::VERT, 4, c.vertex);
        s.key(s.walk, p, K::VERT, 12, c.vertex);
        s.key(s.walk, p, K::VERT, 16, MoVertexAnime());
        s.key(s.walk, p, K::DEFM, 0, deform({MoVector2(5.0f, 5.0f), MoVector2(6.0f, 6.0f), MoVector2(7.0f, 7.0f)}));
        s.key(s.walk, p, K::DEFM, 4, c.deform);
        s.key(s.walk, p, K::DEFM, 12, c.deform);
        const MoPartAnime* walk = s.walk->anime(p);
        auto decoder = s.decode(s.walk, 8.0f);
        const MoPartState* state = decoder->getPartState(p);
        MoColorBlendAnime expectedColour;
        MoDeformAttr expectedDeform;
        for (const int frame : {8, 2, 9, 5, 14, 10, 0, 11, 13, 7}) {
            SCOPED_TRACE(frame);
            decoder->currentFrame = static_cast<float>(frame);
            decoder->update();
            expectMovingValuesOfTracks(*state, *walk, frame, &expectedColour, &expectedDeform);
        }
    }
}

// A whole value changed in place, or its key moved to a curve the copy
// leaves to the track, shows on the next frame.
TEST(MoKeyCache, EditsOfWholeValuesReachTheNextFrame) {
    MoPlaybackScene s;
    MoPart* p = s.addPart(u"p");
    MoShaderAnime from, to;
    to.param = {10.0f, 0.0f, 0.0f, 0.0f};
    MoKeyframe* first = s.key(s.walk, p, K::SHDR, 0, from);
    MoKeyframe* last = s.key(s.walk, p, K::SHDR, 10, to);
    auto decoder = s.decode(s.walk, 5.0f);
    const MoPartState* state = decoder->getPartState(p);
    ASSERT_EQ(state->shader.param[0], 5.0f);
    last->value->get<MoShaderAnime>().param[0] = 20.0f;
    decoder->update();
    EXPECT_EQ(state->shader.param[0], 10.0f);
    first->ipType = MoInterpolationType::acceleration;
    decoder->update();
    EXPECT_EQ(state->shader.param[0], 5.0f);
}

// One edit after the first evaluation, and the position or priority the
// next evaluation of frame 5 must show.
struct Edit {
    const char* name;
    std::function<void(MoPlaybackScene&, MoPart*, MoAttribute* posx, MoAttribute* prio)> edit;
    float x;
    int priority;
};

TEST(MoKeyCache, EveryEditReachesTheNextFrame) {
    const Edit edits[] = {
        {"nothing", [](auto&, auto*, auto*, auto*) {}, 5.0f, 5},
        {"value set", [](auto&, auto*, MoAttribute* x, auto*) { x->findKeyframe(10)->value->set(20.0f); }, 10.0f, 5},
        {"integer set", [](auto&, auto*, auto*, MoAttribute* pr) { pr->findKeyframe(0)->value->set(4); }, 5.0f, 2},
        {"type none", [](auto&, auto*, MoAttribute* x, auto*) { x->findKeyframe(0)->ipType = none; }, 0.0f, 5},
        {"key added", [](MoPlaybackScene& s, MoPart* p, auto*, auto*) { s.key(s.walk, p, K::POSX, 5, 7.0f); },
         7.0f, 5},
        {"key removed", [](auto&, auto*, MoAttribute* x, auto*) { x->removeKeyframe(10, true); }, 0.0f, 5},
        {"keys shifted", [](auto&, auto*, MoAttribute* x, auto*) { x->shiftKeyframes(10, -5); }, 10.0f, 5},
        {"holder replaced", [](auto&, auto*, MoAttribute* x, auto*) {
             MoKeyframe* key = x->findKeyframe(0);
             delete key->value.get();
             key->value = MoKeyValue::create(K::POSX);
             key->value->set(4.0f);
         }, 7.0f, 5},
        {"value undone", [](auto&, auto*, MoAttribute* x, auto*) {
             std::unique_ptr<MoKeyValue> to(MoKeyValue::create(K::POSX));
             to->set(30.0f);
             std::unique_ptr<MoChangeKeyValueUndo> change(
                 MoKeyValue::createChangeUndo(x, x->findKeyframe(10)->value, to.get()));
             change->perform();
             change->revert();
             change->perform();
         }, 15.0f, 5},
        {"track gone", [](auto&, auto*, MoAttribute* x, auto*) {
             x->partAnime->attrKeyListDic_.erase(K::POSX);
             delete x;
         }, 0.0f, 5},
        {"track made another kind", [](auto&, auto*, MoAttribute* x, auto*) { x->kind = K::POSY; }, 0.0f, 5},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        MoPlaybackScene s;
        MoPart* p = s.addPart(u"p");
        s.key(s.walk, p, K::POSX, 0, 0.0f);
        s.key(s.walk, p, K::POSX, 10, 10.0f);
        s.key(s.walk, p, K::PRIO, 0, 10);
        s.key(s.walk, p, K::PRIO, 10, 0);
        auto decoder = s.decode(s.walk, 5.0f);
        const MoPartState* state = decoder->getPartState(p);
        ASSERT_EQ(state->position.x, 5.0f);
        e.edit(s, p, s.walk->anime(p)->getAttribute(K::POSX), s.walk->anime(p)->getAttribute(K::PRIO));
        decoder->update();
        EXPECT_EQ(state->position.x, e.x);
        EXPECT_EQ(state->priority, e.priority);
    }
}

TEST(MoKeyCache, EvaluationChangesNoKey) {
    MoPlaybackScene s;
    MoPart* p = s.addPart(u"p");
    s.key(s.walk, p, K::POSX, 0, 0.0f);
    s.key(s.walk, p, K::POSX, 10, 10.0f);
    s.key(s.walk, p, K::ROTZ, 0, 10.0f, MoInterpolationType::bezier);
    s.key(s.walk, p, K::ROTZ, 10, 20.0f);
    s.key(s.walk, p, K::PRIO, 3, 1);
    s.key(s.walk, p, K::MASK, 0, 1);
    auto decoder = s.decode(s.walk, 0.0f);
    // The first evaluation made the copies; the next ones must keep them.
    const std::uint64_t epoch = MoKeyEdits::observe();
    for (int frame = 0; frame < 20; ++frame) {
        decoder->currentFrame = static_cast<float>(frame);
        decoder->update();
    }
    EXPECT_EQ(MoKeyEdits::observe(), epoch);
}

} // namespace
