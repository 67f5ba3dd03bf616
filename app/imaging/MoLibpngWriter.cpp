/*
 * Pulls rows one at a time from one callback and hands the PNG's bytes to another as libpng makes
 * them, so neither the picture nor the file is held whole here. A failure in libpng or either
 * callback comes back to one setjmp, and the state's destructor then frees libpng's objects as on
 * a normal return.
 */
#include "app/imaging/MoLibpngWriter.h"

#include <png.h>

#include <csetjmp>

namespace {

// libpng's failures, a row not given and bytes refused all leave libpng by
// its long jump back to MoWritePngThroughLibpng: nothing unwinds through
// its C frames.
struct LibpngWrite {
    png_structp png = nullptr;
    png_infop info = nullptr;
    const MoLibpngBytes* write = nullptr;
    ~LibpngWrite() {
        if (png)
            png_destroy_write_struct(&png, info ? &info : nullptr);
    }
};

void libpngFailed(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void libpngWrite(png_structp png, png_bytep data, png_size_t size) {
    const auto* write = static_cast<LibpngWrite*>(png_get_io_ptr(png))->write;
    bool taken = false;
    try {
        taken = (*write)(data, size);
    } catch (...) {
    }
    // Raised outside the handler: a long jump out of a catch block would skip the end of the
    // exception's handling.
    if (!taken)
        png_error(png, "the bytes were not taken");
}

// Needed though empty: given a null flush, libpng installs its own, which takes the io pointer for
// a FILE.
void libpngFlush(png_structp) {}

}  // namespace

bool MoWritePngThroughLibpng(std::int32_t width, std::int32_t height, bool alpha, const MoLibpngRows& rows,
                             const MoLibpngBytes& write) {
    if (width < 1 || height < 1 || !rows || !write)
        return false;
    LibpngWrite s;
    s.write = &write;
    s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, libpngFailed, nullptr);
    if (!s.png)
        return false;
    s.info = png_create_info_struct(s.png);
    if (!s.info)
        return false;
    // Both pointers in s are set before this and left alone after, so they hold after a jump back.
    if (setjmp(png_jmpbuf(s.png)))
        return false;
    png_set_write_fn(s.png, &s, libpngWrite, libpngFlush);
    png_set_IHDR(s.png, s.info, png_uint_32(width), png_uint_32(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(s.png, 0, PNG_FILTER_PAETH);
    png_write_info(s.png, s.info);
    // Strategy 0 is zlib's default; left unset, libpng would pick the filtered one for Paeth rows.
    png_set_compression_strategy(s.png, 0);
    png_set_compression_method(s.png, 8);
    png_set_compression_level(s.png, 9);
    png_set_compression_buffer_size(s.png, 1048576);
    png_set_compression_mem_level(s.png, 8);
    png_set_compression_window_bits(s.png, 15);
    if (!alpha)
        png_set_filler(s.png, 0, PNG_FILLER_AFTER);   // the rows' alpha bytes dropped
    for (std::int32_t y = 0; y < height; ++y) {
        const std::uint8_t* row = nullptr;
        try {
            row = rows(y);
        } catch (...) {
        }
        if (!row)
            png_error(s.png, "a row was not given");
        png_write_row(s.png, row);
    }
    png_write_end(s.png, s.info);
    return true;
}
