#include "app/imaging/MoPngEncoder.h"

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>
#include <zlib.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

namespace {

// The filtered rows are deflated band by band in one stream, each band by
// the deflater its residuals and the noisy bands before it call for: no
// band is deflated twice. ISA-L at level 1 makes one probe a match; within
// a short window it codes the runs of a ground of one colour, empty or
// opaque, as tightly as zlib, and residuals that seldom repeat (noise,
// grain, what nothing shrinks) as tightly or better, ten to thirty times
// faster. Noise whose strings repeat, as where the channels share one
// grain, packs near a third smaller than that: a low grain in ISA-L's
// long window about as tightly as in zlib and four times faster, a louder
// or a tiled one in zlib alone. zlib at level 4 packs specks on a ground
// and the repeats of a drawn picture (edges, shapes, text, textures) a
// quarter to a half smaller than ISA-L in either window, near the size of
// libpng's defaults. A deflater goes on from band to band and closes its blocks
// only where another takes over and on either side of a noisy band, whose
// size tells the way of the noisy bands after it.
constexpr int kPngDeepLevel = 4;
// ISA-L's short window, as a power of two: 32 bytes, short of the row above
// in all but the narrowest pictures, so that a run is coded as repeats of
// the byte before (a longer reach finds the rows above first, whose
// distances cost more than the runs they copy, and repeats of noise that
// cost more than its bytes).
constexpr std::uint16_t kPngNearWindowBits = 5;
// ISA-L's long window: deflate's own, 32 KiB.
constexpr std::uint16_t kPngFarWindowBits = 15;
// A band of which at most one residual in kPngSparse is not zero is a
// ground, and goes to ISA-L's short window: where no more than one in
// kPngSpeck is, it holds a speck at most, and costs ISA-L no more than
// zlib; where more are, its specks (or the sliver of a shape) cost ISA-L
// some tens of bytes more than zlib, which a band alone among others may
// spend, and specks spread over a picture, band after band, may not: such
// a band after another goes to zlib.
constexpr std::size_t kPngSparse = 1024, kPngSpeck = 16384;
// A band of which fewer than half the residuals are zero is noisy. The
// short window codes noise in about the bytes its residuals' entropy asks,
// each byte taken alone (within a few hundredths); where its strings
// repeat, the long window or zlib packs it tighter. A slower way is taken
// where it packs in at most this much of what a faster one does.
constexpr double kPngPays = 0.95;
// The long window's bytes to the entropy's at most this much: repeats,
// worth a try of zlib, though the long window found too few to pay.
constexpr double kPngRepeats = 0.99;
// Where zlib packs noise in less than this much of its entropy, its
// repeats are longer or further apart than ISA-L's one probe finds, and the
// long window is not tried.
constexpr double kPngFarReach = 0.5;
// Noisy bands before a try of another way: the first, and the most.
constexpr int kPngTryFirst = 1, kPngTryMost = 32;
// The file is reserved at first for a frame of mostly empty ground that
// packs this many to one.
constexpr std::size_t kPngFirstGuess = 256;
// Filtered bytes deflated at a time: whole rows, one at least.
constexpr std::size_t kPngBand = std::size_t(128) << 10;
// Deflated bytes taken from the stream at a time.
constexpr std::size_t kPngOutput = std::size_t(64) << 10;
// The compressed data goes out in IDAT chunks of at most this many bytes.
constexpr std::size_t kPngChunkData = std::size_t(1) << 20;
// A part keeps buffers up to this size for the next picture; the larger
// ones of a very wide picture go with it.
constexpr std::size_t kPngKept = std::size_t(1) << 20;
// A row's residual weights add up in 32 bits.
constexpr std::int32_t kPngWidest = std::int32_t(1) << 22;
// Deflate's window: what a band that changes to zlib is given of the one
// before.
constexpr std::size_t kPngHistory = 32768;

enum PngFilter : std::uint8_t { pngNone = 0, pngSub = 1, pngUp = 2, pngPaeth = 4 };

// A buffer that keeps its memory from one picture to the next.
class PngScratch {
public:
    std::uint8_t* get(std::size_t size) {
        if (size > size_) {
            release();
            data_.reset(new std::uint8_t[size]);
            size_ = size;
        }
        return data_.get();
    }
    void trim() {
        if (size_ > kPngKept) release();
    }

private:
    void release() {
        data_.reset();
        size_ = 0;
    }
    std::unique_ptr<std::uint8_t[]> data_;
    std::size_t size_ = 0;
};

// zlib's state comes from the C++ allocator, as the encoder's own memory,
// cleared as zlib's own allocator gives it: what zlib reads of its tables
// before it has filled them is the same in every run.
voidpf pngAllocate(voidpf, uInt items, uInt size) {
    const std::size_t bytes = std::size_t(items) * std::size_t(size);
    void* memory = ::operator new(bytes, std::nothrow);
    if (memory) std::memset(memory, 0, bytes);
    return memory;
}
void pngRelease(voidpf, voidpf address) { ::operator delete(address); }

}  // namespace

