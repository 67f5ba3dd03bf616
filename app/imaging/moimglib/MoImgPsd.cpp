// Older PSD loader: the merged image of a version-1 document with 1 to 8
// bits per channel, raw or run-length, in every colour mode but 16-bit and
// large documents. The channel after the colour channels becomes the alpha.

#include "app/imaging/moimglib/MoImgLib.h"
#include "app/imaging/moimglib/MoImgLoader.h"

#include <algorithm>
#include <vector>

namespace moimglib {

namespace {

enum PsdMode { kBitmap = 0, kGray = 1, kIndexed = 2, kRgb = 3, kCmyk = 4, kMulti = 7, kDuotone = 8, kLab = 9 };

struct PsdHeader {
    int channels = 0, height = 0, width = 0, bits = 0, mode = 0;
    int compression = 0;
    int colorDepth = 0;     // depth of the colour data
    int colorChannels = 0;  // channels holding colour; the next one is alpha
    int depth = 0;          // depth registered for the image
    bool expandIndexes = false; // one-byte colour data in a 24-bit image
};

PsdHeader gPsd;
std::uint32_t* gByteCounts = nullptr;

void readPsdHeader(PsdHeader& h)
{
    ImgLoadContext& c = gImgContext;
    h = PsdHeader{};
    if (get_dword() != 0x38425053) // "8BPS"
        raise_error(IMGERR_FORMAT);
    if (get_word() != 1)
        raise_error(IMGERR_FORMAT);
    for (int i = 0; i < 6; ++i)
        get_byte();
    h.channels = int(get_word());
    vcheck(1, h.channels, 16);
    const std::uint32_t height = get_dword(), width = get_dword();
    if (height < 1 || height > 30000 || width < 1 || width > 30000)
        raise_error(IMGERR_FORMAT);
    h.height = int(height);
    h.width = int(width);
    h.bits = int(get_word());
    vcheck(1, h.bits, 8);
    h.mode = int(get_word());

    const std::uint32_t colorData = get_dword();
    if (colorData == 768) {
        std::uint8_t table[768];
        for (std::uint8_t& b : table)
            b = std::uint8_t(get_byte());
        for (int i = 0; i < 256; ++i) {
            c.palette[i][0] = table[i];
            c.palette[i][1] = table[256 + i];
            c.palette[i][2] = table[512 + i];
        }
    } else {
        stream_seek(stream_tell() + colorData);
    }
    for (int skipped = 0; skipped < 2; ++skipped) { // image resources, layers and masks
        const std::uint32_t length = get_dword();
        stream_seek(stream_tell() + length);
    }
    h.compression = int(get_word());
    if (h.compression != 0 && h.compression != 1)
        raise_error(IMGERR_FORMAT);

    switch (h.mode) {
    case kBitmap:
        h.colorDepth = 1;
        h.colorChannels = 1;
        c.palette[0][0] = c.palette[0][1] = c.palette[0][2] = 255;
        c.palette[1][0] = c.palette[1][1] = c.palette[1][2] = 0;
        break;
    case kGray:
    case kIndexed:
    case kDuotone:
        h.colorDepth = h.bits;
        h.colorChannels = 1;
        break;
    case kMulti:
        h.colorDepth = 8;
        h.colorChannels = 1;
        break;
    case kRgb:
    case kLab:
        if (h.channels < 3)
            raise_error(IMGERR_FORMAT);
        h.colorDepth = 24;
        h.colorChannels = 3;
        break;
    case kCmyk:
        if (h.channels < 4)
            raise_error(IMGERR_FORMAT);
        h.colorDepth = 24;
        h.colorChannels = 4;
        break;
    default:
        raise_error(IMGERR_FORMAT);
    }
    // A one-channel-colour document with an extra channel becomes a 24-bit
    // image so that the channel can be per-pixel alpha; its indexes are then
    // expanded through the palette.
    h.expandIndexes = h.colorDepth <= 8 && h.channels >= 2;
    h.depth = h.expandIndexes ? 24 : h.colorDepth;
}

// One decoded row of channel ch goes into the image (or the alpha rows).
void storeRow(const PsdHeader& h, int ch, int y, const std::uint8_t* row)
{
    ImgLoadContext& c = gImgContext;
    const int width = h.width;
    if (ch == h.colorChannels) {
        if (std::uint8_t* alpha = alpha_line_adr(y))
            std::copy(row, row + width, alpha);
        return;
    }
    std::uint8_t* line = image_line_adr(y);
    if (h.colorChannels == 1) {
        for (int x = 0; x < width; ++x) {
            const int index = h.mode == kBitmap ? (row[x / 8] >> (7 - x % 8)) & 1 : row[x];
            if (h.expandIndexes) {
                line[3 * x] = c.palette[index][2];
                line[3 * x + 1] = c.palette[index][1];
                line[3 * x + 2] = c.palette[index][0];
            } else {
                line[x] = std::uint8_t(index);
            }
        }
    } else if (h.mode == kCmyk && ch == 3) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = line + 3 * x;
            const int k = row[x];
            const int cyan = p[0], magenta = p[1], yellow = p[2];
            p[0] = std::uint8_t(yellow * k / 255);
            p[1] = std::uint8_t(magenta * k / 255);
            p[2] = std::uint8_t(cyan * k / 255);
        }
    } else {
        const int byte = h.mode == kCmyk ? ch : 2 - ch;
        for (int x = 0; x < width; ++x)
            line[3 * x + byte] = row[x];
    }
}

