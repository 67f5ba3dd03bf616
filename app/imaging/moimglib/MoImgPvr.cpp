// Older PVR loader: checks the header of a version 2 or 3 container and hands
// the whole file to the PVR decoding library, which returns B, G, R, A rows.

#include "app/imaging/moimglib/MoImgLib.h"
#include "app/imaging/moimglib/MoImgLoader.h"

#include "platform/texkit/PVRTexture.h"
#include "texture/libmopvr/mopvr.h"

namespace moimglib {

namespace {

constexpr std::uint32_t kMaxFileSize = 104857600;
constexpr std::uint32_t kVersion3 = 0x03525650;
constexpr std::uint32_t kVersion3Swapped = 0x50565203;
constexpr std::uint32_t kMagic2 = 0x21525650; // "PVR!"

std::uint8_t* gPvrFile = nullptr;
std::uint8_t* gPvrPixels = nullptr;

void checkSide(std::uint32_t side)
{
    if (side < 1 || side > 4096)
        raise_error(IMGERR_BOUNDS);
}

// A failed decode leaves nothing worth showing: the load fails.
[[noreturn]] void decodeFailed()
{
    gImgContext.discard_image = true;
    raise_error(IMGERR_DATA);
}

} // namespace

int load_pvr(int pass)
{
    if (pass < 0) {
        free_and_clear(&gPvrFile);
        free_and_clear(&gPvrPixels);
        return 1;
    }
    const std::uint32_t fileSize = stream_size();
    if (fileSize > kMaxFileSize)
        raise_error(IMGERR_BOUNDS);
    stream_set_base(0);
    stream_set_byte_order(0);
    set_gray_palette(8);

    std::uint32_t width = 0, height = 0;
    const std::uint32_t first = get_dword();
    if (first == kVersion3 || first == kVersion3Swapped) {
        if (first == kVersion3Swapped)
            stream_set_byte_order(1);
        get_dword(); // flags
        get_dword(); // pixel format
        get_dword();
        get_dword(); // colour space
        get_dword(); // channel type
        height = get_dword();
        width = get_dword();
        for (int i = 0; i < 4; ++i)
            get_dword(); // depth, surfaces, faces, mip-maps
        const std::uint32_t metadata = get_dword();
        checkSide(width);
        checkSide(height);
        if (std::uint64_t(fileSize) < 52 + std::uint64_t(metadata))
            raise_error(IMGERR_DATA);
        stream_seek(52 + std::int64_t(metadata));
    } else {
        const std::uint32_t headerSize = first;
        height = get_dword();
        width = get_dword();
        get_dword(); // mip-maps
        get_dword(); // flags
        const std::uint32_t dataSize = get_dword();
        for (int i = 0; i < 5; ++i)
            get_dword(); // bits per pixel, masks
        if (get_dword() != kMagic2 || headerSize < 52)
            raise_error(IMGERR_FORMAT);
        checkSide(width);
        checkSide(height);
        if (dataSize != 0 && dataSize >= fileSize)
            raise_error(IMGERR_DATA);
        stream_seek(headerSize);
    }
    set_image_size(int(width), int(height), 24, 0);
    request_alpha();
    if (pass == 0)
        return 1;

    stream_set_base(0);
    alloc_zeroed(&gPvrFile, fileSize);
    alloc_zeroed(&gPvrPixels, std::size_t(width) * height * 4);
    if (get_bytes(gPvrFile, int(fileSize)) < int(fileSize))
        decodeFailed();
    // The decoding library reads as much as the header implies: the file
    // must hold it.
    const std::size_t required = texkit::requiredImageLength(gPvrFile, fileSize);
    if (required == 0 || required > fileSize)
        decodeFailed();
    int decoded = 0;
    try {
        decoded = mopvr_decode(gPvrFile, gPvrPixels, int(width), int(height));
    } catch (...) {
        decoded = 0;
    }
    if (!decoded)
        decodeFailed();

    ImgLoadContext& c = gImgContext;
    for (int y = 0; y < int(height); ++y) {
        const std::uint8_t* p = gPvrPixels + std::size_t(y) * width * 4;
        for (std::uint32_t x = 0; x < width; ++x, p += 4) {
            c.bufptr[3 * x] = p[0];
            c.bufptr[3 * x + 1] = p[1];
            c.bufptr[3 * x + 2] = p[2];
            c.alpha_line[x] = p[3];
        }
        put_line(y);
        put_alpha_line(y);
    }
    return 1;
}

} // namespace moimglib
