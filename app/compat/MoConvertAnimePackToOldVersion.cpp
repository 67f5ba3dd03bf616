// An animation pack rewritten for an older editor version: part types,
// local scale, local alpha and parts colour as 5.8 has them, tracks the
// target lacks removed, the setup animation folded into the others.

#include "app/compat/MoConverterSupport.h"
#include "app/compat/MoOldVersionExporter.h"

#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoColorAnime.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/serialization/MoEditorVersion.h"

#include <climits>
#include <cmath>
#include <vector>

using namespace mo_converter;

namespace {

// Zero counts as a sign of its own, so a step from 1 to 0 is a change of sign for
// convertLocalScale_, just like one from 1 to -1.
int signOf(float v) { return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0); }

// The duplicate keeps the pack's stored path: its places read as the
// exported project's.
UnicodeString trackLocation(const MoPartAnime* partAnime, MoAttributeKind kind) {
    // The pack is reached through the animation, so a record without an animation passes null for
    // both.
    const MoAnime* anime = partAnime->animation;
    return MoMakePartAnimeLocationString(partAnime, anime, anime ? anime->animePack : nullptr, nullptr) +
           attrLocation(kind);
}

// Returns a copy of the frames, so the converters below can add and edit keys while they go
// through it without depending on a dictionary iterator.
std::vector<int> keyTimes(const MoAttribute* track) {
    std::vector<int> times;
    for (const auto& [time, key] : track->keyframeDic_) times.push_back(time);
    return times;
}

// A CELL key whose cell is gone keeps the base of 1.
float cellSize(const MoAttribute* cells, int frame, bool width) {
    // The reference is the one in force at the frame, so the frame needs no CELL key of its own.
    const MoCellRef ref = valueAt<MoCellRef>(cells, frame);
    const MoCell* cell = ref.getCell();
    if (!cell) return 1.0f;
    return static_cast<float>(width ? cell->size.x : cell->size.y);
}

// With toRate set, the source's alpha becomes the rate and the colour is made opaque: alpha 51
// gives a rate of 51 / 255 = 0.2 and an alpha of 255. Otherwise colour and rate are copied
// unchanged.
void copyBlendColor(MoColorValue& destination, const MoColorValue& source, bool toRate) {
    destination.rgba = source.rgba;
    destination.rate = source.rate;
    if (!toRate) return;
    destination.rate = static_cast<float>(static_cast<long double>(source.rgba.a) * (1.0L / 255.0L));
    destination.rgba.a = 255;
}

// Matches by name because the duplicate and the source hold different objects, so pointers cannot
// be compared. Null means there is no pack or no animation of that name.
MoAnime* findAnimeByName(const MoAnime* anime, const MoAnimePack* pack) {
    if (!pack) return nullptr;
    for (const auto& [name, candidate] : pack->animes_)
        if (candidate->name == anime->name) return candidate;
    return nullptr;
}

// The counterpart of findAnimeByName for parts. It accepts a null animation, so the result of that
// search can be passed in unchecked, and null then carries on to the caller.
const MoPartAnime* findPartAnimeByPartName(const MoPartAnime* partAnime, const MoAnime* anime) {
    if (!anime || !partAnime->part) return nullptr;
    for (const auto& [part, candidate] : anime->animes)
        if (part && part->name == partAnime->part->name) return candidate;
    return nullptr;
}

void removeUnsupportedAttribute(MoPartAnime* partAnime, MoAttributeKind kind) {
    // Logged with false, as is the change of sign that cannot be converted: here the keys are
    // lost, not turned into another kind.
    logExportResult(false, trackLocation(partAnime, kind), u"RemovedUnsupportedAttrs", {gMoNoArgsId});
    partAnime->removeAllKeyframes(kind);
}

