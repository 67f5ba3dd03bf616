// Older TIFF loader: the first image of a baseline file in either byte order,
// in strips, uncompressed or with modified Huffman, LZW or PackBits, with the
// horizontal-differencing predictor. Later pages are not read.

#include "app/imaging/moimglib/MoImgLib.h"
#include "app/imaging/moimglib/MoImgLoader.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace moimglib {

namespace {

// Reads the first directory of a TIFF file into a global state and decodes its strips into rows
// for the shared image context. load_tiff finds the header, and readDirectory passes each entry to
// readEntry, which checks the value and stores it. A pass of 0 ends after the directory; later
// passes choose a decoder by compression. Uncompressed, LZW and PackBits data go byte by byte
// through TiffSink, which assembles and converts rows, while fax rows are written straight to the
// line buffer. A negative pass frees the strip and plane buffers.
constexpr int kTiffMaxSide = 10000;
// Size of the strip offset array that load_tiff allocates. Tag 273 is checked against it before an
// offset is stored.
constexpr int kMaxStrips = 10000;

struct TiffDir {
    int width = 1;
    int height = 1;
    // Sum over all samples. A file without the tag is bilevel, as the format
    // defines it.
    int bits = 1;
    int compression = 1;
    int photometric = 1;
    int fillOrder = 1;
    int stripCount = 0;
    int samples = 1;
    // 0 means the tag was not given, and a negative value means one strip for the whole image.
    std::int64_t rowsPerStrip = 0;
    int planar = 0;
    int predictor = 1;
};

// Shared by the directory reader and the decoders. strips is allocated before the directory is
// read, planes only for 3-bit images once their size is known; load_tiff with a negative pass
// frees both.
struct TiffState {
    TiffDir dir;
    int subH = 1, subV = 1;
    bool bigEndian = false;
    std::uint32_t* strips = nullptr;
    std::uint8_t* planes = nullptr;
};

TiffState gTiff;

// Rows of one strip; a negative count (0xFFFFFFFF) means the whole image.
int stripRows(const TiffDir& d)
{
    if (d.rowsPerStrip < 0)
        return d.height;
    return int(d.rowsPerStrip);
}

bool headerAt(std::int64_t base)
{
    // Offsets inside the file then count from this base, so an image that starts at 64 or 128
    // needs no correction elsewhere.
    stream_set_base(base);
    stream_set_byte_order(0);
    try {
        const unsigned mark = get_word();
        // Both bytes of the mark are equal, so it reads the same in either byte order and can be
        // tested before the order is known.
        if (mark != 0x4949 && mark != 0x4D4D)
            return false;
        gTiff.bigEndian = mark == 0x4D4D;
        stream_set_byte_order(gTiff.bigEndian ? 1 : 0);
        return get_word() == 42;
    } catch (int) {
        // A file too short for this base raises an error in get_word. Turning it into false lets
        // load_tiff try the next base.
        return false;
    }
}

struct Entry {
    unsigned tag, type;
    std::uint32_t count;
    std::int64_t valuePos;
};

int valueSize(unsigned type)
{
    if (type == 3 || type == 8)
        return 2;
    if (type == 4 || type == 9 || type == 11)
        return 4;
    // A size of 0 marks a type that is not read. seekValues then returns false, and the entry
    // leaves its default in place.
    return 0;
}

// Positions the stream at the values of an entry (inline or at the offset).
bool seekValues(const Entry& e)
{
    const int size = valueSize(e.type);
    if (size == 0)
        return false;
    stream_seek(e.valuePos);
    // Values of up to 4 bytes sit in the entry itself; longer ones are replaced by their offset.
    // Two shorts are inline, three shorts take 6 bytes and lie elsewhere. The 64-bit product
    // cannot wrap for a huge count.
    if (std::uint64_t(size) * e.count > 4)
        stream_seek(get_dword());
    return true;
}

// Types other than the 2-byte ones are read as 4 bytes, so seekValues must have accepted the type
// first.
std::uint32_t readTiffValue(unsigned type) { return valueSize(type) == 2 ? get_word() : get_dword(); }

bool firstValue(const Entry& e, std::uint32_t& v)
{
    if (e.count == 0 || !seekValues(e))
        return false;
    v = readTiffValue(e.type);
    return true;
}

// Several cases use fields set by earlier ones: 277 looks at the bits from 258, 278 at the height
// from 257, and 320 at the photometric value from 262. This works because TIFF directories are
// sorted by tag number.
void readEntry(const Entry& e)
{
    ImgLoadContext& c = gImgContext;
    TiffDir& d = gTiff.dir;
    std::uint32_t v = 0;
    switch (e.tag) {
    case 256:
    case 257:
        if (firstValue(e, v)) {
            if (v > std::uint32_t(kTiffMaxSide))
                raise_error(IMGERR_BOUNDS);
            (e.tag == 256 ? d.width : d.height) = int(v);
        }
        break;
    case 258:
        if (seekValues(e)) {
            if (e.count > 16)
                raise_error(IMGERR_FORMAT);
            int sum = 0;
            // Bits are added over the samples, so 8, 8, 8 gives 24. Capping a sample at 64 keeps
            // the sum at 1024 or less, and such odd sums then fail the list below.
            for (std::uint32_t i = 0; i < e.count; ++i)
                sum += int(std::min<std::uint32_t>(readTiffValue(e.type), 64));
            if (sum != 1 && sum != 3 && sum != 4 && sum != 8 && sum != 16 && sum != 24 && sum != 32 && sum != 48)
                raise_error(IMGERR_FORMAT);
            d.bits = sum;
            set_gray_palette(sum);
        }
        break;
    case 259:
        if (firstValue(e, v)) {
            if (v != 1 && v != 2 && v != 5 && v != 32773)
                raise_error(IMGERR_FORMAT);
            d.compression = int(v);
        }
        break;
    case 262:
        if (firstValue(e, v)) {
            if (v != 0 && v != 1 && v != 2 && v != 3 && v != 5 && v != 6)
                raise_error(IMGERR_FORMAT);
            d.photometric = int(v);
            set_gray_palette(d.bits);
        }
        break;
    case 266:
        if (firstValue(e, v)) {
            if (v != 1 && v != 2)
                raise_error(IMGERR_FORMAT);
            d.fillOrder = int(v);
        }
        break;
    case 273:
        if (seekValues(e)) {
            // Checked before the loop, since the loop writes one array element for each strip.
            if (e.count > std::uint32_t(kMaxStrips))
                raise_error(IMGERR_BOUNDS);
            d.stripCount = int(e.count);
            for (int i = 0; i < d.stripCount; ++i)
                gTiff.strips[i] = readTiffValue(e.type);
        }
        break;
    case 277:
        if (firstValue(e, v)) {
            if (v == 3) {
                // Covers files that give a single depth of 8 for three samples: the sum was 8 and
                // the pixel really has 24 bits.
                if (d.bits == 8)
                    d.bits = 24;
            } else if (v != 1 && v != 2 && v != 4) {
                raise_error(IMGERR_FORMAT);
            }
            d.samples = int(v);
        }
        break;
    case 278:
        if (firstValue(e, v)) {
            // The signed comparison lets 0xFFFFFFFF through: it becomes -1, which stripRows turns
            // into the full height.
            if (std::int32_t(v) > d.height)
                raise_error(IMGERR_FORMAT);
            d.rowsPerStrip = std::int32_t(v);
        }
        break;
    case 284:
        if (firstValue(e, v) && v == 2) {
            if (d.bits != 1 && d.bits != 3 && d.bits != 4)
                raise_error(IMGERR_FORMAT);
            d.planar = 1;
        }
        break;
    case 317:
        if (firstValue(e, v) && (v == 1 || v == 2))
            d.predictor = int(v);
        break;
    case 320:
        if (d.photometric == 3 && seekValues(e)) {
            // The table holds the red values first, then the green, then the blue, so a third of
            // the count is the number of colours. 768 values or more are cut to 256 colours, the
            // size of the palette loop.
            const int n = e.count < 768 ? int(e.count / 3) : 256;
            for (int ch = 0; ch < 3; ++ch)
                for (int i = 0; i < n; ++i)
                    c.palette[i][ch] = std::uint8_t(readTiffValue(e.type) >> 8);
        }
        break;
    case 530:
        if (seekValues(e) && e.count >= 1) {
            const std::uint32_t h = readTiffValue(e.type);
            const std::uint32_t vv = readTiffValue(e.type);
            // The limit of 4 matters beyond validation: feedGroup has a fixed block of 4 by 4
            // pixels.
            const auto ok = [](std::uint32_t s) { return s == 1 || s == 2 || s == 4; };
            if (!ok(h) || !ok(vv))
                raise_error(IMGERR_FORMAT);
            gTiff.subH = int(h);
            gTiff.subV = int(vv);
        }
        break;
    default:
        break;
    }
}

void readDirectory(std::uint32_t offset)
{
    stream_seek(offset);
    const unsigned count = get_word();
    // Resets the fields to their defaults, so tags absent from this file do not keep values from
    // the previous one.
    gTiff.dir = TiffDir{};
    for (unsigned i = 0; i < count; ++i) {
        // Entries are 12 bytes long and follow the 2-byte count: with the directory at 8 they
        // start at 10, 22, 34. Seeking afresh each time is needed because readEntry may have
        // followed an offset elsewhere.
        const std::int64_t at = std::int64_t(offset) + 2 + 12 * std::int64_t(i);
        stream_seek(at);
        Entry e;
        e.tag = get_word();
        e.type = get_word();
        e.count = get_dword();
        // Tag, type and count take 2 + 2 + 4 bytes, and the value or its offset comes after them.
        e.valuePos = at + 8;
        readEntry(e);
    }
    const TiffDir& d = gTiff.dir;
    set_image_size(d.width, d.height, d.bits, 0);
    if (d.bits == 32)
        request_alpha();
}

// ---- pixels ---------------------------------------------------------------------

int clampByte(int v) { return std::clamp(v, 0, 255); }

void ycbcrToBgr(int y, int cb, int cr, std::uint8_t* out)
{
    cb -= 128;
    cr -= 128;
    // Integer form of y + 1.402 cr, with the blue line giving y + 1.772 cb. For y 100, cb 128, cr
    // 228 the centred cr is 100, so r is 100 + 200 - 59 = 241 and b is 100.
    const int r = y + 2 * cr - 598 * cr / 1000;
    const int b = y + 2 * cb - 228 * cb / 1000;
    // Green is solved from the luma equation using the unclamped red and blue. In the same example
    // it is (100000 - 72059 - 11400) / 587 = 28. Clamping earlier would shift the green.
    const int g = (1000 * y - 299 * r - 114 * b) / 587;
    out[0] = std::uint8_t(clampByte(b));
    out[1] = std::uint8_t(clampByte(g));
    out[2] = std::uint8_t(clampByte(r));
}

int planeRowBytes(const TiffDir& d) { return (d.width + 7) / 8; }

// The row assembler: takes decoded bytes in file order and delivers rows
// (or YCbCr blocks, or planes of planar bilevel RGB).
class TiffSink {
public:
    // raw is true for uncompressed data and switches the predictor off. The directory is held by
    // reference, so it must outlive the sink.
    TiffSink(const TiffDir& d, bool raw) : d_(d), raw_(raw)
    {
        ycc_ = d.bits == 24 && d.photometric == 6;
        planes_ = d.bits == 3;
        // Planar data brings the red rows first, then the green, then the blue, so y runs through
        // three times the height.
        rowsTotal_ = planes_ ? 3 * d.height : d.height;
        switch (d.bits) {
        case 1:
        case 3:
            rowBytes_ = planeRowBytes(d);
            break;
        case 4:
            // Two pixels share a byte, and an odd width rounds up: 5 pixels take 3 bytes.
            rowBytes_ = (d.width + 1) / 2;
            break;
        case 8:
            rowBytes_ = raw && d.samples == 2 ? 2 * d.width : d.width;
            break;
        default:
            rowBytes_ = d.width * (d.bits / 8);
            break;
        }
        row_.assign(std::size_t(rowBytes_) + 8, 0);
        group_.assign(std::size_t(gTiff.subH * gTiff.subV + 2), 0);
    }

