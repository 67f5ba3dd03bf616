// The encode half of pvrlib_main: BGRA mip chains into PVR v2 and v3 file
// images. ETC1 comes from etclib2, ETC2 from the kit's ETC2 codec, PVRTC and
// the 16-bit formats from the kit (16-bit v2 files from our own writer).
// The file image is built in memory; only pvrlib_conv_mem_to_pvr writes it
// out, whole or not at all, to the path its caller names.

#include "texture/libqdipvr/etclib2.h"
#include "texture/libqdipvr/etcpack_main.h"
#include "texture/libqdipvr/pvrlib_main.h"

#include "platform/rtl/MoAtomicFile.h"
#include "platform/texkit/LegacyFormat.h"
#include "platform/texkit/PVRTexture.h"
#include "platform/texkit/PackedPixels.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <vector>

namespace qdipvr {

namespace {

// These settings are shared by all conversions and carry no lock. encodeWithKit and writeV2Sixteen
// read the flip option more than once per image, so the values must not change while a conversion
// runs.
int sg_pvrt_gen_mipmap = 0;
int sg_etc1_optimize = 7;
int sg_pvrt_flip = 0;
int sg_etc2_quality = 1;


// Legacy (v2) format codes of the encoder's pixel types; 0 for ETC2.
constexpr uint32_t kLegacyCode[9] = {0x18, 0x19, 0x36, 0x10, 0x11, 0x13, 0, 0, 0};
// v3 pixel formats of the ETC types.
constexpr uint64_t kV3EtcFormat[9] = {0, 0, 6, 0, 0, 0, 22, 23, 24};

using Image = std::vector<uint8_t>;

// Overwrites four bytes in place, lowest byte first on any host. The buffer must already reach at
// + 4, because nothing here grows it.
void putWord(Image& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + size_t(i)] = uint8_t(v >> (8 * i));
}

uint32_t getWord(const Image& in, size_t at)
{
    // Each byte is widened before its shift: a top byte of 0x80 or more, promoted to a signed int,
    // would not fit after moving up 24 bits.
    return uint32_t(in[at]) | uint32_t(in[at + 1]) << 8 | uint32_t(in[at + 2]) << 16 | uint32_t(in[at + 3]) << 24;
}

// One level of a BGRA chain.
struct EncodedLevel {
    // The pixels are borrowed from the caller's chain, so a level is valid only as long as that
    // chain.
    int width, height;
    const uint8_t* pixels;
};

// The first count levels of a chain (each side halves while at least 2).
std::vector<EncodedLevel> chainLevels(const uint8_t* chain, int width, int height, int count)
{
    std::vector<EncodedLevel> levels;
    for (int i = 0; i < count; ++i) {
        levels.push_back(EncodedLevel{width, height, chain});
        // Levels lie back to back with no padding, and the chain must really hold every level
        // asked for, since only its start is known here. For 8x2 and a count of 3 the levels are
        // 8x2 at byte 0, 4x1 at 64 and 2x1 at 80.
        chain += size_t(width) * size_t(height) * 4;
        width = width >= 2 ? width / 2 : width;
        height = height >= 2 ? height / 2 : height;
    }
    return levels;
}

// A level's rows bottom first, for files stored flipped.
Image flippedRows(const EncodedLevel& level)
{
    // Output row y comes from source row height - 1 - y, so with 4 rows the first output row is
    // source row 3. Pixels within a row keep their order.
    const size_t row = size_t(level.width) * 4;
    Image out(row * size_t(level.height));
    for (int y = 0; y < level.height; ++y)
        std::memcpy(&out[size_t(y) * row], level.pixels + size_t(level.height - 1 - y) * row, row);
    return out;
}

Image v3Header(uint64_t pixelFormat, int width, int height, int levels, bool flip)
{
    // A flipped file carries 15 bytes of metadata behind the 52-byte header: three 4-byte words
    // and three data bytes. Pixel data then starts at 67, which is why callers take the data
    // offset from the size of the returned image.
    Image out(kHeaderSize + (flip ? 15 : 0));
    // Height stands before width, at bytes 24 and 28; buildImage patches these same offsets. The
    // 64-bit pixel format is split low word first, and the last word gives the metadata length.
    const uint32_t words[13] = {kPVR3Version, 0, uint32_t(pixelFormat), uint32_t(pixelFormat >> 32), 0, 0,
                                uint32_t(height), uint32_t(width), 1, 1, 1, uint32_t(levels), flip ? 15u : 0u};
    for (size_t i = 0; i < 13; ++i)
        putWord(out, 4 * i, words[i]);
    if (flip) {
        putWord(out, 52, kPVR3Version);
        putWord(out, 56, 3);  // orientation
        putWord(out, 60, 3);
        // One byte each for the x, y and z axes; the non-zero y byte marks rows stored bottom up,
        // which the decoder uses to turn the picture back.
        out[64] = 0, out[65] = 2, out[66] = 0;
    }
    return out;
}

Image v2Header(int width, int height, int levels, uint32_t flags, uint32_t dataSize, uint32_t bitsPerPixel,
               const uint32_t masks[4])
{
    Image out(kHeaderSize);
    // The order fixes the byte offsets used elsewhere: height at 4, width at 8, level count at 12
    // and the magic number at 44, where the reader looks for it.
    const uint32_t words[13] = {uint32_t(kHeaderSize), uint32_t(height), uint32_t(width), uint32_t(levels), flags,
                                dataSize, bitsPerPixel, masks[0], masks[1], masks[2], masks[3], kPVR2Magic, 1};
    for (size_t i = 0; i < 13; ++i)
        putWord(out, 4 * i, words[i]);
    return out;
}

// --- ETC1 ---------------------------------------------------------------------

// 16 BGRA pixels of block (bx, by), edge pixels repeated.
void gatherBlock(const EncodedLevel& level, const uint8_t* pixels, int bx, int by, uint8_t* out)
{
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            // Clamping keeps reads inside the level when a side is not a multiple of 4. With a
            // width of 6, block 1 covers columns 4 to 7, and columns 6 and 7 both read column 5.
            const int x = std::min(bx * 4 + i, level.width - 1), y = std::min(by * 4 + j, level.height - 1);
            std::memcpy(out + (j * 4 + i) * 4, pixels + (size_t(y) * size_t(level.width) + size_t(x)) * 4, 4);
        }
}

