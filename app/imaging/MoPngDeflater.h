#pragma once
// The PNG encoder's own deflater, for the drawn bands of filtered rows
// (edges, shapes, text, shadings): hash chains over deflate's 32 KiB window
// keyed on as many bytes as the shortest match it keeps, lazy matching,
// and blocks of dynamic or fixed Huffman codes, whichever is smaller. It
// packs such rows about as small as zlib at libpng's level and strategy,
// whose chains are mostly three-byte matches that strategy then drops, in
// 0.4 to 0.6 of zlib's time. Coding runs alone, for a low grain, it takes
// a fifth of zlib's time for the same; on noise tiled along its rows it
// packs as ISA-L's lazy level does in half the time.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

// Deflate's length codes: the first match length of each, and its extra
// bits.
inline constexpr std::array<std::uint16_t, 29> kMoDeflateLengthBase = {
    3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
inline constexpr std::array<std::uint8_t, 29> kMoDeflateLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};

// Where the deflated bytes go, as they are made.
class MoDeflateSink {
public:
    virtual void add(const std::uint8_t* data, std::size_t size) = 0;

protected:
    ~MoDeflateSink() = default;
};

// What the deflater does after the bytes it is given: nothing more (its
// block goes on into the next bytes), close its blocks at a byte's start
// (sync), so that another deflater may go on in the same stream, or end
// the stream.
enum class MoDeflateEnd { none, sync, finish };

// How the deflater matches: the shortest match it keeps, on as many bytes
// as its chains are keyed; strings looked at for a match (chain), a
// quarter of them where the match before is good already, none where it is
// lazy, no more once one is nice; or runs alone, repeats of the byte before.
// Of the strings inside a match, the first whole go on the chains, then
// every every-th; again: the distance of the match before is tried first.
struct MoDeflateLevel {
    int shortest, chain, good, lazy, nice;
    bool runs;
    int whole, every;
    bool again;
};
// Drawn bands: a match shorter than 6 bytes of filtered rows costs about
// what its literals do, as libpng's strategy for zlib has it.
inline constexpr MoDeflateLevel kMoDeflateDeep{6, 64, 8, 32, 258, false, 258, 1, false};
// A low grain, whose residuals take less than a bit each.
inline constexpr MoDeflateLevel kMoDeflateRuns{3, 0, 0, 0, 258, true, 0, 1, false};
// Noise whose strings repeat in long runs: the next run is mostly found at
// the distance of the one before, and the strings of a run kept on the
// chains are few, at a third of deep's cost.
inline constexpr MoDeflateLevel kMoDeflateTiles{6, 64, 8, 32, 258, false, 8, 8, true};

class MoPngDeflater {
public:
    MoPngDeflater();
    ~MoPngDeflater();
    MoPngDeflater(const MoPngDeflater&) = delete;
    MoPngDeflater& operator=(const MoPngDeflater&) = delete;

    // Starts anew at a byte's start of a stream at level, its window the
    // last of size bytes of history (the bytes before, of another
    // deflater).
    void start(const MoDeflateLevel& level, const std::uint8_t* history, std::size_t size);
    // Deflates size bytes after those given before into sink, after a
    // start. Matches end where the bytes given do, and at every 32 KiB of
    // them.
    void deflate(const std::uint8_t* data, std::size_t size, MoDeflateEnd end, MoDeflateSink& sink);

private:
    struct State;
    std::unique_ptr<State> state_;
};