    bool complete() const { return complete_; }
    int rowsLeft() const { return rowsLeft_; }
    // A count of 0 or less lifts the limit, so the strip then ends by its own end code or when the
    // image is complete.
    void startStrip(int rows) { rowsLeft_ = rows > 0 ? rows : INT_MAX; }
    int rowBytes() const { return rowBytes_; }
    int row() const { return y_; }

    void feed(std::uint8_t b)
    {
        // Bytes after the last row are dropped, so a decoder may finish a run that overshoots the
        // image.
        if (complete_)
            return;
        if (ycc_) {
            feedGroup(b);
            return;
        }
        row_[std::size_t(fill_++)] = b;
        if (fill_ == rowBytes_) {
            fill_ = 0;
            finishRow();
        }
    }

private:
    void feedGroup(std::uint8_t b)
    {
        const int h = gTiff.subH, v = gTiff.subV, n = h * v;
        group_[std::size_t(fill_++)] = b;
        // A group holds n luma samples followed by one Cb and one Cr. With 2 by 2 subsampling that
        // is 6 bytes for 4 pixels, with the chroma at positions 4 and 5.
        if (fill_ < n + 2)
            return;
        fill_ = 0;
        std::uint8_t block[4 * 4 * 3];
        for (int i = 0; i < n; ++i)
            ycbcrToBgr(group_[std::size_t(i)], group_[std::size_t(n)], group_[std::size_t(n + 1)], block + 3 * i);
        put_block(gx_ * h, y_, h, v, 3 * h, block);
        // A band ends once its blocks cover the width. Width 9 with blocks 2 wide takes 5 groups,
        // the last reaching one pixel past the edge. The next band starts v rows lower.
        if (++gx_ * h >= d_.width) {
            gx_ = 0;
            y_ += v;
            rowsLeft_ -= v;
            complete_ = y_ >= d_.height;
        }
    }