// The two deflate streams (zlib's made when a picture first needs it), the
// two bands (the one before is the history of a change of deflater), the
// rows given and packed, and the deflated bytes on their way to the file.
struct MoPngWorkspace::Part {
    Part() {
        deep.zalloc = pngAllocate;
        deep.zfree = pngRelease;
    }
    ~Part() {
        if (deepMade) deflateEnd(&deep);
    }
    Part(const Part&) = delete;
    Part& operator=(const Part&) = delete;

    isal_zstream fast{};
    std::unique_ptr<std::uint8_t[]> fastLevel{new std::uint8_t[ISAL_DEF_LVL1_DEFAULT]};
    z_stream deep{};
    bool deepMade = false;
    PngScratch bands[2], rows, output;
    void trim() {
        for (PngScratch& band : bands) band.trim();
        rows.trim();
        output.trim();
    }
};

MoPngWorkspace::MoPngWorkspace() = default;
MoPngWorkspace::~MoPngWorkspace() = default;

std::unique_ptr<MoPngWorkspace::Part> MoPngWorkspace::take() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!idle_.empty()) {
            std::unique_ptr<Part> part = std::move(idle_.back());
            idle_.pop_back();
            return part;
        }
    }
    return std::make_unique<Part>();
}

void MoPngWorkspace::putBack(std::unique_ptr<Part> part) {
    std::lock_guard<std::mutex> lock(mutex_);
    try {
        idle_.push_back(std::move(part));
    } catch (const std::bad_alloc&) {
        // The part goes; the next encoding makes another.
    }
}

