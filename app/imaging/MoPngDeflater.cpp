#include "app/imaging/MoPngDeflater.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace {

// Deflate's window, and the farthest back a match reaches in it. The bytes
// are matched a window at a time after the window before, in a buffer of
// two that slides by one, as zlib's.
constexpr std::size_t kWindow = 32768;
constexpr std::uint32_t kWindowMask = kWindow - 1, kFarthest = kWindow - 1;
constexpr int kLongest = 258;
constexpr int kHashBits = 15;
// Symbols a block holds before its codes are made anew.
constexpr std::size_t kBlockSymbols = 16384;
// Deflated bytes kept before they go to the sink.
constexpr std::size_t kOut = 16384;
// Bytes read past the last given: the matcher reads eight at a time.
constexpr std::size_t kPad = 8;

constexpr int kLitLens = 286, kDists = 30, kCodeLens = 19, kEnd = 256;

constexpr std::array<std::uint16_t, 30> kDistBase = {1,   2,   3,   4,    5,    7,    9,    13,   17,    25,
                                                     33,  49,  65,  97,   129,  193,  257,  385,  513,   769,
                                                     1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> kDistExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                     6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr std::array<std::uint8_t, kCodeLens> kCodeLenOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                               11, 4,  12, 3, 13, 2, 14, 1, 15};

// The length code of each match length, and the distance code of each
// distance less one: directly below 256, by its bits above the seventh
// beyond.
constexpr std::array<std::uint8_t, kLongest + 1> kLengthCode = [] {
    std::array<std::uint8_t, kLongest + 1> codes{};
    for (int c = 0; c < 29; ++c)
        for (int k = 0; k < 1 << kMoDeflateLengthExtra[c] && kMoDeflateLengthBase[c] + k <= kLongest; ++k)
            codes[std::size_t(kMoDeflateLengthBase[c] + k)] = std::uint8_t(c);
    return codes;
}();
constexpr std::array<std::uint8_t, 512> kDistCode = [] {
    std::array<std::uint8_t, 512> codes{};
    for (int c = 0; c < kDists; ++c)
        for (int d = kDistBase[c] - 1; d < kDistBase[c] - 1 + (1 << kDistExtra[c]); ++d)
            codes[d < 256 ? d : 256 + (d >> 7)] = std::uint8_t(c);
    return codes;
}();
int distCode(std::uint32_t dist) {
    const std::uint32_t d = dist - 1;
    return kDistCode[d < 256 ? d : 256 + (d >> 7)];
}

