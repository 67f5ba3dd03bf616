// The PNG encoder's own deflater: whatever bytes it is given, in whatever
// pieces, at any level and after whatever history, zlib inflates its
// stream back to them; its codes stay within deflate's lengths however
// lopsided the counts; and the same bytes give the same stream whatever the
// deflater did before.
#include "app/imaging/MoPngDeflater.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Collect final : MoDeflateSink {
    Bytes bytes;
    void add(const std::uint8_t* data, std::size_t size) override { bytes.insert(bytes.end(), data, data + size); }
};

struct Random {
    std::uint32_t state;
    std::uint32_t operator()() {
        state ^= state << 13, state ^= state >> 17, state ^= state << 5;
        return state;
    }
};

Bytes noise(std::size_t size, std::uint32_t seed, std::uint32_t levels = 256) {
    Random random{seed};
    Bytes bytes(size);
    for (std::uint8_t& b : bytes) b = std::uint8_t(random() % levels);
    return bytes;
}

// A tile of noise repeated, period bytes apart.
Bytes tiled(std::size_t size, std::size_t period, std::uint32_t seed) {
    const Bytes tile = noise(period, seed);
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = tile[i % period];
    return bytes;
}

// Rows of filtered text: mostly zero, strokes repeated a row and a glyph
// apart.
Bytes drawn(std::size_t size) {
    Bytes bytes(size, 0);
    Random random{7};
    for (std::size_t i = 0; i < size; i += 1 + random() % 40) bytes[i] = std::uint8_t(random() % 5 == 0 ? 255 : 1);
    for (std::size_t i = 4096; i < size; ++i)
        if (i % 4096 < 1024) bytes[i] = bytes[i - 4096];
    return bytes;
}

// Literals each about 1.66 times as many as the one before, in one block,
// no byte beside its like: a Huffman code's longest codes run past
// deflate's fifteen bits.
Bytes lopsided() {
    std::vector<std::uint64_t> left;
    for (int k = 0; k < 18; ++k) left.push_back(std::uint64_t(std::lround(std::pow(1.66, k))));
    Bytes bytes;
    int last = -1;
    for (;;) {
        int most = -1;
        for (int s = 0; s < int(left.size()); ++s)
            if (s != last && left[std::size_t(s)] > 0 &&
                (most < 0 || left[std::size_t(s)] > left[std::size_t(most)]))
                most = s;
        if (most < 0) break;
        bytes.push_back(std::uint8_t(most * 13));
        --left[std::size_t(most)];
        last = most;
    }
    return bytes;
}

Bytes inflated(const Bytes& stream, std::size_t expected, std::string& error) {
    Bytes out(expected + 64);
    z_stream z{};
    inflateInit2(&z, -15);
    z.next_in = const_cast<std::uint8_t*>(stream.data());
    z.avail_in = uInt(stream.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    const int result = inflate(&z, Z_FINISH);
    if (result != Z_STREAM_END) error = z.msg ? z.msg : "ends early";
    out.resize(z.total_out);
    inflateEnd(&z);
    return out;
}

// Deflates bytes in pieces of piece bytes (each closed with sync where
// syncs), after history, and inflates them with history set.
struct Round {
    Bytes stream;
    Bytes back;
    std::string error;
};
Round roundTrip(MoPngDeflater& deflater, const MoDeflateLevel& level, const Bytes& history, const Bytes& bytes,
                std::size_t piece, bool syncs) {
    Collect sink;
    deflater.start(level, history.data(), history.size());
    for (std::size_t at = 0; at < bytes.size() || at == 0; at += piece) {
        const std::size_t size = std::min(piece, bytes.size() - at);
        const bool last = at + size >= bytes.size();
        deflater.deflate(bytes.data() + at, size,
                         last ? MoDeflateEnd::finish : syncs ? MoDeflateEnd::sync : MoDeflateEnd::none, sink);
        if (last) break;
    }
    Round round;
    round.stream = sink.bytes;
    // The history goes ahead as stored blocks, as the other deflater's
    // bytes would.
    Bytes whole;
    for (std::size_t at = 0; at < history.size(); at += 65535) {
        const std::size_t size = std::min<std::size_t>(65535, history.size() - at);
        const std::uint8_t header[5] = {0, std::uint8_t(size), std::uint8_t(size >> 8), std::uint8_t(~size),
                                        std::uint8_t(~size >> 8)};
        whole.insert(whole.end(), header, header + 5);
        whole.insert(whole.end(), history.begin() + std::ptrdiff_t(at), history.begin() + std::ptrdiff_t(at + size));
    }
    whole.insert(whole.end(), sink.bytes.begin(), sink.bytes.end());
    round.back = inflated(whole, history.size() + bytes.size(), round.error);
    const std::size_t before = std::min(history.size(), round.back.size());
    round.back.erase(round.back.begin(), round.back.begin() + std::ptrdiff_t(before));
    return round;
}

}  // namespace