// Every key of the setup animation reaches every other animation that has
// no key of its kind at frame 0.
void mergeSetupAnimation(MoAnimePack* pack) {
    MoAnime* setup = pack->getSetupAnimation();
    if (!setup) return;
    for (const auto& [part, setupPart] : setup->animes) {
        for (const auto& [kind, track] : setupPart->attrKeyListDic_) {
            for (const auto& [time, key] : track->keyframeDic_) {
                for (const auto& [name, anime] : pack->animes_) {
                    // The setup animation is in the same dictionary and must not receive its own
                    // keys while its tracks are being walked.
                    if (anime == setup) continue;
                    MoPartAnime* target = anime->anime(part);
                    // An animation without a record for the part gets one first. A new record has
                    // no keys, so the test for a key at frame 0 is needed only for one that
                    // already existed.
                    if (!target) {
                        target = new MoPartAnime(anime, const_cast<MoPart*>(part));
                        anime->addPartAnime(const_cast<MoPart*>(part), target);
                    } else if (target->keyframe(kind, 0)) {
                        continue;
                    }
                    // Every animation gets its own duplicate, so no key is shared between tracks
                    // or with the setup animation removed below.
                    target->addKeyframe(kind, key->duplicate());
                }
            }
        }
    }
    // Must stay last: the loops above read the parts, tracks and keys of the setup animation.
    pack->removeAnime(setup, true);
}

} // namespace

// Splits a local scale into what the older version can show: the sign goes to the flip kind, the
// magnitude to the size kind, and a zero can become a hide key. It is called once per axis, with
// the matching flip and size kinds.
void convertLocalScale_(MoPartAnime* partAnime, const MoPartAnime* counterpart, MoAttributeKind localScaleKind,
                        MoAttributeKind flipKind, MoAttributeKind sizeKind) {
    const MoAttribute* scales = partAnime->getAttribute(localScaleKind);
    if (!scales) return;
    // Looked up once: size keys added below are no size track of the part.
    const MoAttribute* sizes = partAnime->getAttribute(sizeKind);
    // Cells are read from the counterpart, the same part in the source pack. Without a counterpart
    // there is no cell track, and the size base below stays 1 unless the part has a size track.
    const MoAttribute* cells = counterpart ? counterpart->getAttribute(MoAttributeKind::CELL) : nullptr;
    const bool width = sizeKind == MoAttributeKind::SIZX;
    // INT_MAX stands for "no hide key added so far": no frame is greater, so the test at the end
    // of the loop fails until one has been added.
    int lastHideFrame = INT_MAX;
    const UnicodeString scaleAt = trackLocation(partAnime, localScaleKind);
    for (const int f : keyTimes(scales)) {
        const MoKeyframe* key = scales->findKeyframe(f);
        const float v = key->value->get<float>();
        const MoInterpolationType interpolation = key->ipType;
        // A zero key that interpolates becomes a hide key and gets no flip or size key. A zero key
        // without interpolation goes on below and ends up as a size of 0.
        if (v == 0.0f && interpolation != MoInterpolationType::none) {
            // A hide key already at the frame is left as it is and does not count as one added
            // here, so lastHideFrame does not move.
            if (!partAnime->keyframe(MoAttributeKind::HIDE, f)) {
                if (MoKeyframe* hide = partAnime->addKeyframe(MoAttributeKind::HIDE, f, nullptr)) {
                    hide->value->set<bool>(true);
                    logExportResult(true, trackLocation(partAnime, MoAttributeKind::HIDE) + frameLocation(f),
                                    u"AddedHideKey", {gMoNoArgsId});
                    lastHideFrame = f;
                }
            }
            continue;
        }
        // A scale of -2 gives true; 2 and 0 give false. A flip key is therefore added for
        // unflipped frames as well, which ends a flip set by an earlier key.
        const KeyValue<bool> flipped(v < 0.0f);
        const UnicodeString flipAt = trackLocation(partAnime, flipKind) + frameLocation(f);
        if (partAnime->addKeyframe(flipKind, f, flipped.get())) {
            logExportResult(true, flipAt, u"AddedFlipKey", {gMoNoArgsId});
        } else if (MoKeyframe* flip = partAnime->keyframe(flipKind, f)) {
            flip->value->set<bool>(!flip->value->get<bool>());
            logExportResult(true, flipAt, u"ChangedFlipKey", {gMoNoArgsId});
        }
        const UnicodeString sizeAt = trackLocation(partAnime, sizeKind) + frameLocation(f);
        // A size key at the same frame is multiplied in place, so size 50 with scale -2 becomes
        // 100. It keeps its own interpolation.
        if (MoKeyframe* size = partAnime->keyframe(sizeKind, f)) {
            size->value->set<float>(size->value->get<float>() * std::fabs(v));
        } else {
            float base = 1.0f;
            if (sizes) {
                base = valueAt<float>(sizes, f);
                logExportResult(true, sizeAt, u"AppliedLScaleToSizeKey", {gMoNoArgsId});
            } else if (cells) {
                // With a cell 64 wide and a scale of 0.5 on the horizontal axis, the new size key
                // gets 32.
                base = cellSize(cells, f, width);
            }
            const KeyValue<float> value(std::fabs(v) * base);
            // The new size key takes over the interpolation of the scale key, so the size moves
            // between keys in the same manner as the scale did.
            if (MoKeyframe* added = partAnime->addKeyframe(sizeKind, f, value.get())) added->ipType = interpolation;
            logExportResult(true, sizeAt, u"AddedSizeKey", {gMoNoArgsId});
            // Between scales 1 and -1 the original passes through zero, but the magnitudes are 1
            // at both ends and the flip is a separate on or off key. The movement cannot be
            // reproduced, so it is logged as failed while the conversion goes on.
            if (const MoKeyframe* next = scales->findNextKeyframe(f);
                next && signOf(v) != signOf(next->value->get<float>()))
                logExportResult(false, scaleAt + frameLocation(f), u"SignChangedAnimationCantConvert", {gMoNoArgsId});
        }
        // Shows the part again after a hide key added above. With scales 1, 0 and 1 at frames 0,
        // 10 and 20, and interpolation on the middle key, hide becomes true at 10 and false at 20.
        // Frame 0 gets no key, and a hide key already at the frame is kept.
        if (v != 0.0f && f > lastHideFrame && !partAnime->keyframe(MoAttributeKind::HIDE, f)) {
            const KeyValue<bool> shown(false);
            partAnime->addKeyframe(MoAttributeKind::HIDE, f, shown.get());
            logExportResult(true, trackLocation(partAnime, MoAttributeKind::HIDE) + frameLocation(f), u"AddedHideKey",
                            {gMoNoArgsId});
        }
    }
    // Only now, since the loop reads its keys from this track up to the last frame.
    partAnime->removeAllKeyframes(localScaleKind);
}