std::uint32_t load32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
std::uint64_t load64(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// The bytes s and m have alike, up to limit; kPad bytes past limit may be
// read.
int matchLength(const std::uint8_t* s, const std::uint8_t* m, int limit) {
    int length = 0;
    for (;;) {
        const std::uint64_t differ = load64(s + length) ^ load64(m + length);
        if (differ != 0) {
            if constexpr (std::endian::native == std::endian::little)
                length += std::countr_zero(differ) >> 3;
            else
                while (s[length] == m[length]) ++length;
            return std::min(length, limit);
        }
        length += 8;
        if (length >= limit) return limit;
    }
}

// Code lengths for the counts of n symbols, none longer than limit: a
// Huffman code's, its longest codes lengthened to limit and the code made
// whole again. Two symbols have codes at least (the lowest unused ones
// where fewer are used), as every reader takes.
void makeLengths(const std::uint32_t* counts, int n, int limit, std::uint8_t* lengths) {
    struct Leaf {
        std::uint32_t count;
        int symbol;
    };
    std::array<Leaf, kLitLens> leaves;
    int used = 0;
    for (int s = 0; s < n; ++s) {
        lengths[s] = 0;
        if (counts[s]) leaves[std::size_t(used++)] = {counts[s], s};
    }
    for (int s = 0; used < 2; ++s)
        if (!counts[s]) leaves[std::size_t(used++)] = {0, s};
    std::sort(leaves.begin(), leaves.begin() + used, [](const Leaf& a, const Leaf& b) {
        return a.count != b.count ? a.count < b.count : a.symbol < b.symbol;
    });
    // Leaves 0..used-1 and the inner nodes after them, made in order of
    // weight: two queues give the two lightest each time.
    std::array<std::uint64_t, 2 * kLitLens> weight;
    std::array<int, 2 * kLitLens> parent;
    for (int i = 0; i < used; ++i) weight[std::size_t(i)] = leaves[std::size_t(i)].count;
    int leaf = 0, inner = used, made = used;
    const auto lightest = [&]() {
        if (leaf < used && (inner == made || weight[std::size_t(leaf)] <= weight[std::size_t(inner)])) return leaf++;
        return inner++;
    };
    while (made < 2 * used - 1) {
        const int a = lightest(), b = lightest();
        weight[std::size_t(made)] = weight[std::size_t(a)] + weight[std::size_t(b)];
        parent[std::size_t(a)] = parent[std::size_t(b)] = made;
        ++made;
    }
    std::array<int, 2 * kLitLens> depth;
    depth[std::size_t(made - 1)] = 0;
    for (int i = made - 2; i >= 0; --i) depth[std::size_t(i)] = depth[std::size_t(parent[std::size_t(i)])] + 1;

    std::array<int, 16> atLength{};
    for (int i = 0; i < used; ++i) ++atLength[std::size_t(std::min(depth[std::size_t(i)], limit))];
    // In units of the longest code: the whole code is 1 << limit.
    const std::uint32_t whole = std::uint32_t(1) << limit;
    std::uint32_t kraft = 0;
    for (int l = 1; l <= limit; ++l) kraft += std::uint32_t(atLength[std::size_t(l)]) << (limit - l);
    while (kraft > whole) {   // over full: lengthen a code shorter than limit, the longest such
        int l = limit - 1;
        while (atLength[std::size_t(l)] == 0) --l;
        --atLength[std::size_t(l)], ++atLength[std::size_t(l + 1)];
        kraft -= std::uint32_t(1) << (limit - l - 1);
    }
    while (kraft < whole) {   // short of it: shorten one of the longest codes
        int l = limit;
        while (atLength[std::size_t(l)] == 0) --l;
        --atLength[std::size_t(l)], ++atLength[std::size_t(l - 1)];
        kraft += std::uint32_t(1) << (limit - l);
    }
    // The commonest symbols take the shortest codes.
    int next = used - 1;
    for (int l = 1; l <= limit; ++l)
        for (int k = 0; k < atLength[std::size_t(l)]; ++k)
            lengths[leaves[std::size_t(next--)].symbol] = std::uint8_t(l);
}

// The canonical codes of the lengths, their bits reversed: deflate sends a
// code's highest bit first, and the bits go out from the lowest.
void makeCodes(const std::uint8_t* lengths, int n, std::uint16_t* codes) {
    std::array<std::uint16_t, 17> count{}, next{};
    for (int s = 0; s < n; ++s) ++count[lengths[s]];
    count[0] = 0;
    for (std::size_t l = 1; l <= 16; ++l) next[l] = std::uint16_t((next[l - 1] + count[l - 1]) << 1);
    for (int s = 0; s < n; ++s) {
        const int l = lengths[s];
        if (!l) continue;
        const std::uint32_t code = next[std::size_t(l)]++;
        std::uint32_t reversed = 0;
        for (int i = 0; i < l; ++i) reversed |= (code >> i & 1) << (l - 1 - i);
        codes[s] = std::uint16_t(reversed);
    }
}

struct FixedCodes {
    std::uint8_t litLengths[288], distLengths[kDists];
    std::uint16_t lits[288], dists[kDists];
    FixedCodes() {
        for (int s = 0; s < 288; ++s) litLengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
        std::fill(std::begin(distLengths), std::end(distLengths), std::uint8_t(5));
        makeCodes(litLengths, 288, lits);
        makeCodes(distLengths, kDists, dists);
    }
};
const FixedCodes& fixedCodes() {
    static const FixedCodes codes;
    return codes;
}

}  // namespace