    void finishRow()
    {
        ImgLoadContext& c = gImgContext;
        std::uint8_t* p = row_.data();
        if (planes_) {
            // y_ counts across the three planes, which places them one after another in the
            // buffer; no row is delivered until combinePlanes runs.
            std::memcpy(gTiff.planes + std::size_t(y_) * std::size_t(rowBytes_), p, std::size_t(rowBytes_));
            advance();
            return;
        }
        // Undoes differencing in place, from left to right, before channels are reordered, because
        // each byte was stored relative to the same channel of the previous pixel. With a stride
        // of 1, bytes 10, 5, 251 become 10, 15, 10, wrapping at 256.
        if (!raw_ && d_.predictor == 2) {
            const int stride = std::max(1, d_.bits / 8);
            for (int i = stride; i < rowBytes_; ++i)
                p[i] = std::uint8_t(p[i] + p[i - stride]);
        }
        std::uint8_t* out = c.bufptr;
        const int width = d_.width;
        bool alphaRow = false;
        switch (d_.bits) {
        case 1:
            for (int x = 0; x < width; ++x) {
                // The leftmost pixel is the highest bit of its byte. Photometric 0 stores white as
                // 0, so the bit is inverted to give the same palette index as photometric 1.
                const int bit = (p[x / 8] >> (7 - x % 8)) & 1;
                out[x] = std::uint8_t(d_.photometric == 0 ? bit ^ 1 : bit);
            }
            break;
        case 4:
            for (int x = 0; x < width; ++x) {
                // Even pixels come from the high half of the byte, or from the low half when the
                // fill order is 2.
                const bool high = (x % 2 == 0) == (d_.fillOrder != 2);
                out[x] = high ? p[x / 2] >> 4 : p[x / 2] & 0x0F;
            }
            break;
        case 8:
            for (int x = 0; x < width; ++x)
                out[x] = raw_ && d_.samples == 2 ? p[2 * x + (gTiff.bigEndian ? 1 : 0)] : p[x];
            break;
        case 16:
            for (int x = 0; x < width; ++x) {
                const unsigned v = p[2 * x] | (unsigned(p[2 * x + 1]) << 8);
                out[3 * x] = std::uint8_t((v & 0x1F) << 3);
                out[3 * x + 1] = std::uint8_t((v & 0x7C00) >> 7);
                out[3 * x + 2] = std::uint8_t((v & 0x3E0) >> 2);
            }
            break;
        case 24:
            for (int x = 0; x < width; ++x) {
                // The file has red first and the line wants blue first.
                out[3 * x] = p[3 * x + 2];
                out[3 * x + 1] = p[3 * x + 1];
                out[3 * x + 2] = p[3 * x];
            }
            break;
        case 32:
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* q = p + 4 * x;
                if (d_.photometric == 5) {
                    // Converts CMYK by scaling each inverted ink by the inverted black. Yellow 100
                    // with black 55 gives blue 155 * 200 / 255 = 121.
                    const int k = 255 - q[3];
                    out[3 * x] = std::uint8_t((255 - q[2]) * k / 255);
                    out[3 * x + 1] = std::uint8_t((255 - q[1]) * k / 255);
                    out[3 * x + 2] = std::uint8_t((255 - q[0]) * k / 255);
                } else {
                    out[3 * x] = q[2];
                    out[3 * x + 1] = q[1];
                    out[3 * x + 2] = q[0];
                    if (c.alpha_line)
                        c.alpha_line[x] = q[3];
                    alphaRow = true;
                }
            }
            break;
        case 48: {
            // Position of the more significant byte in a 16-bit sample. Keeping that byte reduces
            // the sample to 8 bits.
            const int high = gTiff.bigEndian ? 0 : 1;
            for (int x = 0; x < width; ++x) {
                out[3 * x] = p[6 * x + 4 + high];
                out[3 * x + 1] = p[6 * x + 2 + high];
                out[3 * x + 2] = p[6 * x + high];
            }
            break;
        }
        }
        put_line(y_);
        if (alphaRow)
            put_alpha_line(y_);
        advance();
    }

