#include "app/imaging/qdimg/QdiDecoderImpl.h"
#include "app/imaging/qdimg/QdiLoadImage.h"
#include "platform/rtl/MoFileRead.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <new>

namespace {

const char* const kExtPng[] = {"png", nullptr};
const char* const kExtBmp[] = {"bmp", "dib", "rle", "qbm", nullptr};
const char* const kExtGif[] = {"gif", nullptr};
const char* const kExtJpeg[] = {"jpg", "jpeg", "jfif", nullptr};
const char* const kExtPsd[] = {"psd", nullptr};
const char* const kExtPvr[] = {"pvr", nullptr};
const char* const kExtPkm[] = {"pkm", nullptr};
const char* const kExtWebp[] = {"webp", nullptr};

// Order matters: "png" names the still decoder before the animated one.
const QDIFORMAT_ENTRY kFormats[] = {
    {QDIFORMAT_PNG, kExtPng, qdi_decode_png, qdidec_setparam_png},
    {QDIFORMAT_BMP, kExtBmp, qdi_decode_bmp, qdidec_setparam_bmp},
    {QDIFORMAT_GIF, kExtGif, qdi_decode_gif, qdidec_setparam_gif},
    {QDIFORMAT_JPEG, kExtJpeg, qdi_decode_jpeg, qdidec_setparam_jpeg},
    {QDIFORMAT_PSD, kExtPsd, qdi_decode_psd, qdidec_setparam_psd},
    {QDIFORMAT_PVR, kExtPvr, qdi_decode_pvr, qdidec_setparam_pvr},
    {QDIFORMAT_PKM, kExtPkm, qdi_decode_pkm, qdidec_setparam_pkm},
    {QDIFORMAT_WEBP, kExtWebp, qdi_decode_webp, qdidec_setparam_webp},
    {QDIFORMAT_APNG, kExtPng, qdi_decode_apng, qdidec_setparam_apng},
};

bool probe(QDIDECODER_IMPL* d, const QDIFORMAT_ENTRY& row)
{
    try {
        qdimgdecoder::rdpos_set(d, 0);
        row.decode(d, 0);
        row.decode(d, -1);
        d->format = &row;
        return true;
    } catch (QDIERR) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

std::string lowerExtension(const std::string& name)
{
    const auto dot = name.rfind('.');
    if (dot == std::string::npos)
        return {};
    std::string ext = name.substr(dot + 1);
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

bool listsExtension(const QDIFORMAT_ENTRY& row, const std::string& ext)
{
    for (const char* const* e = row.extensions; *e; ++e) {
        if (ext == *e)
            return true;
    }
    return false;
}

void releaseExecution(QDIDECODER_IMPL* d)
{
    d->work_buffer.clear();
    d->work_buffer.shrink_to_fit();
    d->line = nullptr;
    qdimgdecoder::release_single_image(d);
}

} // namespace

namespace qdimg {

void error_abort(int code) { throw QDIERR(code); }

void do_progress(QDIDECODER_IMPL* d, std::uint32_t done, std::uint32_t total)
{
    if (!d->progress_callback || done > total || total == 0)
        return;
    const auto percent = std::int32_t(std::uint64_t(done) * 100 / total);
    if (percent == 0 || percent == 100 || percent != d->progress_percent) {
        if (d->progress_callback(d->progress_user, percent))
            error_abort(QDIERR_CANCEL);
    }
    d->progress_percent = percent;
}

} // namespace qdimg

namespace qdimgdecoder {

const QDIFORMAT_ENTRY* format_table(int* count)
{
    if (count)
        *count = int(std::size(kFormats));
    return kFormats;
}

int vcheck(int minimum, int value, int maximum)
{
    if (value < minimum || value > maximum)
        qdimg::error_abort(QDIERR_INVALID);
    return value;
}

void check_layer_size(std::int64_t width, std::int64_t height)
{
    if (!QDIIsLoadableSize(width, height))
        qdimg::error_abort(QDIERR_SIZE);
}

void release_single_image(QDIDECODER_IMPL* d)
{
    qdifree(d->image);
    d->image = nullptr;
    d->image_bits = nullptr;
    qdifree(d->alpha_image);
    d->alpha_image = nullptr;
    d->alpha_bits = nullptr;
}

} // namespace qdimgdecoder

QDIDECODER qdiCreateDecoder() { return new (std::nothrow) QDIDECODER_IMPL(); }

int qdiDecoderInitialize(QDIDECODER d, void* stream, std::uint32_t size, QDISTREAM_READ read,
                         QDISTREAM_SETPOS setpos, QDISTREAM_CLEANUP cleanup, const char* name)
{
    if (!d || size == 0 || d->initialized)
        return QDIERR_CALL;
    // A stream bound by an earlier, failed initialisation is let go.
    if (d->stream && d->stream != stream && d->stream_cleanup)
        d->stream_cleanup(d->stream);
    if (name && *name)
        d->file_name = name;
    d->stream = stream;
    d->stream_read = read;
    d->stream_setpos = setpos;
    d->stream_cleanup = cleanup;
    d->file_size = size;
    d->size_mode = 0;
    d->width = d->height = 1;
    d->bits = d->colors = 0;
    d->alpha = false;
    d->alpha_default = 255;
    d->alpha_image = nullptr;
    d->alpha_bits = nullptr;
    d->rd_skip = d->rd_pos = d->rd_index = d->rd_remain = 0;
    d->rd_eof = d->eof_mode = d->big_endian = false;
    qdimgdecoder::init_rgb(d, 8);

    const QDIFORMAT_ENTRY* byExtension = nullptr;
    if (!d->ignore_extension && !d->file_name.empty()) {
        const std::string ext = lowerExtension(d->file_name);
        for (const auto& row : kFormats) {
            if (listsExtension(row, ext)) {
                byExtension = &row;
                break;
            }
        }
    }
    bool chosen = byExtension && probe(d, *byExtension);
    if (!chosen) {
        for (const auto& row : kFormats) {
            const auto& filter = d->format_filter;
            if (!filter.empty() && std::find(filter.begin(), filter.end(), row.id) == filter.end())
                continue;
            if (probe(d, row)) {
                chosen = true;
                break;
            }
        }
    }
    if (!chosen) {
        d->format_data.reset();
        return QDIERR_INVALID;
    }
    d->initialized = true;
    return QDIERR_OK;
}

int qdiDecoderInitializeFromFile(QDIDECODER d, const char* path)
{
    if (!d || !path || !*path || d->initialized)
        return QDIERR_CALL;
    std::FILE* f = MoOpenStreamToRead(path);
    if (!f)
        return QDIERR_FILE;
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) != 0 || (size = std::ftell(f)) < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        return QDIERR_FILE;
    }
    // A stream position is 32 bits wide: larger files are refused rather than misread.
    if (size > long(0xFFFFFFFFu)) {
        std::fclose(f);
        return QDIERR_FILE;
    }
    // The file stays bound to the decoder whatever the result; closing closes it.
    return qdiDecoderInitialize(d, f, std::uint32_t(size), qdisrm_read, qdisrm_setpos, qdisrm_cleanup, path);
}

