#include "app/imaging/MoPngEncoder.h"

#include "app/imaging/MoPngChooser.h"
#include "app/imaging/MoPngDeflater.h"
#include "app/imaging/MoPngFilter.h"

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

// The filtered rows are deflated band by band in one stream, each band the
// way MoPngChooser gives; a deflater goes on from band to band and closes
// its blocks only where another takes over, with the band before as its
// history.
// zlib's level for specks: lazy matching over short chains, every match
// kept, as a speck's few bytes are.
constexpr int kPngSpecksLevel = 4;
// ISA-L's levels: one probe a match, and lazy matching.
constexpr int kPngNearLevel = 1, kPngFarLevel = 3;
// ISA-L's short window, as a power of two: 32 bytes, short of the row above
// in all but the narrowest pictures, so that a run is coded as repeats of
// the byte before (a longer reach finds the rows above first, whose
// distances cost more than the runs they copy, and repeats of noise that
// cost more than its bytes).
constexpr std::uint16_t kPngNearWindowBits = 5;
// ISA-L's long window: deflate's own, 32 KiB.
constexpr std::uint16_t kPngFarWindowBits = 15;
// ISA-L's state for either level; the tries' smaller, for a sample.
constexpr std::size_t kPngFastLevelBytes = ISAL_DEF_LVL1_DEFAULT, kPngTryLevelBytes = ISAL_DEF_LVL3_SMALL;
static_assert(kPngFastLevelBytes >= ISAL_DEF_LVL3_SMALL, "room for level 3");
// zlib's memory for the tries, smaller than the stream's: a sample is
// short.
constexpr int kPngTryMemLevel = 7;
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

// The three deflaters (zlib's made when a picture first needs it) and
// those of the tries on a sample (likewise), the two bands (the one
// before is the history of a change of deflater), the rows given and
// packed, and the deflated bytes on their way to the file or of a try.
struct MoPngWorkspace::Part {
    Part() {
        for (z_stream* stream : {&zlib, &tryZlib}) {
            stream->zalloc = pngAllocate;
            stream->zfree = pngRelease;
        }
    }
    ~Part() {
        if (zlibMade) deflateEnd(&zlib);
        if (tryZlibMade) deflateEnd(&tryZlib);
    }
    Part(const Part&) = delete;
    Part& operator=(const Part&) = delete;

