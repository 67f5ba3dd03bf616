#include "app/imaging/MoPngEncoder.h"

#include <isa-l/igzip_lib.h>
#include <libdeflate.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace {

// The filtered rows are deflated by ISA-L at level 1 first: one probe for
// each match, so it codes the long runs of an empty ground about as tightly
// as libdeflate and ten times faster, but misses many matches of a busy
// picture. A picture it cannot pack this many to one is deflated again by
// libdeflate at level 3, whose deeper search makes such pictures a third
// smaller, near the size of libpng's defaults.
constexpr std::size_t kPngSparseRatio = 256;
constexpr int kPngDeflateLevel = 3;
// The compressed data goes out in IDAT chunks of at most this many bytes.
constexpr std::size_t kPngChunkData = std::size_t(1) << 20;
// A row's residual weights add up in 32 bits.
constexpr std::int32_t kPngWidest = std::int32_t(1) << 22;
// A thread keeps the buffers of pictures up to this many bytes of filtered
// rows (a 1920 x 1080 frame with alpha) for its next one: a fresh block of
// a frame's size costs a page fault for every 4 KiB of it.
constexpr std::size_t kPngKeptScratch = std::size_t(1920 * 4 + 1) * 1080;

enum PngFilter : std::uint8_t { pngNone = 0, pngSub = 1, pngUp = 2, pngPaeth = 4 };

struct FreePngCompressor {
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};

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
    void release() {
        data_.reset();
        size_ = 0;
    }

private:
    std::unique_ptr<std::uint8_t[]> data_;
    std::size_t size_ = 0;
};

// What a thread keeps for its next picture: the compressors, whose tables
// are costly to set up, and the buffers.
struct PngThreadState {
    std::unique_ptr<libdeflate_compressor, FreePngCompressor> deep{libdeflate_alloc_compressor(kPngDeflateLevel)};
    isal_zstream fast;
    std::unique_ptr<std::uint8_t[]> fastLevel{new std::uint8_t[ISAL_DEF_LVL1_DEFAULT]};
    PngScratch filtered, deflated, rows;
    void releaseBuffers() {
        filtered.release();
        deflated.release();
        rows.release();
    }
};

