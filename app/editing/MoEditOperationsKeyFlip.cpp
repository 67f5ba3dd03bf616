// Key flip: the keys of each selected stretch of frames mirrored in time,
// with the interpolation of the segment that led into each key.

#include "app/editing/MoEditOperations.h"

#include "app/editing/MoKeyEditSupport.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoAttributeUndo.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoColorAnime.h"
#include "app/model/MoDeformAttr.h"
#include "app/model/MoEffectAttr.h"
#include "app/model/MoInstanceAttr.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/model/MoShaderAnime.h"
#include "app/model/MoSignalAttr.h"
#include "app/model/MoUserData.h"
#include "app/model/MoVertexAnime.h"
#include "app/settings/MoOptions.h"
#include "app/undo/MoUndoGroupSection.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

struct FlipRegion {
    MoPart* part;
    MoAttributeKind kind;
    int start;
    int end;
};

struct AttrValue {
    int time = 0;
    MoInterpolationType ipType = MoInterpolationType::none;
    MoCurve curve;
    std::unique_ptr<MoKeyValue> value;
};

// The key of the kind at the frame takes value (null: the value the track
// shows there), added when missing.
void SetKeyframe(MoKeyValueType type, const MoAttribute* track, MoAttributeKind kind, MoPart* part, int frame,
                 const MoKeyValue* value) {
    MoVisitValueType(type, [&](auto tag) {
        using T = typename decltype(tag)::type;
        T shown{};
        if (value) shown = value->get<T>();
        else if (track) track->value(frame, &shown);
        gEditOperations->setKeyValue(kind, shown, true, part, frame, nullptr, nullptr);
    });
}

std::unique_ptr<MoKeyValue> CreateKeyframeValue(MoKeyValueType type) {
    return std::unique_ptr<MoKeyValue>(MoKeyValue::create(type));
}

// Stores what the track shows at the frame into value.
void GetKeyframe(MoKeyValueType type, const MoAttribute& track, int frame, MoKeyValue* value) {
    if (value) MoVisitValueType(type, [&](auto tag) { track.value(frame, &value->get<typename decltype(tag)::type>()); });
}

MoAttribute* trackOfRegion(const FlipRegion& region) {
    MoAnime* anime = MoCurrentKeyAnime();
    const MoPartAnime* partAnime = anime ? anime->anime(region.part) : nullptr;
    return partAnime ? partAnime->getAttribute(region.kind) : nullptr;
}

void FlipKeyframeFlipRegion(const FlipRegion& region) {
    if (region.part->locked) return;
    MoAttribute* track = trackOfRegion(region);
    if (!track || !track->firstKeyframe() || !track->firstKeyframe()->value) return;
    const MoKeyValueType type = track->firstKeyframe()->value->valueType;
    SetKeyframe(type, track, region.kind, region.part, region.start, nullptr);
    SetKeyframe(type, trackOfRegion(region), region.kind, region.part, region.end, nullptr);
    if (!(track = trackOfRegion(region))) return;

    std::vector<AttrValue> remembered;
    std::vector<MoKeyframe*> inside;
    track->getKeyframesInRange(&inside, region.start, region.end);
    for (const MoKeyframe* key : inside) {
        AttrValue entry;
        entry.time = key->time;
        entry.value = CreateKeyframeValue(type);
        GetKeyframe(type, *track, key->time, entry.value.get());
        if (const MoKeyframe* previous = track->findPrevKeyframe(key->time)) {
            entry.ipType = previous->ipType;
            entry.curve.startT = -previous->curve.endT;
            entry.curve.startV = previous->curve.endV;
            entry.curve.endT = -previous->curve.startT;
            entry.curve.endV = previous->curve.startV;
            entry.curve.syncStartEnd = previous->curve.syncStartEnd;
        } else {
            const float handle = gOptions ? static_cast<float>(gOptions->curveParameterSettings.frame) : 1.0f;
            entry.ipType = gOptions ? gOptions->projectSettings.interpolationType : MoInterpolationType::linear;
            entry.curve.startT = handle;
            entry.curve.endT = -handle;
            entry.curve.syncStartEnd = gOptions ? gOptions->curveParameterSettings.syncHandles : true;
        }
        remembered.push_back(std::move(entry));
    }
    for (const AttrValue& entry : remembered) gEditOperations->deleteKeyframe(entry.time, region.kind, region.part);
    for (const AttrValue& entry : remembered)
        SetKeyframe(type, nullptr, region.kind, region.part, region.end - entry.time + region.start,
                    entry.value.get());
    if (!(track = trackOfRegion(region))) return;
    MoAnime* anime = MoCurrentKeyAnime();
    for (const AttrValue& entry : remembered) {
        MoKeyframe* key = track->findKeyframe(region.end - entry.time + region.start);
        if (!key) continue;
        const std::unique_ptr<MoKeyframe> copy(key->duplicate());
        copy->ipType = entry.ipType;
        copy->curve = entry.curve;
        MoEditOperations::executeCommand(anime->animePack, MoKeyframe::createChangeUndo(track, key, copy.get()));
    }
}