bool encodeEtc1(const uint8_t* chain, int width, int height, int levels, bool v3, QDIPVR_PROGRESS_CALLBACK callback,
                void* user_data, Image& file)
{
    // The codec is opened and given its level before any block is encoded; the pool workers rely
    // on this, as mp_etc1_mtfunc sets nothing up itself.
    etclib2_open();
    etclib2_set_option(sg_etc1_optimize);
    // Levels down to the first with a side of 1.
    std::vector<EncodedLevel> walked;
    size_t blocks = 0;
    for (const EncodedLevel& level : chainLevels(chain, width, height, std::max(levels, 1))) {
        walked.push_back(level);
        // Partial blocks count as whole ones. A 16x4 chain gives 4 blocks, then 2 for 8x2 and 1
        // for 4x1, so 7 blocks or 56 bytes. The level with a side of 1 is counted before the loop
        // ends.
        blocks += size_t((level.width + 3) / 4) * size_t((level.height + 3) / 4);
        if (level.width == 1 || level.height == 1)
            break;
    }
    // A v3 file stored flipped holds its rows bottom first, as its
    // orientation says; v2 files keep the rows as given.
    const bool flip = v3 && sg_pvrt_flip;
    // The flipped copies must live until encoding is done, because sources only points into them.
    // Growing this vector moves the inner images without moving their pixel buffers, so pointers
    // taken earlier stay good.
    std::vector<Image> flipped;
    std::vector<const uint8_t*> sources;
    for (const EncodedLevel& level : walked) {
        if (flip) {
            flipped.push_back(flippedRows(level));
            sources.push_back(flipped.back().data());
        } else {
            sources.push_back(level.pixels);
        }
    }
    const uint32_t noMasks[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0};
    // The v2 data size covers the blocks of all walked levels without the header, and 8 bytes for
    // 16 pixels make the 4 bits per pixel.
    file = v3 ? v3Header(kV3EtcFormat[kEtc1], width, height, std::max(levels, 1), flip)
              : v2Header(width, height, std::max(levels, 1), kLegacyCode[kEtc1], uint32_t(blocks * 8), 4, noMasks);
    const size_t dataStart = file.size();
    // The file gets its final size before any pointer into it is taken; a later resize could move
    // the buffer away from out and from the queued blocks.
    file.resize(dataStart + blocks * 8);
    uint8_t* out = file.data() + dataStart;

    // The pool is used only from 4 blocks up and with more than one processor. Both paths visit
    // levels, rows and columns in the same order, so a block's code lands at the same offset
    // either way.
    if (blocks > 3 && qdicmt::cmt_get_num_procs() > 1) {
        // Every block gets its own 64 bytes (16 pixels of 4 bytes), gathered up front, so workers
        // need no knowledge of levels or edges.
        Image gathered(blocks * 64);
        size_t n = 0;
        for (size_t l = 0; l < walked.size(); ++l)
            for (int by = 0; by < (walked[l].height + 3) / 4; ++by)
                for (int bx = 0; bx < (walked[l].width + 3) / 4; ++bx)
                    gatherBlock(walked[l], sources[l], bx, by, &gathered[64 * n++]);
        qdicmt::tag_cmt_work job;
        if (!qdicmt::cmt_initialize(&job, qdicmt::kCmtMaxThreads, int(blocks)))
            return false;
        // Block i always writes to 8 * i, so the order in which workers finish does not affect the
        // file.
        for (size_t i = 0; i < blocks; ++i)
            qdicmt::cmt_add_block_param(&job, &gathered[64 * i], out + 8 * i, 0);
        qdicmt::cmt_start(&job, mp_etc1_mtfunc);
        bool stopped = false;
        while (!stopped && qdicmt::cmt_end_wait(&job))
            stopped = report_progress(callback, user_data, qdicmt::cmt_get_progress(&job));
        // Reached both when the work ends and when the callback stops it, while gathered and file,
        // which the job's blocks point into, are still alive.
        qdicmt::cmt_uninitialize(&job);
        return !stopped;
    }
    for (size_t l = 0; l < walked.size(); ++l)
        for (int by = 0; by < (walked[l].height + 3) / 4; ++by) {
            for (int bx = 0; bx < (walked[l].width + 3) / 4; ++bx) {
                ETC_RGBA4 block[16];
                gatherBlock(walked[l], sources[l], bx, by, reinterpret_cast<uint8_t*>(block));
                etclib2_encode(block, out);
                out += 8;
            }
            // Progress is told once per block row and starts again at 0 for each level: a level 16
            // pixels high reports 0, 25, 50 and 75.
            if (report_progress(callback, user_data, by * 4 * 100 / walked[l].height))
                return false;
        }
    return true;
}

