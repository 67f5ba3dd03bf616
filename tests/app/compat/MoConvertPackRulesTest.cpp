// The rules of one pack's conversion: hide keys of multiplied parts, colour
// blends to parts colours, flips and mirrored deformation.
#include "tests/app/compat/MoConverterTestScene.h"

#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellRef.h"

namespace {

using Kind = MoAttributeKind;
using Ip = MoInterpolationType;
using Blend = MoBlendType;
using Target = MoColorBlendTarget;
using Rgba = MoRgba<unsigned char>;

// These tests key parts of the scene's walk animation, run a conversion over them, then read back
// keys, log lines and counters. Some go through MoConvertDeprecatedFeatures, which converts the
// whole pack. The flip and mirroring tests call one rule directly on one part's animation, so that
// each table row picks its own arguments. The tests of a whole pack therefore put every part in
// place before the single conversion, while the direct ones make a part, convert it and check it
// within one loop step.
class MoConvertPackRulesTest : public MoConverterScene {};

// Three parts share the same alpha keys, 1, 0, 0, 1 on frames 0 to 3, and differ in blend type and
// hide keys, so a difference in the result comes from those two alone.
TEST_F(MoConvertPackRulesTest, MultipliedPartsHideWhereTheirAlphaIsZero) {
    // The alpha keys below fill frames 0 to 3, the whole length of the animation.
    walk->settings.frameCount = 4;
    MoPart* shown = part(u"shown");     // hidden already at 1
    for (MoPart* p : {body, arm, shown}) {
        int frame = 0;
        for (float a : {1.0f, 0.0f, 0.0f, 1.0f}) put(walk, p, Kind::ALPH, frame++, a);
        put(walk, p, Kind::HIDE, 0, false);
    }
    body->alphaBlendType = Blend::mul;
    shown->alphaBlendType = Blend::mul;
    // This part hides itself at 1 and shows again at 2, where its alpha is still 0. The key at 2
    // must therefore turn to true, and a new false key at 3 brings the part back with its alpha.
    put(walk, shown, Kind::HIDE, 1, true);
    put(walk, shown, Kind::HIDE, 2, false);
    MoConvertDeprecatedFeatures(pack, settings);

    // A hide key is written only where the state changes: alpha falls to 0 at 1, is still 0 at 2
    // and so adds nothing, and returns at 3. The two new keys give the two log lines.
    EXPECT_EQ(values<bool>(walk, body, Kind::HIDE), (std::map<int, bool>{{0, false}, {1, true}, {3, false}}));
    EXPECT_EQ(lines(location(walk, body) + u"attr=ALPH:").size(), 2u);
    // Not multiplied: no hide keys whatever the alpha.
    EXPECT_EQ(values<bool>(walk, arm, Kind::HIDE), (std::map<int, bool>{{0, false}}));
    // A frame hidden already records nothing: the alpha's zero shows at 2.
    EXPECT_EQ(values<bool>(walk, shown, Kind::HIDE),
              (std::map<int, bool>{{0, false}, {1, true}, {2, true}, {3, false}}));
}

// Each case gets a part named after it, with one colour blend key at the same frame, and one
// conversion handles them all. The checks then find a part's keys and log line by the case name,
// and the totals at the end cover all cases plus the part whose parts-colour key is in the way.
TEST_F(MoConvertPackRulesTest, ColourBlendsBecomePartsColours) {
    struct Case {
        const char16_t* name;
        MoColorBlendAnime blend;
        float alphaBefore;   // an alpha key at the frame; < 0: none
    };
    // The blend comes in by value, so each case changes its own copy. The target is set to vertex
    // here because only then do the four corner colours count instead of the whole one.
    auto perCorner = [](MoColorBlendAnime cb, std::array<unsigned char, 4> alphas, std::array<float, 4> rates) {
        cb.target = Target::vertex;
        for (int i = 0; i < 4; ++i) {
            cb.colors[i].rgba.a = alphas[i];
            cb.colors[i].rate = rates[i];
        }
        return cb;
    };
    const Case cases[] = {
        {u"mixWhole", moColorBlend(Blend::mix, Target::whole, Rgba(10, 20, 30, 128)), -1},
        {u"mixOnAlpha", moColorBlend(Blend::mix, Target::whole, Rgba(10, 20, 30, 51)), 0.5f},
        {u"mixOpaque",
         perCorner(moColorBlend(Blend::mix, Target::vertex, Rgba(1, 2, 3, 255)), {255, 255, 255, 255},
                   {0.5f, 1, 1, 0}),
         0.5f},
        {u"mixSameAlpha", perCorner(moColorBlend(Blend::mix, Target::vertex, Rgba(0, 0, 0, 0)), {64, 64, 64, 64}, {1, 1, 1, 1}),
         -1},
        {u"mixPerVertex", perCorner(moColorBlend(Blend::mix, Target::vertex, Rgba(0, 0, 0, 0)), {64, 0, 64, 64}, {1, 1, 1, 1}),
         -1},
        {u"mulWhole", moColorBlend(Blend::mul, Target::whole, Rgba(200, 100, 0, 255), 0.5f), -1},
        {u"addCorners",
         perCorner(moColorBlend(Blend::add, Target::vertex, Rgba(200, 200, 200, 255)), {255, 255, 255, 255},
                   {1, 0.5f, 0.5f, 0}),
         -1},
        {u"subEqualRates",
         perCorner(moColorBlend(Blend::sub, Target::vertex, Rgba(200, 200, 200, 255)), {255, 255, 255, 255},
                   {0.5f, 0.5f, 0.5f, 0.5f}),
         -1},
        {u"screen", moColorBlend(Blend::screen, Target::whole, Rgba(10, 20, 30, 128)), -1},
    };
    constexpr int kFrame = 4;
    std::map<std::u16string, MoPart*> parts;
    for (const Case& c : cases) {
        MoPart* p = part(c.name);
        parts[c.name] = p;
        // The linear type and the 2.0 on the curve are marks to look for later: a new alpha key
        // must carry both over from the colour key.
        put(walk, p, Kind::VCOL, kFrame, c.blend, Ip::linear)->curve.startT = 2.0f;
        if (c.alphaBefore >= 0) put(walk, p, Kind::ALPH, kFrame, c.alphaBefore);
    }
    // A parts-colour key there already: the colour blend and the alpha stay.
    MoPart* taken = part(u"taken");
    // This blend would convert by itself, like mixWhole, so the default parts-colour key put at
    // the same frame is the only thing that stops it.
    put(walk, taken, Kind::VCOL, kFrame, moColorBlend(Blend::mix, Target::whole, Rgba(10, 20, 30, 128)));
    put(walk, taken, Kind::PCOL, kFrame, MoPartsColorAnime());
    MoConvertDeprecatedFeatures(pack, settings);

    // The three helpers look parts up with operator[], which adds a null part for an unknown name,
    // so pass only names from the case table.
    const auto colour = [&](const char16_t* name) { return values<MoPartsColorAnime>(walk, parts[name], Kind::PCOL); };
    const auto alpha = [&](const char16_t* name) { return values<float>(walk, parts[name], Kind::ALPH); };
    const auto label = [&](const char16_t* name) {
        const std::vector<UnicodeString> found = lines(location(walk, parts[name]) + u"attr=VCOL:frame=4:");
        // With anything but exactly one matching line the result is a text with the count. A
        // search for a tag then fails with a readable value, and "lines: 0" can itself be
        // expected, as for the screen blend.
        return found.size() == 1 ? found[0] : UnicodeString(u"lines: ") + IntToStr(found.size());
    };

    // Mix, whole: the colour's alpha moves to a new alpha key with the
    // colour key's interpolation and curve.
    ASSERT_EQ(colour(u"mixWhole").size(), 1u);
    // The source key is removed once converted; left in place, the part would carry both kinds of
    // colour.
    EXPECT_TRUE(values<MoColorBlendAnime>(walk, parts[u"mixWhole"], Kind::VCOL).empty());
    EXPECT_FLOAT_EQ(alpha(u"mixWhole").at(kFrame), 128.0f / 255.0f);
    EXPECT_EQ(keyAt(walk, parts[u"mixWhole"], Kind::ALPH, kFrame)->ipType, Ip::linear);
    EXPECT_EQ(keyAt(walk, parts[u"mixWhole"], Kind::ALPH, kFrame)->curve.startT, 2.0f);
    // Pos counts from 1 and gives 0 when nothing is found, so greater than 0 means that the text
    // is in the line.
    EXPECT_GT(label(u"mixWhole").Pos(u"[Extracted the alpha less than 1 to alpha key] [Success]Changed to Part Color."), 0);
    // Onto an alpha key there: 0.5 x 51 / 255.
    EXPECT_FLOAT_EQ(alpha(u"mixOnAlpha").at(kFrame), 0.1f);
    // Opaque: the only tag; the alpha untouched; the corners' alpha from
    // their rates, which become 1.
    EXPECT_GT(label(u"mixOpaque").Pos(u"][Mix][Opaque] [Success]Changed to Part Color."), 0) << label(u"mixOpaque").ToUtf8();
    EXPECT_EQ(alpha(u"mixOpaque").at(kFrame), 0.5f);
    const MoPartsColorAnime opaque = colour(u"mixOpaque").at(kFrame);
    // Alpha is 255 times the corner's rate with the fraction cut off: 0.5 gives 127.5 and so 127,
    // 1 gives 255 and 0 gives 0.
    const int opaqueAlphas[] = {127, 255, 255, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(opaque.colors[i].rgba.a, opaqueAlphas[i]) << i;
        // The rate is already worked into the alpha, so leaving it at 0.5 would apply it twice.
        EXPECT_EQ(opaque.colors[i].rate, 1.0f) << i;
    }
    EXPECT_EQ(opaque.blendType, Blend::mix);
    EXPECT_EQ(opaque.target, Target::vertex);
    // One alpha for all four corners.
    EXPECT_FLOAT_EQ(alpha(u"mixSameAlpha").at(kFrame), 64.0f / 255.0f);
    EXPECT_GT(label(u"mixSameAlpha").Pos(u"[4 vertices have the same alpha][Extracted the alpha"), 0);
    // Corners of different alphas cannot be mixed: left and counted.
    EXPECT_TRUE(colour(u"mixPerVertex").empty());
    // The second corner's alpha of 0 against 64 in the others is enough to refuse the key. One
    // alpha key holds a single value for the part and could not stand for both.
    EXPECT_EQ(values<MoColorBlendAnime>(walk, parts[u"mixPerVertex"], Kind::VCOL).size(), 1u);
    EXPECT_GT(label(u"mixPerVertex").Pos(u"[Failure]Cannot support different alpha value per vertex"), 0);
    // Multiplied toward white by the rate.
    const MoPartsColorAnime mul = colour(u"mulWhole").at(kFrame);
    // Each channel goes half of the way to 255 and loses its fraction: 200 gives 227.5 and so 227,
    // 100 gives 177, 0 gives 127.
    EXPECT_EQ(mul.color.rgba, Rgba(227, 177, 127, 255));
    EXPECT_EQ(mul.color.rate, 1.0f);
    EXPECT_GT(label(u"mulWhole").Pos(u"[Compounded the rate into rgb]"), 0);
    // Unequal corner rates go to 1, 0.575, 0.575, 0.15 before they pull the
    // colours toward black; equal ones are used as they are.
    const MoPartsColorAnime add = colour(u"addCorners").at(kFrame);
    // The adjusted rates follow 0.15 + 0.85 x rate, so 0.5 becomes 0.575 and 0 becomes 0.15. With
    // 200 in each channel that makes 200, 115, 115 and 30; the corner of rate 0 does not go fully
    // black.
    const int added[] = {200, 115, 115, 30};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(add.colors[i].rgba.r, added[i]) << i;
        EXPECT_EQ(add.colors[i].rate, 1.0f) << i;
    }
    const MoPartsColorAnime sub = colour(u"subEqualRates").at(kFrame);
    // 200 x 0.5 is 100. Had the equal rates been adjusted like the unequal ones, the result would
    // be 115.
    for (const MoColorValue& corner : sub.colors) EXPECT_EQ(corner.rgba.r, 100);
    // Screen stays, silently, counted.
    EXPECT_EQ(values<MoColorBlendAnime>(walk, parts[u"screen"], Kind::VCOL).size(), 1u);
    EXPECT_EQ(label(u"screen"), u"lines: 0");
    // The key in the way.
    EXPECT_EQ(values<MoColorBlendAnime>(walk, taken, Kind::VCOL).size(), 1u);
    // The blend's alpha of 128 must not reach an alpha key when the colour itself stays, or the
    // part would be faded twice.
    EXPECT_TRUE(values<float>(walk, taken, Kind::ALPH).empty());
    EXPECT_EQ(values<MoPartsColorAnime>(walk, taken, Kind::PCOL).at(kFrame), MoPartsColorAnime());
    EXPECT_EQ(lines(u"[Failure]Failed to convert due to existing part color key.").size(), 1u);

