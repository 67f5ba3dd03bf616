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

bool MoKeyCache::value(const Track& track, int frame, Value* out) const {
    const Key* keys = keys_.data() + track.first;
    const std::uint32_t count = track.count;
    if (count == 0 || frame < keys[0].time) return false;
    // The key at or before the frame, as the track's search finds it.
    std::uint32_t at = 0;
    if (count <= 4) {
        while (at + 1 < count && keys[at + 1].time <= frame) ++at;
    } else {
        std::uint32_t low = 0, high = count;   // keys[low].time <= frame < keys[high].time
        while (high - low > 1) {
            const std::uint32_t mid = low + (high - low) / 2;
            if (keys[mid].time <= frame) low = mid;
            else high = mid;
        }
        at = low;
    }
    const Key& k = keys[at];
    if (k.time == frame || at + 1 == count || !k.linear) {
        *out = k.value;
        return true;
    }
    // The same arithmetic as the track's value(), in the same order.
    const Key& n = keys[at + 1];
    const float ratio = static_cast<float>(frame - k.time) / static_cast<float>(n.time - k.time);
    constexpr MoInterpolationType linear = MoInterpolationType::linear;
    switch (track.reading) {
    case Reading::flag:
        out->flag = interpolate(linear, ratio, k.value.flag ? 1.0f : 0.0f, n.value.flag ? 1.0f : 0.0f, nullptr) != 0.0f;
        break;
    case Reading::integer:
        out->integer = MoTruncToInt(interpolate(linear, ratio, static_cast<float>(k.value.integer),
                                                static_cast<float>(n.value.integer), nullptr));
        break;
    default: out->number = interpolate(linear, ratio, k.value.number, n.value.number, nullptr); break;
    }
    return true;
}
