#include "app/playback/MoKeyCache.h"

#include "app/model/MoAttribute.h"
#include "app/model/MoInterpolation.h"
#include "app/model/MoKeyEdits.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPartAnime.h"

namespace {

MoKeyValueType typeOf(MoKeyCache::Reading reading) {
    switch (reading) {
    case MoKeyCache::Reading::flag: return MoKeyValueType::boolean;
    case MoKeyCache::Reading::integer: return MoKeyValueType::integer;
    case MoKeyCache::Reading::number: return MoKeyValueType::floating;
    default: return MoKeyValueType::invalid;
    }
}

} // namespace

void MoKeyCache::refresh(const MoPartAnime* source, const Readings& readings) {
    const std::uint64_t epoch = MoKeyEdits::observe();
    if (source == source_ && epoch == epoch_) return;
    source_ = source;
    epoch_ = epoch;
    tracks_.clear();
    uncopied_.clear();
    keys_.clear();
    if (!source) return;
    source->attrKeyListDic_.forEachTrack([&](const MoAttribute* track) {
        const MoAttributeKind kind = track->kind;
        const int i = static_cast<int>(kind);
        const Reading reading = i >= 0 && i < kKinds ? readings[i] : Reading::skip;
        if (reading == Reading::skip) return;
        const auto first = static_cast<std::uint32_t>(keys_.size());
        const bool copied = reading != Reading::track && copyKeys(track, reading);
        if (!copied) {
            keys_.resize(first);
            uncopied_.push_back(track);
        }
        tracks_.push_back({track, kind, copied ? reading : Reading::track, first,
                           static_cast<std::uint32_t>(keys_.size()) - first});
    });
}

bool MoKeyCache::copyKeys(const MoAttribute* track, Reading reading) {
    const MoKeyValueType type = typeOf(reading);
    if (track->keyframeDic_.empty()) return false;
    for (const auto& [time, key] : track->keyframeDic_) {
        if (!key || key->time != time) return false;
        const MoKeyValue* value = key->value;
        if (!value || value->valueType != type) return false;
        const MoInterpolationType ipType = key->ipType;
        if (ipType != MoInterpolationType::none && ipType != MoInterpolationType::linear) return false;
        Key copy{key->time, ipType == MoInterpolationType::linear, {}};
        switch (reading) {
        case Reading::flag: copy.value.flag = value->get<bool>(); break;
        case Reading::integer: copy.value.integer = value->get<int>(); break;
        default: copy.value.number = value->get<float>(); break;
        }
        keys_.push_back(copy);
    }
    return true;
}
