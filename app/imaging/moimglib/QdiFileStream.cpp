/*
 * Collects output bytes in a heap buffer and hands them to a borrowed sink each time the buffer is
 * full, with the remainder going out at close. A stream is initialised, opened, fed through
 * fstream_put, which fstream_write calls byte by byte, and then closed. Opening replaces the
 * buffer pointer, so a stream must be closed before it is opened again.
 */
#include "app/imaging/moimglib/QdiFileStream.h"

#include "app/imaging/moimglib/MoImgLib.h"
#include "platform/rtl/MoWriteSink.h"

#include <cstdlib>

namespace moimglib {

void fstream_init(QDI_FILE_STREAM* stream)
{
    if (stream)
        *stream = QDI_FILE_STREAM{nullptr, nullptr, 0, 0};
}

bool fstream_open(QDI_FILE_STREAM* stream, MoWriteSink& file)
{
    if (!stream || file.errorCode() != 0)
        return false;
    stream->buffer = static_cast<std::uint8_t*>(std::calloc(kFileStreamBufferSize, 1));
    if (!stream->buffer)
        return false;
    stream->pending = stream->position = 0;
    stream->file = &file;
    return true;
}

void fstream_put(QDI_FILE_STREAM* stream, std::uint8_t byte)
{
    if (!stream || !stream->buffer || !stream->file)
        return;
    stream->buffer[stream->position++] = byte;
    ++stream->pending;
    if (stream->pending < kFileStreamBufferSize)
        return;
    // Handed on at once: a file that cannot take it fails this put.
    const bool shortWrite = !(stream->file->write(stream->buffer, stream->pending) && stream->file->flush());
    // The counters are cleared before the error is raised, so a later close does not write the
    // failed block a second time.
    stream->pending = stream->position = 0;
    if (shortWrite)
        raise_error(IMGERR_WRITE);
}

void fstream_write(QDI_FILE_STREAM* stream, const void* data, std::uint32_t count)
{
    if (!stream)
        return;
    if (count > 0x7FFFFFFF)
        raise_error(IMGERR_DATA);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (std::uint32_t i = 0; i < count; ++i)
        fstream_put(stream, bytes[i]);
}

bool fstream_close(QDI_FILE_STREAM* stream)
{
    if (!stream)
        return false;
    bool result = true;
    if (stream->file) {
        if (stream->pending > 0 && !stream->file->write(stream->buffer, stream->pending))
            result = false;
        // What the sink still holds is written now: a short write is this
        // close's, as the file's own close would report it.
        if (!stream->file->flush())
            result = false;
        stream->file = nullptr;
        stream->pending = stream->position = 0;
    }
    // The buffer is released even after a failed write. Closing again, or closing a stream that
    // was just initialised, frees null and gives true.
    std::free(stream->buffer);
    stream->buffer = nullptr;
    return result;
}

} // namespace moimglib