struct MoPngDeflater::State {
    // The window: the last bytes before those being deflated, then them.
    std::uint8_t window[2 * kWindow + kPad];
    std::size_t used = 0;
    // The chains, by place in the buffer: the last string of each key, and
    // of each string the one before it on its chain; 0 for none (the first
    // byte of the buffer is never matched).
    std::uint16_t head[std::size_t(1) << kHashBits];
    std::uint16_t prev[kWindow];
    // The symbols of the open block: a literal is its byte; a match its
    // distance above eight bits and its length less 3 below.
    std::uint32_t symbols[kBlockSymbols];
    std::size_t count = 0;
    std::uint32_t litCounts[kLitLens], distCounts[kDists];
    std::uint64_t bits = 0;
    int bitCount = 0;
    std::uint8_t out[kOut + 64];
    std::size_t outSize = 0;
    MoDeflateSink* sink = nullptr;
    MoDeflateLevel level = kMoDeflateDeep;
    std::uint32_t lastDist = 0;   // the distance of the last match

    std::uint32_t key(const std::uint8_t* p) const {
        const std::uint64_t v = load64(p) << (64 - 8 * level.shortest);
        return std::uint32_t((v * 0x9E3779B97F4A7C15ull) >> (64 - kHashBits));
    }
    // Puts the string at pos on its chain; the one before it there.
    std::uint32_t insert(std::size_t pos) {
        const std::uint32_t h = key(window + pos), before = head[h];
        head[h] = std::uint16_t(pos);
        prev[pos & kWindowMask] = std::uint16_t(before);
        return before;
    }
    void slide();
    int longest(std::size_t pos, std::size_t to, std::uint32_t candidate, int chain, int best,
                std::uint32_t& dist) const;
    void match(std::size_t from, std::size_t to);
    void runs(std::size_t from, std::size_t to);
    void literal(std::uint8_t byte) {
        symbols[count++] = byte;
        ++litCounts[byte];
        if (count == kBlockSymbols) block(false);
    }
    void copy(int length, std::uint32_t dist) {
        symbols[count++] = dist << 8 | std::uint32_t(length - 3);
        ++litCounts[257 + kLengthCode[std::size_t(length)]];
        ++distCounts[distCode(dist)];
        if (count == kBlockSymbols) block(false);
    }
    void block(bool last);
    void put(std::uint64_t value, int n) {
        bits |= value << bitCount;
        bitCount += n;
        if (bitCount >= 32) {
            for (int i = 0; i < 4; ++i) out[outSize++] = std::uint8_t(bits >> (8 * i));
            bits >>= 32;
            bitCount -= 32;
            if (outSize >= kOut) drain();
        }
    }
    void align() {
        for (bitCount = (bitCount + 7) & ~7; bitCount > 0; bitCount -= 8) {
            out[outSize++] = std::uint8_t(bits);
            bits >>= 8;
        }
        bits = 0;
        bitCount = 0;
    }
    void drain() {
        if (outSize) sink->add(out, outSize);
        outSize = 0;
    }
};

MoPngDeflater::MoPngDeflater() = default;
MoPngDeflater::~MoPngDeflater() = default;

// The second window of the buffer becomes its first; the strings of the
// first fall off the chains.
void MoPngDeflater::State::slide() {
    std::memcpy(window, window + kWindow, kWindow);
    used -= kWindow;
    if (level.runs) return;   // no chains
    for (std::uint16_t& p : head) p = std::uint16_t(p >= kWindow ? p - kWindow : 0);
    for (std::uint16_t& p : prev) p = std::uint16_t(p >= kWindow ? p - kWindow : 0);
}

