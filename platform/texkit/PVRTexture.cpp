/*
 * Turns PVR v2 and v3 file images into one memory layout and edits the pixels held there. Both
 * loading constructors go through load(), which parses the fixed header, applies orientation
 * metadata, cuts the level count to what the data holds, then copies, reorders or untwiddles the
 * pixels. The inherited header and data_ must stay in step: getDataPtr() computes offsets from the
 * header alone, so a change of format or level count has to change data_ too.
 * requiredImageLength() shares the header parser but turns its errors into 0.
 */
#include "platform/texkit/PVRTexture.h"

#include "platform/rtl/MoFileRead.h"
#include "platform/texkit/LegacyFormat.h"
#include "platform/texkit/PVRFileHeader.h"
#include "platform/texkit/PvrtcDecoder.h"
#include "platform/texkit/TexKitError.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace texkit {

namespace {

// Assembles the value byte by byte, so the pointer needs no alignment and the host's byte order
// does not matter. The casts keep a high byte of 0x80 or more out of an int's sign bit. File bytes
// 03 52 56 50 (hex) read little-endian give 0x50565203, which marks a big-endian v3 file.
uint32_t word(const uint8_t* p, bool bigEndian)
{
    return bigEndian ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
                     : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

PVRFileHeader readLegacy(const uint8_t* p)
{
    PVRFileHeader file;
    file.legacy = true;
    const uint32_t headerSize = word(p, false);
    const uint32_t height = word(p + 4, false), width = word(p + 8, false);
    const uint32_t flags = word(p + 16, false);
    // Pixels start at headerSize, so a value under 52 would place them inside the header fields.
    // Larger values pass here, and load() compares them with the image length.
    if (headerSize < kPVRHeaderSize)
        throw Error("PVR v2 header size below 52");
    // Has to be tested on the raw words, because getWidth() and getHeight() report a side of 0 as
    // 1.
    if (width == 0 || height == 0)
        throw Error("PVR v2 texture without pixels");
    if (flags & LegacyFlagVolume)
        throw Error("PVR v2 volume textures are not supported");
    PixelType type;
    uint32_t channelType;
    if (!legacyFormat(flags & 0xff, (flags & LegacyFlagAlpha) != 0, type, channelType))
        throw Error("unsupported PVR v2 pixel format");
    // The surface count includes cube faces: 12 surfaces with the cube flag become 2 array members
    // of 6 faces. A count of 0 is read as 1, and a cube with fewer than 6 surfaces still becomes
    // one member of 6 faces.
    const uint32_t surfaces = std::max(word(p + 48, false), 1u);
    const bool cube = flags & LegacyFlagCubeMap;
    file.header = CPVRTextureHeader(type, width, height, 1, std::max(word(p + 12, false), 1u),
                                    cube ? std::max(surfaces / 6, 1u) : surfaces, cube ? 6 : 1,
                                    LinearRGB, channelType);
    if (flags & LegacyFlagVerticalFlip)
        file.header.setOrientation(OrientUp);
    file.legacyFlags = flags;
    file.dataOffset = headerSize;
    return file;
}

PVRFileHeader readV3(const uint8_t* p, bool bigEndian)
{
    PVRFileHeader file;
    file.bigEndian = bigEndian;
    const uint64_t low = word(p + 8, bigEndian), high = word(p + 12, bigEndian);
    // A big-endian file stores the 64-bit pixel type with its high half first, so the two words
    // swap roles.
    const PixelType type = bigEndian ? low << 32 | high : high << 32 | low;
    const uint32_t height = word(p + 24, bigEndian), width = word(p + 28, bigEndian);
    if (width == 0 || height == 0)
        throw Error("PVR texture without pixels");
    // Zero counts become 1, since a surface, face or level count of 0 would make getDataSize()
    // return 0.
    auto count = [&](int offset) { return std::max(word(p + offset, bigEndian), 1u); };
    file.header = CPVRTextureHeader(type, width, height, count(32), count(44), count(36), count(40),
                                    word(p + 16, bigEndian), word(p + 20, bigEndian));
    file.metadataSize = word(p + 48, bigEndian);
    // Widened before adding: a metadata size near 2^32 would otherwise wrap to a small offset and
    // pass the length check in load().
    file.dataOffset = kPVRHeaderSize + uint64_t(file.metadataSize);
    return file;
}

// Metadata blocks: FourCC, key, size, data. Only the orientation (FourCC
// "PVR" 3, key 3, three bytes for x, y and z) matters here.
void readMetadata(const uint8_t* image, const PVRFileHeader& file, CPVRTextureHeader& header)
{
    const uint8_t* p = image + kPVRHeaderSize;
    uint64_t left = file.metadataSize;
    while (left >= 12) {
        const uint32_t fourCC = word(p, file.bigEndian), key = word(p + 4, file.bigEndian);
        const uint32_t size = word(p + 8, file.bigEndian);
        // left is at least 12 here, so the subtraction cannot wrap. Passing this test also keeps
        // 12 + size within metadataSize, so the 32-bit sum that advances p cannot overflow.
        if (size > left - 12)
            throw Error("PVR metadata block runs past the metadata");
        if (fourCC == kPVR3Version && key == 3 && size >= 3)
            header.setOrientation((p[12] ? uint32_t(OrientLeft) : 0u) | (p[13] ? uint32_t(OrientUp) : 0u) |
                                  (p[14] ? uint32_t(OrientOut) : 0u));
        p += 12 + size;
        left -= 12 + uint64_t(size);
    }
}

size_t copies(const CPVRTextureHeader& header)
{
    return size_t(header.getNumArrayMembers()) * header.getNumFaces();
}

// Whole levels the data holds, at most the announced count.
uint32_t levelsThatFit(const PVRFileHeader& file, uint64_t available)
{
    const CPVRTextureHeader& header = file.header;
    // With several surfaces, v2 stores a full level chain per surface, so the distance between
    // surfaces depends on the announced level count. The data is therefore taken with all its
    // levels or not at all.
    if (file.legacy && copies(header) > 1)
        return header.getDataSize() <= available ? header.getNumMIPLevels() : 0;
    uint64_t used = 0;
    uint32_t levels = 0;
    while (levels < header.getNumMIPLevels()) {
        // For one 4 x 4 surface of 8-bit RGBA the levels take 64, 16 and 4 bytes; with 82
        // available, the third brings used to 84 and two levels are kept.
        used += header.getDataSize(int32_t(levels));
        if (used > available)
            break;
        ++levels;
    }
    return levels;
}

// Turns the pixel order of a twiddled uncompressed level into rows.
void untwiddle(uint8_t* level, uint32_t width, uint32_t height, size_t bytesPerPixel)
{
    // The source needs its own copy, as writing rows into level would overwrite pixels not yet
    // moved.
    const std::vector<uint8_t> twiddled(level, level + size_t(width) * height * bytesPerPixel);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const uint64_t from = pvrtc::twiddleIndex(x, y, width, height);
            if (from >= uint64_t(width) * height)
                throw Error("twiddled PVR level cannot be untwiddled");
            std::memcpy(level + (size_t(y) * width + x) * bytesPerPixel,
                        twiddled.data() + from * bytesPerPixel, bytesPerPixel);
        }
    }
}

}  // namespace

