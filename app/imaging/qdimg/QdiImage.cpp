/*
 * Builds, measures, copies and frees bitmaps stored as one heap block, and adds string, file and
 * temporary-folder helpers. Addresses inside a block are computed from its header on each call:
 * the palette count gives the start of the pixels, width and depth give the padded row length, and
 * height turns a top-based row number into a bottom-up position. Header fields must therefore be
 * right before pixels are touched. The temporary-folder path is shared state, kept under a mutex.
 */
#include "app/imaging/qdimg/QdiImage.h"

#include "app/imaging/qdimg/QdiError.h"
#include "platform/rtl/IOUtils.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kHeaderSize = sizeof(BITMAPINFOHEADER);

BITMAPINFOHEADER& header(BITMAPINFO* bi) { return bi->bmiHeader; }

int bytesPerPixel(int bitCount)
{
    switch (bitCount) {
    case 8: return 1;
    case 24: return 3;
    case 32: return 4;
    default: return 0;
    }
}

// Depths of 8 bits or less count as one byte per pixel. A 24-bit row of 5 pixels takes 15 bytes
// and is padded to 16.
std::uint32_t strideOf(const BITMAPINFO* bi)
{
    const auto& h = bi->bmiHeader;
    std::uint32_t bytes = h.biBitCount > 8 ? std::uint32_t(h.biWidth) * (h.biBitCount / 8) : std::uint32_t(h.biWidth);
    return qdiWidthBytes(bytes);
}

// Row y counted from the top of a bottom-up block.
std::uint8_t* rowOf(BITMAPINFO* bi, int y)
{
    // The bottom row comes first in memory: with height 10, y = 0 lies 9 strides past the start of
    // the pixels and y = 9 lies at the start.
    return qdiDIBBits(bi) + std::size_t(strideOf(bi)) * std::size_t(bi->bmiHeader.biHeight - 1 - y);
}

const std::uint8_t* rowOf(const BITMAPINFO* bi, int y)
{
    return qdiDIBBits(bi) + std::size_t(strideOf(bi)) * std::size_t(bi->bmiHeader.biHeight - 1 - y);
}

} // namespace

std::uint32_t qdiWidthBytes(std::uint32_t bytes) { return (bytes + 3) & ~3u; }

// Produces only 8-bit or 24-bit blocks: a bitCount up to 8 is stored as one byte per pixel,
// anything above becomes 24. The palette follows the requested bitCount, so 4 gives 16 entries
// unless a smaller positive colors value cuts that down.
BITMAPINFO* qdiDIBAlloc(int width, int height, int bitCount, int colors)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    if (colors >= 256)
        colors = 0;
    int entries = 0;
    int storedBits = 24;
    if (bitCount <= 8) {
        storedBits = 8;
        entries = 1 << std::max(bitCount, 1);
        if (colors > 0 && colors < entries)
            entries = colors;
        entries = std::max(entries, 2);
    }
    const std::uint64_t stride = qdiWidthBytes(std::uint32_t(storedBits == 8 ? width : width * 3));
    const std::uint64_t total = kHeaderSize + 4ull * entries + stride * std::uint64_t(height);
    if (total > 0xFFFFFFFFull)
        return nullptr;
    auto* bi = static_cast<BITMAPINFO*>(qdialloc(std::size_t(total)));
    if (!bi)
        return nullptr;
    auto& h = header(bi);
    h.biSize = kHeaderSize;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = std::uint16_t(storedBits);
    h.biCompression = 0;
    h.biSizeImage = std::uint32_t(stride * std::uint64_t(height));
    // Zero stands for a full 256-entry table. A smaller count must be recorded, because qdiDIBBits
    // derives the start of the pixels from it.
    h.biClrUsed = entries == 256 ? 0 : std::uint32_t(entries);
    return bi;
}