int MoPngDeflater::State::longest(std::size_t pos, std::size_t to, std::uint32_t candidate, int chain, int best,
                                  std::uint32_t& dist) const {
    const int limit = int(std::min<std::size_t>(kLongest, to - pos));
    if (best >= limit) return 0;
    const std::uint8_t* s = window + pos;
    const std::uint32_t here = std::uint32_t(pos), first = load32(s);
    int found = 0;
    if (level.again && lastDist > 0 && lastDist <= here) {
        const std::uint8_t* m = s - lastDist;
        if (m[best] == s[best] && load32(m) == first) {
            const int length = matchLength(s, m, limit);
            if (length > best) {
                best = found = length;
                dist = lastDist;
                if (length >= level.nice || length == limit) return found;
            }
        }
    }
    while (chain-- > 0 && candidate > 0 && here - candidate <= kFarthest) {
        const std::uint8_t* m = window + candidate;
        if (m[best] == s[best] && load32(m) == first) {
            const int length = matchLength(s, m, limit);
            if (length > best) {
                best = found = length;
                dist = here - candidate;
                if (length >= level.nice || length == limit) break;
            }
        }
        const std::uint32_t next = prev[candidate & kWindowMask];
        if (next >= candidate) break;
        candidate = next;
    }
    return found;
}

// Lazy matching, as zlib's: a match found is kept only where the string
// after it starts no longer one.
void MoPngDeflater::State::match(std::size_t from, std::size_t to) {
    const std::uint8_t* w = window;
    const int shortest = level.shortest;
    // The strings with a key.
    const std::size_t keyed = to >= std::size_t(shortest) ? to - std::size_t(shortest) + 1 : 0;
    int prevLength = 0;
    std::uint32_t prevDist = 0;
    bool pending = false;   // the string before is yet to be coded
    for (std::size_t pos = from; pos < to;) {
        int length = 0;
        std::uint32_t dist = 0;
        if (pos < keyed) {
            const std::uint32_t candidate = insert(pos);
            if (prevLength < level.lazy)
                length = longest(pos, to, candidate, prevLength >= level.good ? level.chain >> 2 : level.chain,
                                 std::max(prevLength, shortest - 1), dist);
        }
        if (pending && prevLength >= shortest && length <= prevLength) {
            copy(prevLength, prevDist);
            const std::size_t end = pos - 1 + std::size_t(prevLength), stop = std::min(end, keyed);
            std::size_t p = pos + 1;
            for (const std::size_t whole = std::min(stop, pos - 1 + std::size_t(level.whole)); p < whole; ++p)
                insert(p);
            for (; p < stop; p += std::size_t(level.every)) insert(p);
            lastDist = prevDist;
            pos = end;
            pending = false;
            prevLength = 0;
            continue;
        }
        if (pending) literal(w[pos - 1]);
        prevLength = length;
        prevDist = dist;
        pending = true;
        ++pos;
    }
    if (pending) {
        if (prevLength >= shortest)
            copy(prevLength, prevDist);
        else
            literal(w[to - 1]);
    }
}

// Repeats of the byte before, three at least, and literals.
void MoPngDeflater::State::runs(std::size_t from, std::size_t to) {
    std::size_t pos = from;
    if (pos == 0 && pos < to) literal(window[pos++]);
    while (pos < to) {
        const int length = matchLength(window + pos, window + pos - 1, int(std::min<std::size_t>(kLongest, to - pos)));
        if (length >= level.shortest) {
            copy(length, 1);
            pos += std::size_t(length);
        } else {
            literal(window[pos++]);
        }
    }
}