    // Called once a row has been stored or delivered. The decoders end their loops on complete_,
    // and the LZW decoder also ends a strip on rowsLeft_.
    void advance()
    {
        ++y_;
        --rowsLeft_;
        complete_ = y_ >= rowsTotal_;
    }

    const TiffDir& d_;
    bool raw_;
    bool ycc_ = false;
    bool planes_ = false;
    int rowsTotal_ = 0;
    int rowBytes_ = 0;
    std::vector<std::uint8_t> row_;
    std::vector<std::uint8_t> group_;
    int fill_ = 0;
    int y_ = 0;
    int gx_ = 0;
    int rowsLeft_ = INT_MAX;
    bool complete_ = false;
};

// Planar bilevel RGB: three planes become indexes into an eight-colour palette.
void combinePlanes(const TiffDir& d)
{
    ImgLoadContext& c = gImgContext;
    // The palette matches the index built below, with red worth 4, green 2 and blue 1. A pixel set
    // in the red and blue planes becomes index 5, which is 255, 0, 255.
    for (int i = 0; i < 8; ++i) {
        c.palette[i][0] = (i & 4) ? 255 : 0;
        c.palette[i][1] = (i & 2) ? 255 : 0;
        c.palette[i][2] = (i & 1) ? 255 : 0;
    }
    const std::size_t rowBytes = std::size_t(planeRowBytes(d));
    const std::size_t plane = rowBytes * std::size_t(d.height);
    for (int y = 0; y < d.height; ++y) {
        const std::uint8_t* r = gTiff.planes + rowBytes * std::size_t(y);
        for (int x = 0; x < d.width; ++x) {
            const int shift = 7 - x % 8;
            const std::size_t at = std::size_t(x / 8);
            // The same byte and bit position is read in each of the three planes, which lie a
            // fixed distance apart.
            c.bufptr[x] = std::uint8_t(4 * ((r[at] >> shift) & 1) + 2 * ((r[plane + at] >> shift) & 1) +
                                       ((r[2 * plane + at] >> shift) & 1));
        }
        put_line(y);
    }
}