    isal_zstream fast{};
    std::unique_ptr<std::uint8_t[]> fastLevel{new std::uint8_t[kPngFastLevelBytes]};
    z_stream zlib{}, tryZlib{};
    bool zlibMade = false, tryZlibMade = false;
    MoPngDeflater own;
    std::unique_ptr<MoPngDeflater> tryOwn;
    PngScratch tryLevel, bands[2], rows, output, tried, sample;
    void trim() {
        for (PngScratch& band : bands) band.trim();
        rows.trim();
        output.trim();
        tried.trim();
        sample.trim();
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
class PngIdat final : public MoDeflateSink {
public:
    explicit PngIdat(std::vector<std::uint8_t>& file) : file_(file) {}
    void add(const std::uint8_t* data, std::size_t size) override {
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

// Runs ISA-L over size bytes, all it gives into the chunks.
bool pngDeflateFast(MoPngWorkspace::Part& part, const std::uint8_t* data, std::size_t size, MoDeflateEnd flush,
                    PngIdat& idat) {
    isal_zstream& stream = part.fast;
    stream.next_in = const_cast<std::uint8_t*>(data);
    stream.avail_in = std::uint32_t(size);
    stream.end_of_stream = flush == MoDeflateEnd::finish ? 1 : 0;
    stream.flush = flush == MoDeflateEnd::sync ? SYNC_FLUSH : NO_FLUSH;
    std::uint8_t* out = part.output.get(kPngOutput);
    const auto through = [&stream, flush] {
        const std::uint32_t state = stream.internal_state.state;
        return stream.avail_in == 0 && (flush == MoDeflateEnd::none || state == ZSTATE_END ||
                                        (flush == MoDeflateEnd::sync && state == ZSTATE_NEW_HDR));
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
bool pngDeflateZlib(MoPngWorkspace::Part& part, const std::uint8_t* data, std::size_t size, MoDeflateEnd flush,
                    PngIdat& idat) {
    z_stream& stream = part.zlib;
    stream.next_in = const_cast<std::uint8_t*>(data);
    stream.avail_in = uInt(size);
    const int mode = flush == MoDeflateEnd::finish ? Z_FINISH : flush == MoDeflateEnd::sync ? Z_SYNC_FLUSH : Z_NO_FLUSH;
    std::uint8_t* out = part.output.get(kPngOutput);
    int result;
    do {
        stream.next_out = out;
        stream.avail_out = uInt(kPngOutput);
        result = deflate(&stream, mode);
        if (result == Z_STREAM_ERROR) return false;
        idat.add(out, kPngOutput - stream.avail_out);
    } while (stream.avail_out == 0);
    return stream.avail_in == 0 && (flush != MoDeflateEnd::finish || result == Z_STREAM_END);
}

// The deflater of each way: ISA-L's for near and far, zlib for specks,
// our own for runs, deep and tiles. Blank bands the encoder writes itself.
enum class PngDeflater { isal, zlib, own };
PngDeflater pngDeflaterOf(MoPngWay way) {
    switch (way) {
    case MoPngWay::specks: return PngDeflater::zlib;
    case MoPngWay::runs:
    case MoPngWay::deep:
    case MoPngWay::tiles: return PngDeflater::own;
    case MoPngWay::near:
    case MoPngWay::far:
    case MoPngWay::blank: break;
    }
    return PngDeflater::isal;
}
const MoDeflateLevel& pngOwnLevel(MoPngWay way) {
    return way == MoPngWay::runs ? kMoDeflateRuns : way == MoPngWay::tiles ? kMoDeflateTiles : kMoDeflateDeep;
}

// Runs our own deflater over size bytes, all it gives into the chunks.
bool pngDeflateOwn(MoPngWorkspace::Part& part, const std::uint8_t* data, std::size_t size, MoDeflateEnd flush,
                   PngIdat& idat) {
    part.own.deflate(data, size, flush, idat);
    return true;
}

// zlib taking over for specks after the bands of another way, or at the
// first.
bool pngStartZlib(MoPngWorkspace::Part& part, const std::uint8_t* before, std::size_t beforeSize) {
    z_stream& stream = part.zlib;
    if (!part.zlibMade) {
        if (deflateInit2(&stream, kPngSpecksLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
        part.zlibMade = true;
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
    stream.level = kPngNearLevel;
    stream.level_buf = part.fastLevel.get();
    stream.level_buf_size = kPngFastLevelBytes;
    stream.gzip_flag = IGZIP_DEFLATE;
    stream.hist_bits = kPngNearWindowBits;
}

// ISA-L taking over in the window of way (near or far) after the bands of
// another: its window's worth of the band before.
bool pngStartFast(MoPngWorkspace::Part& part, MoPngWay way, const std::uint8_t* before, std::size_t beforeSize) {
    isal_zstream& stream = part.fast;
    stream.hist_bits = way == MoPngWay::far ? kPngFarWindowBits : kPngNearWindowBits;
    stream.level = way == MoPngWay::far ? kPngFarLevel : kPngNearLevel;
    isal_deflate_reset(&stream);
    const std::size_t history = std::min(beforeSize, std::size_t(1) << stream.hist_bits);
    if (history == 0) return true;
    const int result =
        isal_deflate_set_dict(&stream, const_cast<std::uint8_t*>(before + beforeSize - history), std::uint32_t(history));
    pngAfterIsal();
    return result == COMP_OK;
}

// Counts the bytes a try of our own deflater makes.
class PngCount final : public MoDeflateSink {
public:
    void add(const std::uint8_t*, std::size_t size) override { bytes += size; }
    std::size_t bytes = 0;
};

// What size bytes of a sample come to deflated way, alone: as many when
// they do not shrink; negative when a deflater failed.
double pngTry(MoPngWorkspace::Part& part, MoPngWay way, const std::uint8_t* data, std::size_t size) {
    if (pngDeflaterOf(way) == PngDeflater::own) {
        if (!part.tryOwn) part.tryOwn = std::make_unique<MoPngDeflater>();
        PngCount count;
        part.tryOwn->start(pngOwnLevel(way), nullptr, 0);
        part.tryOwn->deflate(data, size, MoDeflateEnd::finish, count);
        return double(std::min(count.bytes, size));
    }
    const std::size_t room = size + size / 8 + 1024;
    std::uint8_t* out = part.tried.get(room);
    if (way == MoPngWay::near || way == MoPngWay::far) {
        isal_zstream stream;
        isal_deflate_stateless_init(&stream);
        stream.level = way == MoPngWay::far ? kPngFarLevel : kPngNearLevel;
        stream.hist_bits = way == MoPngWay::far ? kPngFarWindowBits : kPngNearWindowBits;
        stream.level_buf = part.tryLevel.get(kPngTryLevelBytes);
        stream.level_buf_size = kPngTryLevelBytes;
        stream.gzip_flag = IGZIP_DEFLATE;
        stream.end_of_stream = 1;
        stream.next_in = const_cast<std::uint8_t*>(data);
        stream.avail_in = std::uint32_t(size);
        stream.next_out = out;
        stream.avail_out = std::uint32_t(room);
        const int result = isal_deflate_stateless(&stream);
        pngAfterIsal();
        if (result == STATELESS_OVERFLOW) return double(size);
        return result == COMP_OK ? double(stream.total_out) : -1;
    }
    z_stream& stream = part.tryZlib;
    if (!part.tryZlibMade) {
        if (deflateInit2(&stream, kPngSpecksLevel, Z_DEFLATED, -15, kPngTryMemLevel, Z_DEFAULT_STRATEGY) != Z_OK)
            return -1;
        part.tryZlibMade = true;
    } else if (deflateReset(&stream) != Z_OK) {
        return -1;
    }
    stream.next_in = const_cast<std::uint8_t*>(data);
    stream.avail_in = uInt(size);
    stream.next_out = out;
    stream.avail_out = uInt(room);
    const int result = deflate(&stream, Z_FINISH);
    if (result == Z_STREAM_END) return double(stream.total_out);
    return result == Z_OK || result == Z_BUF_ERROR ? double(size) : -1;
}

// Deflate's bits, from the lowest of each byte, into the chunks.
class PngBits {
public:
    explicit PngBits(PngIdat& idat) : idat_(idat) {}
    void put(std::uint32_t value, int bits) {
        bits_ |= std::uint64_t(value) << count_;
        count_ += bits;
        while (count_ >= 8) {
            bytes_[size_++] = std::uint8_t(bits_);
            bits_ >>= 8;
            count_ -= 8;
            if (size_ == sizeof bytes_) drain();
        }
    }
    // A Huffman code, its first bit the highest.
    void code(std::uint32_t code, int bits) {
        std::uint32_t reversed = 0;
        for (int i = 0; i < bits; ++i) reversed |= (code >> i & 1) << (bits - 1 - i);
        put(reversed, bits);
    }
    // Out to the byte's end, and into the chunks.
    void align() {
        if (count_ > 0) put(0, 8 - count_);
        drain();
    }

private:
    void drain() {
        idat_.add(bytes_, size_);
        size_ = 0;
    }
    PngIdat& idat_;
    std::uint64_t bits_ = 0;
    int count_ = 0;
    std::uint8_t bytes_[256];
    std::size_t size_ = 0;
};

// size zero bytes as one dynamic block: a literal zero, then repeats of
// the byte before as long as deflate allows, the rest one repeat more or
// literals; the last block of the stream where last, else followed by an
// empty stored block, so that a deflater goes on at a byte's start.
void pngBlank(PngIdat& idat, std::size_t size, bool last) {
    const std::size_t repeats = (size - 1) / 258, rest = (size - 1) % 258;
    int tail = 0;   // the length code of the rest, 257 + its index
    while (tail < 27 && kMoDeflateLengthBase[std::size_t(tail + 1)] <= rest) ++tail;
    PngBits bits(idat);
    bits.put(last ? 1 : 0, 1);
    bits.put(2, 2);              // dynamic Huffman codes
    bits.put(286 - 257, 5);      // literals and lengths up to 285
    bits.put(0, 5);              // one distance code
    bits.put(18 - 4, 4);         // the lengths of the code length codes, in deflate's order, up to 1
    // Code length codes 0 to 4 and 16 to 18, three bits each: code i is
    // its rank among them.
    static const std::uint8_t order[18] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1};
    for (const std::uint8_t c : order) bits.put(c <= 4 || c >= 16 ? 3 : 0, 3);
    const auto lengthCode = [&bits](int c) { bits.code(std::uint32_t(c <= 4 ? c : c - 11), 3); };
    const auto zeros = [&bits, &lengthCode](int n) {
        while (n >= 11) {
            const int run = std::min(n, 138);
            lengthCode(18);
            bits.put(std::uint32_t(run - 11), 7);
            n -= run;
        }
        if (n >= 3) {
            lengthCode(17);
            bits.put(std::uint32_t(n - 3), 3);
            n = 0;
        }
        for (; n > 0; --n) lengthCode(0);
    };
    // Lengths: 285 (258 bytes) one bit, the literal zero two, the end and
    // the rest's length code three: a complete code.
    const int restCode = 257 + tail;
    lengthCode(2);
    zeros(255);
    lengthCode(3);
    zeros(restCode - 257);
    lengthCode(3);
    zeros(284 - restCode);
    lengthCode(1);
    lengthCode(1);   // the one distance code, 1 byte back
    // Codes: 285 is 0, the zero 10, the end 110, the rest's 111.
    bits.code(2, 2);
    for (std::size_t i = 0; i < repeats; ++i) bits.put(0, 2);   // 285, distance 1
    if (rest >= 3) {
        bits.code(7, 3);
        bits.put(std::uint32_t(rest - kMoDeflateLengthBase[std::size_t(tail)]),
                 kMoDeflateLengthExtra[std::size_t(tail)]);
        bits.put(0, 1);
    } else {
        for (std::size_t i = 0; i < rest; ++i) bits.code(2, 2);
    }
    bits.code(6, 3);
    if (!last) {
        bits.put(0, 3);   // an empty stored block
        bits.align();
        static const std::uint8_t empty[4] = {0, 0, 0xFF, 0xFF};
        idat.add(empty, 4);
    } else {
        bits.align();
    }
}

// The file of the picture in file (empty before), the way of each band in
// ways where asked; false when a row was not given or a deflater failed.
bool pngEncode(MoPngWorkspace::Part& part, const PngShape& shape, const MoPngRows& rows,
               std::vector<std::uint8_t>& file, std::vector<MoPngWay>* ways) {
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

    const MoPngFilterCode code = MoPngFilterCodeHere();
    const std::uint8_t* prev = nullptr;
    std::size_t beforeSize = 0;
    MoPngChooser chooser;
    MoPngWay way = MoPngWay::near;   // the way of the bands before
    bool closed = true;          // the band before ended with its blocks closed, or there was none
    std::size_t blanks = 0;      // the bytes of the blank bands before, not yet written
    for (std::size_t y = 0, k = 0; y < height; ++k) {
        std::uint8_t* band = bands[k & 1];
        std::size_t size = 0, nonzero = 0;
        std::uint8_t filters = 0;
        for (const std::size_t end = std::min(height, y + bandRows); y < end; ++y, size += stride) {
            const std::uint8_t* cur = rows(std::int32_t(y), given + (y & 1) * pixelBytes);
            if (!cur) return false;
            if (!shape.alpha) {
                std::uint8_t* rgb = packed + (y & 1) * shape.rowBytes;
                MoPngPackRgb(cur, std::size_t(shape.width), rgb, code);
                cur = rgb;
            }
            nonzero += MoPngFilterRow(cur, prev, shape.rowBytes, shape.bpp, band + size, code);
            filters |= band[size];
            prev = cur;
        }
        adler = isal_adler32(adler, band, size);
        pngAfterIsal();
        const bool last = y == height;
        const std::uint8_t* before = bands[(k + 1) & 1];
        const std::size_t residuals = size - size / stride;
        MoPngWay next;
        if (!chooser.byFigures(residuals, nonzero, nonzero == 0 && filters == 0, next)) {
            // Pieces spread through the band, so that a band of lines of text
            // is not told by the gap between two.
            const std::uint8_t* sample = band;
            std::size_t sampled = size;
            const std::size_t piece =
                std::max(kMoPngSamplePiece, std::min(kMoPngSampleRows * stride, kMoPngSamplePieceMost));
            if (size > kMoPngSamplePieces * piece) {
                std::uint8_t* pieces = part.sample.get(kMoPngSamplePieces * piece);
                for (std::size_t i = 0; i < kMoPngSamplePieces; ++i)
                    std::memcpy(pieces + i * piece, band + (2 * i + 1) * size / (2 * kMoPngSamplePieces) - piece / 2,
                                piece);
                sample = pieces;
                sampled = kMoPngSamplePieces * piece;
            }
            const double entropy = MoPngEntropyBytes(sample, sampled);
            double sizes[kMoPngWays];
            std::fill(std::begin(sizes), std::end(sizes), -1.0);
            MoPngWay tried;
            while (chooser.nextTry(sizes, entropy, tried))
                if ((sizes[int(tried)] = pngTry(part, tried, sample, sampled)) < 0) return false;
            next = chooser.choose(sizes, entropy);
        }
        if (ways) ways->push_back(next);
        const auto run = [&](const std::uint8_t* data, std::size_t bytes, MoDeflateEnd flush) {
            switch (pngDeflaterOf(way)) {
            case PngDeflater::own: return pngDeflateOwn(part, data, bytes, flush, idat);
            case PngDeflater::zlib: return pngDeflateZlib(part, data, bytes, flush, idat);
            case PngDeflater::isal: break;
            }
            return pngDeflateFast(part, data, bytes, flush, idat);
        };
        // The deflater of the bands before closes its blocks where the next
        // takes over with their history. Blank bands in a row are written
        // as one block where they end.
        if (next != way && !closed && !run(band, 0, MoDeflateEnd::sync)) return false;
        if (next == MoPngWay::blank) {
            blanks += size;
            if (last) pngBlank(idat, blanks, true);
            way = next;
            closed = true;
            beforeSize = size;
            continue;
        }
        if (way == MoPngWay::blank) {
            pngBlank(idat, blanks, false);
            blanks = 0;
        }
        if (next != way) {
            switch (pngDeflaterOf(next)) {
            case PngDeflater::own: part.own.start(pngOwnLevel(next), before, beforeSize); break;
            case PngDeflater::zlib:
                if (!pngStartZlib(part, before, beforeSize)) return false;
                break;
            case PngDeflater::isal:
                if (!pngStartFast(part, next, before, beforeSize)) return false;
                break;
            }
            way = next;
        }
        if (!run(band, size, last ? MoDeflateEnd::finish : MoDeflateEnd::none)) return false;
        closed = false;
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

namespace {

// The shape of a picture the encoder takes; false for one it refuses.
bool pngShape(std::int32_t width, std::int32_t height, bool alpha, PngShape& shape) {
    if (width < 1 || width > kPngWidest || height < 1) return false;
    shape = PngShape{width, height, alpha, std::size_t(alpha ? 4 : 3), std::size_t(width) * (alpha ? 4 : 3)};
    return shape.rowBytes + 1 <= std::numeric_limits<std::size_t>::max() / std::size_t(height);
}

}  // namespace

bool MoEncodePng(std::int32_t width, std::int32_t height, bool alpha, const MoPngRows& rows,
                 MoPngWorkspace& workspace, std::vector<std::uint8_t>& file) {
    file.clear();
    PngShape shape;
    if (!rows || !pngShape(width, height, alpha, shape)) return false;
    bool encoded = false;
    std::unique_ptr<MoPngWorkspace::Part> part;
    try {
        part = workspace.take();
        encoded = pngEncode(*part, shape, rows, file, nullptr);
    } catch (const std::bad_alloc&) {
    }
    if (!encoded) file.clear();
    if (part) {
        part->trim();
        workspace.putBack(std::move(part));
    }
    return encoded;
}

bool MoEncodePngWays(std::int32_t width, std::int32_t height, bool alpha, const MoPngRows& rows,
                     std::vector<std::uint8_t>& file, std::vector<MoPngWay>& ways) {
    file.clear();
    ways.clear();
    PngShape shape;
    if (!rows || !pngShape(width, height, alpha, shape)) return false;
    try {
        MoPngWorkspace::Part part;
        if (pngEncode(part, shape, rows, file, &ways)) return true;
    } catch (const std::bad_alloc&) {
    }
    file.clear();
    return false;
}
