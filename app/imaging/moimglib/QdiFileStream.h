#pragma once
// Write-only output file of the animation writers: bytes are collected in a
// 32 KiB buffer and reach the file only as whole buffers and at close.

#include <cstdint>

class TFileStream;
class UnicodeString;

namespace moimglib {

struct QDI_FILE_STREAM {
    TFileStream* file;       // owned; null while closed
    std::uint8_t* buffer;    // owned; 32,768 bytes while open
    std::uint32_t pending;   // bytes not yet written
    std::uint32_t position;  // where the next byte goes
};

constexpr std::uint32_t kFileStreamBufferSize = 0x8000;

// Every function ignores a null stream (open and close then give false).
void fstream_init(QDI_FILE_STREAM* stream);
// Creates or truncates the file; false when the buffer or the file cannot be made.
bool fstream_open(QDI_FILE_STREAM* stream, const UnicodeString& path);
// Throws the int 8 when a full buffer cannot be written whole.
void fstream_put(QDI_FILE_STREAM* stream, std::uint8_t byte);
// Throws 5 for a count above 0x7FFFFFFF, else puts the bytes one by one.
void fstream_write(QDI_FILE_STREAM* stream, const void* data, std::uint32_t count);
// Writes what is pending and closes; false when that write fell short.
bool fstream_close(QDI_FILE_STREAM* stream);

} // namespace moimglib