namespace {

// A residual weighed as a signed byte, so that small steps down cost as
// little as small steps up.
inline unsigned pngWeight(std::uint8_t residual) { return unsigned(std::abs(int(std::int8_t(residual)))); }

// The neighbour (left a, above b or above left c) nearest to a + b - c.
inline std::uint8_t pngPaethPredictor(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return std::uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// The filter whose residuals weigh least, and that weight; a row that
// leaves none (nothing drawn, or the row above again) is taken at once.
// prev is null on the first row, where up and paeth are none and sub.
PngFilter pngChooseFilter(const std::uint8_t* __restrict cur, const std::uint8_t* __restrict prev, std::size_t bytes,
                          std::size_t bpp, unsigned& best) {
    best = 0;
    std::uint8_t any = 0;
    for (std::size_t i = 0; i < bytes; ++i) any |= cur[i];
    if (any == 0) return pngNone;
    if (prev && std::memcmp(cur, prev, bytes) == 0) return pngUp;
    for (std::size_t i = 0; i < bytes; ++i) best += pngWeight(cur[i]);
    PngFilter filter = pngNone;
    if (best != 0 && prev) {
        unsigned cost = 0;
        for (std::size_t i = 0; i < bytes; ++i) cost += pngWeight(std::uint8_t(cur[i] - prev[i]));
        if (cost < best) best = cost, filter = pngUp;
    }
    if (best != 0) {
        unsigned cost = 0;
        for (std::size_t i = 0; i < bpp; ++i) cost += pngWeight(cur[i]);
        for (std::size_t i = bpp; i < bytes; ++i) cost += pngWeight(std::uint8_t(cur[i] - cur[i - bpp]));
        if (cost < best) best = cost, filter = pngSub;
    }
    if (best != 0 && prev) {
        unsigned cost = 0;
        for (std::size_t i = 0; i < bpp; ++i) cost += pngWeight(std::uint8_t(cur[i] - prev[i]));
        for (std::size_t i = bpp; i < bytes; ++i)
            cost += pngWeight(std::uint8_t(cur[i] - pngPaethPredictor(cur[i - bpp], prev[i], prev[i - bpp])));
        if (cost < best) best = cost, filter = pngPaeth;
    }
    return filter;
}

// One row as the file holds it: the filter type, then the filtered bytes.
// Gives the number of residuals that are not zero.
std::size_t pngFilterRow(const std::uint8_t* __restrict cur, const std::uint8_t* __restrict prev, std::size_t bytes,
                         std::size_t bpp, std::uint8_t* __restrict out) {
    unsigned weight = 0;
    const PngFilter filter = pngChooseFilter(cur, prev, bytes, bpp, weight);
    *out++ = filter;
    if (weight == 0) {
        std::memset(out, 0, bytes);
        return 0;
    }
    switch (filter) {
    case pngNone: std::memcpy(out, cur, bytes); break;
    case pngSub:
        std::memcpy(out, cur, bpp);
        for (std::size_t i = bpp; i < bytes; ++i) out[i] = std::uint8_t(cur[i] - cur[i - bpp]);
        break;
    case pngUp:
        for (std::size_t i = 0; i < bytes; ++i) out[i] = std::uint8_t(cur[i] - prev[i]);
        break;
    case pngPaeth:
        for (std::size_t i = 0; i < bpp; ++i) out[i] = std::uint8_t(cur[i] - prev[i]);
        for (std::size_t i = bpp; i < bytes; ++i)
            out[i] = std::uint8_t(cur[i] - pngPaethPredictor(cur[i - bpp], prev[i], prev[i - bpp]));
        break;
    }
    std::size_t zeros = 0;
    for (std::size_t i = 0; i < bytes; ++i) zeros += out[i] == 0;
    return bytes - zeros;
}

// The ways a band is deflated: ISA-L in its short window or in its long
// one, or zlib.
enum class PngWay : std::uint8_t { near, far, deep };

// The bytes size filtered bytes take coded each alone by their counts: what
// ISA-L's short window makes of noise, within a few hundredths.
double pngEntropyBytes(const std::uint8_t* data, std::size_t size) {
    std::uint32_t counts[4][256] = {};
    std::size_t i = 0;
    for (; i + 4 <= size; i += 4)
        ++counts[0][data[i]], ++counts[1][data[i + 1]], ++counts[2][data[i + 2]], ++counts[3][data[i + 3]];
    for (; i < size; ++i) ++counts[0][data[i]];
    double bits = double(size) * std::log2(double(size));
    for (int b = 0; b < 256; ++b) {
        const double count = double(counts[0][b] + counts[1][b] + counts[2][b] + counts[3][b]);
        if (count > 0) bits -= count * std::log2(count);
    }
    return bits / 8;
}

// Which way each band takes: told from its residuals, and for a noisy band
// from what the noisy bands before came to each way. A noisy band takes the
// fastest way, a slower one only where it packs in at most kPngPays of
// what a faster one does; the first goes to zlib, whose size beside the
// residuals' entropy tells at once whether its strings repeat. The way the
// noisy bands take is left for another on a try, after one band, then
// after twice as many each time the try does not pay, up to the most:
// where the short window takes them, the long one (a try that costs
// little), or zlib once a try of the long one found repeats; where the
// long one does, zlib; where zlib does, the long one, unless zlib packs in
// less than kPngFarReach of the entropy, beyond what the long window
// reaches. The same picture is deflated the same way every time.
class PngChooser {
public:
    // A band of this many residuals, nonzero of them not zero.
    static bool noisy(std::size_t residuals, std::size_t nonzero) { return 2 * nonzero > residuals; }
    PngWay choose(std::size_t residuals, std::size_t nonzero) {
        if (noisy(residuals, nonzero)) {
            speckled_ = false;
            return wait_ > 0 || !tries() ? noise_ : challenger();
        }
        const bool after = speckled_;
        speckled_ = nonzero * kPngSpeck > residuals && nonzero * kPngSparse <= residuals;
        if (nonzero * kPngSparse > residuals) return PngWay::deep;
        return speckled_ && after ? PngWay::deep : PngWay::near;
    }
    // A noisy band of in bytes came to out bytes deflated way, and to near
    // bytes in the short window (out itself, or its residuals' entropy).
    void fared(PngWay way, std::size_t in, std::size_t out, double near) {
        ratio(PngWay::near) = near / double(in);
        ratio(way) = double(out) / double(in);
        const PngWay was = noise_;
        noise_ = PngWay::near;
        if (ratio(PngWay::far) <= kPngPays * ratio(noise_)) noise_ = PngWay::far;
        if (ratio(PngWay::deep) <= kPngPays * ratio(noise_)) noise_ = PngWay::deep;
        if (way != was) {   // a try
            span_ = noise_ == was ? std::min(2 * span_, kPngTryMost) : kPngTryFirst;
            wait_ = span_;
        } else if (noise_ != was) {   // the way stopped paying
            span_ = wait_ = kPngTryFirst;
        } else if (wait_ > 0) {
            --wait_;
        }
    }

private:
    double& ratio(PngWay way) { return ratios_[int(way)]; }
    double ratio(PngWay way) const { return ratios_[int(way)]; }
    bool tries() const { return noise_ != PngWay::deep || ratio(PngWay::deep) >= kPngFarReach * ratio(PngWay::near); }
    PngWay challenger() const {
        if (noise_ == PngWay::near)
            return ratio(PngWay::far) <= kPngRepeats * ratio(PngWay::near) ? PngWay::deep : PngWay::far;
        return noise_ == PngWay::far ? PngWay::deep : PngWay::far;
    }

    bool speckled_ = false;                           // the band before had specks on a ground
    PngWay noise_ = PngWay::deep;                     // the way the noisy bands take
    int span_ = kPngTryFirst, wait_ = kPngTryFirst;   // noisy bands before the next try
    // Deflated bytes to filtered ones, each way, the last noisy band that
    // took it; none until one has.
    double ratios_[3] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::infinity()};
};

// ISA-L's vector code leaves the upper halves of the AVX registers in use,
// and the SSE code that runs after it (zlib's, the filters) then runs at
// half speed: they are cleared after each call into it.
#if defined(__x86_64__)
__attribute__((target("avx"))) void pngClearUpperHalves() { _mm256_zeroupper(); }
void pngAfterIsal() {
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx) pngClearUpperHalves();
}
#else
void pngAfterIsal() {}
#endif

