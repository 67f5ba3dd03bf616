#pragma once
// The older image layer (moimglib): error codes, load limits, the loading
// context shared by the format loaders, the buffered input stream, the
// image-record helpers (also used by the GIF and APNG writers) and the
// services through which a format loader registers its size and delivers
// rows. Failures inside a load travel as a thrown int holding the code.

#include "app/imaging/qdimg/QdiImage.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace moimglib {

enum : int {
    IMGERR_NONE = 0,
    IMGERR_OPEN = 2,      // the file cannot be opened
    IMGERR_MEMORY = 3,
    IMGERR_FORMAT = 4,    // unsupported or malformed image
    IMGERR_DATA = 5,      // the data ends early or cannot be decoded
    IMGERR_BOUNDS = 6,    // a size or count outside the format's own bounds
    IMGERR_TOO_LARGE = 7, // beyond the current load limits
    IMGERR_WRITE = 8,     // a writer's output could not be written
};

// Process-wide limits, read on every load; the project settings assign them.
extern std::atomic<int> MAX_LOADABLE_WIDTH;
extern std::atomic<int> MAX_LOADABLE_HEIGHT;
extern std::atomic<int> MAX_LOADABLE_FSIZE;

[[noreturn]] void raise_error(int code);
// Raises 4 when value lies outside min..max.
void vcheck(int min, int value, int max);

// The one loading context; the front end resets it for every load and
// holds the loader lock while a load runs.
struct ImgLoadContext {
    int last_error = 0;
    int load_pass = 0;
    int cur_width = 1;
    int cur_height = 1;
    int cur_depth = 0;  // 1..8 indexed, 9..48 true colour
    int cur_colors = 0; // 0: all 2^depth
    int cur_linesize = 0;
    BITMAPINFO* cur_image = nullptr;
    std::uint8_t* cur_bits = nullptr;
    int has_alpha = 0;
    int default_alpha = 255;
    BITMAPINFO* cur_alpha_image = nullptr;
    std::uint8_t* cur_alpha_bits = nullptr;
    std::uint8_t* alpha_line = nullptr; // true colour only: one row of alpha
    std::uint8_t* extptr = nullptr;     // 4 x width + 16 bytes of row work space
    std::uint8_t* bufptr = nullptr;     // the pixel line: indexes, or B, G, R
    std::uint8_t palette[256][3] = {};  // R, G, B
    std::uint8_t palette_alpha[256] = {};
    wchar_t path_copy[261] = {};
    // Set by a loader whose pixel pass failed so that nothing of the image
    // is usable: the load then fails whatever the code.
    bool discard_image = false;
};
extern ImgLoadContext gImgContext;

// ---- image stream (one per process, read through a 32 KiB buffer) -------------
constexpr int kStreamBufferSize = 32768;
void stream_open(const wchar_t* path);
void stream_close();
void stream_set_base(std::int64_t base);
std::int64_t stream_tell();
std::uint32_t stream_size();
std::int64_t stream_seek(std::int64_t pos);
void stream_set_byte_order(int big_endian);
int get_byte();
unsigned get_word();
std::uint32_t get_dword();
int get_bytes(void* dst, int n);

// ---- image records ------------------------------------------------------------
inline int align4(int n) { return (n + 3) & ~3; }
BITMAPINFO* alloc_dib(int width, int height, int depth, int colors);
BITMAPINFO* alloc_alpha_dib(int width, int height, int depth);
int palette_count(const BITMAPINFO* image);
std::uint8_t* dib_bits(BITMAPINFO* image);
const std::uint8_t* dib_bits(const BITMAPINFO* image);
void copy_pal(BITMAPINFO* dst, const BITMAPINFO* src);
int img_x_size(const BITMAPINFO* image);
int img_y_size(const BITMAPINFO* image);
int img_c_size(const BITMAPINFO* image);
int img_linesize(const BITMAPINFO* image);
std::uint8_t* img_y_adr(BITMAPINFO* image, int y);
void img_fill(BITMAPINFO* image, int r, int g, int b);
void img_copy(BITMAPINFO* dst, const BITMAPINFO* src, int x, int y);
void alloc_zeroed(void** p, std::size_t size);
void free_and_clear(void** p);
template <typename T>
void alloc_zeroed(T** p, std::size_t size)
{
    void* block = nullptr;
    alloc_zeroed(&block, size);
    *p = static_cast<T*>(block);
}
template <typename T>
void free_and_clear(T** p)
{
    void* block = *p;
    free_and_clear(&block);
    *p = nullptr;
}

// ---- loader services ------------------------------------------------------------
void set_image_size(int width, int height, int depth, int colors);
void request_alpha();
void set_gray_palette(int bits);
void read_palette(int n, bool bgr, bool with_alpha);
void unpack_nibbles(const std::uint8_t* src);
void fill_line(int x, int n, int value);
std::uint8_t* image_line_adr(int y);
std::uint8_t* alpha_line_adr(int y);
void put_line(int y);
void put_alpha_line(int y);
int put_block(int x, int y, int w, int h, int pitch, const std::uint8_t* src);

} // namespace moimglib