// Every run of consecutive frames, in order.
template <typename Key>
void appendRuns(const std::map<Key, std::vector<int>>& framesByKey,
                const std::function<void(const Key&, int, int)>& add) {
    for (const auto& [key, frames] : framesByKey) {
        for (size_t i = 0; i < frames.size();) {
            size_t j = i;
            while (j + 1 < frames.size() && frames[j + 1] == frames[j] + 1) ++j;
            add(key, frames[i], frames[j]);
            i = j + 1;
        }
    }
}

// Per part, every run of consecutive selected frames, one region for each
// kind the part animation has a track of.
void SetFlipRegionFromSelectedChartPart(std::vector<FlipRegion>& regions,
                                        const std::set<std::pair<MoPart*, int>>& cells) {
    const MoAnime* anime = MoCurrentKeyAnime();
    std::map<MoPart*, std::vector<int>> partFrames;
    for (const auto& [part, frame] : cells) partFrames[part].push_back(frame);
    appendRuns<MoPart*>(partFrames, [&](MoPart* const& part, int first, int last) {
        const MoPartAnime* partAnime = anime ? anime->anime(part) : nullptr;
        if (!partAnime || part->locked) return;
        for (const auto& [kind, track] : partAnime->attrKeyListDic_) regions.push_back({part, kind, first, last});
    });
}

// The attribute rows belong to the current part: every run of consecutive
// selected frames of one kind.
void SetFlipRegionFromSelectedChartAttr(std::vector<FlipRegion>& regions,
                                        const std::set<std::pair<MoAttributeKind, int>>& cells) {
    MoPart* current = MoCurrentKeyPart();
    if (!current || current->locked) return;
    std::map<MoAttributeKind, std::vector<int>> kindFrames;
    for (const auto& [kind, frame] : cells) kindFrames[kind].push_back(frame);
    appendRuns<MoAttributeKind>(kindFrames, [&](const MoAttributeKind& kind, int first, int last) {
        regions.push_back({current, kind, first, last});
    });
}

void FlipKeyframeFlipRegions(const std::vector<FlipRegion>& regions) {
    for (const FlipRegion& region : regions) FlipKeyframeFlipRegion(region);
}

} // namespace

void MoEditOperations::FlipKeyframeSelected() {
    const MoKeySelection selection = MoReadKeySelection();
    if (!selection.hasKeys() || !MoCurrentKeyAnime()) return;
    MoUndoGroupSection group;
    std::vector<FlipRegion> regions;
    SetFlipRegionFromSelectedChartPart(regions, selection.partKeys);
    SetFlipRegionFromSelectedChartAttr(regions, selection.attributeKeys);
    FlipKeyframeFlipRegions(regions);
}