    // Three colour keys remain: mixPerVertex, screen and taken. Only the first and the last are
    // failures, since a blend type that is left alone counts as unconverted but not as failed. The
    // other seven cases succeed.
    EXPECT_EQ(settings.unconvertedKeyCounts[Kind::VCOL], 3);
    EXPECT_EQ(lines(u"[Success]").size(), 7u);
    EXPECT_EQ(run().successCount, 7);
    EXPECT_EQ(run().failureCount, 2);
}

// Without a track of its own, every later colour key takes 1 as its base;
// with one, the alpha it shows then, the queued changes applying last.
// Corner rates come from files: one far past any rate gives a corner alpha
// at the end of the byte, not an overflowing integer.
TEST_F(MoConvertPackRulesTest, OpaqueCornersOfRatesFarPastAnyRateSaturate) {
    MoColorBlendAnime cb = moColorBlend(Blend::mix, Target::vertex, Rgba(1, 2, 3, 255));
    // 255 x 3e7 is about 7.6e9, beyond a 32-bit integer, and 1e30 is beyond a 64-bit one too.
    // Converting such a float to an integer is undefined in C++, so the limit to 0..255 has to
    // come before the conversion.
    const float rates[] = {3e7f, -3e7f, 1e30f, -1e30f};
    for (int i = 0; i < 4; ++i) {
        cb.colors[i].rgba.a = 255;
        cb.colors[i].rate = rates[i];
    }
    MoPart* p = part(u"far");
    put(walk, p, Kind::VCOL, 4, cb);
    MoConvertDeprecatedFeatures(pack, settings);
    const MoPartsColorAnime converted = values<MoPartsColorAnime>(walk, p, Kind::PCOL).at(4);
    // Positive rates end at 255 and negative ones at 0.
    const int alphas[] = {255, 0, 255, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(converted.colors[i].rgba.a, alphas[i]) << i;
}

// Both parts have mix keys of alpha 51 (0.2) at 2 and 102 (0.4) at 6; only the second part starts
// with an alpha key. The test fixes which alpha the key at 6 is multiplied with, as the key at 2
// has by then produced an alpha of its own.
TEST_F(MoConvertPackRulesTest, LaterColourKeysReadTheAlphaTrackTheRuleFound) {
    MoPart* withAlpha = part(u"withAlpha");
    for (MoPart* p : {body, withAlpha}) {
        put(walk, p, Kind::VCOL, 2, moColorBlend(Blend::mix, Target::whole, Rgba(0, 0, 0, 51)), Ip::linear);
        put(walk, p, Kind::VCOL, 6, moColorBlend(Blend::mix, Target::whole, Rgba(0, 0, 0, 102)));
    }
    put(walk, withAlpha, Kind::ALPH, 2, 0.5f);
    MoConvertDeprecatedFeatures(pack, settings);
    const auto bodyAlpha = values<float>(walk, body, Kind::ALPH);
    EXPECT_FLOAT_EQ(bodyAlpha.at(2), 0.2f);
    // 1 x 0.4. Taking the 0.2 made for frame 2 as the base would give 0.08.
    EXPECT_FLOAT_EQ(bodyAlpha.at(6), 0.4f);
    const auto otherAlpha = values<float>(walk, withAlpha, Kind::ALPH);
    EXPECT_FLOAT_EQ(otherAlpha.at(2), 0.1f);
    // 0.5 held from the key at 2 (its change not yet applied) x 0.4.
    EXPECT_FLOAT_EQ(otherAlpha.at(6), 0.2f);
}

// Each row converts a part with a flip on at 0 and off at 10. The either type goes by the pivot:
// an offset one leads to local scale, a centred one or a missing cell to image flip.
TEST_F(MoConvertPackRulesTest, FlipKeysByType) {
    using F = MoFlipConvertType;
    MoCellMap cellMap;
    auto* cell = new MoCell();
    cell->name = u"c";
    cellMap.addCell(cell, nullptr);
    const struct {
        const char16_t* what;
        F type;
        bool withCell;
        float pivotOffset;   // PVTX at the frame; NaN: no track
        bool imageFlipBefore;
        bool scaleBefore;
        Kind expected;       // where the flip went; FLPH: it stayed
    } cases[] = {
        {u"local scale", F::localScale, false, NAN, false, false, Kind::LSCX},
        {u"unknown type as local scale", F::invalid, false, NAN, false, false, Kind::LSCX},
        {u"image flip onto one there", F::imageFlip, false, NAN, true, false, Kind::IFLH},
        {u"either, no cell", F::imageFlipOrLocalScale, false, NAN, false, false, Kind::IFLH},
        {u"either, centred pivot", F::imageFlipOrLocalScale, true, 0.0f, false, false, Kind::IFLH},
        {u"either, offset pivot", F::imageFlipOrLocalScale, true, 0.5f, false, false, Kind::LSCX},
        {u"local scale there", F::localScale, false, NAN, false, true, Kind::FLPH},
    };
    // Success lines are switched off in the settings and in the run, so the failure line expected
    // further down shows that failures are logged regardless.
    settings.logFailedOnly = true;
    run().logFailedOnly = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(UnicodeString(c.what).ToUtf8());
        MoPart* p = part(c.what);
        put(walk, p, Kind::FLPH, 0, true);
        put(walk, p, Kind::FLPH, 10, false);
        if (c.withCell) put(walk, p, Kind::CELL, 0, MoCellRef(cell));
        // NaN marks a row without a pivot track because 0 is a real pivot value here. It needs
        // isnan, as NaN compares unequal even to itself.
        if (!std::isnan(c.pivotOffset)) put(walk, p, Kind::PVTX, 0, c.pivotOffset);
        if (c.imageFlipBefore) put(walk, p, Kind::IFLH, 0, true);
        if (c.scaleBefore) put(walk, p, Kind::LSCX, 0, 2.0f);
        // The run's counter goes on across the rows, so the check needs the value from before this
        // call.
        const int failuresBefore = run().failureCount;
        convertFlipKeys_(walk->anime(p), Kind::FLPH, Kind::LSCX, Kind::IFLH, c.type, location(walk, p), settings);
        if (c.expected == Kind::LSCX) {
            // Flip on becomes a scale of -1 and flip off 1. The keys must not interpolate: between
            // 0 and 10 the part would otherwise shrink through 0 instead of turning over at once.
            EXPECT_EQ(values<float>(walk, p, Kind::LSCX), (std::map<int, float>{{0, -1.0f}, {10, 1.0f}}));
            EXPECT_EQ(keyAt(walk, p, Kind::LSCX, 0)->ipType, Ip::none);
            EXPECT_EQ(keyAt(walk, p, Kind::LSCX, 10)->ipType, Ip::none);
        } else if (c.expected == Kind::IFLH) {
            // An image flip there combines by exclusive or.
            EXPECT_EQ(values<bool>(walk, p, Kind::IFLH), (std::map<int, bool>{{0, !c.imageFlipBefore}, {10, false}}));
        }
        if (c.expected == Kind::FLPH) {
            // Only the key in the way stays; a failure is logged whatever
            // the settings say, and counted.
            EXPECT_EQ(values<bool>(walk, p, Kind::FLPH), (std::map<int, bool>{{0, true}}));
            EXPECT_EQ(run().failureCount, failuresBefore + 1);
            EXPECT_EQ(lines(location(walk, p) + u"attr=FLPH:frame=0: [Failure]Failed to convert due to existing local "
                                                  u"scale key.")
                          .size(),
                      1u);
        } else {
            EXPECT_TRUE(values<bool>(walk, p, Kind::FLPH).empty());
        }
    }
    EXPECT_EQ(settings.unconvertedKeyCounts[Kind::FLPH], 1);
    EXPECT_EQ(lines(u"[Success]").size(), 0u);
    // Seven rows of two flip keys make 14, less the one blocked by a scale key.
    EXPECT_EQ(run().successCount, 13);

    // Successes name both kinds by their labels.
    run().logFailedOnly = false;
    // The settings still ask for failures only, yet a success line is expected: for this direct
    // call the run's flag decides.
    MoPart* p = part(u"logged");
    put(walk, p, Kind::FLPV, 3, true);
    convertFlipKeys_(walk->anime(p), Kind::FLPV, Kind::LSCY, Kind::IFLV, F::localScale, location(walk, p), settings);
    ASSERT_EQ(lines(location(walk, p)).size(), 1u);
    EXPECT_GT(lines(location(walk, p))[0].Pos(u"attr=FLPV:frame=3: [Success]Changed " + enumDisplayName(Kind::FLPV) +
                                              u" key to " + enumDisplayName(Kind::LSCY) + u" key."),
              0);
}

