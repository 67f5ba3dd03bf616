#include "app/imaging/moimglib/QdiFileStream.h"

#include "app/imaging/moimglib/MoImgLib.h"
#include "platform/rtl/Classes.h"

#include <cstdlib>
#include <exception>

namespace moimglib {

namespace {

// Bytes the file took; a failing system write ends the count there.
std::uint32_t writeOut(TFileStream* file, const std::uint8_t* data, std::uint32_t count)
{
    std::uint32_t done = 0;
    try {
        while (done < count) {
            const int n = file->Write(data + done, int(count - done));
            if (n <= 0)
                break;
            done += std::uint32_t(n);
        }
    } catch (const std::exception&) {
    }
    return done;
}

} // namespace

void fstream_init(QDI_FILE_STREAM* stream)
{
    if (stream)
        *stream = QDI_FILE_STREAM{nullptr, nullptr, 0, 0};
}

bool fstream_open(QDI_FILE_STREAM* stream, const UnicodeString& path)
{
    if (!stream)
        return false;
    stream->buffer = static_cast<std::uint8_t*>(std::calloc(kFileStreamBufferSize, 1));
    if (!stream->buffer)
        return false;
    stream->pending = stream->position = 0;
    try {
        stream->file = new TFileStream(path, fmCreate);
    } catch (const std::exception&) {
        std::free(stream->buffer);
        stream->buffer = nullptr;
        return false;
    }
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
    const std::uint32_t written = writeOut(stream->file, stream->buffer, stream->pending);
    const bool shortWrite = written < stream->pending;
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
        if (stream->pending > 0 && writeOut(stream->file, stream->buffer, stream->pending) < stream->pending)
            result = false;
        delete stream->file;
        stream->file = nullptr;
        stream->pending = stream->position = 0;
    }
    std::free(stream->buffer);
    stream->buffer = nullptr;
    return result;
}

} // namespace moimglib