std::uint32_t pngCrc(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
    crc = crc32_gzip_refl(crc, data, size);
    pngAfterIsal();
    return crc;
}

void pngPut32(std::vector<std::uint8_t>& file, std::uint32_t value) {
    const std::uint8_t bytes[4] = {std::uint8_t(value >> 24), std::uint8_t(value >> 16), std::uint8_t(value >> 8),
                                   std::uint8_t(value)};
    file.insert(file.end(), bytes, bytes + 4);
}

void pngPutChunk(std::vector<std::uint8_t>& file, const char (&type)[5], const std::uint8_t* data, std::size_t size) {
    pngPut32(file, std::uint32_t(size));
    const auto* name = reinterpret_cast<const std::uint8_t*>(type);
    file.insert(file.end(), name, name + 4);
    std::uint32_t crc = pngCrc(0, name, 4);
    if (size) {
        file.insert(file.end(), data, data + size);
        crc = pngCrc(crc, data, size);
    }
    pngPut32(file, crc);
}

// The IDAT chunks of the file, filled as the deflated bytes come.
class PngIdat {
public:
    explicit PngIdat(std::vector<std::uint8_t>& file) : file_(file) {}
    void add(const std::uint8_t* data, std::size_t size) {
        added_ += size;
        while (size > 0) {
            if (open_ == 0) {
                open_ = file_.size();
                pngPut32(file_, 0);
                file_.insert(file_.end(), kType, kType + 4);
                crc_ = pngCrc(0, kType, 4);
            }
            const std::size_t take = std::min(size, kPngChunkData - (file_.size() - open_ - 8));
            file_.insert(file_.end(), data, data + take);
            crc_ = pngCrc(crc_, data, take);
            data += take;
            size -= take;
            if (file_.size() - open_ - 8 == kPngChunkData) close();
        }
    }
    void close() {
        if (open_ == 0) return;
        const std::uint32_t length = std::uint32_t(file_.size() - open_ - 8);
        for (int i = 0; i < 4; ++i) file_[open_ + std::size_t(i)] = std::uint8_t(length >> (24 - 8 * i));
        pngPut32(file_, crc_);
        open_ = 0;
    }
    // The bytes added so far.
    std::size_t added() const { return added_; }

private:
    static constexpr std::uint8_t kType[4] = {'I', 'D', 'A', 'T'};
    std::vector<std::uint8_t>& file_;
    std::size_t open_ = 0;   // where the open chunk starts; 0 while none is (the signature comes first)
    std::uint32_t crc_ = 0;
    std::size_t added_ = 0;
};

