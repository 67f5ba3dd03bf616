/*
 * Pins down the clipboard payload of copied keyframes: groups of keys, a flat list of line keys,
 * row steps and a frame length. One test compares exact bytes, which fixes the offsets that a
 * later one uses to damage single fields. Decoding has two kinds of failure: an entry that makes
 * no valid key is dropped while the rest is kept, but a length that does not fit the buffer
 * refuses the whole payload and leaves the object unchanged.
 */
#include "app/clipboard/MoKeyClipboardData.h"
#include "app/model/MoColorAnime.h"
#include "app/model/MoShaderAnime.h"
#include "app/model/MoSignalAttr.h"

#include "tests/app/model/MoModelTestUtil.h"

#include <memory>
#include <random>
#include <vector>

using K = MoAttributeKind;

namespace {

std::vector<std::uint8_t> encode(MoKeyClipboardData& data) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(data.GetSize()));
    EXPECT_EQ(data.EncodeData(bytes.data()), static_cast<int>(bytes.size()));
    return bytes;
}

// Without a key the frame is -1; such an entry can sit in memory but is not written.
MoKeyframeEntry entry(K kind, MoKeyframe* key) { return MoKeyframeEntry(kind, key, key ? key->time.get() : -1); }

} // namespace

TEST(MoKeyClipboardDataTest, LayoutOfEmptyAndFloatPayloads) {
    MoKeyClipboardData empty;
    empty.frameLength = 1;
    // Four 32-bit words: the group count, the line key count, the row step count and the frame
    // length.
    EXPECT_EQ(encode(empty), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));

    MoKeyClipboardData one;
    one.frameLength = 3;
    MoKeyframe* key = moMakeKey(K::POSX, 2, 1.0f, MoInterpolationType::bezier);
    key->curve.startT = 1;
    key->curve.savedPrevEnd = true;
    key->curve.syncStartEnd = true;
    one.lineKeys.push_back(entry(K::POSX, key));
    one.lineKeys.push_back(entry(K::POSY, nullptr));   // no key: left out
    one.keyGroups.emplace_back();
    // The group's only entry has no key, so the group is written with count 0 instead of
    // vanishing; that keeps it paired with its row step.
    one.keyGroups[0].push_back(entry(K::POSX, nullptr));
    one.rowSteps = {0};
    const std::vector<std::uint8_t> bytes = encode(one);
    // In order: group count, the count of group 0, line key count, one entry of 72 bytes, row step
    // count, one step, frame length. The entry therefore begins at 12 and ends at 84.
    ASSERT_EQ(bytes.size(), 4u + 4u + 4u + 72u + 4u + 4u + 4u);
    // The leading 8 is the size of the value part, tag plus float. The value begins 60 bytes into
    // the entry and the entry's frame follows it, so 60 + 8 + 4 = 72.
    const std::vector<std::uint8_t> expectedEntry = {
        8, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0,          // S, kind, frame, type
        0, 0, 0, 0, 0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0,    // reserved, startT 1, startV, endT
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                      // endV, the two key times
        1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0,          // savedPrevEnd, its handle, sync
        2, 0, 0, 0, 0, 0, 0x80, 0x3F,                            // the value: float 1
        2, 0, 0, 0};                                             // entry frame
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 12, bytes.begin() + 84), expectedEntry);

    MoKeyClipboardData read;
    ASSERT_EQ(read.DecodeData(bytes.data(), static_cast<int>(bytes.size())), static_cast<int>(bytes.size()));
    ASSERT_EQ(read.keyGroups.size(), 1u);
    EXPECT_TRUE(read.keyGroups[0].empty());
    ASSERT_EQ(read.lineKeys.size(), 1u);
    const MoKeyframe* copy = read.lineKeys[0].key;
    EXPECT_EQ(copy->time, 2);
    EXPECT_EQ(copy->ipType, MoInterpolationType::bezier);
    EXPECT_EQ(copy->curve.startT, 1.0f);
    EXPECT_TRUE(copy->curve.savedPrevEnd && copy->curve.syncStartEnd);
    EXPECT_EQ(copy->value->get<float>(), 1.0f);
    EXPECT_EQ(read.rowSteps, std::vector<int>{0});
    EXPECT_EQ(read.frameLength, 3);
}

