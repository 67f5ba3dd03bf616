/*
 * Flattens the key frames of one part into arrays, so that readers need not walk the model's maps.
 * refresh refills them when the source or the edit epoch changes. A track whose keys all qualify
 * is copied into keys_, with whole values in values_; another is linked by pointers to the model's
 * own keys. Each entry of tracks_ names a range in one of the two arrays, and the prefetch methods
 * ask for that memory ahead of its use.
 */
#include "app/playback/MoKeyCache.h"

#include "app/model/MoAttribute.h"
#include "app/model/MoAttributeTraits.h"
#include "app/model/MoInterpolation.h"
#include "app/model/MoKeyEdits.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPartAnime.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

// Gives the value type each key must have for its track to be copied; invalid sends the track to
// the links.
MoKeyValueType typeOf(MoKeyCache::Reading reading, MoAttributeKind kind) {
    switch (reading) {
    case MoKeyCache::Reading::flag: return MoKeyValueType::boolean;
    case MoKeyCache::Reading::integer: return MoKeyValueType::integer;
    case MoKeyCache::Reading::number: return MoKeyValueType::floating;
    case MoKeyCache::Reading::value: {
        const MoKeyValueType type = MoAttributeTraitsTable::get(kind).valueType;
        return MoKeyCache::stores(type) ? type : MoKeyValueType::invalid;
    }
    default: return MoKeyValueType::invalid;
    }
}

// Calls visit with a null pointer of the type's class, for the types that
// are copied whole.
template <typename Visit>
void withStoredType(MoKeyValueType type, Visit&& visit) {
    // The null pointer carries just the type for the visitor and must not be dereferenced.
    switch (type) {
    case MoKeyValueType::partsColor: visit(static_cast<MoPartsColorAnime*>(nullptr)); break;
    case MoKeyValueType::colorBlend: visit(static_cast<MoColorBlendAnime*>(nullptr)); break;
    case MoKeyValueType::shader: visit(static_cast<MoShaderAnime*>(nullptr)); break;
    case MoKeyValueType::vertex: visit(static_cast<MoVertexAnime*>(nullptr)); break;
    case MoKeyValueType::signal: visit(static_cast<MoSignalAttr*>(nullptr)); break;
    case MoKeyValueType::instance: visit(static_cast<MoInstanceAttr*>(nullptr)); break;
    case MoKeyValueType::effect: visit(static_cast<MoEffectAttr*>(nullptr)); break;
    case MoKeyValueType::deform: visit(static_cast<MoDeformAttr*>(nullptr)); break;
    default: break;
    }
}

} // namespace

bool MoKeyCache::stores(MoKeyValueType type) {
    bool stored = false;
    // Asks the same switch that does the copying, so the storable types are listed in one place.
    withStoredType(type, [&](auto*) { stored = true; });
    return stored;
}

void MoKeyCache::refresh(const MoPartAnime* source, const Readings& readings) {
    const std::uint64_t epoch = MoKeyEdits::observe();
    // readings is not compared, so a change of readings alone does not refill the cache.
    if (source == source_ && epoch == epoch_) return;
    source_ = source;
    epoch_ = epoch;
    tracks_.clear();
    keys_.clear();
    links_.clear();
    // Clearing keeps each vector's capacity, so a refill can reuse the memory.
    std::apply([](auto&... values) { (values.clear(), ...); }, values_);
    present_ = firstKnown_ = linked_ = 0;
    if (!source) return;
    // The kinds present, walked: a lookup of every kind would count the
    // table's marks 47 times.
    for (const auto& [kind, track] : source->attrKeyListDic_) {
        if (!track) continue;
        const int i = static_cast<int>(kind);
        // Bits here and in firstKnown_ stand for kinds. A track without a first key sets this bit
        // but not the other.
        present_ |= std::uint64_t(1) << i;
        if (const MoKeyframe* first = track->firstKeyframe()) {
            firstKnown_ |= std::uint64_t(1) << i;
            firstTimes_[i] = first->time;
        }
    }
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
        // Bits of linked_ stand for positions in tracks_, not kinds. The size is the coming
        // entry's index, so this has to precede the push_back.
        linked_ |= std::uint64_t(1) << tracks_.size();
        const auto firstLink = static_cast<std::uint32_t>(links_.size());
        linkKeys(track);
        tracks_.push_back(
            {track, kind, reading, false, firstLink, static_cast<std::uint32_t>(links_.size()) - firstLink});
    });
}