// A pack read outside its project resolves no cell: the run's list of cell
// maps, by the references' map ids, does.
TEST_F(MoConvertPackRulesTest, TheRunsCellMapsResolveTheCellsOfAPackReadAlone) {
    MoCellMap cellMap;
    auto* cell = new MoCell();
    cell->name = u"c";
    cell->pivot = MoVector2(0.25f, 0.0f);
    cellMap.addCell(cell, nullptr);
    // The index in this list is the map id: 0 has no map, 1 is the map above, and 5 lies past the
    // end.
    gConvertCellMapList = {nullptr, &cellMap};
    const struct {
        int mapId;
        Kind expected;
    } cases[] = {{1, Kind::LSCX}, {0, Kind::IFLH}, {5, Kind::IFLH}};
    for (const auto& c : cases) {
        MoPart* p = part(u"p" + IntToStr(c.mapId));
        // The reference carries only a map id and a name, no cell pointer, so the cell's pivot of
        // 0.25 can be found only through the list.
        MoCellRef ref;
        ref.mapId = c.mapId;
        ref.name = u"c";
        put(walk, p, Kind::CELL, 0, ref);
        put(walk, p, Kind::FLPH, 0, true);
        convertFlipKeys_(walk->anime(p), Kind::FLPH, Kind::LSCX, Kind::IFLH, MoFlipConvertType::imageFlipOrLocalScale,
                         location(walk, p), settings);
        // Id 1 finds the offset pivot and goes to local scale. Ids 0 and 5 find no cell and fall
        // back to image flip.
        EXPECT_EQ(keyAt(walk, p, c.expected, 0) != nullptr, true) << c.mapId;
    }
    // Only id 5 is reported; an empty entry in the list is no error.
    EXPECT_EQ(log.count(MoLogLevel::error, u"savedMapId is out of range."), 1);
}