PngThreadState* pngThreadState() {
    thread_local std::unique_ptr<PngThreadState> state;
    if (!state) {
        try {
            state = std::make_unique<PngThreadState>();
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    return state->deep ? state.get() : nullptr;
}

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
void pngFilterRow(const std::uint8_t* __restrict cur, const std::uint8_t* __restrict prev, std::size_t bytes,
                  std::size_t bpp, std::uint8_t* __restrict out) {
    unsigned weight = 0;
    const PngFilter filter = pngChooseFilter(cur, prev, bytes, bpp, weight);
    *out++ = filter;
    if (weight == 0) {
        std::memset(out, 0, bytes);
        return;
    }
    switch (filter) {
    case pngNone: std::memcpy(out, cur, bytes); return;
    case pngSub:
        std::memcpy(out, cur, bpp);
        for (std::size_t i = bpp; i < bytes; ++i) out[i] = std::uint8_t(cur[i] - cur[i - bpp]);
        return;
    case pngUp:
        for (std::size_t i = 0; i < bytes; ++i) out[i] = std::uint8_t(cur[i] - prev[i]);
        return;
    case pngPaeth:
        for (std::size_t i = 0; i < bpp; ++i) out[i] = std::uint8_t(cur[i] - prev[i]);
        for (std::size_t i = bpp; i < bytes; ++i)
            out[i] = std::uint8_t(cur[i] - pngPaethPredictor(cur[i - bpp], prev[i], prev[i - bpp]));
        return;
    }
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
    std::uint32_t crc = libdeflate_crc32(0, name, 4);
    if (size) {
        file.insert(file.end(), data, data + size);
        crc = libdeflate_crc32(crc, data, size);   // a null buffer would restart it
    }
    pngPut32(file, crc);
}

struct PngShape {
    std::int32_t width, height;
    bool alpha;
    std::size_t bpp, rowBytes;   // bytes a pixel and a row of the file, the filter type not counted
};

// The picture's rows filtered, each after its filter type, in the thread's
// filtered buffer; null when a row was not given.
const std::uint8_t* pngFilterRows(PngThreadState& state, const PngShape& shape, const MoPngRows& rows) {
    const std::size_t pixelBytes = std::size_t(shape.width) * 4, stride = shape.rowBytes + 1;
    const std::size_t height = std::size_t(shape.height);
    // Nothing is cleared: every byte is written before it is read. Two of
    // the rows given and packed: the one above is the filters' neighbour.
    std::uint8_t* filtered = state.filtered.get(stride * height);
    std::uint8_t* given = state.rows.get(2 * (pixelBytes + shape.rowBytes));
    std::uint8_t* packed = given + 2 * pixelBytes;
    const std::uint8_t* prev = nullptr;
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* cur = rows(std::int32_t(y), given + (y & 1) * pixelBytes);
        if (!cur) return nullptr;
        if (!shape.alpha) {
            std::uint8_t* rgb = packed + (y & 1) * shape.rowBytes;
            for (std::size_t x = 0; x < std::size_t(shape.width); ++x) {
                rgb[3 * x] = cur[4 * x];
                rgb[3 * x + 1] = cur[4 * x + 1];
                rgb[3 * x + 2] = cur[4 * x + 2];
            }
            cur = rgb;
        }
        pngFilterRow(cur, prev, shape.rowBytes, shape.bpp, filtered + y * stride);
        prev = cur;
    }
    return filtered;
}

// The zlib stream of the filtered rows in the thread's deflated buffer;
// its size, 0 when it could not be made. ISA-L gets room for no more than
// the sparse ratio allows, so that it gives up on a busy picture as soon as
// its stream outgrows that.
std::size_t pngDeflate(PngThreadState& state, const std::uint8_t* in, std::size_t size, std::uint8_t*& out) {
    const std::size_t room = size / kPngSparseRatio;
    if (size <= std::numeric_limits<std::uint32_t>::max() && room > 0) {
        isal_zstream& stream = state.fast;
        isal_deflate_stateless_init(&stream);
        stream.level = 1;
        stream.level_buf = state.fastLevel.get();
        stream.level_buf_size = ISAL_DEF_LVL1_DEFAULT;
        stream.gzip_flag = IGZIP_ZLIB;
        stream.end_of_stream = 1;
        stream.flush = NO_FLUSH;
        stream.next_in = const_cast<std::uint8_t*>(in);
        stream.avail_in = std::uint32_t(size);
        stream.next_out = out = state.deflated.get(room);
        stream.avail_out = std::uint32_t(room);
        if (isal_deflate_stateless(&stream) == COMP_OK) return stream.total_out;
    }
    const std::size_t bound = libdeflate_zlib_compress_bound(state.deep.get(), size);
    out = state.deflated.get(bound);
    return libdeflate_zlib_compress(state.deep.get(), in, size, out, bound);
}

// The file of the picture in file (empty before); false when a row was not
// given.
bool pngEncode(PngThreadState& state, const PngShape& shape, const MoPngRows& rows, std::vector<std::uint8_t>& file) {
    const std::uint8_t* filtered = pngFilterRows(state, shape, rows);
    if (!filtered) return false;
    std::uint8_t* deflated = nullptr;
    const std::size_t size = pngDeflate(state, filtered, (shape.rowBytes + 1) * std::size_t(shape.height), deflated);
    if (size == 0) return false;

    const std::size_t chunks = (size + kPngChunkData - 1) / kPngChunkData;
    file.reserve(8 + 25 + size + 12 * chunks + 12);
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
    for (std::size_t at = 0; at < size; at += kPngChunkData)
        pngPutChunk(file, "IDAT", deflated + at, std::min(kPngChunkData, size - at));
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
    file.clear();
    if (!rows || width < 1 || width > kPngWidest || height < 1) return false;
    const PngShape shape{width, height, alpha, std::size_t(alpha ? 4 : 3), std::size_t(width) * (alpha ? 4 : 3)};
    if (shape.rowBytes + 1 > std::numeric_limits<std::size_t>::max() / std::size_t(height)) return false;
    PngThreadState* state = pngThreadState();
    if (!state) return false;
    bool encoded = false;
    try {
        encoded = pngEncode(*state, shape, rows, file);
    } catch (const std::bad_alloc&) {
    }
    if (!encoded) file.clear();
    if ((shape.rowBytes + 1) * std::size_t(height) > kPngKeptScratch) state->releaseBuffers();
    return encoded;
}