// The open block, in dynamic codes or deflate's fixed ones, whichever
// takes fewer bits.
void MoPngDeflater::State::block(bool last) {
    litCounts[kEnd] = 1;
    std::uint8_t litLengths[kLitLens], distLengths[kDists];
    makeLengths(litCounts, kLitLens, 15, litLengths);
    makeLengths(distCounts, kDists, 15, distLengths);
    int lits = kLitLens, dists = kDists;
    while (lits > 257 && !litLengths[lits - 1]) --lits;
    while (dists > 1 && !distLengths[dists - 1]) --dists;

    // The code lengths, runs of them coded as deflate does: 16 repeats the
    // length before 3 to 6 times, 17 and 18 give 3 to 10 and 11 to 138
    // zeros.
    std::uint8_t all[kLitLens + kDists];
    std::memcpy(all, litLengths, std::size_t(lits));
    std::memcpy(all + lits, distLengths, std::size_t(dists));
    const int total = lits + dists;
    struct Token {
        std::uint8_t symbol, extra;
    };
    Token tokens[kLitLens + kDists];
    int tokenCount = 0;
    std::uint32_t codeLenCounts[kCodeLens] = {};
    const auto token = [&](int symbol, int extra) {
        tokens[tokenCount++] = {std::uint8_t(symbol), std::uint8_t(extra)};
        ++codeLenCounts[symbol];
    };
    for (int i = 0; i < total;) {
        const std::uint8_t length = all[i];
        int run = 1;
        while (i + run < total && all[i + run] == length) ++run;
        i += run;
        if (length == 0) {
            for (; run >= 11; run -= std::min(run, 138)) token(18, std::min(run, 138) - 11);
            if (run >= 3) token(17, run - 3), run = 0;
        } else {
            token(length, 0), --run;
            for (; run >= 3; run -= std::min(run, 6)) token(16, std::min(run, 6) - 3);
        }
        for (; run > 0; --run) token(length, 0);
    }
    std::uint8_t codeLenLengths[kCodeLens];
    makeLengths(codeLenCounts, kCodeLens, 7, codeLenLengths);
    int codeLens = kCodeLens;
    while (codeLens > 4 && !codeLenLengths[kCodeLenOrder[std::size_t(codeLens - 1)]]) --codeLens;

    // Bits either way; the extra bits of lengths and distances are alike.
    const FixedCodes& fixed = fixedCodes();
    std::uint64_t dynamicBits = 5 + 5 + 4 + 3 * std::uint64_t(codeLens), fixedBits = 0;
    for (int t = 0; t < tokenCount; ++t) {
        const int s = tokens[t].symbol;
        dynamicBits += codeLenLengths[s] + (s == 16 ? 2 : s == 17 ? 3 : s == 18 ? 7 : 0);
    }
    for (int s = 0; s < kLitLens; ++s) {
        dynamicBits += std::uint64_t(litCounts[s]) * litLengths[s];
        fixedBits += std::uint64_t(litCounts[s]) * fixed.litLengths[s];
    }
    for (int s = 0; s < kDists; ++s) {
        dynamicBits += std::uint64_t(distCounts[s]) * distLengths[s];
        fixedBits += std::uint64_t(distCounts[s]) * fixed.distLengths[s];
    }

    std::uint16_t litCodes[288], distCodes[kDists];
    const std::uint8_t* litLen = litLengths;
    const std::uint8_t* distLen = distLengths;
    const std::uint16_t* litCode = litCodes;
    const std::uint16_t* distCodeOf = distCodes;
    if (fixedBits <= dynamicBits) {
        put(last ? 3 : 2, 3);   // fixed codes
        litLen = fixed.litLengths, distLen = fixed.distLengths, litCode = fixed.lits, distCodeOf = fixed.dists;
    } else {
        put(last ? 5 : 4, 3);   // dynamic codes
        put(std::uint64_t(lits - 257), 5);
        put(std::uint64_t(dists - 1), 5);
        put(std::uint64_t(codeLens - 4), 4);
        for (int i = 0; i < codeLens; ++i) put(codeLenLengths[kCodeLenOrder[std::size_t(i)]], 3);
        std::uint16_t codeLenCodes[kCodeLens];
        makeCodes(codeLenLengths, kCodeLens, codeLenCodes);
        for (int t = 0; t < tokenCount; ++t) {
            const int s = tokens[t].symbol;
            put(codeLenCodes[s], codeLenLengths[s]);
            if (s >= 16) put(tokens[t].extra, s == 16 ? 2 : s == 17 ? 3 : 7);
        }
        makeCodes(litLengths, kLitLens, litCodes);
        makeCodes(distLengths, kDists, distCodes);
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t symbol = symbols[i], dist = symbol >> 8;
        if (dist == 0) {
            put(litCode[symbol], litLen[symbol]);
            continue;
        }
        const int length = int(symbol & 0xFF) + 3, lc = kLengthCode[std::size_t(length)], dc = distCode(dist);
        const int ls = 257 + lc;
        put(litCode[ls] | std::uint64_t(length - kMoDeflateLengthBase[std::size_t(lc)]) << litLen[ls],
            litLen[ls] + kMoDeflateLengthExtra[std::size_t(lc)]);
        put(distCodeOf[dc] | std::uint64_t(dist - kDistBase[std::size_t(dc)]) << distLen[dc],
            distLen[dc] + kDistExtra[std::size_t(dc)]);
    }
    put(litCode[kEnd], litLen[kEnd]);
    count = 0;
    std::fill(std::begin(litCounts), std::end(litCounts), 0u);
    std::fill(std::begin(distCounts), std::end(distCounts), 0u);
}

