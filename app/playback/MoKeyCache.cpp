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
    keys_.clear();
    links_.clear();
    if (!source) return;
    source->attrKeyListDic_.forEachTrack([&](const MoAttribute* track) {
        const MoAttributeKind kind = track->kind;
        const int i = static_cast<int>(kind);
        const Reading reading = i >= 0 && i < kKinds ? readings[i] : Reading::skip;
        if (reading == Reading::skip) return;
        const auto first = static_cast<std::uint32_t>(keys_.size());
        if (reading != Reading::track && copyKeys(track, reading)) {
            tracks_.push_back({track, kind, reading, true, first, static_cast<std::uint32_t>(keys_.size()) - first});
            return;
        }
        keys_.resize(first);
        const auto firstLink = static_cast<std::uint32_t>(links_.size());
        linkKeys(track);
        tracks_.push_back(
            {track, kind, reading, false, firstLink, static_cast<std::uint32_t>(links_.size()) - firstLink});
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

void MoKeyCache::linkKeys(const MoAttribute* track) {
    for (const auto& [time, key] : track->keyframeDic_)
        links_.push_back({time, key, key ? static_cast<const MoKeyValue*>(key->value) : nullptr});
}

namespace {

template <typename T>
void prefetchLines(const std::vector<T>& items) {
    const auto begin = reinterpret_cast<std::uintptr_t>(items.data());
    const std::uintptr_t end = begin + items.size() * sizeof(T);
    for (std::uintptr_t line = begin & ~std::uintptr_t(63); line < end; line += 64)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
}

} // namespace

void MoKeyCache::prefetchCopies() const {
    prefetchLines(tracks_);
    prefetchLines(keys_);
    prefetchLines(links_);
}

void MoKeyCache::prefetch(int frame) const {
    for (const Track& entry : tracks_) {
        if (entry.copied) continue;
        // The track's key map, which its look-up reads first.
        const char* track = reinterpret_cast<const char*>(entry.track);
        __builtin_prefetch(track);
        __builtin_prefetch(track + sizeof(MoAttribute) - 1);
        if (entry.count == 0) continue;
        // The key at or before the frame (the first before it) and the next.
        const Link* links = links_.data() + entry.first;
        const std::uint32_t at = atOrBefore(links, entry.count, frame);
        for (std::uint32_t i = at; i < entry.count && i < at + 2; ++i) {
            __builtin_prefetch(links[i].key);
            if (links[i].value) __builtin_prefetch(links[i].value);
        }
    }
}