// --- ETC2 ---------------------------------------------------------------------

bool encodeEtc2(const uint8_t* chain, int width, int height, int type, QDIPVR_PROGRESS_CALLBACK callback,
                void* user_data, Image& file)
{
    // The three ETC2 types are consecutive, so the difference gives kinds 0 to 2, which also index
    // the block sizes. Only the top level is encoded, whatever the chain holds.
    const int kind = type - kEtc2Rgb;
    // Unlike in encodeEtc1 no version test is needed, since typeRulesHold admits ETC2 for v3 files
    // only.
    const bool flip = sg_pvrt_flip != 0;
    const EncodedLevel top{width, height, chain};
    const Image flipped = flip ? flippedRows(top) : Image();
    file = v3Header(kV3EtcFormat[type], width, height, 1, flip);
    const size_t dataStart = file.size();
    // For 10x6 RGBA this is 3 * 2 blocks of 16 bytes, or 96.
    const size_t dataSize = size_t((width + 3) / 4) * size_t((height + 3) / 4) * size_t(kEtc2BlockBytes[kind]);
    file.resize(dataStart + dataSize);
    etcpack_open();
    // Values 0, 2 and 3 pass through; any other value, negative ones included, becomes 1.
    etcpack_set_option(sg_etc2_quality == 3 ? 3 : sg_etc2_quality == 2 ? 2 : sg_etc2_quality != 0 ? 1 : 0);
    const int ok = etcpack_conv_etc2(flip ? flipped.data() : chain, size_t(width) * size_t(height) * 4, width,
                                     height, kind, file.data() + dataStart, dataSize, callback, user_data);
    // The codec is closed before the result is looked at, so a failed or stopped conversion closes
    // it too.
    etcpack_close();
    return ok == 1;
}