PVRFileHeader readPVRFileHeader(const uint8_t* image, size_t length)
{
    if (!image || length < kPVRHeaderSize)
        throw Error("PVR file image shorter than a header");
    const uint32_t first = word(image, false);
    PVRFileHeader file;
    if (first == kPVR3Version || first == kPVR3VersionSwapped)
        file = readV3(image, first == kPVR3VersionSwapped);
    else if (word(image + 44, false) == kPVR2Magic)
        file = readLegacy(image);
    else
        throw Error("not a PVR file image");
    // Sides of at most 2^32 have 33 levels; further ones would all be 1x1.
    constexpr uint32_t kMaxLevels = 64;
    file.header.setNumMIPLevels(std::min(file.header.getNumMIPLevels(), kMaxLevels));
    return file;
}

size_t requiredImageLength(const void* fileImage, size_t length)
{
    try {
        const PVRFileHeader file = readPVRFileHeader(static_cast<const uint8_t*>(fileImage), length);
        const uint64_t data = file.legacy && copies(file.header) > 1 ? file.header.getDataSize()
                                                                     : file.header.getDataSize(0);
        // getDataSize() stays within half the 64-bit range, so this sum cannot wrap; a total too
        // large for size_t is reported as 0.
        const uint64_t total = file.dataOffset + data;
        return total > SIZE_MAX ? 0 : size_t(total);
    } catch (const Error&) {
        return 0;
    }
}

