// The conversion of one animation pack: the bake and the inheritance reset,
// then per part animation the hide keys of multiplied parts, the colour
// blends, the flips and the mirrored deformations.

#include "app/compat/MoConverterSupport.h"
#include "app/compat/MoDeprecatedFeaturesConverter.h"

#include "app/editing/MoEditOperations.h"
#include "app/foundation/MoMessage.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoAttributeUndo.h"
#include "app/model/MoColorAnime.h"
#include "app/model/MoInterpolation.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/serialization/MoEnumLabels.h"
#include "app/undo/MoUndoGroupSection.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

using namespace mo_converter;

namespace {

using Kind = MoAttributeKind;

// ---- rule A: a multiplied part is hidden while its alpha is zero

void addHideKeysForMulBlend(MoPartAnime* partAnime, const UnicodeString& location) {
    MoPart* part = partAnime->part;
    const MoAttribute* alpha = partAnime->getAttribute(Kind::ALPH);
    const MoAttribute* hide = partAnime->getAttribute(Kind::HIDE);
    if (!alpha || !hide || !part || part->alphaBlendType != MoBlendType::mul) return;
    const UnicodeString attr = location + attrLocation(Kind::ALPH);
    // Changes are gathered first, since a hide key added during the scan would alter what valueAt
    // reads at later frames. With alpha 0 on frames 5 to 9, 1 elsewhere, and no frame hidden, the
    // list becomes (5, true), (10, false).
    std::vector<std::pair<int, bool>> changes;
    bool hiddenByAlpha = false;
    for (int time = 0; time < partAnime->animation->settings.frameCount; ++time) {
        if (valueAt<bool>(hide, time)) continue;
        const float a = valueAt<float>(alpha, time);
        if (!hiddenByAlpha && a <= 0.0f) {
            changes.emplace_back(time, true);
            hiddenByAlpha = true;
        } else if (hiddenByAlpha && a > 0.0f) {
            changes.emplace_back(time, false);
            hiddenByAlpha = false;
        }
    }
    for (const auto& [time, hidden] : changes) {
        if (const MoKeyframe* key = partAnime->keyframe(Kind::HIDE, time)) {
            if (key->value->get<bool>() != hidden)
                gEditOperations->setKeyValue(Kind::HIDE, hidden, false, part, time, nullptr, partAnime->animation);
        } else {
            const KeyValue<bool> value(hidden);
            partAnime->addKeyframe(Kind::HIDE, time, value.get());
        }
        logConversionResult(true, attr + frameLocation(time), u"InfoDepConv_AddedHideKeyForMulBlend");
    }
}

// ---- rule B: colour blends become parts colours

bool isColorBlendFullyOpaque(const MoColorAnime& cb) {
    // A whole target is judged by its single colour and a vertex target by its corners. Any other
    // target counts as opaque, so its key moves no alpha.
    if (cb.target == MoColorBlendTarget::whole) return cb.color.rgba.a == 255;
    if (cb.target == MoColorBlendTarget::vertex)
        return std::all_of(cb.colors.begin(), cb.colors.end(), [](const MoColorValue& c) { return c.rgba.a == 255; });
    return true;
}

bool hasUniformCornerAlpha(const MoColorAnime& cb) {
    return std::all_of(cb.colors.begin(), cb.colors.end(),
                       [&](const MoColorValue& c) { return c.rgba.a == cb.colors[0].rgba.a; });
}

bool hasUniformCornerRates(const MoColorAnime& cb) {
    return std::all_of(cb.colors.begin(), cb.colors.end(),
                       [&](const MoColorValue& c) { return c.rate == cb.colors[0].rate; });
}

unsigned char interpolatedChannel(unsigned char channel, float base, float rate) {
    const float value = interpolate(MoInterpolationType::linear, rate, base, static_cast<float>(channel), nullptr);
    return static_cast<unsigned char>(std::clamp(MoTruncToInt(value), 0, 255));
}

// Pulls red, green and blue toward the base by the rate, which becomes 1.
void compoundRate(MoColorValue& colour, float base) {
    colour.rgba.r = interpolatedChannel(colour.rgba.r, base, colour.rate);
    colour.rgba.g = interpolatedChannel(colour.rgba.g, base, colour.rate);
    colour.rgba.b = interpolatedChannel(colour.rgba.b, base, colour.rate);
    // Set last, because the three channels above still read the old rate.
    colour.rate = 1.0f;
}

UnicodeString tag(const char16_t* id) { return MoGetMessageDirect_(id, {gMoNoArgsId}); }

void convertColorBlendKeys(MoPartAnime* partAnime, const UnicodeString& location,
                           MoDeprecatedFeaturesConverterSettings& settings) {
    const MoAttribute* blends = partAnime->getAttribute(Kind::VCOL);
    if (!blends) return;
    const UnicodeString attr = location + attrLocation(Kind::VCOL);
    // The alpha track as the rule found it: without one, every key counts
    // as having none, also after alpha keys were added for earlier keys.
    MoAttribute* alpha = partAnime->getAttribute(Kind::ALPH);
    std::vector<int> converted;
    // Waiting keeps the existing alpha keys unscaled while valueAt samples the track for later
    // blend keys.
    std::vector<MoUndoCommand*> alphaChanges;   // performed after the last key
    for (const auto& [time, key] : blends->keyframeDic_) {
        const MoColorBlendAnime& cb = key->value->get<MoColorBlendAnime>();
        UnicodeString label = attr + frameLocation(time) + u"[" + enumDisplayName(cb.target) + u"][" +
                              enumDisplayName(cb.blendType) + u"]";
        MoPartsColorAnime pc;
        static_cast<MoColorAnime&>(pc) = cb;
        bool convertible = false;
        std::optional<std::uint8_t> alphaByte;
        UnicodeString tags;
        switch (cb.blendType) {
        // The alpha of a mix goes to the ALPH track, which holds one value per frame. So a key
        // converts when it has no alpha to move (opaque) or a single one (whole target, or equal
        // corners).
        case MoBlendType::mix:
            if (isColorBlendFullyOpaque(cb)) {
                convertible = true;
                tags += tag(u"Message_InfoDepConv_Tag_Opaque");
            } else if (cb.target == MoColorBlendTarget::whole) {
                convertible = true;
                alphaByte = cb.color.rgba.a;
            } else if (hasUniformCornerAlpha(cb)) {
                convertible = true;
                alphaByte = cb.colors[0].rgba.a;
                tags += tag(u"Message_InfoDepConv_Tag_4VerticesHaveTheSameAlpha");
            } else {
                logConversionResult(false, label, u"InfoDepConv_MixBlendCantSupportAlphaPerVertex");
            }
            // The corner's rate takes over its alpha byte: rate 0.5 gives 127.5, stored as 127. In
            // a vertex key that converts, the former corner alpha was 255 or is already held in
            // alphaByte.
            for (int i = 0; i < 4; ++i) {
                pc.colors[i].rate = 1.0f;
                pc.colors[i].rgba.a =
                    static_cast<std::uint8_t>(std::clamp(MoTruncToInt(cb.colors[i].rate * 255.0f), 0, 255));
            }
            break;
        case MoBlendType::mul:
        case MoBlendType::add:
        case MoBlendType::sub: {
            convertible = true;
            // The base is the colour that has no effect: multiplying by white, or adding or
            // subtracting 0. A rate of 0 thus turns into a neutral colour.
            const float base = cb.blendType == MoBlendType::mul ? 255.0f : 0.0f;
            compoundRate(pc.color, base);
            const bool uniform = hasUniformCornerRates(cb);
            const float lower = settings.lowerLimitRate;
            for (MoColorValue& corner : pc.colors) {
                // Differing corner rates are squeezed from 0..1 into lower..1 before compounding:
                // with a limit of 0.2, rate 0.5 becomes 0.6. Equal rates are compounded as they
                // are.
                if (!uniform) corner.rate = interpolate(MoInterpolationType::linear, corner.rate, lower, 1.0f, nullptr);
                compoundRate(corner, base);
            }
            tags += tag(u"Message_InfoDepConv_Tag_RateCompoundedIntoRGB");
            break;
        }
        default: break;
        }
        // The key stays in the blend track, and its count makes changeProjectSettings_ keep VCOL
        // available.
        if (!convertible) {
            ++settings.unconvertedKeyCounts[Kind::VCOL];
            continue;
        }
        // A parts-colour key there already: the colour blend stays, and so
        // does its alpha, so that no colour is lost or applied twice.
        if (partAnime->keyframe(Kind::PCOL, time)) {
            logConversionResult(false, label + tags, u"InfoDepConv_PartsColorExisted");
            ++settings.unconvertedKeyCounts[Kind::VCOL];
            continue;
        }
        if (alphaByte) {
            // An alpha key on the same frame is scaled by the byte: 0.5 with byte 51 gives 0.1.
            if (MoKeyframe* existing = alpha ? alpha->findKeyframe(time) : nullptr) {
                const KeyValue<float> value(
                    static_cast<float>(static_cast<long double>(existing->value->get<float>()) * *alphaByte / 255.0L));
                alphaChanges.push_back(MoKeyValue::createChangeUndo(alpha, existing->value, value.get()));
            } else if (MoKeyframe* added = partAnime->createKeyframe(Kind::ALPH, time)) {
                // A new key starts from the track's value at this frame, or from 1 without a
                // track: 0.8 with byte 51 gives 0.16.
                const long double base = alpha ? valueAt<float>(alpha, time) : 1.0L;
                added->value->set<float>(static_cast<float>(base * *alphaByte / 255.0L));
                // Taken from the blend key, so that the alpha runs on to the next key the way the
                // blend did.
                added->ipType = key->ipType;
                added->curve = key->curve;
                partAnime->addKeyframe(Kind::ALPH, added);
            }
            tags += tag(u"Message_InfoDepConv_Tag_CBAlphaTransformsToAlpha");
        }
        const KeyValue<MoPartsColorAnime> value(pc);
        partAnime->addKeyframe(Kind::PCOL, time, value.get());
        converted.push_back(time);
        logConversionResult(true, label + tags, u"InfoDepConv_ChangedToPartsColor");
    }
    for (MoUndoCommand* change : alphaChanges) MoEditOperations::executeCommand(packOf(partAnime), change);
    // Removal waits until the walk over keyframeDic_ has ended, as it would disturb the iteration.
    // The list holds just the times that received a PCOL key, so unconverted blends survive.
    for (int time : converted) partAnime->removeKeyframes(Kind::VCOL, time, -1);
}

} // namespace