void decodeTiffUncompressed(const TiffDir& d)
{
    TiffSink sink(d, true);
    const int rps = stripRows(d);
    const bool ycc = d.bits == 24 && d.photometric == 6;
    std::vector<std::uint8_t> bytes(std::size_t(sink.rowBytes()) + 8);
    while (!sink.complete()) {
        const int y = sink.row();
        // At the first row of a strip the stream jumps to that strip: with 16 rows per strip, row
        // 32 starts strip 2. YCbCr and planar data, or a file without a strip height, are read on
        // from where load_tiff placed the stream.
        if (!ycc && d.bits != 3 && rps > 0 && d.stripCount > 0 && y % rps == 0 && y / rps < d.stripCount)
            stream_seek(gTiff.strips[y / rps]);
        // Groups span several rows and do not line up with rowBytes, so this data is fed singly
        // until the sink is complete.
        if (ycc) {
            sink.feed(std::uint8_t(get_byte()));
            continue;
        }
        const int n = sink.rowBytes();
        // get_bytes may return fewer bytes at the end of the file; a partial row is an error.
        if (get_bytes(bytes.data(), n) < n)
            raise_error(IMGERR_DATA);
        for (int i = 0; i < n; ++i)
            sink.feed(bytes[std::size_t(i)]);
    }
}

// Hands out bits from the highest of each byte down. A byte is fetched only when a bit is needed,
// so the stream never runs ahead of the current byte.
class MsbBits {
public:
    void reset()
    {
        bits_ = 0;
        count_ = 0;
    }
    // Drops the rest of the current byte, so the next bit comes from a fresh one.
    void align() { count_ = 0; }
    int next()
    {
        if (count_ == 0) {
            bits_ = get_byte();
            count_ = 8;
        }
        --count_;
        return (bits_ >> count_) & 1;
    }

private:
    int bits_ = 0;
    int count_ = 0;
};

// ---- modified Huffman -------------------------------------------------------------

struct FaxCode {
    int length;
    int code;
    int run; // -1 for end of line
};

// Terminating codes 0..63 and make-up codes 64..1728 of each colour, then the
// make-up codes 1792..2560 both colours share.
const char* const kWhiteTerm[64] = {
    "00110101", "000111",   "0111",     "1000",     "1011",     "1100",     "1110",     "1111",
    "10011",    "10100",    "00111",    "01000",    "001000",   "000011",   "110100",   "110101",
    "101010",   "101011",   "0100111",  "0001100",  "0001000",  "0010111",  "0000011",  "0000100",
    "0101000",  "0101011",  "0010011",  "0100100",  "0011000",  "00000010", "00000011", "00011010",
    "00011011", "00010010", "00010011", "00010100", "00010101", "00010110", "00010111", "00101000",
    "00101001", "00101010", "00101011", "00101100", "00101101", "00000100", "00000101", "00001010",
    "00001011", "01010010", "01010011", "01010100", "01010101", "00100100", "00100101", "01011000",
    "01011001", "01011010", "01011011", "01001010", "01001011", "00110010", "00110011", "00110100"};
