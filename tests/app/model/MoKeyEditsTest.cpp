// Evaluation keeps copies of keys and trusts them while no key, value or
// track has changed since. Every way of changing one must therefore move
// the epoch on, and reading must not (or the copies would be made again on
// every frame).
#include "app/model/MoAttribute.h"
#include "app/model/MoKeyEdits.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPartAnime.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace {

using K = MoAttributeKind;

// No writable reference to a key's fields can be taken past the notice.
static_assert(!std::is_convertible_v<MoKeyField<int>&, int&>);
// The value pointer does not convert implicitly either; code that needs the raw pointer must call
// get(), as the holder case below does.
static_assert(!std::is_convertible_v<const MoKeyField<MoKeyValue*>&, MoKeyValue*>);
// A key in the map cannot be replaced through an iterator, which would bypass the notice.
// operator[] and erase are the ways used below.
static_assert(!std::is_assignable_v<decltype((std::declval<MoKeyframeMap&>().begin()->second)), MoKeyframe*>);

// Returns a key the caller owns until it is put into a track. The value holder is created for POSX
// first, because set writes into an existing holder.
MoKeyframe* makeKey(int time, float value) {
    auto* key = new MoKeyframe();
    key->time = time;
    key->ipType = MoInterpolationType::linear;
    key->value = MoKeyValue::create(K::POSX);
    key->value->set(value);
    return key;
}

// A POSX track with keys at 0 and 10, registered in a part animation. The track pointer here is a
// plain alias: a case that takes the track out of the table has to delete it itself.
struct Track {
    Track() : partAnime(std::make_unique<MoPartAnime>()) {
        track = new MoAttribute(K::POSX, partAnime.get());
        partAnime->attrKeyListDic_[K::POSX] = track;
        track->addKeyframe(makeKey(0, 1.0f));
        track->addKeyframe(makeKey(10, 2.0f));
    }
    MoKeyframe* key(int time) const { return track->findKeyframe(time); }

    std::unique_ptr<MoPartAnime> partAnime;
    MoAttribute* track;
    std::unique_ptr<MoKeyframe> taken;   // a key the write took out
};

TEST(MoKeyEdits, EveryWriteMovesTheEpochOn) {
    const struct {
        const char* name;
        std::function<void(Track&)> write;
    } writes[] = {
        {"key time", [](Track& t) { t.key(10)->time = 12; }},
        {"key time +=", [](Track& t) { t.key(10)->time += 1; }},
        {"key type", [](Track& t) { t.key(0)->ipType = MoInterpolationType::none; }},
        {"key value holder", [](Track& t) {
             MoKeyframe* key = t.key(0);
             // Assigning the field does not free the old holder, so it is deleted first and the
             // field is replaced at once.
             delete key->value.get();
             key->value = MoKeyValue::create(K::POSX);
         }},
        {"key from another", [](Track& t) { *t.key(0) = *t.key(10); }},
        {"value set", [](Track& t) { t.key(0)->value->set(5.0f); }},
        {"value through get", [](Track& t) { t.key(0)->value->get<float>() = 5.0f; }},
        {"value assigned", [](Track& t) { *t.key(0)->value = *t.key(10)->value; }},
        {"value added", [](Track& t) { *t.key(0)->value += *t.key(10)->value; }},
        {"value interpolated", [](Track& t) {
             t.key(0)->value->interpolate(MoInterpolationType::linear, t.key(0)->curve, 0.5f, t.key(0)->value,
                                          t.key(10)->value);
         }},
        {"key added", [](Track& t) { t.track->addKeyframe(makeKey(5, 3.0f)); }},
        {"key removed", [](Track& t) { t.track->removeKeyframe(10, true); }},
        {"keys shifted", [](Track& t) { t.track->shiftKeyframes(0, 2); }},
        {"map slot", [](Track& t) { t.track->keyframeDic_[5] = makeKey(5, 3.0f); }},
        {"map erased", [](Track& t) {
             // erase drops the pointer and leaves the key alive. Track holds it in taken, which
             // frees it after the epoch has been checked.
             t.taken.reset(t.key(10));
             t.track->keyframeDic_.erase(10);
         }},
        {"map assigned", [](Track& t) {
             // After the swap the local map holds the old keys, which no track refers to any more,
             // so they are deleted here.
             MoKeyframeMap empty;
             std::swap(t.track->keyframeDic_, empty);
             for (const auto& [time, key] : empty) delete key;
         }},
        {"track kind", [](Track& t) { t.track->kind = K::POSY; }},
        {"track slot", [](Track& t) { t.partAnime->attrKeyListDic_[K::POSY] = new MoAttribute(K::POSY, t.partAnime.get()); }},
        {"table assigned", [](Track& t) {
             // The table is emptied before the track is deleted, so it never points at a freed
             // track.
             MoTrackTable empty;
             t.partAnime->attrKeyListDic_ = empty;
             delete t.track;
         }},
        {"track erased", [](Track& t) {
             t.partAnime->attrKeyListDic_.erase(K::POSX);
             delete t.track;
         }},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.name);
        Track t;
        // Taken after the Track is built, so the writes made by its constructor do not count
        // towards the change.
        const std::uint64_t before = MoKeyEdits::observe();
        w.write(t);
        EXPECT_NE(MoKeyEdits::observe(), before);
        // Observed once, the next write moves it again.
        const std::uint64_t after = MoKeyEdits::observe();
        // A value that belongs to no key or track moves the epoch too: the count is shared by the
        // whole program, not kept per track.
        std::unique_ptr<MoKeyValue> loose(MoKeyValue::create(K::POSX));
        loose->set(1.0f);
        EXPECT_NE(MoKeyEdits::observe(), after);
    }
}

TEST(MoKeyEdits, ReadingLeavesTheEpoch) {
    Track t;
    // The reads go through const pointers on purpose. get on a writable value counts as a write,
    // as the case "value through get" shows, even if nothing is stored through the result.
    const MoAttribute* track = t.track;
    const std::uint64_t before = MoKeyEdits::observe();
    float value = 0.0f;
    // Covers a frame before the first key, the frames between the keys, and frame 11 past the last
    // key at 10, where the value stays 2.
    for (int frame = -1; frame < 12; ++frame) track->value(frame, &value);
    const MoKeyframe* key = track->findKeyframe(0);
    EXPECT_EQ(key->value->get<float>(), 1.0f);
    for (const auto& [time, k] : track->keyframeDic_) EXPECT_EQ(k->time, time);
    int kinds = 0;
    static_cast<const MoTrackTable&>(t.partAnime->attrKeyListDic_).forEachTrack([&](const MoAttribute*) { ++kinds; });
    EXPECT_EQ(kinds, 1);
    EXPECT_EQ(value, 2.0f);
    EXPECT_EQ(MoKeyEdits::observe(), before);
}

} // namespace