// Above 8 bits this gives a width by height plane with a grey ramp as palette. Otherwise the size
// arguments are ignored and a 16 by 16 table comes back whose pixels hold their own position, row
// 2 column 3 being 35.
BITMAPINFO* qdiDIBAllocAlpha(int width, int height, int bitCount)
{
    if (bitCount > 8) {
        BITMAPINFO* bi = qdiDIBAlloc(width, height, 8, 256);
        if (!bi)
            return nullptr;
        RGBQUAD* pal = qdiDIBPalette(bi);
        for (int i = 0; i < 256; ++i)
            pal[i] = {std::uint8_t(i), std::uint8_t(i), std::uint8_t(i), 0};
        return bi; // pixels are already 0
    }
    BITMAPINFO* bi = qdiDIBAlloc(16, 16, 8, 256);
    if (!bi)
        return nullptr;
    for (int r = 0; r < 16; ++r) {
        std::uint8_t* row = rowOf(bi, r);
        for (int c = 0; c < 16; ++c)
            row[c] = std::uint8_t(r * 16 + c);
    }
    return bi;
}

// A biClrUsed of 0, or one too large for the depth, counts as a full table: at 8 bits, 0 and 300
// both give 256, while 16 gives 16.
int qdiDIBPaletteCount(const BITMAPINFO* bi)
{
    if (!bi || bi->bmiHeader.biBitCount > 8)
        return 0;
    const int full = 1 << bi->bmiHeader.biBitCount;
    const std::uint32_t used = bi->bmiHeader.biClrUsed;
    return used != 0 && used <= std::uint32_t(full) ? int(used) : full;
}

RGBQUAD* qdiDIBPalette(BITMAPINFO* bi) { return bi ? bi->bmiColors : nullptr; }

const std::uint8_t* qdiDIBBits(const BITMAPINFO* bi)
{
    if (!bi)
        return nullptr;
    std::size_t offset = kHeaderSize;
    if (bi->bmiHeader.biBitCount <= 8)
        offset += 4 * std::size_t(qdiDIBPaletteCount(bi));
    if (bi->bmiHeader.biCompression == 3)
        offset += 12;
    return reinterpret_cast<const std::uint8_t*>(bi) + offset;
}

std::uint8_t* qdiDIBBits(BITMAPINFO* bi)
{
    return const_cast<std::uint8_t*>(qdiDIBBits(static_cast<const BITMAPINFO*>(bi)));
}

// The rectangle is clipped to the image, null means all of it, and false comes back when nothing
// is left. In an 8-bit block red is written as the pixel byte and the other colours are ignored;
// alpha is stored only at 32 bits.
bool qdiDIBFillRectRGBA(BITMAPINFO* bi, const QDIRECT* rect, std::uint8_t red, std::uint8_t green,
                        std::uint8_t blue, const std::uint8_t* alpha)
{
    if (!bi)
        return false;
    const int bpp = bytesPerPixel(bi->bmiHeader.biBitCount);
    if (bpp == 0)
        return false;
    const int width = bi->bmiHeader.biWidth;
    const int height = bi->bmiHeader.biHeight;
    QDIRECT r = rect ? *rect : QDIRECT{0, 0, width, height};
    r.left = std::clamp(r.left, 0, width);
    r.right = std::clamp(r.right, 0, width);
    r.top = std::clamp(r.top, 0, height);
    r.bottom = std::clamp(r.bottom, 0, height);
    if (r.right - r.left <= 0 || r.bottom - r.top <= 0)
        return false;
    const std::uint8_t a = alpha ? *alpha : 255;
    for (int y = r.top; y < r.bottom; ++y) {
        std::uint8_t* p = rowOf(bi, y) + std::size_t(r.left) * bpp;
        for (int x = r.left; x < r.right; ++x, p += bpp) {
            if (bpp == 1) {
                p[0] = red;
            } else {
                p[0] = blue;
                p[1] = green;
                p[2] = red;
                if (bpp == 4)
                    p[3] = a;
            }
        }
    }
    return true;
}