const char* const kWhiteMakeup[27] = {
    "11011",     "10010",     "010111",    "0110111",   "00110110",  "00110111",  "01100100",
    "01100101",  "01101000",  "01100111",  "011001100", "011001101", "011010010", "011010011",
    "011010100", "011010101", "011010110", "011010111", "011011000", "011011001", "011011010",
    "011011011", "010011000", "010011001", "010011010", "011000",    "010011011"};
const char* const kBlackTerm[64] = {
    "0000110111",   "010",          "11",           "10",           "011",          "0011",
    "0010",         "00011",        "000101",       "000100",       "0000100",      "0000101",
    "0000111",      "00000100",     "00000111",     "000011000",    "0000010111",   "0000011000",
    "0000001000",   "00001100111",  "00001101000",  "00001101100",  "00000110111",  "00000101000",
    "00000010111",  "00000011000",  "000011001010", "000011001011", "000011001100", "000011001101",
    "000001101000", "000001101001", "000001101010", "000001101011", "000011010010", "000011010011",
    "000011010100", "000011010101", "000011010110", "000011010111", "000001101100", "000001101101",
    "000011011010", "000011011011", "000001010100", "000001010101", "000001010110", "000001010111",
    "000001100100", "000001100101", "000001010010", "000001010011", "000000100100", "000000110111",
    "000000111000", "000000100111", "000000101000", "000001011000", "000001011001", "000000101011",
    "000000101100", "000001011010", "000001100110", "000001100111"};
const char* const kBlackMakeup[27] = {
    "0000001111",    "000011001000",  "000011001001",  "000001011011",  "000000110011",  "000000110100",
    "000000110101",  "0000001101100", "0000001101101", "0000001001010", "0000001001011", "0000001001100",
    "0000001001101", "0000001110010", "0000001110011", "0000001110100", "0000001110101", "0000001110110",
    "0000001110111", "0000001010010", "0000001010011", "0000001010100", "0000001010101", "0000001011010",
    "0000001011011", "0000001100100", "0000001100101"};
const char* const kSharedMakeup[13] = {"00000001000",  "00000001100",  "00000001101",  "000000010010", "000000010011",
                                       "000000010100", "000000010101", "000000010110", "000000010111", "000000011100",
                                       "000000011101", "000000011110", "000000011111"};

std::vector<FaxCode> faxTable(bool white)
{
    std::vector<FaxCode> t;
    const auto add = [&](const char* bits, int run) {
        int code = 0;
        const int length = int(std::strlen(bits));
        for (int i = 0; i < length; ++i)
            code = 2 * code + (bits[i] - '0');
        t.push_back({length, code, run});
    };
    for (int i = 0; i < 64; ++i)
        add(white ? kWhiteTerm[i] : kBlackTerm[i], i);
    // Make-up runs are multiples of 64, so index 0 is 64 and index 26 is 1728. The shared codes
    // carry on from 1792 to 2560.
    for (int i = 0; i < 27; ++i)
        add(white ? kWhiteMakeup[i] : kBlackMakeup[i], 64 * (i + 1));
    for (int i = 0; i < 13; ++i)
        add(kSharedMakeup[i], 1792 + 64 * i);
    add("000000000001", -1);
    // readFaxCode walks the table forward as its code grows and relies on the entries being
    // ordered by length.
    std::stable_sort(t.begin(), t.end(), [](const FaxCode& a, const FaxCode& b) { return a.length < b.length; });
    return t;
}

// The next code of the colour: its run, or -1 for end of line. False when the
// bits match no code.
bool readFaxCode(MsbBits& in, const std::vector<FaxCode>& table, int& run)
{
    int code = 0, length = 0, zeros = 0;
    std::size_t i = 0;
    for (;;) {
        const int bit = in.next();
        code = 2 * code + bit;
        ++length;
        zeros = bit ? zeros : zeros + 1;
        // An end of line may be preceded by any number of extra zero bits.
        if (bit && zeros >= 11 && length >= 12) {
            run = -1;
            return true;
        }
        if (bit)
            zeros = 0;
        // The index only moves forward, so entries shorter than the bits read so far are not
        // looked at again.
        while (i < table.size() && table[i].length < length)
            ++i;
        for (std::size_t j = i; j < table.size() && table[j].length == length; ++j) {
            if (table[j].code == code && table[j].run >= 0) {
                run = table[j].run;
                return true;
            }
        }
        // The longest code has 13 bits, so more bits without a match are invalid. If they were
        // zeros throughout, this may still be the lead-in of an end of line and reading goes on.
        if (length > 13 && zeros < length)
            return false;
    }
}