void convertLocalAlpha_(MoPartAnime* partAnime) {
    const MoAttribute* localAlpha = partAnime->getAttribute(MoAttributeKind::LALP);
    if (!localAlpha) return;
    for (const int f : keyTimes(localAlpha)) {
        const MoKeyframe* key = localAlpha->findKeyframe(f);
        const float v = key->value->get<float>();
        // An alpha key at the same frame takes the local value but keeps its own interpolation,
        // while a new key takes both from the local-alpha key.
        if (MoKeyframe* alpha = partAnime->keyframe(MoAttributeKind::ALPH, f)) {
            alpha->value->set<float>(v);
        } else {
            const KeyValue<float> value(v);
            if (MoKeyframe* added = partAnime->addKeyframe(MoAttributeKind::ALPH, f, value.get()))
                added->ipType = key->ipType;
        }
        logExportResult(true, trackLocation(partAnime, MoAttributeKind::ALPH) + frameLocation(f), u"ChangedToAlpha",
                        {gMoNoArgsId});
    }
    // The track goes once all its keys have been read. Parts without local alpha returned at the
    // top, so the change to the children below applies only where a track was converted.
    partAnime->removeAllKeyframes(MoAttributeKind::LALP);
    // The children no longer take an alpha their parent's local alpha kept from them.
    if (!partAnime->part) return;
    // The inheritance is stored in the part, not in the animation, so a single animation with
    // local alpha is enough to change the children everywhere. Repeating it for further animations
    // sets the same values again.
    for (MoTreeNode* child = partAnime->part->firstChild; child; child = child->next) {
        auto* part = static_cast<MoPart*>(child);
        part->inheritType = MoInheritType::self;
        part->inheritRates[static_cast<int>(MoAttributeKind::ALPH)] = 0.0f;
    }
}