// --- PVRTC and 16-bit ---------------------------------------------------------

// Levels the kit encodes: the request, down to the first odd side.
int kitLevelCount(int width, int height, int levels)
{
    if (levels < 2)
        return std::max(levels, 1);
    int count = 1;
    // Both sides must be even before a halving, as the next level would otherwise lose a row or
    // column. From 12x8 with 5 levels asked, the walk goes to 6x4 and 3x2 and stops at the odd 3,
    // giving 3.
    while (count < levels && width > 1 && height > 1 && width % 2 == 0 && height % 2 == 0) {
        width /= 2;
        height /= 2;
        ++count;
        if (width < 2)
            break;
    }
    return count;
}

// Our v2 writer of the 16-bit formats: words from the source bytes.
Image writeV2Sixteen(const std::vector<EncodedLevel>& levels, int type)
{
    const texkit::PixelType format = texkit::PVRTMapLegacyTextureEnumToNewFormat(kLegacyCode[type]);
    size_t dataSize = 0;
    bool translucent = false;
    for (const EncodedLevel& level : levels) {
        dataSize += size_t(level.width) * size_t(level.height) * 2;
        // Every level is scanned, and one pixel with alpha below 255 is enough to set the alpha
        // flag later, even for 565, which stores no alpha.
        for (size_t i = 0; i < size_t(level.width) * size_t(level.height); ++i)
            translucent = translucent || level.pixels[i * 4 + 3] != 255;
    }
    // The format code fills the low byte and the flags sit above it; classify masks with 0xff to
    // get the code back.
    uint32_t flags = kLegacyCode[type];
    if (levels.size() > 1)
        flags |= 0x100;
    if (sg_pvrt_flip)
        flags |= 0x10000;
    if (translucent)
        flags |= 0x8000;
    static constexpr uint32_t kMasks[3][4] = {{0xF000, 0x0F00, 0x00F0, 0x000F},
                                              {0xF800, 0x07C0, 0x003E, 0x0001},
                                              {0xF800, 0x07E0, 0x001F, 0}};
    // The mask row is picked by distance from kRgba4444, so the rows must follow the order of the
    // enum. Reading levels[0] relies on kitLevelCount never returning less than 1.
    Image file = v2Header(levels[0].width, levels[0].height, int(levels.size()), flags, uint32_t(dataSize), 16,
                          kMasks[type - kRgba4444]);
    for (const EncodedLevel& level : levels) {
        const Image flipped = sg_pvrt_flip ? flippedRows(level) : Image();
        const uint8_t* src = sg_pvrt_flip ? flipped.data() : level.pixels;
        // Bytes 0 and 2 are swapped here because the pixels are handed to the packer as RGBA.
        // Flipping comes first, on the untouched BGRA rows.
        Image rgba(size_t(level.width) * size_t(level.height) * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = src[i + 2], rgba[i + 1] = src[i + 1], rgba[i + 2] = src[i], rgba[i + 3] = src[i + 3];
        }
        // An offset is kept rather than a pointer, since each level's resize may move the file.
        // Four source bytes become two, hence half the size.
        const size_t at = file.size();
        file.resize(at + rgba.size() / 2);
        texkit::packPixels16(format, rgba.data(), rgba.size() / 4, &file[at]);
    }
    return file;
}

