#pragma once
// The keys of a part animation's number, integer and flag tracks, copied
// side by side for evaluation. In the model every key and every value is an
// object of its own (about 270 bytes a two-key track); evaluation reads the
// keys around the frame of every track of every part on every frame, and at
// a thousand parts those objects no longer fit the caches. The copy takes
// 12 bytes a key. It is made anew when the source changes or any key, value
// or track of the process has changed since (MoKeyEdits).
//
// A track is copied only where the copy gives exactly what the track's
// value() gives: every key holds a value of the type read and moves on to
// the next linearly or not at all, and the frame is at or after the first
// key (before it, the setup animation decides). The others are listed in kind
// order with the copied ones, for the caller to read through the track; for
// those the cache keeps where their keys and values are, so that all of
// them can be fetched at once before they are read.

#include "app/foundation/MoAttributeKind.h"
#include "app/model/MoInterpolation.h"

#include <array>
#include <cstdint>
#include <vector>

class MoAttribute;
class MoKeyValue;
class MoKeyframe;
class MoPartAnime;

class MoKeyCache {
public:
    static constexpr int kKinds = static_cast<int>(MoAttributeKind::num);

    // How the caller reads a kind: not at all, through the track, or as a
    // copied flag, integer or number.
    enum class Reading : std::uint8_t { skip, track, flag, integer, number };
    using Readings = std::array<Reading, kKinds>;

    union Value {
        bool flag;
        std::int32_t integer;
        float number;
    };
    struct Key {
        std::int32_t time;
        bool linear;   // else none: the value holds until the next key
        Value value;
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
    // changed since the copy was made; readings: by kind.
    void refresh(const MoPartAnime* source, const Readings& readings);
    // The tracks read, copied or not, in kind order.
    const std::vector<Track>& tracks() const { return tracks_; }
    // Starts fetching what reading the tracks that are not copied at the
    // frame will need: the track and the keys around the frame with their
    // values. Read one after another, each such track would wait for its
    // keys and then for their values.
    void prefetch(int frame) const;
    // Starts fetching the copies themselves (the tracks, keys and links), so
    // that prefetch and value find them at hand a little later.
    void prefetchCopies() const;
    // The value of a copied track at the frame, bit for bit what value()
    // gives; false before the first key. Inline: evaluation asks it for
    // every copied track of every part on every frame.
    bool value(const Track& track, int frame, Value* out) const;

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
    void linkKeys(const MoAttribute* track);

    const MoPartAnime* source_ = nullptr;
    std::uint64_t epoch_ = 0;
    std::vector<Track> tracks_;
    std::vector<Key> keys_;
    std::vector<Link> links_;
};

inline bool MoKeyCache::value(const Track& track, int frame, Value* out) const {
    const Key* keys = keys_.data() + track.first;
    const std::uint32_t count = track.count;
    if (!track.copied || count == 0 || frame < keys[0].time) return false;
    const std::uint32_t at = atOrBefore(keys, count, frame);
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
