#include "app/imaging/MoImageEncoders.h"

#include "app/imaging/MoPngEncoder.h"

#include <cstdio>
#include <jpeglib.h>

#include <csetjmp>
#include <limits>
#include <new>

namespace {

bool encodePng(const std::uint8_t* rgba, std::int32_t width, std::int32_t height, std::size_t pitch, bool alpha,
               std::vector<std::uint8_t>& file) {
    return MoEncodePng(rgba, width, height, pitch, alpha, file);
}

// libjpeg's quality when none is asked for, as the pictures were written
// before: baseline, 4:2:0.
constexpr int kJpegQuality = 75;

// A libjpeg compression into the file. Its fatal errors and a file that
// cannot grow leave libjpeg by a long jump back to jpegCompress, so that
// nothing unwinds through its C frames.
struct JpegWrite {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr error{};
    jpeg_destination_mgr destination{};
    std::jmp_buf jump;
    bool created = false;
    std::vector<std::uint8_t>* file = nullptr;   // sized to what libjpeg may fill
};

// The file grows by this many bytes when libjpeg has filled it.
constexpr std::size_t kJpegBlock = std::size_t(64) << 10;

JpegWrite& jpegWrite(j_common_ptr cinfo) { return *static_cast<JpegWrite*>(cinfo->client_data); }

[[noreturn]] void jpegFailed(j_common_ptr cinfo) { std::longjmp(jpegWrite(cinfo).jump, 1); }
void jpegSilent(j_common_ptr) {}

// Gives libjpeg the file from its end on, a block larger.
void jpegGrow(j_compress_ptr cinfo) {
    JpegWrite& write = jpegWrite(reinterpret_cast<j_common_ptr>(cinfo));
    const std::size_t used = write.file->size();
    bool grown = true;
    try {
        write.file->resize(used + kJpegBlock);
    } catch (const std::bad_alloc&) {
        grown = false;
    }
    if (!grown)
        std::longjmp(write.jump, 1);
    write.destination.next_output_byte = write.file->data() + used;
    write.destination.free_in_buffer = kJpegBlock;
}
void jpegStart(j_compress_ptr cinfo) {
    jpegWrite(reinterpret_cast<j_common_ptr>(cinfo)).file->clear();
    jpegGrow(cinfo);
}
boolean jpegFull(j_compress_ptr cinfo) {
    jpegGrow(cinfo);
    return TRUE;
}
void jpegEnd(j_compress_ptr cinfo) {
    JpegWrite& write = jpegWrite(reinterpret_cast<j_common_ptr>(cinfo));
    write.file->resize(write.file->size() - write.destination.free_in_buffer);
}

// The rows through libjpeg into the file, each packed to RGB in row (width
// x 3 bytes) first; libjpeg calls and plain data only.
bool jpegCompress(JpegWrite& write, const std::uint8_t* rgba, std::int32_t width, std::int32_t height,
                  std::size_t pitch, JSAMPLE* row) {
    jpeg_compress_struct& cinfo = write.cinfo;
    cinfo.err = jpeg_std_error(&write.error);
    write.error.error_exit = jpegFailed;
    write.error.output_message = jpegSilent;
    cinfo.client_data = &write;
    if (setjmp(write.jump))
        return false;
    jpeg_create_compress(&cinfo);
    write.created = true;
    write.destination.init_destination = jpegStart;
    write.destination.empty_output_buffer = jpegFull;
    write.destination.term_destination = jpegEnd;
    cinfo.dest = &write.destination;
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, kJpegQuality, TRUE);
    // 96 dots per inch, as the BMP rows say and as earlier files said.
    cinfo.density_unit = 1;
    cinfo.X_density = cinfo.Y_density = 96;
    jpeg_start_compress(&cinfo, TRUE);
    for (std::int32_t y = 0; y < height; ++y) {
        const std::uint8_t* px = rgba + std::size_t(y) * pitch;
        for (std::int32_t x = 0; x < width; ++x, px += 4)
            row[3 * x] = px[0], row[3 * x + 1] = px[1], row[3 * x + 2] = px[2];
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    return true;
}

// JPEG holds no alpha: it is dropped, the colours kept as they are.
bool encodeJpeg(const std::uint8_t* rgba, std::int32_t width, std::int32_t height, std::size_t pitch, bool,
                std::vector<std::uint8_t>& file) {
    file.clear();
    if (!rgba || width < 1 || height < 1 || width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION ||
        pitch < std::size_t(width) * 4)
        return false;
    JpegWrite write;
    write.file = &file;
    bool encoded = false;
    try {
        std::vector<JSAMPLE> row(std::size_t(width) * 3);
        encoded = jpegCompress(write, rgba, width, height, pitch, row.data());
    } catch (const std::bad_alloc&) {
    }
    if (write.created)
        jpeg_destroy_compress(&write.cinfo);
    if (!encoded)
        file.clear();
    return encoded;
}

void bmpPut(std::vector<std::uint8_t>& file, std::size_t at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        file[at + std::size_t(i)] = std::uint8_t(value >> (8 * i));
}

// An uncompressed 24-bit BMP, bottom row first, rows padded to four bytes;
// the alpha is dropped as JPEG's is.
bool encodeBmp(const std::uint8_t* rgba, std::int32_t width, std::int32_t height, std::size_t pitch, bool,
               std::vector<std::uint8_t>& file) {
    file.clear();
    if (!rgba || width < 1 || height < 1 || pitch < std::size_t(width) * 4)
        return false;
    constexpr std::size_t kHeaders = 14 + 40;
    constexpr std::uint32_t kPixelsPerMetre = 3780;   // 96 a inch
    const std::size_t rowBytes = (std::size_t(width) * 3 + 3) & ~std::size_t(3);
    if (rowBytes > (std::numeric_limits<std::uint32_t>::max() - kHeaders) / std::size_t(height))
        return false;   // beyond what the headers can count
    const std::size_t pixels = rowBytes * std::size_t(height);
    try {
        file.assign(kHeaders + pixels, 0);
    } catch (const std::bad_alloc&) {
        file.clear();
        return false;
    }
    file[0] = 'B', file[1] = 'M';
    bmpPut(file, 2, std::uint32_t(kHeaders + pixels), 4);
    bmpPut(file, 10, kHeaders, 4);
    bmpPut(file, 14, 40, 4);   // the information header's size
    bmpPut(file, 18, std::uint32_t(width), 4);
    bmpPut(file, 22, std::uint32_t(height), 4);   // positive: bottom-up
    bmpPut(file, 26, 1, 2);    // planes
    bmpPut(file, 28, 24, 2);   // bits a pixel; no compression
    bmpPut(file, 34, std::uint32_t(pixels), 4);
    bmpPut(file, 38, kPixelsPerMetre, 4);
    bmpPut(file, 42, kPixelsPerMetre, 4);
    for (std::int32_t y = 0; y < height; ++y) {
        const std::uint8_t* px = rgba + std::size_t(height - 1 - y) * pitch;
        std::uint8_t* out = &file[kHeaders + std::size_t(y) * rowBytes];
        for (std::int32_t x = 0; x < width; ++x, px += 4, out += 3)
            out[0] = px[2], out[1] = px[1], out[2] = px[0];
    }
    return true;
}

constexpr struct {
    const char16_t* extension;
    MoImageEncoder encode;
} kEncoders[] = {
    {u".png", encodePng},
    {u".jpg", encodeJpeg},
    {u".jpeg", encodeJpeg},
    {u".bmp", encodeBmp},
};

}  // namespace

MoImageEncoder MoImageEncoderFor(const UnicodeString& extension) {
    const MoImageEncoder named = MoImageEncoderNamed(extension);
    return named ? named : encodePng;
}

MoImageEncoder MoImageEncoderNamed(const UnicodeString& extension) {
    const UnicodeString lower = extension.LowerCase();
    for (const auto& entry : kEncoders)
        if (lower == entry.extension)
            return entry.encode;
    return nullptr;
}

UnicodeString MoImageEncoderExtensions() {
    UnicodeString list;
    for (const auto& entry : kEncoders)
        list += (list.IsEmpty() ? u"" : u", ") + UnicodeString(entry.extension);
    return list;
}