Image encodeWithKit(const uint8_t* chain, int width, int height, int type, int requested, bool v3)
{
    const int count = kitLevelCount(width, height, requested);
    const std::vector<EncodedLevel> levels = chainLevels(chain, width, height, count);
    // Only v2 files in the 16-bit formats leave the kit here; PVRTC in both versions and 16-bit v3
    // files go on below.
    if (!v3 && type >= kRgba4444)
        return writeV2Sixteen(levels, type);

    const texkit::PixelType format = texkit::PVRTMapLegacyTextureEnumToNewFormat(kLegacyCode[type]);
    // The kit gets one contiguous chain, so the converted levels are appended in order, largest
    // first, matching the count in the texture header.
    Image rgba;
    for (const EncodedLevel& level : levels) {
        const size_t at = rgba.size();
        rgba.resize(at + size_t(level.width) * size_t(level.height) * 4);
        conv_bgra_to_rgba(&rgba[at], level.pixels, rgba.size() - at);
    }
    texkit::CPVRTexture texture(texkit::CPVRTextureHeader(texkit::PVRStandard8PixelType, uint32_t(width),
                                                          uint32_t(height), 1, uint32_t(count), 1, 1, 0, 0),
                                rgba.data());
    // Rows are flipped and the orientation is recorded together; one without the other would make
    // a decoder show the picture upside down.
    if (sg_pvrt_flip) {
        texture.Flip(texkit::AxisY);
        texture.setOrientation(texkit::OrientUp);
    }
    bool generated = false;
    // Levels are generated from the 8-bit pixels, before the transcode to the target format, and
    // only when both top sides are even and above 1.
    if (sg_pvrt_gen_mipmap && width > 1 && height > 1 && width % 2 == 0 && height % 2 == 0) {
        texture.GenerateMIPMaps(2, -1);
        generated = true;
    }
    texture.Transcode(format, type <= kPvrtc4 ? 10 : 0, 0, 4, false);
    if (v3)
        return texture.fileImage();
    // For a chain of 3 levels whose header word at 12 says 2, the word becomes 3. A word already
    // holding the full count is left alone, and so are generated levels, whose number count does
    // not reflect.
    Image file = texture.legacyFileImage();
    // v2 files of this library count the top level too.
    if (count > 1 && !generated && getWord(file, 12) == uint32_t(count - 1))
        putWord(file, 12, uint32_t(count));
    return file;
}

bool typeRulesHold(int width, int height, int type, int version)
{
    // The range test comes first, so the unsigned casts below see positive sides only.
    if (width < 1 || width > 4096 || height < 1 || height > 4096 || version < 0 || version > 1 || type < 0 ||
        type > kEtc2RgbA1)
        return false;
    const bool pow2 = std::has_single_bit(unsigned(width)) && std::has_single_bit(unsigned(height));
    // The least width differs between the two PVRTC types: 8x8 passes for kPvrtc4 but not for
    // kPvrtc2, which takes 16x8.
    if (type == kPvrtc2)
        return pow2 && width >= 16 && height >= 8;
    if (type == kPvrtc4)
        return pow2 && width >= 8 && height >= 8;
    if (type >= kEtc2Rgb)
        return width >= 4 && height >= 4 && version == 1;
    return true;
}