TEST_F(MoConvertPackRulesTest, DeformationsOfMirroredPartsAreMirroredBack) {
    MoVertexAnime offsets;
    // The corners become (1, 2), (3, 4), (5, 6) and (7, 8). All eight numbers differ, so the
    // expected values show which corner each offset came from as well as its sign.
    for (int i = 0; i < 4; ++i) offsets.offsets[i] = MoVector2(2.0f * i + 1, 2.0f * i + 2);
    const auto vertex = [](std::array<float, 8> v) {
        MoVertexAnime out;
        for (int i = 0; i < 4; ++i) out.offsets[i] = MoVector2(v[2 * i], v[2 * i + 1]);
        return out;
    };
    // A negative x scale swaps corners 0 with 1 and 2 with 3 and negates x; a negative y scale
    // swaps 0 with 2 and 1 with 3 and negates y. With both, corner 0 takes (7, 8) from corner 3 as
    // (-7, -8). Only the sign counts, so -0.5 acts like -1, and 0 is not mirrored.
    const struct {
        const char16_t* what;
        float scaleX, scaleY;
        MoVertexAnime expected;
    } cases[] = {
        {u"x", -1, 1, vertex({-3, 4, -1, 2, -7, 8, -5, 6})},
        {u"both", -1, -0.5f, vertex({-7, -8, -5, -6, -3, -4, -1, -2})},
        {u"y", 1, -1, vertex({5, -6, 7, -8, 1, -2, 3, -4})},
        {u"zero", 0, 1, offsets},
    };
    for (const auto& c : cases) {
        MoPart* p = part(c.what);
        put(walk, p, Kind::VERT, 5, offsets);
        // The scales are keyed at 0 and the deformation at 5, so the rule has to use the scale in
        // force at the deformation's frame, not look for a scale key there.
        put(walk, p, Kind::LSCX, 0, c.scaleX);
        put(walk, p, Kind::LSCY, 0, c.scaleY);
        reverseFlippedVertexDeform_(walk->anime(p), location(walk, p));
        EXPECT_EQ(values<MoVertexAnime>(walk, p, Kind::VERT).at(5), c.expected) << UnicodeString(c.what).ToUtf8();
        // The row with scale 0 changes nothing and so logs nothing.
        EXPECT_EQ(lines(location(walk, p) + u"attr=VERT:frame=5:").size(), c.scaleX == 0 ? 0u : 1u);
    }
    // Undone with its pack.
    ASSERT_TRUE(pack->undoBuffer()->undo());
}

