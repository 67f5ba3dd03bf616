// Conversion of every level, surface and face to 8-bit RGBA, and from it to
// PVRTC and packed 16-bit formats.

#include "platform/texkit/EtcDecoder.h"
#include "platform/texkit/PVRTexture.h"
#include "platform/texkit/PackedPixels.h"
#include "platform/texkit/PvrtcDecoder.h"
#include "platform/texkit/PvrtcEncoder.h"
#include "platform/texkit/TexKitError.h"

#include <cstring>
#include <optional>

namespace texkit {

namespace {

// Uncompressed data of up to four unsigned channels of at most 8 bits. When
// every channel has 8 bits they lie in memory in channel order; otherwise
// the pixel is one 8-, 16- or 32-bit word with the first channel in its top
// bits.
class ChannelUnpacker {
public:
    // Reads the layout out of the 64-bit type: four name bytes from the low end, and the width of
    // channel c in byte c of the high half. The first zero name ends the list, so strchr is never
    // asked for the terminator, which it would find.
    ChannelUnpacker(PixelType type, uint32_t channelType, bool bigEndian) : bigEndian_(bigEndian)
    {
        if (channelType != UnsignedByteNorm && channelType != UnsignedByte &&
            channelType != UnsignedShortNorm && channelType != UnsignedShort &&
            channelType != UnsignedIntegerNorm && channelType != UnsignedInteger)
            throw Error("unsupported channel type");
        bool allBytes = true;
        for (int c = 0; c < 4; ++c) {
            const char name = char(type >> (8 * c));
            const int bits = int(type >> (32 + 8 * c) & 0xff);
            if (name == 0)
                break;
            if (bits < 1 || bits > 8 || !std::strchr("rgbalx", name))
                throw Error("unsupported uncompressed pixel format");
            names_[count_] = name;
            bits_[count_++] = bits;
            totalBits_ += bits;
            allBytes = allBytes && bits == 8;
        }
        packed_ = !allBytes;
        // Byte channels may add up to 8, 16, 24 or 32 bits; packed ones have to fill a word
        // exactly. 5-6-5 passes with 16 bits, while 5-5-5 without a padding channel fails with 15.
        if (count_ == 0 || (packed_ ? totalBits_ != 8 && totalBits_ != 16 && totalBits_ != 32
                                    : totalBits_ % 8 != 0))
            throw Error("unsupported uncompressed pixel format");
    }

    size_t bytesPerPixel() const { return size_t(totalBits_) / 8; }