void MoPngDeflater::start(const MoDeflateLevel& level, const std::uint8_t* history, std::size_t size) {
    // Made when first needed, its memory touched as it is used: a picture
    // of grounds and specks has no band for it.
    if (!state_) state_.reset(new State);
    State& s = *state_;
    s.level = level;
    const std::size_t kept = std::min(size, kWindow);
    if (kept) std::memcpy(s.window, history + size - kept, kept);
    std::memset(s.window + kept, 0, kPad);
    s.used = kept;
    if (!level.runs) {
        std::fill(std::begin(s.head), std::end(s.head), std::uint16_t(0));
        std::fill(std::begin(s.prev), std::end(s.prev), std::uint16_t(0));
        for (std::size_t pos = 0; pos + std::size_t(level.shortest) <= kept; ++pos) s.insert(pos);
    }
    s.count = 0;
    s.lastDist = 0;
    std::fill(std::begin(s.litCounts), std::end(s.litCounts), 0u);
    std::fill(std::begin(s.distCounts), std::end(s.distCounts), 0u);
    s.bits = 0;
    s.bitCount = 0;
    s.outSize = 0;
}

void MoPngDeflater::deflate(const std::uint8_t* data, std::size_t size, MoDeflateEnd end, MoDeflateSink& sink) {
    State& s = *state_;
    s.sink = &sink;
    while (size > 0) {
        if (s.used == 2 * kWindow) s.slide();
        const std::size_t taken = std::min(size, 2 * kWindow - s.used);
        std::memcpy(s.window + s.used, data, taken);
        std::memset(s.window + s.used + taken, 0, kPad);
        if (s.level.runs)
            s.runs(s.used, s.used + taken);
        else
            s.match(s.used, s.used + taken);
        s.used += taken;
        data += taken;
        size -= taken;
    }
    if (end == MoDeflateEnd::finish || (end == MoDeflateEnd::sync && s.count > 0)) s.block(end == MoDeflateEnd::finish);
    if (end != MoDeflateEnd::none) {
        if (end == MoDeflateEnd::sync) {
            s.put(0, 3);   // an empty stored block
            s.align();
            static const std::uint8_t empty[4] = {0, 0, 0xFF, 0xFF};
            std::memcpy(s.out + s.outSize, empty, 4);
            s.outSize += 4;
        } else {
            s.align();
        }
    }
    s.drain();
    s.sink = nullptr;
}