// The inheritance goes back to each part's default in the first undo step,
// the keys change in the second.
TEST_F(MoConvertPackRulesTest, APackConvertsInTwoUndoSteps) {
    root()->inheritRates[int(Kind::HIDE)] = 1.0f;
    arm->inheritType = MoInheritType::self;
    put(walk, root(), Kind::HIDE, 0, true);
    put(walk, body, Kind::FLPH, 2, true);
    // Taken after the set-up, so the difference below counts the conversion's steps alone.
    const int before = undoSteps();
    MoConvertDeprecatedFeatures(pack, settings);
    EXPECT_EQ(undoSteps(), before + 2);
    EXPECT_EQ(root()->inheritRates[int(Kind::HIDE)], 0.0f);
    EXPECT_EQ(root()->inheritType, MoInheritType::self);
    EXPECT_EQ(arm->inheritType, MoInheritType::parent);
    // The body keeps the hiding it took from the root as a key of its own, because the root's rate
    // is back at 0 and passes nothing down any more.
    EXPECT_EQ(values<bool>(walk, body, Kind::HIDE), (std::map<int, bool>{{0, true}}));
    EXPECT_EQ(values<float>(walk, body, Kind::LSCX), (std::map<int, float>{{2, -1.0f}}));

    ASSERT_TRUE(pack->undoBuffer()->undo());
    EXPECT_EQ(values<bool>(walk, body, Kind::FLPH), (std::map<int, bool>{{2, true}}));
    // The baked hide key outlives the first undo: it belongs to the same step as the inheritance
    // reset. Undoing one without the other would lose the hiding or apply it from two places.
    EXPECT_EQ(values<bool>(walk, body, Kind::HIDE), (std::map<int, bool>{{0, true}}));
    EXPECT_EQ(root()->inheritRates[int(Kind::HIDE)], 0.0f);
    ASSERT_TRUE(pack->undoBuffer()->undo());
    EXPECT_EQ(root()->inheritRates[int(Kind::HIDE)], 1.0f);
    EXPECT_EQ(arm->inheritType, MoInheritType::self);
    // The second undo takes the baked key away together with the reset, and the body gets its
    // hiding from the root again.
    EXPECT_TRUE(values<bool>(walk, body, Kind::HIDE).empty());
}

} // namespace