// The whole file image, or nothing when the conversion fails or stops.
std::optional<Image> buildImage(const uint8_t* chain, int width, int height, int type, int levels, int headerWidth,
                                int headerHeight, QDIPVR_PROGRESS_CALLBACK callback, void* user_data, int version)
{
    if (!chain || !typeRulesHold(width, height, type, version))
        return std::nullopt;
    // Exceptions end here, failed allocations included, so callers see an empty result instead of
    // a throw.
    try {
        Image file;
        if (type == kEtc1) {
            if (!encodeEtc1(chain, width, height, levels, version == 1, callback, user_data, file))
                return std::nullopt;
        } else if (type >= kEtc2Rgb) {
            if (!encodeEtc2(chain, width, height, type, callback, user_data, file))
                return std::nullopt;
        } else {
            file = encodeWithKit(chain, width, height, type, levels, version == 1);
        }
        // Replaces only the numbers in the finished header; the pixel data keeps its encoded size.
        // The first word tells the versions apart, as the two store their sides at different
        // offsets.
        if (headerWidth || headerHeight) {
            const bool v3 = getWord(file, 0) == kPVR3Version;
            if (headerWidth)
                putWord(file, v3 ? 28 : 8, uint32_t(headerWidth));
            if (headerHeight)
                putWord(file, v3 ? 24 : 4, uint32_t(headerHeight));
        }
        return file;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

void pvrlib_set_option(int gen_mipmap, int etc1_optimize, int flip, int etc2_quality)
{
    // Values are stored unchecked. The ETC1 level goes to its codec as given, while encodeEtc2
    // brings the quality into range when it is used.
    sg_pvrt_gen_mipmap = gen_mipmap;
    sg_etc1_optimize = etc1_optimize;
    sg_pvrt_flip = flip;
    sg_etc2_quality = etc2_quality;
}

int mp_etc1_mtfunc(qdicmt::tag_cmt_work* job, int, int index)
{
    // Source and destination come from the job by index, so calls for different blocks share no
    // buffer, and the thread number is not needed.
    etclib2_encode(static_cast<const ETC_RGBA4*>(qdicmt::cmt_func_get_src_buf(job, index)),
                   static_cast<uint8_t*>(qdicmt::cmt_func_get_dst_buf(job, index)));
    return 1;
}

bool pvrlib_conv_mem_to_pvr(const uint8_t* chain, int width, int height, const char* path, int type, int levels,
                            int header_width, int header_height, QDIPVR_PROGRESS_CALLBACK callback, void* user_data,
                            int version)
{
    // Tested before the costly encode, and needed because a std::string cannot be built from a
    // null pointer.
    if (!path)
        return false;
    const std::optional<Image> file =
        buildImage(chain, width, height, type, levels, header_width, header_height, callback, user_data, version);
    if (!file)
        return false;
    return MoWriteWholeFile(std::string(path), file->data(), file->size(), MoWriteTarget::userOutput);
}

bool pvrlib_conv_mem_to_pvr_mem(const uint8_t* chain, int width, int height, uint8_t** out, size_t* out_length,
                                int type, int levels, QDIPVR_PROGRESS_CALLBACK callback, void* user_data, int version)
{
    // A failure here leaves the outputs as they were; after this point they are cleared first, so
    // later failures leave null and 0. A negative version is turned away by typeRulesHold.
    if (!chain || !out || !out_length || width <= 0 || height <= 0 || version > 1)
        return false;
    *out = nullptr;
    *out_length = 0;
    if (type <= kPvrtc4 && !(is_power_of_2(uint32_t(width)) && is_power_of_2(uint32_t(height))))
        return false;
    const std::optional<Image> file =
        buildImage(chain, width, height, type, levels, 0, 0, callback, user_data, version);
    // The cap is the one read_file_to_mem applies, so an image handed out here is not too large to
    // be read back from disk.
    if (!file || file->empty() || file->size() > kMaxFileSize)
        return false;
    // The shape a file read back from disk has: 50 % zero slack.
    auto* buffer = static_cast<uint8_t*>(pvrlib_alloc(file->size() + file->size() / 2));
    if (!buffer)
        return false;
    std::memcpy(buffer, file->data(), file->size());
    *out = buffer;
    *out_length = file->size();
    return true;
}

}  // namespace qdipvr