struct PngShape {
    std::int32_t width, height;
    bool alpha;
    std::size_t bpp, rowBytes;   // bytes a pixel and a row of the file, the filter type not counted
};

// What a deflater does after the bytes it is given: nothing more (they
// may stay in it until the next), close its blocks, byte aligned, so that
// the other may go on (sync), or end the stream.
enum class PngFlush { none, sync, finish };

// Runs ISA-L over size bytes, all it gives into the chunks.
bool pngDeflateFast(MoPngWorkspace::Part& part, const std::uint8_t* data, std::size_t size, PngFlush flush,
                    PngIdat& idat) {
    isal_zstream& stream = part.fast;
    stream.next_in = const_cast<std::uint8_t*>(data);
    stream.avail_in = std::uint32_t(size);
    stream.end_of_stream = flush == PngFlush::finish ? 1 : 0;
    stream.flush = flush == PngFlush::sync ? SYNC_FLUSH : NO_FLUSH;
    std::uint8_t* out = part.output.get(kPngOutput);
    const auto through = [&stream, flush] {
        const std::uint32_t state = stream.internal_state.state;
        return stream.avail_in == 0 && (flush == PngFlush::none || state == ZSTATE_END ||
                                        (flush == PngFlush::sync && state == ZSTATE_NEW_HDR));
    };
    do {
        const std::uint32_t left = stream.avail_in;
        stream.next_out = out;
        stream.avail_out = std::uint32_t(kPngOutput);
        const int result = isal_deflate(&stream);
        pngAfterIsal();
        if (result != COMP_OK) return false;
        const std::size_t made = kPngOutput - stream.avail_out;
        if (made == 0 && stream.avail_in == left && !through()) return false;   // no way forward
        idat.add(out, made);
    } while (!through());
    return true;
}

// Runs zlib over size bytes, all it gives into the chunks.
bool pngDeflateDeep(MoPngWorkspace::Part& part, const std::uint8_t* data, std::size_t size, PngFlush flush,
                    PngIdat& idat) {
    z_stream& stream = part.deep;
    stream.next_in = const_cast<std::uint8_t*>(data);
    stream.avail_in = uInt(size);
    const int mode = flush == PngFlush::finish ? Z_FINISH : flush == PngFlush::sync ? Z_SYNC_FLUSH : Z_NO_FLUSH;
    std::uint8_t* out = part.output.get(kPngOutput);
    int result;
    do {
        stream.next_out = out;
        stream.avail_out = uInt(kPngOutput);
        result = deflate(&stream, mode);
        if (result == Z_STREAM_ERROR) return false;
        idat.add(out, kPngOutput - stream.avail_out);
    } while (stream.avail_out == 0);
    return stream.avail_in == 0 && (flush != PngFlush::finish || result == Z_STREAM_END);
}