// Bytes of one stored row of channel ch: packed bits for the colour of a
// Bitmap document, a byte a pixel otherwise (its alpha too).
int rowLength(const PsdHeader& h, int ch)
{
    return h.mode == kBitmap && ch < h.colorChannels ? (h.width + 7) / 8 : h.width;
}

// A row the file does not hold whole is data that ended early.
void decodeRaw(const PsdHeader& h, int channels)
{
    std::vector<std::uint8_t> row(std::size_t(h.width));
    for (int ch = 0; ch < channels; ++ch) {
        const int length = rowLength(h, ch);
        for (int y = 0; y < h.height; ++y) {
            if (get_bytes(row.data(), length) < length)
                raise_error(IMGERR_DATA);
            storeRow(h, ch, y, row.data());
        }
    }
}

void decodePsdRle(const PsdHeader& h, int channels)
{
    const std::size_t total = std::size_t(h.channels) * std::size_t(h.height);
    free_and_clear(&gByteCounts);
    alloc_zeroed(&gByteCounts, total * sizeof(std::uint32_t));
    for (std::size_t i = 0; i < total; ++i)
        gByteCounts[i] = get_word();
    std::vector<std::uint8_t> row(std::size_t(h.width));
    std::int64_t pos = stream_tell();
    for (int ch = 0; ch < channels; ++ch) {
        const int length = rowLength(h, ch);
        for (int y = 0; y < h.height; ++y) {
            stream_seek(pos);
            const std::int64_t count = gByteCounts[std::size_t(ch) * std::size_t(h.height) + std::size_t(y)];
            pos += count;
            std::fill(row.begin(), row.end(), 0);
            int filled = 0;
            std::int64_t used = 0;
            while (filled < length && used < count) {
                const int n = get_byte();
                ++used;
                if (n < 128) {
                    for (int i = 0; i <= n && used < count; ++i, ++used) {
                        const int v = get_byte();
                        if (filled < length)
                            row[std::size_t(filled++)] = std::uint8_t(v);
                    }
                } else if (n > 128) {
                    const int v = get_byte();
                    ++used;
                    for (int i = 0; i < 257 - n && filled < length; ++i)
                        row[std::size_t(filled++)] = std::uint8_t(v);
                }
            }
            storeRow(h, ch, y, row.data());
        }
    }
}

} // namespace

int load_psd(int pass)
{
    if (pass < 0) {
        free_and_clear(&gByteCounts);
        return 1;
    }
    stream_set_byte_order(1);
    stream_set_base(0);
    set_gray_palette(8);
    PsdHeader& h = gPsd;
    readPsdHeader(h);
    set_image_size(h.width, h.height, h.depth, 0);
    if (h.channels > h.colorChannels)
        request_alpha();
    if (pass == 0)
        return 1;
    const int channels = h.colorChannels + (gImgContext.has_alpha ? 1 : 0);
    if (h.compression == 0)
        decodeRaw(h, channels);
    else
        decodePsdRle(h, channels);
    return 1;
}

} // namespace moimglib
