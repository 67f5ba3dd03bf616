// Older JPEG loader over libjpeg, fed from the image stream. libjpeg's fatal
// errors and the stream's failures inside its callbacks leave libjpeg by a
// long jump back to the guarded pass, which raises the code from our own
// frame: no C++ exception crosses libjpeg's C frames.

#include "app/imaging/MoJpegScanLimit.h"
#include "app/imaging/moimglib/MoImgLib.h"
#include "app/imaging/moimglib/MoImgLoader.h"

#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>

namespace moimglib {

namespace {

constexpr std::size_t kInputBuffer = 4096;

struct JpegErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// pub must stay the first member, because fillInputBuffer casts libjpeg's source pointer back to
// this type.
struct JpegSource {
    jpeg_source_mgr pub;
    JOCTET* buffer;
};

// Kept in static storage, so the values stay defined after a long jump and the decompressor can
// outlive the call that created it.
struct JpegState {
    jpeg_decompress_struct cinfo;
    JpegErrorManager error;
    jpeg_progress_mgr scanLimit;
    bool created = false;
    int pending = 0; // the code that a long jump carries out of libjpeg
};

JpegState gJpeg;

// Usable only while guardedJpegPass is on the stack, since its frame is the jump target. The first
// code recorded wins.
[[noreturn]] void jumpOut(int code)
{
    if (gJpeg.pending == 0)
        gJpeg.pending = code;
    std::longjmp(gJpeg.error.jump, 1);
}

// libjpeg requires that this handler does not return.
void errorExit(j_common_ptr) { jumpOut(IMGERR_FORMAT); }
void outputMessage(j_common_ptr) {}
void initSource(j_decompress_ptr) {}
void termSource(j_decompress_ptr) {}

boolean fillInputBuffer(j_decompress_ptr cinfo)
{
    auto* src = reinterpret_cast<JpegSource*>(cinfo->src);
    int n = 0, code = 0;
    try {
        n = get_bytes(src->buffer, int(kInputBuffer));
    } catch (int e) {
        code = e;
    }
    // The jump waits until the catch block has ended, so the caught exception is properly finished
    // first.
    if (code != 0)
        jumpOut(code);
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = std::size_t(n);
    return TRUE;
}

// Skips across refills: 10000 bytes with 4096 buffered leave 5904, then 1808 after another full
// buffer, which are skipped in the one after that.
void skipInputData(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* src = cinfo->src;
    while (count > long(src->bytes_in_buffer)) {
        count -= long(src->bytes_in_buffer);
        fillInputBuffer(cinfo);
    }
    src->next_input_byte += count;
    src->bytes_in_buffer -= std::size_t(count);
}

void destroyDecompressor()
{
    if (gJpeg.created) {
        // Clearing the flag first makes repeated calls harmless.
        gJpeg.created = false;
        jpeg_destroy_decompress(&gJpeg.cinfo);
    }
}

// Runs libjpeg for one pass; the code a long jump brought back, else 0.
int guardedJpegPass(int pass)
{
    JpegState& s = gJpeg;
    s.pending = 0;
    // A long jump lands here with the decompressor still alive; the next load_jpeg call destroys
    // it. Objects with destructors must not be live across the libjpeg calls below, as the jump
    // would bypass them.
    if (setjmp(s.error.jump))
        return s.pending ? s.pending : IMGERR_FORMAT;

    jpeg_decompress_struct& cinfo = s.cinfo;
    // The error manager goes in before creation, because creating the decompressor can already
    // report an error.
    cinfo.err = jpeg_std_error(&s.error.pub);
    s.error.pub.error_exit = errorExit;
    s.error.pub.output_message = outputMessage;
    jpeg_CreateDecompress(&cinfo, JPEG_LIB_VERSION, sizeof(cinfo));
    s.created = true;
    MoLimitJpegScans(cinfo, s.scanLimit);
    // The permanent pool lives until the decompressor is destroyed, so source and buffer need no
    // release of their own.
    auto* src = static_cast<JpegSource*>(
        (*cinfo.mem->alloc_small)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_PERMANENT, sizeof(JpegSource)));
    src->buffer = static_cast<JOCTET*>(
        (*cinfo.mem->alloc_small)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_PERMANENT, kInputBuffer));
    src->pub.init_source = initSource;
    src->pub.fill_input_buffer = fillInputBuffer;
    src->pub.skip_input_data = skipInputData;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = termSource;
    // An empty buffer makes libjpeg call fillInputBuffer for its first byte.
    src->pub.bytes_in_buffer = 0;
    src->pub.next_input_byte = nullptr;
    cinfo.src = &src->pub;
    jpeg_read_header(&cinfo, TRUE);

    const bool grey = cinfo.jpeg_color_space == JCS_GRAYSCALE;
    if (pass == 0) {
        // May throw, which is fine here: this is our own frame, with no libjpeg call in progress.
        set_image_size(int(cinfo.image_width), int(cinfo.image_height), grey ? 8 : 24, 0);
        return 0;
    }
    cinfo.out_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    cinfo.dct_method = JDCT_FLOAT;
    cinfo.do_fancy_upsampling = TRUE;
    cinfo.do_block_smoothing = TRUE;
    cinfo.quantize_colors = FALSE;
    jpeg_calc_output_dimensions(&cinfo);
    jpeg_start_decompress(&cinfo);
    const int channels = grey ? 1 : 3;
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                cinfo.output_width * JDIMENSION(channels), 1);
    // Never writes more pixels than the registered width, whatever libjpeg reports.
    const int width = std::min(int(cinfo.output_width), gImgContext.cur_width);
    while (cinfo.output_scanline < cinfo.output_height) {
        // Taken before the read, which advances output_scanline.
        const int y = int(cinfo.output_scanline);
        jpeg_read_scanlines(&cinfo, row, 1);
        std::uint8_t* dst = image_line_adr(y);
        const JSAMPLE* p = row[0];
        if (grey) {
            std::copy(p, p + width, dst);
        } else {
            for (int x = 0; x < width; ++x, p += 3, dst += 3) {
                // libjpeg delivers R, G, B, while the image rows hold B, G, R.
                dst[0] = p[2];
                dst[1] = p[1];
                dst[2] = p[0];
            }
        }
    }
    jpeg_finish_decompress(&cinfo);
    destroyDecompressor();
    return 0;
}

} // namespace

// Pass 0 registers the size, later passes decode, and a negative pass only releases the
// decompressor. Each pass parses the file again from its start.
int load_jpeg(int pass)
{
    if (pass < 0) {
        destroyDecompressor();
        return 1;
    }
    stream_set_byte_order(1);
    stream_set_base(0);
    // Grey samples are stored as palette indexes, so entry i must be grey level i.
    set_gray_palette(8);
    // Must precede the reset of cinfo, which would otherwise lose the pointers to libjpeg's
    // memory.
    destroyDecompressor();
    gJpeg.cinfo = jpeg_decompress_struct{};
    gJpeg.error = JpegErrorManager{};
    if (const int code = guardedJpegPass(pass))
        raise_error(code);
    return 1;
}

} // namespace moimglib