// zlib taking over after ISA-L's bands, or at the first.
bool pngStartDeep(MoPngWorkspace::Part& part, const std::uint8_t* before, std::size_t beforeSize) {
    z_stream& stream = part.deep;
    if (!part.deepMade) {
        if (deflateInit2(&stream, kPngDeepLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
        part.deepMade = true;
    } else if (deflateReset(&stream) != Z_OK) {
        return false;
    }
    const std::size_t history = std::min(beforeSize, kPngHistory);
    return history == 0 || deflateSetDictionary(&stream, before + beforeSize - history, uInt(history)) == Z_OK;
}

// ISA-L at the start of the stream, its window short.
void pngFirstNear(MoPngWorkspace::Part& part) {
    isal_zstream& stream = part.fast;
    std::memset(&stream, 0, sizeof stream);
    isal_deflate_init(&stream);
    stream.level = 1;
    stream.level_buf = part.fastLevel.get();
    stream.level_buf_size = ISAL_DEF_LVL1_DEFAULT;
    stream.gzip_flag = IGZIP_DEFLATE;
    stream.hist_bits = kPngNearWindowBits;
}

// ISA-L taking over in the window of way (near or far) after the bands of
// another: its window's worth of the band before.
bool pngStartFast(MoPngWorkspace::Part& part, PngWay way, const std::uint8_t* before, std::size_t beforeSize) {
    isal_zstream& stream = part.fast;
    stream.hist_bits = way == PngWay::far ? kPngFarWindowBits : kPngNearWindowBits;
    isal_deflate_reset(&stream);
    const std::size_t history = std::min(beforeSize, std::size_t(1) << stream.hist_bits);
    if (history == 0) return true;
    const int result =
        isal_deflate_set_dict(&stream, const_cast<std::uint8_t*>(before + beforeSize - history), std::uint32_t(history));
    pngAfterIsal();
    return result == COMP_OK;
}

// The file of the picture in file (empty before); false when a row was not
// given or a deflater failed.
bool pngEncode(MoPngWorkspace::Part& part, const PngShape& shape, const MoPngRows& rows,
               std::vector<std::uint8_t>& file) {
    const std::size_t pixelBytes = std::size_t(shape.width) * 4, stride = shape.rowBytes + 1;
    const std::size_t height = std::size_t(shape.height);
    const std::size_t bandRows = std::max<std::size_t>(1, kPngBand / stride);
    // Nothing is cleared: every byte is written before it is read. Two of
    // the rows given and packed: the one above is the filters' neighbour.
    std::uint8_t* given = part.rows.get(2 * (pixelBytes + shape.rowBytes));
    std::uint8_t* packed = given + 2 * pixelBytes;
    std::uint8_t* const bands[2] = {part.bands[0].get(bandRows * stride), part.bands[1].get(bandRows * stride)};

    file.reserve(std::min(stride * height / kPngFirstGuess, kPngChunkData) + 64);
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    file.insert(file.end(), signature, signature + 8);
    std::uint8_t header[13] = {};
    for (int i = 0; i < 4; ++i) {
        header[i] = std::uint8_t(std::uint32_t(shape.width) >> (24 - 8 * i));
        header[4 + i] = std::uint8_t(std::uint32_t(shape.height) >> (24 - 8 * i));
    }
    header[8] = 8;                       // bits a channel
    header[9] = shape.alpha ? 6 : 2;     // RGBA or RGB; deflate, adaptive filters, not interlaced
    pngPutChunk(file, "IHDR", header, sizeof header);

    // One zlib stream of the two deflaters' raw bands, its header and
    // checksum kept here.
    PngIdat idat(file);
    static const std::uint8_t zlibHeader[2] = {0x78, 0x01};
    idat.add(zlibHeader, 2);
    pngFirstNear(part);
    std::uint32_t adler = 1;

    const std::uint8_t* prev = nullptr;
    std::size_t beforeSize = 0;
    PngChooser chooser;
    PngWay way = PngWay::near;   // the way of the bands before
    bool closed = true;          // the band before ended with its blocks closed, or there was none
    for (std::size_t y = 0, k = 0; y < height; ++k) {
        std::uint8_t* band = bands[k & 1];
        std::size_t size = 0, nonzero = 0;
        for (const std::size_t end = std::min(height, y + bandRows); y < end; ++y, size += stride) {
            const std::uint8_t* cur = rows(std::int32_t(y), given + (y & 1) * pixelBytes);
            if (!cur) return false;
            if (!shape.alpha) {
                std::uint8_t* rgb = packed + (y & 1) * shape.rowBytes;
                for (std::size_t x = 0; x < std::size_t(shape.width); ++x) {
                    rgb[3 * x] = cur[4 * x];
                    rgb[3 * x + 1] = cur[4 * x + 1];
                    rgb[3 * x + 2] = cur[4 * x + 2];
                }
                cur = rgb;
            }
            nonzero += pngFilterRow(cur, prev, shape.rowBytes, shape.bpp, band + size);
            prev = cur;
        }
        adler = isal_adler32(adler, band, size);
        pngAfterIsal();
        const bool last = y == height;
        const std::uint8_t* before = bands[(k + 1) & 1];
        const std::size_t residuals = size - size / stride;
        const PngWay next = chooser.choose(residuals, nonzero);
        const auto run = [&](const std::uint8_t* data, std::size_t bytes, PngFlush flush) {
            return way == PngWay::deep ? pngDeflateDeep(part, data, bytes, flush, idat)
                                       : pngDeflateFast(part, data, bytes, flush, idat);
        };
        // The deflater of the bands before closes its blocks where the next
        // takes over with their history, and before a noisy band, which
        // closes its own, so that what it comes to is known.
        const bool noisy = PngChooser::noisy(residuals, nonzero);
        if ((next != way || noisy) && !closed && !run(band, 0, PngFlush::sync)) return false;
        if (next != way) {
            if (!(next == PngWay::deep ? pngStartDeep(part, before, beforeSize)
                                       : pngStartFast(part, next, before, beforeSize)))
                return false;
            way = next;
        }
        const std::size_t from = idat.added();
        if (!run(band, size, last ? PngFlush::finish : noisy ? PngFlush::sync : PngFlush::none)) return false;
        if (noisy) {
            const std::size_t out = idat.added() - from;
            chooser.fared(way, size, out, way == PngWay::near ? double(out) : pngEntropyBytes(band, size));
        }
        closed = noisy;
        beforeSize = size;
    }
    const std::uint8_t trailer[4] = {std::uint8_t(adler >> 24), std::uint8_t(adler >> 16), std::uint8_t(adler >> 8),
                                     std::uint8_t(adler)};
    idat.add(trailer, 4);
    idat.close();
    pngPutChunk(file, "IEND", nullptr, 0);
    return true;
}

}  // namespace

bool MoEncodePng(const std::uint8_t* rgba, std::int32_t width, std::int32_t height, std::size_t pitch, bool alpha,
                 std::vector<std::uint8_t>& file) {
    if (!rgba || pitch < std::size_t(std::max(width, 0)) * 4) {
        file.clear();
        return false;
    }
    return MoEncodePng(width, height, alpha,
                       [rgba, pitch](std::int32_t y, std::uint8_t*) { return rgba + std::size_t(y) * pitch; }, file);
}

bool MoEncodePng(std::int32_t width, std::int32_t height, bool alpha, const MoPngRows& rows,
                 std::vector<std::uint8_t>& file) {
    MoPngWorkspace workspace;
    return MoEncodePng(width, height, alpha, rows, workspace, file);
}

bool MoEncodePng(std::int32_t width, std::int32_t height, bool alpha, const MoPngRows& rows,
                 MoPngWorkspace& workspace, std::vector<std::uint8_t>& file) {
    file.clear();
    if (!rows || width < 1 || width > kPngWidest || height < 1) return false;
    const PngShape shape{width, height, alpha, std::size_t(alpha ? 4 : 3), std::size_t(width) * (alpha ? 4 : 3)};
    if (shape.rowBytes + 1 > std::numeric_limits<std::size_t>::max() / std::size_t(height)) return false;
    bool encoded = false;
    std::unique_ptr<MoPngWorkspace::Part> part;
    try {
        part = workspace.take();
        encoded = pngEncode(*part, shape, rows, file);
    } catch (const std::bad_alloc&) {
    }
    if (!encoded) file.clear();
    if (part) {
        part->trim();
        workspace.putBack(std::move(part));
    }
    return encoded;
}
