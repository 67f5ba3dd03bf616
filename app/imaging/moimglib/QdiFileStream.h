#pragma once
// Write-only output file of the animation writers: bytes are collected in a
// 32 KiB buffer and reach the file only as whole buffers and at close. The
// file is the sink the write guard handed out (MoWriteSink.h); its owner
// commits or abandons it after the close.

#include <cstdint>

class MoWriteSink;

namespace moimglib {

struct QDI_FILE_STREAM {
    MoWriteSink* file;       // not owned; null while closed
    std::uint8_t* buffer;    // owned; 32,768 bytes while open
    std::uint32_t pending;   // bytes not yet written
    std::uint32_t position;  // where the next byte goes
};

constexpr std::uint32_t kFileStreamBufferSize = 0x8000;

// Every function ignores a null stream (open and close then give false).
void fstream_init(QDI_FILE_STREAM* stream);
// Writes into the sink from where it stands; false when the buffer cannot
// be made or the sink has already failed.
bool fstream_open(QDI_FILE_STREAM* stream, MoWriteSink& file);
// Throws the int 8 when a full buffer cannot be written whole.
void fstream_put(QDI_FILE_STREAM* stream, std::uint8_t byte);
// Throws 5 for a count above 0x7FFFFFFF, else puts the bytes one by one.
void fstream_write(QDI_FILE_STREAM* stream, const void* data, std::uint32_t count);
// Writes what is pending and hands the sink's buffer on; false when that
// write fell short. The sink stays with its owner.
bool fstream_close(QDI_FILE_STREAM* stream);

} // namespace moimglib
