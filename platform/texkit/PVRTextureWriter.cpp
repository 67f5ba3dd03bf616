// PVR v3 and v2 (legacy) file images of a texture.

#include "platform/rtl/MoAtomicFile.h"
#include "platform/texkit/LegacyFormat.h"
#include "platform/texkit/PVRFileHeader.h"
#include "platform/texkit/PVRTexture.h"
#include "platform/texkit/TexKitError.h"

namespace texkit {

namespace {

// Writes little-endian whatever the host; out must already reach to at + 4 bytes.
void putWord(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// Bit masks of an uncompressed format's red, green, blue and alpha in its
// pixel word (first channel in the top bits); zeros for compressed data.
void channelMasks(PixelType type, uint32_t masks[4])
{
    masks[0] = masks[1] = masks[2] = masks[3] = 0;
    if (isCompressed(type))
        return;
    // The widths are summed first so that the first channel can start at the top. For 5-6-5 RGB,
    // shift goes 16, 11, 5, 0 and the masks are 0xf800, 0x07e0 and 0x001f.
    int shift = 0;
    for (int c = 0; c < 4; ++c)
        shift += int(type >> (32 + 8 * c) & 0xff);
    for (int c = 0; c < 4; ++c) {
        const int bits = int(type >> (32 + 8 * c) & 0xff);
        if (bits == 0)
            break;
        shift -= bits;
        // Built in 64 bits, because shifting a 32-bit 1 by 32 for a channel of that width would be
        // undefined. Names other than r, g, b and a use up their bits but get no mask.
        const uint32_t mask = uint32_t(((uint64_t(1) << bits) - 1) << shift);
        switch (char(type >> (8 * c))) {
        case 'r': masks[0] = mask; break;
        case 'g': masks[1] = mask; break;
        case 'b': masks[2] = mask; break;
        case 'a': masks[3] = mask; break;
        default: break;
        }
    }
}

bool hasAlphaChannel(PixelType type)
{
    if (isCompressed(type))
        return type == PVRTC_2bpp_RGBA || type == PVRTC_4bpp_RGBA || type == ETC2_RGBA || type == ETC2_RGB_A1;
    for (int c = 0; c < 4; ++c)
        if (char(type >> (8 * c)) == 'a')
            return true;
    return false;
}

}  // namespace

std::vector<uint8_t> CPVRTexture::fileImage() const
{
    const bool oriented = getOrientation(AxisX) || getOrientation(AxisY) || getOrientation(AxisZ);
    // One metadata block: 12 bytes of FourCC, key and size, then 3 bytes for the axes. With no
    // orientation set, the pixels follow the header directly.
    const uint32_t metadata = oriented ? 15 : 0;
    std::vector<uint8_t> out(kPVRHeaderSize + metadata);
    // The order has to match readV3(): low half of the pixel type before the high half, height
    // before width, and the metadata size last, at byte 48.
    const uint32_t words[13] = {kPVR3Version,      0,
                                uint32_t(getPixelType()), uint32_t(getPixelType() >> 32),
                                getColourSpace(),  getChannelType(),
                                getHeight(),       getWidth(),
                                getDepth(),        getNumArrayMembers(),
                                getNumFaces(),     getNumMIPLevels(),
                                metadata};
    for (size_t i = 0; i < 13; ++i)
        putWord(out, 4 * i, words[i]);
    if (oriented) {
        putWord(out, 52, kPVR3Version);
        putWord(out, 56, 3);  // key: orientation
        putWord(out, 60, 3);
        // Each byte is 0 or the flag of its axis (1, 2 or 4); readMetadata() tests only for
        // nonzero.
        out[64] = uint8_t(getOrientation(AxisX));
        out[65] = uint8_t(getOrientation(AxisY));
        out[66] = uint8_t(getOrientation(AxisZ));
    }
    out.insert(out.end(), data_.begin(), data_.end());
    return out;
}

std::vector<uint8_t> CPVRTexture::legacyFileImage() const
{
    uint32_t code = 0;
    // The header written below has no field for depth, and no cube flag is set, so volumes and
    // cube maps are refused.
    if (!legacyCode(getPixelType(), code) || getNumFaces() != 1 || getDepth() != 1)
        throw Error("a PVR v2 file cannot hold this texture");
    FormatGeometry geometry;
    formatGeometry(getPixelType(), geometry);
    uint32_t flags = code;
    if (getNumMIPLevels() > 1)
        flags |= LegacyFlagMipMaps;
    if (hasAlphaChannel(getPixelType()))
        flags |= LegacyFlagAlpha;
    // readLegacy() turns this bit back into OrientUp. The flags word has no bit for x or z, so
    // those orientations are not recorded.
    if (getOrientation(AxisY))
        flags |= LegacyFlagVerticalFlip;
    uint32_t masks[4];
    channelMasks(getPixelType(), masks);
    std::vector<uint8_t> out(kPVRHeaderSize);
    // Word 11 falls at byte 44, where readPVRFileHeader() looks for the v2 mark.
    const uint32_t words[13] = {uint32_t(kPVRHeaderSize), getHeight(), getWidth(), getNumMIPLevels() - 1, flags,
                                uint32_t(data_.size()), geometry.bitsPerPixel, masks[0], masks[1], masks[2],
                                masks[3], kPVR2Magic, getNumArrayMembers()};
    for (size_t i = 0; i < 13; ++i)
        putWord(out, 4 * i, words[i]);
    out.insert(out.end(), data_.begin(), data_.end());
    return out;
}

// Whole or not at all: a failed write leaves no half texture, and an
// earlier file of the name as it was.
bool CPVRTexture::saveFile(const std::string& filePath) const
{
    const std::vector<uint8_t> image = fileImage();
    return MoWriteWholeFile(filePath, image.data(), image.size(), MoWriteTarget::userOutput);
}

bool CPVRTexture::saveFileLegacyPVR(const std::string& filePath, uint32_t) const
{
    // An Error for a texture v2 cannot hold leaves here before the target file is touched; a false
    // result reports a failed write.
    const std::vector<uint8_t> image = legacyFileImage();
    return MoWriteWholeFile(filePath, image.data(), image.size(), MoWriteTarget::userOutput);
}

}  // namespace texkit