TEST(MoKeyClipboardDataTest, RandomPayloadsRoundTripAndTruncationsAreRefused) {
    // A fixed seed gives the same payloads on each run, so a failing round can be repeated.
    std::mt19937 random(7);
    const K kinds[] = {K::HIDE, K::PRIO, K::POSX, K::CELL, K::VCOL, K::SHDR, K::SIGN, K::DEFM};
    for (int round = 0; round < 20; ++round) {
        MoKeyClipboardData data;
        data.frameLength = 1 + static_cast<int>(random() % 50);
        const auto fill = [&](std::vector<MoKeyframeEntry>& entries) {
            const int n = static_cast<int>(random() % 4);
            for (int i = 0; i < n; ++i) {
                const K kind = kinds[random() % std::size(kinds)];
                auto* key = new MoKeyframe();
                key->time = static_cast<int>(random() % 30);
                key->value = MoKeyValue::create(kind);
                // An id of 0 to 4 characters varies the value size, so entries must be stepped
                // over by their stored size.
                if (kind == K::SHDR) key->value->get<MoShaderAnime>().id = UnicodeString(u'x', random() % 5);
                entries.push_back(entry(kind, key));
            }
        };
        data.keyGroups.resize(random() % 3);
        for (auto& group : data.keyGroups) {
            fill(group);
            data.rowSteps.push_back(static_cast<int>(random() % 3));
        }
        fill(data.lineKeys);
        const std::vector<std::uint8_t> bytes = encode(data);

        MoKeyClipboardData read;
        ASSERT_EQ(read.DecodeData(bytes.data(), static_cast<int>(bytes.size())), static_cast<int>(bytes.size()));
        // Encoding again and comparing bytes covers the fields without listing them.
        EXPECT_EQ(encode(read), bytes) << round;

        // Every shorter buffer is refused whole, and the payload read before stays.
        for (std::size_t cut = 0; cut < bytes.size(); cut += 1 + cut / 8) {
            EXPECT_EQ(read.DecodeData(bytes.data(), static_cast<int>(cut)), -1) << round << " cut at " << cut;
            EXPECT_EQ(read.frameLength, data.frameLength);
        }
    }
}

TEST(MoKeyClipboardDataTest, EntriesThatCannotBeKeysAreDropped) {
    MoKeyClipboardData data;
    data.frameLength = 2;
    data.lineKeys.push_back(entry(K::POSX, moMakeKey(K::POSX, 0, 1.0f)));
    data.lineKeys.push_back(entry(K::POSY, moMakeKey(K::POSY, 1, 2.0f)));
    data.lineKeys.push_back(entry(K::SCLX, moMakeKey(K::SCLX, 1, 3.0f)));
    std::vector<std::uint8_t> bytes = encode(data);
    // The first value gets an unknown type code; the second a kind of another
    // value type (HIDE); the third stays.
    bytes[4 + 4 + 60] = 99;
    // 72 bytes on is the second entry, and its second word is the kind.
    bytes[4 + 4 + 72 + 4] = static_cast<std::uint8_t>(K::HIDE);
    MoLogRecorder log;
    MoKeyClipboardData read;
    // Old content that a successful decode must replace, here with no groups at all.
    read.keyGroups.resize(2);
    // The full length is returned although two entries are dropped, because the decoder steps over
    // them by their stored size and still reaches the third.
    ASSERT_EQ(read.DecodeData(bytes.data(), static_cast<int>(bytes.size())), static_cast<int>(bytes.size()));
    EXPECT_TRUE(read.keyGroups.empty());
    ASSERT_EQ(read.lineKeys.size(), 1u);
    EXPECT_EQ(read.lineKeys[0].kind, K::SCLX);
    EXPECT_EQ(log.count(MoLogLevel::warning, u"kind 18 with a value of type 2"), 1);

    // A value size that reaches past the buffer refuses the whole payload.
    bytes[4 + 4] = 0xFF;
    EXPECT_EQ(read.DecodeData(bytes.data(), static_cast<int>(bytes.size())), -1);
    EXPECT_EQ(read.lineKeys.size(), 1u);
}