// Places the top-left corner of src at (x, y) in dst and copies the overlap. A negative position
// skips source pixels: x = -3 starts at source column 3 and destination column 0. No overlap still
// returns true.
bool qdiDIBCopyPartial(BITMAPINFO* dst, const BITMAPINFO* src, int x, int y)
{
    if (!dst || !src)
        return false;
    const int bpp = bytesPerPixel(src->bmiHeader.biBitCount);
    int srcX = 0;
    int srcY = 0;
    if (x < 0) {
        srcX = -x;
        x = 0;
    }
    if (y < 0) {
        srcY = -y;
        y = 0;
    }
    const int w = std::min(src->bmiHeader.biWidth - srcX, dst->bmiHeader.biWidth - x);
    const int h = std::min(src->bmiHeader.biHeight - srcY, dst->bmiHeader.biHeight - y);
    if (bpp == 0 || w <= 0 || h <= 0)
        return true;
    // The destination is taken to have the source's pixel size.
    const std::uint32_t dstStride = qdiWidthBytes(std::uint32_t(dst->bmiHeader.biWidth) * bpp);
    std::uint8_t* dstBits = qdiDIBBits(dst);
    for (int i = 0; i < h; ++i) {
        const std::uint8_t* s = rowOf(src, i + srcY) + std::size_t(srcX) * bpp;
        std::uint8_t* d = dstBits + std::size_t(dstStride) * std::size_t(dst->bmiHeader.biHeight - 1 - (i + y))
                          + std::size_t(x) * bpp;
        std::memcpy(d, s, std::size_t(w) * bpp);
    }
    return true;
}

// The caller must supply a dst block of at least qdiDIBSize(src) bytes; its own dimensions are
// overwritten. The header is copied first because qdiDIBBits(dst) reads it to find the pixels.
bool qdiDIBCopy(BITMAPINFO* dst, const BITMAPINFO* src)
{
    if (!dst || !src || bytesPerPixel(src->bmiHeader.biBitCount) == 0)
        return false;
    dst->bmiHeader = src->bmiHeader;
    if (src->bmiHeader.biBitCount <= 8)
        std::memcpy(dst->bmiColors, src->bmiColors, 4 * std::size_t(qdiDIBPaletteCount(src)));
    std::memcpy(qdiDIBBits(dst), qdiDIBBits(src), std::size_t(strideOf(src)) * std::size_t(src->bmiHeader.biHeight));
    return true;
}

void qdiDIBCopyPalette(BITMAPINFO* dst, const BITMAPINFO* src)
{
    if (!dst || !src || dst->bmiHeader.biBitCount > 8 || src->bmiHeader.biBitCount > 8)
        return;
    const int n = std::min(qdiDIBPaletteCount(src), qdiDIBPaletteCount(dst));
    std::memcpy(dst->bmiColors, src->bmiColors, 4 * std::size_t(n));
}

BITMAPINFO* qdiDIBDuplicate(const BITMAPINFO* bi)
{
    if (!bi)
        return nullptr;
    const auto& h = bi->bmiHeader;
    if (h.biBitCount != 8 && h.biBitCount != 24)
        return nullptr;
    BITMAPINFO* copy = qdiDIBAlloc(h.biWidth, h.biHeight, h.biBitCount, qdiDIBPaletteCount(bi));
    if (!copy)
        return nullptr;
    if (h.biBitCount <= 8)
        qdiDIBCopyPalette(copy, bi);
    // Each side finds its own pixel start. This matters for a source with one colour: its copy
    // gets the minimum of 2 entries, so its pixels begin 4 bytes later.
    std::memcpy(qdiDIBBits(copy), qdiDIBBits(bi), std::size_t(strideOf(bi)) * std::size_t(h.biHeight));
    return copy;
}

std::uint32_t qdiDIBSize(const BITMAPINFO* bi)
{
    if (!bi)
        return 0;
    const std::size_t offset = std::size_t(qdiDIBBits(bi) - reinterpret_cast<const std::uint8_t*>(bi));
    return std::uint32_t(offset + std::size_t(strideOf(bi)) * std::size_t(bi->bmiHeader.biHeight));
}

bool qdiDIBIsIndexColor(const BITMAPINFO* bi) { return bi && bi->bmiHeader.biBitCount <= 8; }

// Whole images are large and short-lived: fresh memory for them costs a page
// fault per 4 KiB on first touch. Large blocks ask for huge pages instead.
void* qdialloc(std::size_t size)
{
    constexpr std::size_t kHuge = std::size_t(2) << 20;
    // Blocks below 8 MiB use calloc. A size of 0 becomes 1 byte, so that null still means failure.
    if (size < 4 * kHuge)
        return std::calloc(size == 0 ? 1 : size, 1);
    void* block = nullptr;
    if (::posix_memalign(&block, kHuge, size) != 0)
        return nullptr;
    ::madvise(block, size & ~(kHuge - 1), MADV_HUGEPAGE);
    // Clearing comes after madvise because this first touch brings the pages in. Callers such as
    // qdiDIBAllocAlpha rely on zeroed memory.
    std::memset(block, 0, size);
    return block;
}