// Fax white is bit value 0 as in every other bilevel row: photometric 0
// (white is zero) then shows it white, photometric 1 black.
bool decodeFaxRow(MsbBits& in, const TiffDir& d, const std::vector<FaxCode>& white,
                  const std::vector<FaxCode>& black)
{
    std::uint8_t* line = gImgContext.bufptr;
    const auto fill = [&](int x, int n, bool isWhite) {
        // Writes palette indexes, one byte per pixel: with photometric 0 white becomes 1 and black
        // 0, otherwise the reverse.
        std::memset(line + x, (isWhite ? 0 : 1) ^ (d.photometric == 0 ? 1 : 0), std::size_t(n));
    };
    // Rows start on a byte boundary, so bits left over from the row before are padding.
    in.align();
    int x = 0;
    // A row opens with a white run; one that starts black has a white run of length 0 first.
    bool isWhite = true;
    while (x < d.width) {
        int total = 0;
        bool makeup = false;
        for (;;) {
            int run = 0;
            if (!readFaxCode(in, isWhite ? white : black, run))
                return false;
            if (run < 0) {
                // An early end of line fills what is left of the row with the colour whose run was
                // due.
                fill(x, d.width - x, isWhite);
                return true;
            }
            total += run;
            // A run below 64 completes the length. 100 pixels are coded as make-up 64 plus 36, and
            // exactly 64 as make-up 64 plus 0. A second make-up code in one run is refused.
            if (run < 64)
                break;
            if (makeup)
                return false;
            makeup = true;
        }
        // Checked before filling, since the fill would otherwise write past the row.
        if (total > d.width - x)
            return false;
        fill(x, total, isWhite);
        x += total;
        isWhite = !isWhite;
    }
    return true;
}

void decodeFax(const TiffDir& d)
{
    const std::vector<FaxCode> white = faxTable(true), black = faxTable(false);
    const int rps = stripRows(d);
    MsbBits in;
    int y = 0;
    for (int k = 0; k < d.stripCount && y < d.height; ++k) {
        stream_seek(gTiff.strips[k]);
        // Bits still held belong to the previous strip and would corrupt the first code after the
        // seek.
        in.reset();
        for (int i = 0; i < rps && y < d.height; ++i, ++y) {
            if (!decodeFaxRow(in, d, white, black))
                raise_error(IMGERR_DATA);
            put_line(y);
        }
    }
}

// ---- LZW and PackBits -------------------------------------------------------------

struct TiffLzw {
    std::int16_t prefix[4096];
    std::uint8_t suffix[4096];
    std::uint8_t first[4096];
    std::uint8_t stack[4097];
};

// Decodes one strip into the sink; false on a code that cannot be valid.
bool decodeLzwStrip(TiffLzw& t, TiffSink& sink)
{
    std::uint32_t bits = 0;
    // Codes 0 to 255 are single bytes, 256 clears the table and 257 ends the strip, so new strings
    // start at 258. prev is -1 when there is no previous code.
    int count = 0, width = 9, next = 258, prev = -1;
    const auto readCode = [&]() {
        while (count < width) {
            // Codes are packed highest bit first. At most 19 bits are needed at once, so older
            // bits shifted out of the 32 have already been used.
            bits = (bits << 8) | std::uint32_t(get_byte());
            count += 8;
        }
        count -= width;
        return int((bits >> count) & ((1u << width) - 1));
    };
    const auto emit = [&](int code) {
        int sp = 0;
        // The chain yields the string from its last byte to its first, so it is stacked and then
        // fed in reverse.
        for (int c = code; c >= 0 && sp < 4097; c = t.prefix[c])
            t.stack[sp++] = t.suffix[c];
        while (sp > 0 && !sink.complete())
            sink.feed(t.stack[--sp]);
    };
    for (int i = 0; i < 256; ++i) {
        t.prefix[i] = -1;
        t.suffix[i] = t.first[i] = std::uint8_t(i);
    }
    while (!sink.complete() && sink.rowsLeft() > 0) {
        const int code = readCode();
        if (code == 257)
            return true;
        if (code == 256) {
            width = 9;
            next = 258;
            prev = -1;
            continue;
        }
        // A code equal to next is legal, as it names the string about to be added; a larger one is
        // not. Right after a clear there is no previous string, so only a single byte is valid.
        if (code > next || (prev < 0 && code >= 256))
            return false;
        // The entry is added before the code is emitted, because the code may refer to it. After
        // byte 65, code 258 arrives while next is 258: it becomes 65 plus its own first byte and
        // emits 65 65. A full table takes no more entries until a clear.
        if (prev >= 0 && next < 4096) {
            // The new string is the previous one plus the first byte of this.
            t.prefix[next] = std::int16_t(prev);
            t.first[next] = t.first[prev];
            t.suffix[next] = code == next ? t.first[prev] : t.first[code];
            ++next;
            // TIFF widens codes one entry early: once next reaches 511, the following code is read
            // with 10 bits, not 9. The width stops at 12.
            if (next + 1 >= (1 << width) && width < 12)
                ++width;
        }
        emit(code);
        prev = code;
    }
    return true;
}