CPVRTexture::CPVRTexture(const void* fileImage, size_t length)
{
    load(static_cast<const uint8_t*>(fileImage), length);
}

CPVRTexture::CPVRTexture(const std::string& filePath)
{
    std::string image;
    if (!MoReadWholeFile(filePath.c_str(), image))
        throw Error("cannot read " + filePath);
    load(reinterpret_cast<const uint8_t*>(image.data()), image.size());
}

CPVRTexture::CPVRTexture(const CPVRTextureHeader& header, const void* data) : CPVRTextureHeader(header)
{
    if (!data)
        throw Error("texture without data");
    const auto* bytes = static_cast<const uint8_t*>(data);
    data_.assign(bytes, bytes + getDataSize());
}

void CPVRTexture::GenerateMIPMaps(uint32_t, int32_t)
{
    if (getPixelType() != PVRStandard8PixelType || copies(*this) != 1 || getDepth() != 1)
        throw Error("MIP maps are made from one surface of 8-bit RGBA only");
    // Counts until both sides are 1: 8 x 2 gives 8 x 2, 4 x 1, 2 x 1 and 1 x 1, four levels.
    // getWidth() ignores the current level count, so it can be asked about levels not made yet.
    uint32_t levels = 1;
    while (getWidth(levels - 1) > 1 || getHeight(levels - 1) > 1)
        ++levels;
    // Starts from the top level alone. Positions in the chain are kept as offsets, not pointers,
    // because resize() may move the buffer.
    std::vector<uint8_t> chain(data_.begin(), data_.begin() + ptrdiff_t(getDataSize(0)));
    size_t from = 0;
    for (uint32_t level = 1; level < levels; ++level) {
        const uint32_t sw = getWidth(level - 1), sh = getHeight(level - 1);
        const uint32_t dw = getWidth(level), dh = getHeight(level);
        const size_t to = chain.size();
        chain.resize(to + size_t(dw) * dh * 4);
        for (uint32_t y = 0; y < dh; ++y)
            for (uint32_t x = 0; x < dw; ++x) {
                // n counts the source pixels averaged: 4 normally, 2 when one source side is
                // already 1. Adding n / 2 rounds to nearest: 1, 2, 2, 2 sum to 7, and (7 + 2) / 4
                // gives 2 where plain division gives 1.
                int sum[4] = {}, n = 0;
                for (uint32_t sy = 2 * y; sy < std::min(2 * y + 2, sh); ++sy)
                    for (uint32_t sx = 2 * x; sx < std::min(2 * x + 2, sw); ++sx, ++n)
                        for (int c = 0; c < 4; ++c)
                            sum[c] += chain[from + (size_t(sy) * sw + sx) * 4 + size_t(c)];
                for (int c = 0; c < 4; ++c)
                    chain[to + (size_t(y) * dw + x) * 4 + size_t(c)] = uint8_t((sum[c] + n / 2) / n);
            }
        from = to;
    }
    data_ = std::move(chain);
    setNumMIPLevels(levels);
}

