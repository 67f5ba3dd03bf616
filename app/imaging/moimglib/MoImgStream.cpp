// The image stream of the older loaders: one open file read through a
// 32 KiB buffer, with a movable base offset and either byte order.

#include "app/imaging/moimglib/MoImgLib.h"

#include "platform/rtl/MoFileRead.h"
#include "platform/rtl/UnicodeString.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace moimglib {

namespace {

// Serves bytes, words and double words to the loaders from one open file through a single shared
// buffer. stream_open sets up this state, the get functions consume it and refill the buffer on
// demand, stream_seek and stream_set_base move the read position, and stream_close releases file
// and buffer. Positions count from a movable base: pos is where the next byte to be handed out
// lies, relative to base. The state is global, so opening a second file closes the first.
struct ImgStream {
    std::FILE* file = nullptr;
    std::uint8_t* buffer = nullptr;
    int unread = 0;
    int index = 0;
    std::int64_t base = 0;
    std::int64_t pos = 0;
    // Set by a short read. The buffer may still hold bytes then, so the data is used up once this
    // is set and unread is 0.
    bool ended = false;
    int bigEndian = 0;
    std::uint32_t size = 0;
};

ImgStream gStream;

void emptyBuffer()
{
    gStream.unread = 0;
    gStream.index = 0;
    gStream.ended = false;
}

// Refills an empty buffer; false when the file gives nothing more.
bool refill()
{
    // Without an open file the count is 0 and the buffer, which may be null after a close, is not
    // touched.
    const std::size_t n = gStream.file ? std::fread(gStream.buffer, 1, kStreamBufferSize, gStream.file) : 0;
    gStream.index = 0;
    gStream.unread = int(n);
    if (n < std::size_t(kStreamBufferSize))
        gStream.ended = true;
    return n > 0;
}

} // namespace

void stream_open(const wchar_t* path)
{
    stream_close();
    alloc_zeroed(&gStream.buffer, kStreamBufferSize);
    gStream.unread = gStream.index = 0;
    gStream.base = gStream.pos = 0;
    gStream.ended = false;
    gStream.bigEndian = 0;
    gStream.size = 0;
    if (!path)
        raise_error(IMGERR_OPEN);
    const std::string narrow = UnicodeString::FromWide(path).ToUtf8();
    gStream.file = MoOpenStreamToRead(narrow.c_str());
    struct stat st {};
    if (!gStream.file || ::fstat(::fileno(gStream.file), &st) != 0)
        raise_error(IMGERR_OPEN);
    // Sizes beyond 32 bits are stored as 0xFFFFFFFF. Storing comes before the limit check, so
    // stream_size can still report the size after IMGERR_TOO_LARGE.
    gStream.size = std::uint32_t(std::min<std::int64_t>(st.st_size, 0xFFFFFFFF));
    if (st.st_size > MAX_LOADABLE_FSIZE.load())
        raise_error(IMGERR_TOO_LARGE);
}

void stream_close()
{
    if (gStream.file)
        std::fclose(gStream.file);
    gStream.file = nullptr;
    free_and_clear(&gStream.buffer);
    gStream.unread = gStream.index = 0;
}

void stream_set_base(std::int64_t base)
{
    gStream.base = base;
    gStream.pos = 0;
    emptyBuffer();
    if (gStream.file)
        ::fseeko(gStream.file, off_t(base), SEEK_SET);
}

std::int64_t stream_tell() { return gStream.pos; }

std::uint32_t stream_size() { return gStream.size; }

std::int64_t stream_seek(std::int64_t pos)
{
    // A short forward move skips buffered bytes: at pos 100 with 50 unread, seeking to 120 leaves
    // 30. A move back, or past the buffer, empties it and clears ended, so reading can resume
    // after the end was met.
    if (pos >= gStream.pos && pos <= gStream.pos + gStream.unread) {
        const int skip = int(pos - gStream.pos);
        gStream.index += skip;
        gStream.unread -= skip;
    } else {
        emptyBuffer();
        if (gStream.file)
            ::fseeko(gStream.file, off_t(gStream.base + pos), SEEK_SET);
    }
    gStream.pos = pos;
    return pos;
}

void stream_set_byte_order(int big_endian) { gStream.bigEndian = big_endian; }

int get_byte()
{
    if (gStream.unread == 0 && (gStream.ended || !refill()))
        raise_error(IMGERR_DATA);
    --gStream.unread;
    ++gStream.pos;
    return gStream.buffer[gStream.index++];
}

unsigned get_word()
{
    // Separate statements fix the order of the two reads. Bytes 01 02 give 258 in big-endian order
    // and 513 in little-endian.
    const unsigned a = unsigned(get_byte());
    const unsigned b = unsigned(get_byte());
    return gStream.bigEndian ? 256 * a + b : a + 256 * b;
}

std::uint32_t get_dword()
{
    const std::uint32_t p = get_word();
    const std::uint32_t q = get_word();
    return gStream.bigEndian ? 65536 * p + q : p + 65536 * q;
}

int get_bytes(void* dst, int n)
{
    if (n < 0 || (gStream.unread == 0 && gStream.ended))
        raise_error(IMGERR_DATA);
    auto* out = static_cast<std::uint8_t*>(dst);
    int copied = 0;
    // Reaching the end after some bytes were copied returns the short count, so callers must
    // compare it with n; reaching it with nothing copied raises an error.
    while (copied < n) {
        if (gStream.unread == 0) {
            if (gStream.ended)
                break;
            if (!refill()) {
                if (copied == 0)
                    raise_error(IMGERR_DATA);
                break;
            }
        }
        const int take = std::min(n - copied, gStream.unread);
        std::memcpy(out + copied, gStream.buffer + gStream.index, std::size_t(take));
        gStream.index += take;
        gStream.unread -= take;
        gStream.pos += take;
        copied += take;
    }
    return copied;
}

} // namespace moimglib
