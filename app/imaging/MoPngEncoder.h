#pragma once
// The PNG files of the pictures the program writes: image sequences, sprite
// sheets, captures saved to files. Lossless, 8 bits a channel, RGBA with
// straight alpha or RGB; made for speed rather than the last bytes of size.
// Each row takes the filter (none, sub, up or paeth) whose residuals weigh
// least; the rows are deflated in one pass over the whole picture, by
// ISA-L where the picture is mostly empty ground and by libdeflate where it
// is busy.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// rgba: 8-bit RGBA rows from the top, pitch bytes apart (at least width x
// 4). With alpha the file keeps all four channels as they are; without, it
// holds RGB and the alpha bytes are not read. False, and the file emptied,
// when there is no picture, a side is below 1, it is wider than 4,194,304
// pixels, or memory runs out. Safe on any thread; a thread keeps its
// compressors, and the buffers of a picture up to 1920 x 1080, for the next
// picture.
bool MoEncodePng(const std::uint8_t* rgba, std::int32_t width, std::int32_t height, std::size_t pitch, bool alpha,
                 std::vector<std::uint8_t>& file);

// Row y of a picture (0 at the top) as 8-bit RGBA: a pointer to the
// caller's own row, or to buffer (width x 4 bytes) filled with it; null
// when it cannot be given. The rows are asked for once each, from the top,
// and a row is read until the one after next is asked for.
using MoPngRows = std::function<const std::uint8_t*(std::int32_t y, std::uint8_t* buffer)>;
// The same from rows made as they are asked for, so that a picture that
// has to be converted need not be held whole (the render jobs' deep
// read-back). False as above, and when a row is not given.
bool MoEncodePng(std::int32_t width, std::int32_t height, bool alpha, const MoPngRows& rows,
                 std::vector<std::uint8_t>& file);