    void unpack(const uint8_t* src, size_t pixels, uint8_t* rgba) const
    {
        for (size_t i = 0; i < pixels; ++i, src += bytesPerPixel(), rgba += 4) {
            // Channels the format lacks keep these defaults, black and opaque.
            rgba[0] = rgba[1] = rgba[2] = 0;
            rgba[3] = 255;
            uint32_t word = 0;
            // The byte for bits 0..7 is the first in little-endian data and the last in big-endian
            // data.
            if (packed_)
                for (size_t b = 0; b < bytesPerPixel(); ++b)
                    word |= uint32_t(src[bigEndian_ ? bytesPerPixel() - 1 - b : b]) << (8 * b);
            // shift walks down from the top of the word: 5-6-5 gives 11, 5 and 0.
            int shift = totalBits_;
            for (int c = 0; c < count_; ++c) {
                shift -= bits_[c];
                const uint32_t max = (1u << bits_[c]) - 1;
                const uint32_t raw = packed_ ? word >> shift & max : src[c];
                // Rounded scaling to the full byte: 16 in a 5-bit channel becomes (4080 + 15) / 31
                // = 132, and an 8-bit value comes out unchanged.
                const uint8_t v = uint8_t((raw * 255 + max / 2) / max);
                switch (names_[c]) {
                case 'r': rgba[0] = v; break;
                case 'g': rgba[1] = v; break;
                case 'b': rgba[2] = v; break;
                case 'a': rgba[3] = v; break;
                case 'l': rgba[0] = rgba[1] = rgba[2] = v; break;
                // An 'x' channel takes up its bits but writes nothing.
                default: break;
                }
            }
        }
    }

private:
    char names_[4] = {};
    int bits_[4] = {};
    int count_ = 0;
    int totalBits_ = 0;
    bool packed_ = false;
    bool bigEndian_;
};

// Decodes the 4x4 blocks of one ETC slice, cropping the padded edge blocks.
void decodeEtc(PixelType type, const uint8_t* src, uint32_t width, uint32_t height, uint8_t* rgba)
{
    const bool withAlpha = type == ETC2_RGBA;
    const bool punchThrough = type == ETC2_RGB_A1;
    uint8_t block[16 * 4];
    for (uint32_t by = 0; by < (height + 3) / 4; ++by) {
        for (uint32_t bx = 0; bx < (width + 3) / 4; ++bx) {
            // An ETC2_RGBA block is 16 bytes, alpha half first and colour half second; the other
            // formats here use 8 bytes.
            if (withAlpha) {
                etc::decodeColourBlock(src + 8, block, false);
                etc::decodeAlphaBlock(src, block);
                src += 16;
            } else {
                etc::decodeColourBlock(src, block, punchThrough);
                src += 8;
            }
            // A slice 6 pixels wide has two blocks across and takes two columns from the second.
            for (uint32_t y = 0; y < 4 && by * 4 + y < height; ++y)
                for (uint32_t x = 0; x < 4 && bx * 4 + x < width; ++x)
                    std::memcpy(rgba + ((size_t(by) * 4 + y) * width + bx * 4 + x) * 4,
                                block + (y * 4 + x) * 4, 4);
        }
    }
}

}  // namespace

// Runs convert once per depth slice of each level and hands it the source and target position of
// that slice. target has to describe the same dimensions, levels and faces as this texture, since
// the loops count by this texture while the buffer is sized by target. dst advances through the
// whole buffer without being reset, so the levels follow one another without gaps.
template <typename Convert>
std::vector<uint8_t> CPVRTexture::convertSlices(const CPVRTextureHeader& target, Convert convert)
{
    std::vector<uint8_t> out(target.getDataSize());
    uint8_t* dst = out.data();
    const size_t copies = size_t(getNumArrayMembers()) * getNumFaces();
    for (uint32_t level = 0; level < getNumMIPLevels(); ++level) {
        const uint32_t w = getWidth(level), h = getHeight(level), d = getDepth(level);
        const size_t from = getDataSize(int32_t(level), false, false) / d;
        const size_t to = target.getDataSize(int32_t(level), false, false) / d;
        const uint8_t* src = static_cast<const uint8_t*>(getDataPtr(level));
        for (size_t slice = 0; slice < copies * d; ++slice, src += from, dst += to)
            convert(src, from, w, h, dst);
    }
    return out;
}

// Decodes when the target is 8-bit RGBA and passes other targets to encode. Failures leave as
// exceptions, so the result is true whenever the call returns.
bool CPVRTexture::Transcode(PixelType pixelType, uint32_t channelType, uint32_t colourSpace,
                            uint32_t quality, bool dither)
{
    if (pixelType != PVRStandard8PixelType || channelType != UnsignedByteNorm) {
        encode(pixelType, channelType);
        return true;
    }
    const PixelType source = getPixelType();
    // The PVRTC formats are the values 0 to 3, so one comparison covers them.
    const bool blocks = source == ETC1 || source == ETC2_RGB || source == ETC2_RGBA ||
                        source == ETC2_RGB_A1 || source <= PVRTC_4bpp_RGBA;
    std::optional<ChannelUnpacker> unpacker;
    if (!isCompressed(source))
        unpacker.emplace(source, getChannelType(), bigEndian_);
    else if (!blocks)
        throw Error("unsupported compressed pixel format");

    // The new format goes on a copy, because convertSlices still measures the source by this
    // texture's own format; that one changes after the conversion.
    CPVRTextureHeader target = getHeader();
    target.setPixelFormat(pixelType, channelType);
    // data_ is replaced once convertSlices has returned, so if a decoder throws, the old data and
    // format both remain.
    data_ = convertSlices(target, [&](const uint8_t* src, size_t bytes, uint32_t w, uint32_t h, uint8_t* dst) {
        if (unpacker)
            unpacker->unpack(src, size_t(w) * h, dst);
        else if (source <= PVRTC_4bpp_RGBA)
            pvrtc::decode(src, bytes, w, h, source <= PVRTC_2bpp_RGBA, dst);
        else
            decodeEtc(source, src, w, h, dst);
    });
    setPixelFormat(pixelType, channelType);
    return true;
}

// A texture in another format needs a Transcode to PVRStandard8PixelType before it can be encoded.
void CPVRTexture::encode(PixelType pixelType, uint32_t channelType)
{
    const bool pvrtc = pixelType <= PVRTC_4bpp_RGBA;
    if (getPixelType() != PVRStandard8PixelType || getChannelType() != UnsignedByteNorm)
        throw Error("this kit encodes from 8-bit RGBA only");
    if (!pvrtc && !isPacked16(pixelType))
        throw Error("this kit encodes to PVRTC and packed 16-bit formats only");
    CPVRTextureHeader target = getHeader();
    target.setPixelFormat(pixelType, channelType);
    // For PVRTC, a level with a side that is no power of two throws out of this call before data_
    // changes.
    data_ = convertSlices(target, [&](const uint8_t* src, size_t, uint32_t w, uint32_t h, uint8_t* dst) {
        if (pvrtc)
            pvrtc::encode(src, w, h, pixelType <= PVRTC_2bpp_RGBA, dst);
        else
            packPixels16(pixelType, src, size_t(w) * h, dst);
    });
    setPixelFormat(pixelType, channelType);
}

}  // namespace texkit