// Works in two undo groups, the second rewriting the keys the first has baked. The unconverted
// counts gathered in settings decide which attributes stay available, so a driver converts its
// packs before the project settings.
void MoConvertDeprecatedFeatures(MoAnimePack* pack, MoDeprecatedFeaturesConverterSettings& settings) {
    if (!pack || !pack->model) return;
    MoDeprecatedFeaturesConverterRun& run = gDeprecatedFeaturesConverterRun;
    MoPart* root = pack->model->getRootPart();
    run.animePack = pack;

    {
        MoUndoGroupSection group;
        // Both walks use the same visitor and differ in run.bake and direction, so run.bake has to
        // be set before each. The inheritance reset follows them, so that the bakes still meet the
        // parts' own settings.
        run.bake = bakeAlphaKeys_;
        foreachPartsBottomToUp(root, MoPartBakeVisitor());
        run.bake = bakeFlagKeys_;
        foreachParts(root, MoPartBakeVisitor());
        foreachParts(root, [](MoPart* part) {
            if (part->modifiedInheritance()) gEditOperations->InitializePartInheritSettings(part);
            return true;
        });
    }
    {
        MoUndoGroupSection group;
        const std::vector<MoPart*> parts = pack->model->getPartList();
        for (const auto& [name, anime] : pack->animes_)
            for (MoPart* part : parts) {
                MoPartAnime* partAnime = anime->anime(part);
                if (!partAnime) continue;
                const UnicodeString location = MoMakePartAnimeLocationString(partAnime, anime, pack, nullptr);
                // Goes first, because convertColorBlendKeys scales alpha keys and adds new ones,
                // which would change the frames found here.
                addHideKeysForMulBlend(partAnime, location);
                convertColorBlendKeys(partAnime, location, settings);
                convertFlipKeys_(partAnime, Kind::FLPH, Kind::LSCX, Kind::IFLH, settings.flipConvertType, location,
                                 settings);
                convertFlipKeys_(partAnime, Kind::FLPV, Kind::LSCY, Kind::IFLV, settings.flipConvertType, location,
                                 settings);
                // Has to follow both flip conversions: they may add the local-scale keys of -1
                // whose sign it reads.
                reverseFlippedVertexDeform_(partAnime, location);
            }
    }
    // The file driver destroys its pack soon after this returns, so the shared run must not go on
    // pointing at it.
    run.bake = nullptr;
    run.animePack = nullptr;
}