void CPVRTexture::load(const uint8_t* image, size_t length)
{
    PVRFileHeader file = readPVRFileHeader(image, length);
    // Must precede both steps below: readMetadata() is not told the image length, and length -
    // dataOffset would wrap.
    if (file.dataOffset > length)
        throw Error("PVR metadata runs past the file image");
    readMetadata(image, file, file.header);
    const uint64_t available = length - file.dataOffset;
    const uint32_t levels = levelsThatFit(file, available);
    if (levels == 0)
        throw Error("PVR file image shorter than its top level");
    // Set before data_ is sized, because getDataSize() sums over this count.
    file.header.setNumMIPLevels(levels);
    static_cast<CPVRTextureHeader&>(*this) = file.header;
    bigEndian_ = file.bigEndian;

    const uint8_t* src = image + file.dataOffset;
    data_.assign(getDataSize(), 0);
    const size_t n = copies(*this);
    if (file.legacy && n > 1) {
        // v2 keeps each surface's levels together; v3 keeps each level's
        // surfaces together.
        const uint64_t chain = getDataSize(-1, false, false);
        // levelStart walks the target, inChain the offset inside one surface's chain. With two
        // surfaces and levels of 16 and 4 bytes, chain is 20: surface 1's top level moves from 20
        // to 16, and surface 0's second level from 16 to 32.
        uint64_t levelStart = 0, inChain = 0;
        for (uint32_t level = 0; level < levels; ++level) {
            const uint64_t size = getDataSize(int32_t(level), false, false);
            for (size_t s = 0; s < n; ++s)
                std::memcpy(data_.data() + levelStart + s * size, src + s * chain + inChain, size);
            levelStart += size * n;
            inChain += size;
        }
    } else {
        std::memcpy(data_.data(), src, data_.size());
    }

    FormatGeometry g;
    formatGeometry(getPixelType(), g);
    // Runs after the copy, because getDataPtr() addresses data_ by the v3 layout. Compressed data
    // and pixels that do not fill whole bytes keep their stored order.
    if (file.legacy && (file.legacyFlags & LegacyFlagTwiddled) && !isCompressed(getPixelType()) &&
        g.bitsPerPixel % 8 == 0) {
        for (uint32_t level = 0; level < levels; ++level)
            for (uint32_t s = 0; s < n; ++s)
                untwiddle(static_cast<uint8_t*>(getDataPtr(level, s / getNumFaces(), s % getNumFaces())),
                          getWidth(level), getHeight(level), g.bitsPerPixel / 8);
    }
}

void* CPVRTexture::getDataPtr(uint32_t mipLevel, uint32_t surface, uint32_t face)
{
    if (mipLevel >= getNumMIPLevels() || surface >= getNumArrayMembers() || face >= getNumFaces())
        return nullptr;
    // Skips all surfaces of the larger levels, then the earlier surfaces and faces of this one.
    // For 4 x 4 8-bit RGBA with two surfaces, level 1 of surface 1 starts at 2 * 64 + 16 = 144.
    uint64_t offset = 0;
    for (uint32_t level = 0; level < mipLevel; ++level)
        offset += getDataSize(int32_t(level));
    offset += (uint64_t(surface) * getNumFaces() + face) * getDataSize(int32_t(mipLevel), false, false);
    return data_.data() + offset;
}

void CPVRTexture::Flip(Axis axis)
{
    FormatGeometry g;
    if (isCompressed(getPixelType()) || !formatGeometry(getPixelType(), g) || g.bitsPerPixel % 8 != 0)
        throw Error("only uncompressed data can be flipped");
    const size_t pixelBytes = g.bitsPerPixel / 8;
    for (uint32_t level = 0; level < getNumMIPLevels(); ++level) {
        const size_t w = getWidth(level), h = getHeight(level), d = getDepth(level);
        const size_t row = w * pixelBytes, slice = row * h;
        for (uint32_t s = 0; s < copies(*this); ++s) {
            uint8_t* p = static_cast<uint8_t*>(getDataPtr(level, s / getNumFaces(), s % getNumFaces()));
            for (size_t z = 0; z < d; ++z) {
                uint8_t* sliceStart = p + z * slice;
                if (axis == AxisY) {
                    // Stops at h / 2: with 5 rows, 0 and 4 then 1 and 3 trade places, and row 2
                    // stays.
                    for (size_t y = 0; y < h / 2; ++y)
                        std::swap_ranges(sliceStart + y * row, sliceStart + (y + 1) * row,
                                         sliceStart + (h - 1 - y) * row);
                } else if (axis == AxisX) {
                    for (size_t y = 0; y < h; ++y)
                        for (size_t x = 0; x < w / 2; ++x)
                            std::swap_ranges(sliceStart + y * row + x * pixelBytes,
                                             sliceStart + y * row + (x + 1) * pixelBytes,
                                             sliceStart + y * row + (w - 1 - x) * pixelBytes);
                }
            }
            // Slices trade places whole, so this runs once per surface and face, outside the loop
            // over slices.
            if (axis == AxisZ)
                for (size_t z = 0; z < d / 2; ++z)
                    std::swap_ranges(p + z * slice, p + (z + 1) * slice, p + (d - 1 - z) * slice);
        }
    }
}

}  // namespace texkit