TEST(MoPngDeflater, InflatesBackToTheBytesGivenWhateverTheirKindAndPieces) {
    struct Row {
        const char* what;
        Bytes bytes;
    } rows[] = {
        {"nothing", {}},
        {"one byte", {42}},
        {"five bytes", {1, 2, 3, 4, 5}},
        {"zeros across windows", Bytes(200000, 0)},
        {"noise", noise(150000, 1)},
        {"low grain", noise(150000, 2, 3)},
        {"noise tiled 3 bytes apart", tiled(100000, 3, 4)},
        {"noise tiled 32767 bytes apart, the farthest a match reaches", tiled(140000, 32767, 5)},
        {"noise tiled 32768 bytes apart, just past it", tiled(140000, 32768, 6)},
        {"drawn rows", drawn(300000)},
        {"lopsided counts", lopsided()},
    };
    const struct {
        const char* what;
        const MoDeflateLevel& level;
    } levels[] = {{"deep", kMoDeflateDeep}, {"runs", kMoDeflateRuns}, {"tiles", kMoDeflateTiles}};
    const struct {
        std::size_t piece;
        bool syncs;
        std::size_t history;
    } ways[] = {{std::size_t(1) << 30, false, 0}, {131072, false, 0}, {7, false, 0},
                {40000, true, 0},                {65536, false, 40000}, {1000, true, 100}};
    MoPngDeflater deflater;
    for (const auto& level : levels)
        for (const Row& row : rows)
            for (const auto& way : ways) {
                SCOPED_TRACE(std::string(level.what) + ", " + row.what + ", pieces of " + std::to_string(way.piece) +
                             (way.syncs ? " synced" : "") + ", history " + std::to_string(way.history));
                const Bytes history = noise(way.history, 9, 4);
                const Round round = roundTrip(deflater, level.level, history, row.bytes, way.piece, way.syncs);
                EXPECT_EQ(round.error, "");
                EXPECT_TRUE(round.back == row.bytes) << round.back.size() << " bytes back of " << row.bytes.size();
            }
}

TEST(MoPngDeflater, PacksAsItsKindAsksAndTheSameBytesGiveTheSameStream) {
    MoPngDeflater deflater;
    const Bytes zeros(200000, 0), tiles = tiled(200000, 3000, 11), text = drawn(300000), random = noise(100000, 12);
    const Round z = roundTrip(deflater, kMoDeflateDeep, {}, zeros, 131072, false);
    const Round t = roundTrip(deflater, kMoDeflateDeep, {}, tiles, 131072, false);
    EXPECT_LT(z.stream.size(), 500u);                      // runs of the longest match
    EXPECT_LT(t.stream.size(), 3000 + 200000 / 100);       // the tile once, then its repeats
    EXPECT_LT(roundTrip(deflater, kMoDeflateTiles, {}, tiles, 131072, false).stream.size(), 3000 + 200000 / 100);
    EXPECT_LT(roundTrip(deflater, kMoDeflateRuns, {}, zeros, 131072, false).stream.size(), 500u);
    EXPECT_LT(roundTrip(deflater, kMoDeflateDeep, {}, random, 131072, false).stream.size(), 100000 * 101 / 100);

    const Round first = roundTrip(deflater, kMoDeflateDeep, {}, text, 131072, false);
    roundTrip(deflater, kMoDeflateDeep, {}, random, 131072, false);
    EXPECT_TRUE(roundTrip(deflater, kMoDeflateDeep, {}, text, 131072, false).stream == first.stream);
    MoPngDeflater fresh;
    EXPECT_TRUE(roundTrip(fresh, kMoDeflateDeep, {}, text, 131072, false).stream == first.stream);
}
