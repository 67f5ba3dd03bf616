#pragma once
// The keys of a part animation's number, integer and flag tracks, copied
// side by side for evaluation. In the model every key and every value is an
// object of its own (about 270 bytes a two-key track); evaluation reads the
// keys around the frame of every track of every part on every frame, and at
// a thousand parts those objects no longer fit the caches. The copy takes
// 12 bytes a key. It is made anew when the source changes or any key, value
// or track of the process has changed since (MoKeyEdits).
//
// Colour, shader, vertex, deform, signal, instance and effect keys are
// copied whole, side by side by type: read through the model, each such
// track took its key objects and value holders from scattered memory.
//
// A track is copied only where the copy gives exactly what the track's
// value() gives: every key holds a value of the type read and moves on to
// the next linearly or not at all, and the frame is at or after the first
// key (before it, the setup animation decides). The others are listed in kind
// order with the copied ones, for the caller to read through the track; for
// those the cache keeps where their keys and values are, so that all of
// them can be fetched at once before they are read. Cell keys stay with the
// model: a cell reference rewrites its map id and name in place as it is
// saved.
//
// The cache also notes, by kind slot, which tracks the source has and the
// frame of each one's first key, which evaluation asks for every part on
// every frame.

#include "app/foundation/MoAttributeKind.h"
#include "app/model/MoColorAnime.h"
#include "app/model/MoCurve.h"
#include "app/model/MoDeformAttr.h"
#include "app/model/MoEffectAttr.h"
#include "app/model/MoInstanceAttr.h"
#include "app/model/MoInterpolation.h"
#include "app/model/MoKeyValueType.h"
#include "app/model/MoShaderAnime.h"
#include "app/model/MoSignalAttr.h"
#include "app/model/MoVertexAnime.h"

#include <array>
#include <cstdint>
#include <tuple>
#include <vector>

class MoAttribute;
class MoKeyValue;
class MoKeyframe;
class MoPartAnime;

class MoKeyCache {
public:
    static constexpr int kKinds = static_cast<int>(MoAttributeKind::num);
    // Kinds, and so the tracks of one source, are marked by bits of one word.
    static_assert(kKinds <= 64);

    // How the caller reads a kind: not at all, through the track, or as a
    // copied flag, integer, number or value of the kind's own type (one of
    // the types stores() accepts).
    enum class Reading : std::uint8_t { skip, track, flag, integer, number, value };
    using Readings = std::array<Reading, kKinds>;

    union Value {
        bool flag;
        std::int32_t integer;
        float number;
    };
    struct Key {
        std::int32_t time;
        bool linear;   // else none: the value holds until the next key
        Value value;   // of a whole value: its index among those of its type
    };
    struct Track {
        const MoAttribute* track;   // the model's
        MoAttributeKind kind;
        Reading reading;            // as asked
        bool copied;                // else read through the track
        std::uint32_t first;        // of its keys, or of its links when not copied
        std::uint32_t count;
    };

    // Copies again when the source differs from the last one or a key has
    // changed since the copy was made; readings: by kind. Kinds outside the
    // table have no track here.
    void refresh(const MoPartAnime* source, const Readings& readings);
    // The tracks read, copied or not, in kind order.
    const std::vector<Track>& tracks() const { return tracks_; }
    // As of the last refresh: whether the source has a track of the kind
    // (MoPartAnime::hasAttribute), and, for one that has, the frame of its
    // first key (MoAttribute::firstKeyframe; false when it has none).
    bool hasTrack(MoAttributeKind kind) const { return present_ >> static_cast<int>(kind) & 1; }
    bool firstKeyTime(MoAttributeKind kind, int* time) const {
        if (!(firstKnown_ >> static_cast<int>(kind) & 1)) return false;
        *time = firstTimes_[static_cast<int>(kind)];
        return true;
    }
    // Starts fetching what reading the tracks that are not copied at the
    // frame will need: the track and the keys around the frame with their
    // values. Read one after another, each such track would wait for its
    // keys and then for their values.
    void prefetch(int frame) const;
    // Starts fetching the copies themselves (the tracks, keys and links), so
    // that prefetch and value find them at hand a little later.
    void prefetchCopies() const;
    // Where a frame lies between two key frames. Most tracks of a part are
    // keyed at the same frames: they share one division.
    class Ratio {
    public:
        explicit Ratio(int frame) : frame_(frame) {}
        int frame() const { return frame_; }
        float between(int from, int to) {
            if (from != from_ || to != to_) {
                from_ = from;
                to_ = to;
                ratio_ = static_cast<float>(frame_ - from) / static_cast<float>(to - from);
            }
            return ratio_;
        }

    private:
        int frame_;
        int from_ = 0, to_ = 0;   // no two keys share a frame: no pair of keys is 0, 0
        float ratio_ = 0.0f;
    };