int qdiSetDecoderParam(QDIDECODER d, std::int32_t key, std::intptr_t value1, std::intptr_t value2)
{
    if (!d)
        return QDIERR_CALL;
    if (key == QDIDEC_PARAM_FORMAT_FILTER) {
        d->format_filter.clear();
        if (value1 != 0 && value2 > 0) {
            const auto* ids = reinterpret_cast<const std::int32_t*>(value1);
            d->format_filter.assign(ids, ids + value2);
        }
        return QDIERR_OK;
    }
    if (key == QDIDEC_PARAM_IGNORE_EXTENSION) {
        d->ignore_extension = value1 != 0;
        return QDIERR_OK;
    }
    if (!d->initialized || !d->format)
        return QDIERR_PARAM;
    return d->format->setparam(d, key, value1, value2);
}

int qdiSetDecoderLayerCallback(QDIDECODER d, QDILAYER_CALLBACK callback, void* user)
{
    if (!d)
        return QDIERR_CALL;
    d->layer_callback = callback;
    d->layer_user = user;
    return QDIERR_OK;
}

int qdiSetDecoderProgressCallback(QDIDECODER d, QDIPROGRESS_CALLBACK callback, void* user)
{
    if (!d)
        return QDIERR_CALL;
    d->progress_callback = callback;
    d->progress_user = user;
    return QDIERR_OK;
}