void convertPartsColor_(MoPartAnime* partAnime) {
    const MoAttribute* partsColor = partAnime->getAttribute(MoAttributeKind::PCOL);
    if (!partsColor) return;
    for (const int f : keyTimes(partsColor)) {
        const MoKeyframe* key = partsColor->findKeyframe(f);
        const UnicodeString at = trackLocation(partAnime, MoAttributeKind::VCOL) + frameLocation(f);
        MoKeyframe* blend = partAnime->keyframe(MoAttributeKind::VCOL, f);
        // A missing blend key is added without a value, which the assignments below fill in. If it
        // cannot be added, the frame is skipped.
        if (!blend) {
            blend = partAnime->addKeyframe(MoAttributeKind::VCOL, f, nullptr);
            if (!blend) continue;
            blend->ipType = key->ipType;
            logExportResult(true, at, u"ChangedToColorBlend", {gMoNoArgsId});
        } else {
            logExportResult(true, at, u"OverwroteColorBlend", {gMoNoArgsId});
        }
        const MoPartsColorAnime& from = key->value->get<MoPartsColorAnime>();
        // A reference into the key itself, so the assignments below change the track directly. For
        // a key that already existed, target, blend type and colours are all replaced.
        MoColorBlendAnime& to = blend->value->get<MoColorBlendAnime>();
        to.target = from.target;
        to.blendType = from.blendType;
        copyBlendColor(to.color, from.color, false);
        // Only the corner colours of a mix blend have their alpha turned into a rate; the single
        // colour above is copied as it is for every blend type.
        const bool toRate = from.blendType == MoBlendType::mix;
        for (std::size_t corner = 0; corner < to.colors.size(); ++corner)
            copyBlendColor(to.colors[corner], from.colors[corner], toRate);
    }
    // Comes after the loop, since each blend key is filled from the parts-colour key at the same
    // frame.
    partAnime->removeAllKeyframes(MoAttributeKind::PCOL);
}

// Rewrites the duplicate in place and only reads the source, which supplies the cells for the size
// conversion. The steps build on each other: part types first, then per animation the conversions
// and the removal of unsupported tracks, and the setup animation last.
void MoConvertAnimePackToOldVersion(MoAnimePack* duplicate, const MoAnimePack* source,
                                    const MoOldVersionExporterSettings& settings) {
    const MoEditorVersionId target = settings.destVersion;
    const bool to58 = target == MoEditorVersionId::v5_8;
    const std::set<MoPartType> addedTypes = MoGetAddedPartTypesAfter(target);
    // Among the types the target does not know, a mesh becomes a normal part and all others become
    // null parts. Types it knows are left alone.
    for (MoPart* part : duplicate->model->getPartList())
        if (addedTypes.count(part->type))
            part->type = part->type == MoPartType::mesh ? MoPartType::normal : MoPartType::null;

    const std::set<MoAttributeKind> addedKinds = MoGetAddedAttributesAfter(target);
    for (const auto& [name, anime] : duplicate->animes_) {
        // May be null, as may the counterpart found through it; convertLocalScale_ copes with
        // that.
        const MoAnime* sourceAnime = findAnimeByName(anime, source);
        for (const auto& [part, partAnime] : anime->animes) {
            const MoPartAnime* counterpart = findPartAnimeByPartName(partAnime, sourceAnime);
            if (to58) {
                // The horizontal scale goes with the horizontal flip and the width, the vertical
                // one below with the vertical flip and the height.
                convertLocalScale_(partAnime, counterpart, MoAttributeKind::LSCX, MoAttributeKind::FLPH,
                                   MoAttributeKind::SIZX);
                convertLocalScale_(partAnime, counterpart, MoAttributeKind::LSCY, MoAttributeKind::FLPV,
                                   MoAttributeKind::SIZY);
                convertLocalAlpha_(partAnime);
                convertPartsColor_(partAnime);
            }
            // Must follow the conversions, which read tracks that could be among the added kinds;
            // removing those first would lose their values. The converters drop their own source
            // tracks, so those are no longer found here and are not logged as removed.
            for (const MoAttributeKind kind : addedKinds)
                if (partAnime->hasAttribute(kind)) removeUnsupportedAttribute(partAnime, kind);
        }
    }
    // Waits until the loop is done for two reasons: the keys handed to the other animations are
    // then already converted, and the merge takes the setup animation out of the dictionary the
    // loop walks. It happens only for 5.8 and when the settings ask for it.
    if (settings.removeSetup && to58) mergeSetupAnimation(duplicate);
}
