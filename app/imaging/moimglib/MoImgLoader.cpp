/*
 * Turns an image file into DIB records, and for LoadImage into a TBitmap, by running one format
 * loader twice. Pass 0 leaves size, depth and the need for alpha in gImgContext; loadLocked
 * allocates the records and a line buffer from these, and pass 1 fills them. Each pass opens the
 * stream anew and is followed by a release. The loaders share gImgContext, so load_dib, LoadImage
 * and getLastError hold gLoadMutex, while dispatch_by_extension and release_loader take no lock.
 * Errors travel as thrown ints, which runPass turns into codes.
 */
#include "app/imaging/moimglib/MoImgLoader.h"

#include "app/imaging/moimglib/MoImgLib.h"
#include "platform/bitmap/Bitmap.h"
#include "platform/rtl/UnicodeString.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>
#include <mutex>

namespace moimglib {

namespace {

struct ExtensionRow {
    const wchar_t* extension;
    FormatLoader loader;
};

// Extensions are lower case and include the dot, because endsWith() lowers only the characters of
// the path.
constexpr ExtensionRow kExtensions[] = {
    {L".bmp", load_bmp},  {L".qbm", load_bmp}, {L".dib", load_bmp},  {L".gif", load_gif}, {L".jpe", load_jpeg},
    {L".jpeg", load_jpeg}, {L".jpg", load_jpeg}, {L".psd", load_psd}, {L".png", load_png}, {L".pvr", load_pvr},
    {L".tga", load_tga},  {L".tif", load_tiff}, {L".tiff", load_tiff},
};

constexpr std::size_t kMaxPath = 260;

// The loading context and the image stream exist once: background-image
// loader threads may fall back to this layer at the same time.
std::mutex gLoadMutex;

wchar_t lowerAscii(wchar_t c) { return c >= L'A' && c <= L'Z' ? wchar_t(c - L'A' + L'a') : c; }

bool endsWith(const wchar_t* path, std::size_t length, const wchar_t* extension)
{
    const std::size_t n = std::wcslen(extension);
    // Something must stand before the extension: the path ".png" has 4 characters against 4 and
    // does not match.
    if (length <= n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (lowerAscii(path[length - n + i]) != extension[i])
            return false;
    return true;
}

// Runs one pass inside a handler; the code, 0 when the pass went through.
int runPass(const wchar_t* path, int pass)
{
    try {
        stream_open(path);
        if (!dispatch_by_extension(path, pass))
            return IMGERR_FORMAT;
        return IMGERR_NONE;
    } catch (int code) {
        return code;
    } catch (...) {
        return IMGERR_FORMAT;
    }
}

void releasePass(const wchar_t* path)
{
    // An exception from the release is swallowed so that the stream still gets closed.
    try {
        release_loader(path);
    } catch (...) {
    }
    stream_close();
}

int loadLocked(const wchar_t* path, BITMAPINFO** image_out, BITMAPINFO** alpha_out)
{
    ImgLoadContext& c = gImgContext;
    if (!path || !image_out || !alpha_out)
        return 0;
    *image_out = nullptr;
    *alpha_out = nullptr;
    // The context still holds the values of the previous load, so each field is reset before a
    // loader sees it.
    c.load_pass = 0;
    c.last_error = 0;
    c.cur_width = c.cur_height = 1;
    c.cur_depth = c.cur_colors = 0;
    c.cur_linesize = 0;
    c.cur_image = c.cur_alpha_image = nullptr;
    c.cur_bits = c.cur_alpha_bits = nullptr;
    c.has_alpha = 0;
    c.default_alpha = 255;
    c.alpha_line = c.extptr = c.bufptr = nullptr;
    c.discard_image = false;
    set_gray_palette(8);

    const std::size_t length = std::wcslen(path);
    // The terminator counts towards the limit: 259 characters is the longest path that passes.
    if (length >= kMaxPath)
        return 0;
    std::wmemcpy(c.path_copy, path, length + 1);

    c.last_error = runPass(path, 0);
    releasePass(path);
    if (c.last_error != 0)
        return 0;

    c.load_pass = 1;
    // DIB rows are padded to 4 bytes: 5 pixels take 8 bytes at one byte a pixel, and 16 at 24 bits
    // (15 rounded up).
    c.cur_linesize = align4(c.cur_depth <= 8 ? c.cur_width : 3 * c.cur_width);
    c.cur_image = alloc_dib(c.cur_width, c.cur_height, c.cur_depth, c.cur_colors);
    c.cur_bits = dib_bits(c.cur_image);
    // One block serves two lines: the alpha line at its start and the pixel line behind it. For
    // width 5 it has 36 bytes, 8 for alpha and 28 for pixels, of which a 24-bit row needs 16. Only
    // extptr may be freed, as the other two point into it.
    c.extptr = static_cast<std::uint8_t*>(std::calloc(4 * std::size_t(c.cur_width) + 16, 1));
    if (c.extptr)
        c.bufptr = c.extptr + align4(c.cur_width);
    if (c.cur_image && c.extptr && c.has_alpha) {
        c.cur_alpha_image = alloc_alpha_dib(c.cur_width, c.cur_height, c.cur_depth);
        c.cur_alpha_bits = dib_bits(c.cur_alpha_image);
        if (c.cur_depth > 8)
            c.alpha_line = c.extptr;
    }
    // Pass 0 succeeded, so last_error stays 0 when memory runs out here.
    if (!c.cur_image || !c.extptr || (c.has_alpha && !c.cur_alpha_image)) {
        free_and_clear(&c.cur_image);
        free_and_clear(&c.cur_alpha_image);
        free_and_clear(&c.extptr);
        c.bufptr = c.alpha_line = nullptr;
        return 0;
    }

    const int code = runPass(c.path_copy, 1);
    releasePass(c.path_copy);
    free_and_clear(&c.extptr);
    c.bufptr = c.alpha_line = nullptr;
    c.last_error = code;
    // Other codes keep what the pass delivered (a file that ends early shows
    // its upper part), unless the loader said nothing of it is usable.
    if (code == IMGERR_FORMAT || code == IMGERR_MEMORY || (code != 0 && c.discard_image)) {
        free_and_clear(&c.cur_image);
        free_and_clear(&c.cur_alpha_image);
        return 0;
    }

    // Done after pass 1, when the palette is final. Its entries are red, green, blue, while
    // RGBQUAD starts with blue, hence the reversed indexes. An indexed image keeps its alpha per
    // palette entry, stored as grey i of the alpha record.
    if (c.cur_depth <= 8) {
        const int n = palette_count(c.cur_image);
        for (int i = 0; i < n; ++i) {
            c.cur_image->bmiColors[i] = {c.palette[i][2], c.palette[i][1], c.palette[i][0], 0};
            if (c.cur_alpha_image) {
                const std::uint8_t a = c.palette_alpha[i];
                c.cur_alpha_image->bmiColors[i].rgbBlue = a;
                c.cur_alpha_image->bmiColors[i].rgbGreen = a;
                c.cur_alpha_image->bmiColors[i].rgbRed = a;
            }
        }
    }
    *image_out = c.cur_image;
    *alpha_out = c.cur_alpha_image;
    // The caller owns the records from here on, so the context must not keep pointers to them.
    c.cur_image = c.cur_alpha_image = nullptr;
    c.cur_bits = c.cur_alpha_bits = nullptr;
    return 1;
}

} // namespace

int dispatch_by_extension(const wchar_t* path, int pass)
{
    if (!path)
        return 0;
    const std::size_t length = std::wcslen(path);
    for (const ExtensionRow& row : kExtensions) {
        if (endsWith(path, length, row.extension)) {
            // The loader's return value is not used; a failure reaches runPass() as an exception.
            row.loader(pass);
            return 1;
        }
    }
    return 0;
}

void release_loader(const wchar_t* path)
{
    // Keeps the code of the failed pass from being replaced by whatever the release sets.
    const int saved = gImgContext.last_error;
    dispatch_by_extension(path, -1);
    gImgContext.last_error = saved;
}

int load_dib(const wchar_t* path, BITMAPINFO** image_out, BITMAPINFO** alpha_out)
{
    const std::lock_guard<std::mutex> lock(gLoadMutex);
    return loadLocked(path, image_out, alpha_out);
}

int getLastError()
{
    // Waits for a running load to end, so with several threads the code may come from another
    // thread's load.
    const std::lock_guard<std::mutex> lock(gLoadMutex);
    return gImgContext.last_error;
}

TBitmap* LoadImage(const UnicodeString& path)
{
    const std::wstring wide = path.ToWide();
    BITMAPINFO* image = nullptr;
    BITMAPINFO* alpha = nullptr;
    {
        // The code is read under the same lock as the load, before another thread can overwrite
        // it. The lock ends with this block, so the conversion below does not hold up other loads.
        const std::lock_guard<std::mutex> lock(gLoadMutex);
        if (!loadLocked(wide.c_str(), &image, &alpha) || !image)
            throw int(gImgContext.last_error);
    }
    std::unique_ptr<BITMAPINFO, decltype(&std::free)> imageOwner(image, &std::free);
    std::unique_ptr<BITMAPINFO, decltype(&std::free)> alphaOwner(alpha, &std::free);

    const int width = image->bmiHeader.biWidth, height = image->bmiHeader.biHeight;
    std::unique_ptr<TBitmap> bitmap;
    try {
        bitmap = std::make_unique<TBitmap>(width, height);
    } catch (...) {
        throw int(IMGERR_MEMORY);
    }
    TBitmapData data;
    if (!bitmap->Map(TMapAccess::ReadWrite, data))
        throw int(IMGERR_MEMORY);
    const bool rgba = data.PixelFormat == TPixelFormat::RGBA;
    if (!rgba && data.PixelFormat != TPixelFormat::BGRA) {
        bitmap->Unmap(data);
        return nullptr;
    }
    const bool indexed = image->bmiHeader.biBitCount <= 8;
    const int entries = palette_count(image);
    const int stride = img_linesize(image);
    const int alphaStride = align4(width);
    for (int y = 0; y < height; ++y) {
        // The records store the bottom row first: with height 3, bitmap row 0 comes from stored
        // row 2.
        const std::uint8_t* src = dib_bits(image) + std::size_t(stride) * std::size_t(height - 1 - y);
        const std::uint8_t* a =
            alpha && !indexed ? dib_bits(alpha) + std::size_t(alphaStride) * std::size_t(height - 1 - y) : nullptr;
        auto* dst = static_cast<std::uint8_t*>(data.GetScanline(y));
        for (int x = 0; x < width; ++x, dst += 4) {
            std::uint8_t b, g, r, av = 255;
            if (indexed) {
                // An index past a short palette (a broken file) shows black.
                const RGBQUAD e = src[x] < entries ? image->bmiColors[src[x]] : RGBQUAD{0, 0, 0, 0};
                b = e.rgbBlue;
                g = e.rgbGreen;
                r = e.rgbRed;
                // For an indexed image the alpha record is used as a table: its colour for this
                // index is the alpha value.
                if (alpha)
                    av = alpha->bmiColors[src[x]].rgbBlue;
            } else {
                b = src[3 * x];
                g = src[3 * x + 1];
                r = src[3 * x + 2];
                if (a)
                    av = a[x];
            }
            dst[0] = rgba ? r : b;
            dst[1] = g;
            dst[2] = rgba ? b : r;
            dst[3] = av;
        }
    }
    bitmap->Unmap(data);
    return bitmap.release();
}

} // namespace moimglib