    // The value of a copied flag, integer or number track at the frame, bit
    // for bit what value() gives; false before the first key. Inline:
    // evaluation asks it for every copied track of every part on every frame.
    bool value(const Track& track, Ratio& ratio, Value* out) const;
    bool value(const Track& track, int frame, Value* out) const {
        Ratio ratio(frame);
        return value(track, ratio, out);
    }
    // Whether whole values of the type are copied (Reading::value).
    static bool stores(MoKeyValueType type);
    // The same for a track copied whole; T: the kind's value type.
    template <typename T>
    bool value(const Track& track, int frame, T* out) const;
    // The copied key at or before the frame (findKeyframeAtOrBefore), or the
    // one exactly at it (findKeyframe); null when there is none.
    const Key* keyAtOrBefore(const Track& track, int frame) const;
    const Key* keyAt(const Track& track, int frame) const;
    // The whole value a key of a track copied whole holds.
    template <typename T>
    const T& stored(const Key& key) const {
        return std::get<std::vector<T>>(values_)[static_cast<std::uint32_t>(key.value.integer)];
    }

private:
    // The index of the last item at or before the frame (0 when none is), as
    // the track's search finds it: a scan for a few, else a binary search.
    template <typename Item>
    static std::uint32_t atOrBefore(const Item* items, std::uint32_t count, int frame) {
        std::uint32_t low = 0;
        if (count <= 4) {
            while (low + 1 < count && items[low + 1].time <= frame) ++low;
            return low;
        }
        std::uint32_t high = count;   // items[low].time <= frame < items[high].time
        while (high - low > 1) {
            const std::uint32_t mid = low + (high - low) / 2;
            if (items[mid].time <= frame) low = mid;
            else high = mid;
        }
        return low;
    }

    // Where a key of a track that is not copied lies.
    struct Link {
        std::int32_t time;
        const MoKeyframe* key;
        const MoKeyValue* value;
    };

    bool copyKeys(const MoAttribute* track, Reading reading);
    void copyValues(const MoAttribute* track);
    void linkKeys(const MoAttribute* track);

    const MoPartAnime* source_ = nullptr;
    std::uint64_t epoch_ = 0;
    std::uint64_t present_ = 0;      // by kind slot
    std::uint64_t firstKnown_ = 0;   // a present track with a first key
    std::uint64_t linked_ = 0;       // by place in tracks_: read through the track
    std::vector<Track> tracks_;
    std::vector<Key> keys_;
    std::vector<Link> links_;
    std::tuple<std::vector<MoPartsColorAnime>, std::vector<MoColorBlendAnime>, std::vector<MoShaderAnime>,
               std::vector<MoVertexAnime>, std::vector<MoSignalAttr>, std::vector<MoInstanceAttr>,
               std::vector<MoEffectAttr>, std::vector<MoDeformAttr>>
        values_;
    // Last: evaluation reads one of them on every frame, that of HIDE.
    std::array<std::int32_t, kKinds> firstTimes_ = {};
};

inline bool MoKeyCache::value(const Track& track, Ratio& place, Value* out) const {
    const int frame = place.frame();
    const Key* keys = keys_.data() + track.first;
    const std::uint32_t count = track.count;
    if (!track.copied || track.reading == Reading::value || count == 0 || frame < keys[0].time) return false;
    const std::uint32_t at = atOrBefore(keys, count, frame);
    const Key& k = keys[at];
    if (k.time == frame || at + 1 == count || !k.linear) {
        *out = k.value;
        return true;
    }
    // The same arithmetic as the track's value(), in the same order.
    const Key& n = keys[at + 1];
    const float ratio = place.between(k.time, n.time);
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

inline const MoKeyCache::Key* MoKeyCache::keyAtOrBefore(const Track& track, int frame) const {
    const Key* keys = keys_.data() + track.first;
    if (!track.copied || track.count == 0 || frame < keys[0].time) return nullptr;
    return keys + atOrBefore(keys, track.count, frame);
}

inline const MoKeyCache::Key* MoKeyCache::keyAt(const Track& track, int frame) const {
    const Key* key = keyAtOrBefore(track, frame);
    return key && key->time == frame ? key : nullptr;
}

template <typename T>
bool MoKeyCache::value(const Track& track, int frame, T* out) const {
    const Key* k = keyAtOrBefore(track, frame);
    if (!k) return false;
    const Key* last = keys_.data() + track.first + track.count - 1;
    if (k->time == frame || k == last || !k->linear) {
        *out = stored<T>(*k);
        return true;
    }
    // The track's own interpolation of its values; linear reads no curve.
    const Key& n = k[1];
    const float ratio = static_cast<float>(frame - k->time) / static_cast<float>(n.time - k->time);
    static const MoCurve kNoCurve;
    interpolate(MoInterpolationType::linear, kNoCurve, ratio, stored<T>(*k), stored<T>(n), out);
    return true;
}
