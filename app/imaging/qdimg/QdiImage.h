/*
 * Lays out a bitmap so that one pointer carries header, palette and pixels, and declares the calls
 * that build, measure, copy and free such blocks. qdiDIBAlloc, qdiDIBAllocAlpha, qdiDIBDuplicate
 * and bmp_conv24 hand a new block to the caller, who releases it with qdifree. The qdiDIB
 * functions that take a block accept null and return without doing work, while the img_ ones treat
 * it as an error.
 */
#pragma once
// Image record of the decoder library: a device-independent bitmap held as one
// block (40-byte header, palette, bottom-up rows) and the small memory, text
// and file helpers the decoders share.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#pragma pack(push, 1)
struct BITMAPINFOHEADER {
    std::uint32_t biSize;
    std::int32_t biWidth;
    // Must be positive: row addresses count down from biHeight - 1.
    std::int32_t biHeight;
    std::uint16_t biPlanes;
    std::uint16_t biBitCount;
    std::uint32_t biCompression;
    std::uint32_t biSizeImage;
    std::int32_t biXPelsPerMeter;
    std::int32_t biYPelsPerMeter;
    std::uint32_t biClrUsed;
    std::uint32_t biClrImportant;
};

struct RGBQUAD {
    std::uint8_t rgbBlue;
    std::uint8_t rgbGreen;
    std::uint8_t rgbRed;
    std::uint8_t rgbReserved;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    // First entry of a table whose length is given by qdiDIBPaletteCount. A 24-bit block from
    // qdiDIBAlloc has no table and its pixels begin here, so sizeof(BITMAPINFO) does not measure a
    // block.
    RGBQUAD bmiColors[1];
};
#pragma pack(pop)

// Palette and pixel offsets are computed from this size, so padding or an added field would shift
// them.
static_assert(sizeof(BITMAPINFOHEADER) == 40);

// right and bottom lie just outside the area: left 2 and right 5 cover columns 2, 3 and 4.
struct QDIRECT {
    std::int32_t left, top, right, bottom;
};

std::uint32_t qdiWidthBytes(std::uint32_t bytes);
BITMAPINFO* qdiDIBAlloc(int width, int height, int bitCount, int colors);
BITMAPINFO* qdiDIBAllocAlpha(int width, int height, int bitCount);
int qdiDIBPaletteCount(const BITMAPINFO* bi);
RGBQUAD* qdiDIBPalette(BITMAPINFO* bi);
std::uint8_t* qdiDIBBits(BITMAPINFO* bi);
const std::uint8_t* qdiDIBBits(const BITMAPINFO* bi);
bool qdiDIBFillRectRGBA(BITMAPINFO* bi, const QDIRECT* rect, std::uint8_t red, std::uint8_t green,
                        std::uint8_t blue, const std::uint8_t* alpha);
bool qdiDIBCopyPartial(BITMAPINFO* dst, const BITMAPINFO* src, int x, int y);
bool qdiDIBCopy(BITMAPINFO* dst, const BITMAPINFO* src);
void qdiDIBCopyPalette(BITMAPINFO* dst, const BITMAPINFO* src);
BITMAPINFO* qdiDIBDuplicate(const BITMAPINFO* bi);
std::uint32_t qdiDIBSize(const BITMAPINFO* bi);
bool qdiDIBIsIndexColor(const BITMAPINFO* bi);

void* qdialloc(std::size_t size);
bool qdiMemAlloc(void** block, std::size_t size);
void qdifree(void* block);
void qdiMemFree(void** block);
char* qdistrcat(char* dst, const char* src);
int qdistrcpy_s(char* dst, std::size_t capacity, const char* src);
int qdistrcat_s(char* dst, std::size_t capacity, const char* src);

namespace qdimg {

// Row helpers used while decoding; they throw QDIERR 102 on a bad argument.
std::uint8_t* img_y_adr(BITMAPINFO* bi, int y);
int img_x_size(const BITMAPINFO* bi);
int img_y_size(const BITMAPINFO* bi);
int img_linesize(const BITMAPINFO* bi);
int img_c_size(const BITMAPINFO* bi);
void img_copypal(BITMAPINFO* dst, const BITMAPINFO* src);
BITMAPINFO* bmp_conv24(const BITMAPINFO* bi);

bool is_file_exist(const char* path);
void delete_file(const char* path);
bool is_dir_exist(const char* path);
void make_directory(const char* path);
void remove_directory(const char* path);
void path_add_separator(char* path, std::size_t capacity);
bool make_temp_dir(char* buffer /* 256 bytes */);
bool make_temp_fname(char* buffer /* 256 bytes */);

int qdifclose(std::FILE* file);
std::size_t qdifwrite(const void* data, std::size_t size, std::size_t count, std::FILE* file);
int qdifflush(std::FILE* file);
int qdisetvbuf(std::FILE* file, char* buffer, int mode, std::size_t size);

} // namespace qdimg