int qdiDecoderGetDocInfo(QDIDECODER d, std::int32_t key, std::int32_t* value)
{
    if (!d || !d->initialized)
        return QDIERR_UNINITIALIZED;
    if (key < 1 || key > 7 || !value)
        return QDIERR_CALL;
    switch (key) {
    case QDIDOCINFO_FORMAT: *value = d->format ? d->format->id : 0; break;
    case QDIDOCINFO_WIDTH: *value = d->width; break;
    case QDIDOCINFO_HEIGHT: *value = d->height; break;
    case QDIDOCINFO_BITS: *value = d->bits; break;
    case QDIDOCINFO_FRAME_COUNT: *value = d->frame_count; break;
    case QDIDOCINFO_ANIMATION_MODE: *value = d->animation_mode; break;
    case QDIDOCINFO_LOOP_COUNT: *value = d->loop_count; break;
    }
    return QDIERR_OK;
}

int qdiDecoderExecute(QDIDECODER d)
{
    if (!d)
        return QDIERR_CALL;
    if (!d->initialized)
        return QDIERR_UNINITIALIZED;
    int result = QDIERR_OK;
    try {
        qdimg::do_progress(d, 0, 1);
    } catch (QDIERR e) {
        return e;
    }
    try {
        qdimgdecoder::rdpos_set(d, 0);
        d->size_mode = 1;
        d->line_size = int(qdiWidthBytes(std::uint32_t(d->bits > 8 ? d->width * 3 : d->width)));
        d->image = qdiDIBAlloc(d->width, d->height, d->bits, d->colors);
        if (!d->image)
            qdimg::error_abort(QDIERR_MEMORY);
        d->image_bits = qdiDIBBits(d->image);
        try {
            d->work_buffer.assign(qdiWidthBytes(d->width) + qdiWidthBytes(std::uint32_t(d->width) * 3) + 16, 0);
        } catch (const std::bad_alloc&) {
            qdimg::error_abort(QDIERR_MEMORY);
        }
        d->line = d->work_buffer.data() + qdiWidthBytes(d->width);
        if (d->alpha) {
            d->alpha_image = qdiDIBAllocAlpha(d->width, d->height, d->bits);
            if (!d->alpha_image)
                qdimg::error_abort(QDIERR_MEMORY);
            d->alpha_bits = qdiDIBBits(d->alpha_image);
        }
        d->format->decode(d, 1);
        d->format->decode(d, -1);
    } catch (QDIERR e) {
        result = e;
    } catch (const std::bad_alloc&) {
        result = QDIERR_MEMORY;
    }
    releaseExecution(d);
    try {
        qdimg::do_progress(d, 1, 1);
    } catch (QDIERR e) {
        result = e;
    }
    return result;
}

int qdiCloseDecoder(QDIDECODER d)
{
    if (!d)
        return QDIERR_CALL;
    // Format state first: a nested decoder may still read through this one.
    d->format_data.reset();
    if (d->stream_cleanup && d->stream)
        d->stream_cleanup(d->stream);
    releaseExecution(d);
    delete d;
    return QDIERR_OK;
}

bool qdisrm_read(void* file, void* buffer, std::uint32_t size, std::uint32_t* count)
{
    auto* f = static_cast<std::FILE*>(file);
    const std::size_t n = std::fread(buffer, 1, size, f);
    if (std::ferror(f))
        return false;
    if (count)
        *count = std::uint32_t(n);
    return true;
}

bool qdisrm_setpos(void* file, std::uint32_t position)
{
    return std::fseek(static_cast<std::FILE*>(file), long(position), SEEK_SET) == 0;
}

void qdisrm_cleanup(void* file) { std::fclose(static_cast<std::FILE*>(file)); }