// The old block is freed first and its contents are not carried over, so *block must be null or a
// heap pointer on entry.
bool qdiMemAlloc(void** block, std::size_t size)
{
    if (!block)
        return false;
    std::free(*block);
    *block = qdialloc(size);
    return *block != nullptr;
}

void qdifree(void* block) { std::free(block); }

void qdiMemFree(void** block)
{
    if (!block)
        return;
    std::free(*block);
    *block = nullptr;
}

char* qdistrcat(char* dst, const char* src) { return std::strcat(dst, src); }

// Does not truncate: if text and terminator do not fit, dst becomes empty and 34 is returned.
// "abc" needs a capacity of 4.
int qdistrcpy_s(char* dst, std::size_t capacity, const char* src)
{
    if (!dst || !src) {
        if (dst && capacity > 0)
            dst[0] = 0;
        return 22;
    }
    const std::size_t n = std::strlen(src);
    if (capacity == 0 || capacity < n + 1) {
        if (capacity > 0)
            dst[0] = 0;
        return 34;
    }
    std::memcpy(dst, src, n + 1);
    return 0;
}

int qdistrcat_s(char* dst, std::size_t capacity, const char* src)
{
    if (!dst || !src) {
        if (dst && capacity > 0)
            dst[0] = 0;
        return 22;
    }
    // The search stops at capacity, so have == capacity means no terminator was found and is
    // refused below. A refusal empties dst, losing the text already there.
    const std::size_t have = strnlen(dst, capacity);
    const std::size_t add = std::strlen(src);
    if (capacity == 0 || have == capacity || capacity < have + add + 1) {
        if (capacity > 0)
            dst[0] = 0;
        return 34;
    }
    std::memcpy(dst + have, src, add + 1);
    return 0;
}

namespace qdimg {

namespace {

void checkBlock(const BITMAPINFO* bi)
{
    if (!bi)
        error_abort(QDIERR_INVALID);
}

} // namespace

std::uint8_t* img_y_adr(BITMAPINFO* bi, int y)
{
    checkBlock(bi);
    if (y < 0 || y >= bi->bmiHeader.biHeight)
        error_abort(QDIERR_INVALID);
    return qdiDIBBits(bi) + std::size_t(img_linesize(bi)) * std::size_t(bi->bmiHeader.biHeight - 1 - y);
}

int img_x_size(const BITMAPINFO* bi)
{
    checkBlock(bi);
    return bi->bmiHeader.biWidth;
}

int img_y_size(const BITMAPINFO* bi)
{
    checkBlock(bi);
    return bi->bmiHeader.biHeight;
}

// Stricter than strideOf: depths other than 8, 24 and 32 raise an error instead of giving a
// length.
int img_linesize(const BITMAPINFO* bi)
{
    checkBlock(bi);
    const int bpp = bytesPerPixel(bi->bmiHeader.biBitCount);
    if (bpp == 0)
        error_abort(QDIERR_INVALID);
    return int(qdiWidthBytes(std::uint32_t(bi->bmiHeader.biWidth) * bpp));
}

int img_c_size(const BITMAPINFO* bi)
{
    checkBlock(bi);
    return bi->bmiHeader.biBitCount;
}

// The source's count alone sets the length, so dst needs a palette at least that large. A source
// above 8 bits copies nothing.
void img_copypal(BITMAPINFO* dst, const BITMAPINFO* src)
{
    checkBlock(dst);
    checkBlock(src);
    std::memcpy(dst->bmiColors, src->bmiColors, 4 * std::size_t(qdiDIBPaletteCount(src)));
}

// Looks up each index in the palette and writes a new 24-bit block. Input above 8 bits gives null,
// not a copy.
BITMAPINFO* bmp_conv24(const BITMAPINFO* bi)
{
    if (!bi || bi->bmiHeader.biBitCount > 8)
        return nullptr;
    const int width = bi->bmiHeader.biWidth;
    const int height = bi->bmiHeader.biHeight;
    BITMAPINFO* out = qdiDIBAlloc(width, height, 24, 0);
    if (!out)
        return nullptr;
    const RGBQUAD* pal = bi->bmiColors;
    const int entries = qdiDIBPaletteCount(bi);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* s = rowOf(bi, y);
        std::uint8_t* d = rowOf(out, y);
        for (int x = 0; x < width; ++x, d += 3) {
            // An index past a short palette reads as black rather than past the block.
            const RGBQUAD c = s[x] < entries ? pal[s[x]] : RGBQUAD{0, 0, 0, 0};
            d[0] = c.rgbBlue;
            d[1] = c.rgbGreen;
            d[2] = c.rgbRed;
        }
    }
    return out;
}