// Checks every key before adding any, so a false result leaves keys_ unchanged. A missing key or
// value, a time that differs from the map's, another value type or an interpolation other than
// none and linear rejects the whole track.
bool MoKeyCache::copyKeys(const MoAttribute* track, Reading reading) {
    const MoKeyValueType type = typeOf(reading, track->kind);
    if (type == MoKeyValueType::invalid || track->keyframeDic_.empty()) return false;
    for (const auto& [time, key] : track->keyframeDic_) {
        if (!key || key->time != time) return false;
        const MoKeyValue* value = key->value;
        if (!value || value->valueType != type) return false;
        const MoInterpolationType ipType = key->ipType;
        if (ipType != MoInterpolationType::none && ipType != MoInterpolationType::linear) return false;
    }
    if (reading == Reading::value) {
        copyValues(track);
        return true;
    }
    for (const auto& [time, key] : track->keyframeDic_) {
        const MoKeyValue* value = key->value;
        Key copy{key->time, key->ipType == MoInterpolationType::linear, {}};
        switch (reading) {
        case Reading::flag: copy.value.flag = value->get<bool>(); break;
        case Reading::integer: copy.value.integer = value->get<int>(); break;
        default: copy.value.number = value->get<float>(); break;
        }
        keys_.push_back(copy);
    }
    return true;
}

void MoKeyCache::copyValues(const MoAttribute* track) {
    // Needs a track that copyKeys has checked: not empty, and every value of the first one's type.
    withStoredType(track->keyframeDic_.begin()->second->value->valueType, [&](auto* typed) {
        using T = std::remove_pointer_t<decltype(typed)>;
        std::vector<T>& values = std::get<std::vector<T>>(values_);
        for (const auto& [time, key] : track->keyframeDic_) {
            const MoKeyframe* k = key;
            Key copy{k->time, k->ipType == MoInterpolationType::linear, {}};
            // For whole values the key holds an index into the vector of that type, taken before
            // the push_back. Tracks of one type share the vector, so after two values from an
            // earlier track the next index is 2.
            copy.value.integer = static_cast<std::int32_t>(values.size());
            values.push_back(k->value->template get<T>());
            keys_.push_back(copy);
        }
    });
}

void MoKeyCache::linkKeys(const MoAttribute* track) {
    // Null keys are linked too, with a null value, and the time comes from the map.
    for (const auto& [time, key] : track->keyframeDic_)
        links_.push_back({time, key, key ? static_cast<const MoKeyValue*>(key->value) : nullptr});
}

namespace {

template <typename T>
void prefetchLines(const std::vector<T>& items) {
    const auto begin = reinterpret_cast<std::uintptr_t>(items.data());
    const std::uintptr_t end = begin + items.size() * sizeof(T);
    // Rounds down to a 64-byte line so the first one is included: 80 bytes from address 100 fetch
    // the lines at 64 and 128.
    for (std::uintptr_t line = begin & ~std::uintptr_t(63); line < end; line += 64)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
}

} // namespace

void MoKeyCache::prefetchCopies() const {
    // The cache itself up to the first key frames, and of those the one of
    // HIDE, which evaluation reads on every frame.
    const auto self = reinterpret_cast<std::uintptr_t>(this);
    const auto hide = reinterpret_cast<std::uintptr_t>(&firstTimes_[static_cast<int>(MoAttributeKind::HIDE)]);
    for (std::uintptr_t line = self & ~std::uintptr_t(63); line < reinterpret_cast<std::uintptr_t>(&firstTimes_);
         line += 64)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
    __builtin_prefetch(reinterpret_cast<const void*>(hide));
    prefetchLines(tracks_);
    prefetchLines(keys_);
    prefetchLines(links_);
    std::apply([](const auto&... values) { (prefetchLines(values), ...); }, values_);
}

void MoKeyCache::prefetch(int frame) const {
    // Clears the lowest set bit on each round: 1010 in binary visits track 1, then track 3.
    for (std::uint64_t rest = linked_; rest; rest &= rest - 1) {
        const Track& entry = tracks_[static_cast<std::size_t>(std::countr_zero(rest))];
        // The track's key map, which its look-up reads first.
        const char* track = reinterpret_cast<const char*>(entry.track);
        __builtin_prefetch(track);
        // The last byte as well, since the object may cross into another cache line.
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