void decodeLzw(const TiffDir& d)
{
    if (d.bits == 48)
        return; // not decoded: the image stays black
    // One element in a vector keeps the large tables off the call stack.
    std::vector<TiffLzw> table(1);
    TiffSink sink(d, false);
    const int rps = stripRows(d);
    for (int k = 0; k < d.stripCount && !sink.complete(); ++k) {
        stream_seek(gTiff.strips[k]);
        // For planar data the rows per strip do not limit the strip, so each one runs to its end
        // code.
        sink.startStrip(d.bits == 3 ? 0 : rps);
        if (!decodeLzwStrip(table[0], sink)) {
            // Without a known strip height a bad code ends decoding quietly and keeps the rows
            // delivered so far; otherwise it is an error.
            if (rps != 0)
                raise_error(IMGERR_DATA);
            return;
        }
    }
}

void decodePackBits(const TiffDir& d)
{
    if (d.stripCount > 0)
        stream_seek(gTiff.strips[0]);
    TiffSink sink(d, false);
    while (!sink.complete()) {
        const int n = get_byte();
        // A count n below 128 is followed by n + 1 literal bytes. Above 128 the next byte repeats
        // 257 - n times, so 254 means 3 copies. 128 itself does nothing.
        if (n < 128) {
            for (int i = 0; i <= n; ++i)
                sink.feed(std::uint8_t(get_byte()));
        } else if (n > 128) {
            const auto v = std::uint8_t(get_byte());
            for (int i = 0; i < 257 - n; ++i)
                sink.feed(v);
        }
    }
}

} // namespace

int load_tiff(int pass)
{
    TiffState& s = gTiff;
    if (pass < 0) {
        free_and_clear(&s.strips);
        free_and_clear(&s.planes);
        return 1;
    }
    free_and_clear(&s.strips);
    // Allocated at full size before the directory is read, because tag 273 writes straight into
    // it.
    alloc_zeroed(&s.strips, kMaxStrips * sizeof(std::uint32_t));
    // The subsampling lives outside TiffDir, so readDirectory does not reset it.
    s.subH = s.subV = 1;
    bool found = false;
    for (const std::int64_t base : {0, 64, 128})
        if ((found = headerAt(base)))
            break;
    if (!found)
        raise_error(IMGERR_FORMAT);
    // headerAt leaves the stream just past the 4-byte header, where the offset of the first
    // directory stands.
    const std::uint32_t first = get_dword();
    set_gray_palette(8);
    readDirectory(first);
    if (pass == 0)
        return 1;

    // Only the first page is decoded; later directories are never read, so
    // they cannot fail a file whose first page is sound.
    const TiffDir& d = s.dir;
    if (d.bits == 3) {
        free_and_clear(&s.planes);
        // Three bilevel planes of full height, matching the row count the sink stores. The size
        // depends on the directory, so this cannot come earlier.
        alloc_zeroed(&s.planes, 3 * std::size_t(planeRowBytes(d)) * std::size_t(d.height));
    }
    // Gives decoders that do not seek for themselves their starting point at the first strip.
    if (d.stripCount > 0)
        stream_seek(s.strips[0]);
    switch (d.compression) {
    case 1:
        decodeTiffUncompressed(d);
        break;
    case 2:
        if (d.bits == 1)
            decodeFax(d);
        break;
    case 5:
        decodeLzw(d);
        break;
    case 32773:
        decodePackBits(d);
        break;
    }
    // The planes hold complete data only after decoding, so merging them into rows comes last.
    if (d.bits == 3)
        combinePlanes(d);
    return 1;
}

} // namespace moimglib