bool is_file_exist(const char* path) { return path && *path && ::access(path, F_OK) == 0; }

void delete_file(const char* path)
{
    if (is_file_exist(path))
        ::unlink(path);
}

bool is_dir_exist(const char* path)
{
    if (!path || !*path || std::strlen(path) >= 255)
        return false;
    std::string p(path);
    // The trailing slash makes access fail on a regular file, so only a directory or a link to one
    // passes.
    if (p.back() != '/')
        p += '/';
    return ::access(p.c_str(), F_OK) == 0;
}

void make_directory(const char* path)
{
    if (!is_dir_exist(path))
        ::mkdir(path, 0777);
}

void remove_directory(const char* path)
{
    if (is_dir_exist(path))
        ::rmdir(path);
}

// An empty path becomes "/". If the separator does not fit, qdistrcat_s leaves path empty.
void path_add_separator(char* path, std::size_t capacity)
{
    const std::size_t n = std::strlen(path);
    if (n == 0 || path[n - 1] != '/')
        qdistrcat_s(path, capacity, "/");
}

namespace {

std::mutex gTempDirMutex;
std::string gTempDir;

// lstat does not follow a symbolic link, so a link in place of the folder fails the test. So does
// any group or other permission bit: 0700 & 077 is 0, but 0750 & 077 is 050.
bool isPrivateDir(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
           && (st.st_mode & 077) == 0;
}

} // namespace

// The library's temporary folder is private to this process and user: a
// fixed, shared folder in a world-writable place could be taken over by
// another user. It is made with mkdtemp (mode 0700) in the program's
// temporary folder (TPath::GetTempPath: TMPDIR where it can be written,
// else /tmp, else /var/tmp), and made anew when an earlier user of it
// removed it.
bool make_temp_dir(char* buffer)
{
    buffer[0] = 0;
    std::lock_guard lock(gTempDirMutex);
    if (gTempDir.empty() || !isPrivateDir(gTempDir)) {
        std::string root = TPath::GetTempPath().ToUtf8();
        if (root.empty())
            return false;
        if (root.back() != '/')
            root += '/';
        std::string tmpl = root + "{743381CA-CDE2-4573-A133-00889F45ABFC}-XXXXXX";
        // mkdtemp replaces the six X characters in place. The length limit leaves room for the
        // terminator in the caller's 256-byte buffer.
        if (tmpl.size() >= 256 || !::mkdtemp(tmpl.data()))
            return false;
        gTempDir = tmpl;
    }
    return qdistrcpy_s(buffer, 256, gTempDir.c_str()) == 0;
}

// Leaves an empty file behind under the returned name, which keeps that name taken. On failure
// buffer holds an empty string.
bool make_temp_fname(char* buffer)
{
    buffer[0] = 0;
    char dir[256];
    if (!make_temp_dir(dir) || !is_dir_exist(dir))
        return false;
    std::string name = std::string(dir) + "/tmpXXXXXX.tmp";
    if (name.size() >= 256)
        return false;
    // The 4 is the length of ".tmp", telling mkstemps that the X characters end before that
    // suffix.
    const int fd = ::mkstemps(name.data(), 4);
    if (fd < 0)
        return false;
    ::close(fd);
    return qdistrcpy_s(buffer, 256, name.c_str()) == 0;
}

int qdifclose(std::FILE* file) { return std::fclose(file); }
std::size_t qdifwrite(const void* data, std::size_t size, std::size_t count, std::FILE* file)
{
    return std::fwrite(data, size, count, file);
}
int qdifflush(std::FILE* file) { return std::fflush(file); }
int qdisetvbuf(std::FILE* file, char* buffer, int mode, std::size_t size)
{
    return std::setvbuf(file, buffer, mode, size);
}

} // namespace qdimg
