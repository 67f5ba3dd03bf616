#pragma once
// PNG files written through libpng with the settings their formats' users
// fix: 8 bits a channel, RGB or RGBA, the Paeth filter on every row and
// zlib at level 9 through a mebibyte's buffer. Smaller than MoEncodePng's
// and many times slower: the optimised project's sheets and the frames of
// an APNG.

#include <cstddef>
#include <cstdint>
#include <functional>

// Row y (0 at the top) as 8-bit RGBA, width x 4 bytes, read until the next
// is asked for; null when it cannot be given.
using MoLibpngRows = std::function<const std::uint8_t*(std::int32_t y)>;
// Takes the file's bytes as they come; false stops the writing.
using MoLibpngBytes = std::function<bool(const std::uint8_t* data, std::size_t size)>;

// Without alpha the file holds RGB and the rows' alpha bytes are not read.
// False when a side is below 1, a row is not given, libpng fails or the
// bytes are refused (what was written by then is the caller's to drop).
bool MoWritePngThroughLibpng(std::int32_t width, std::int32_t height, bool alpha, const MoLibpngRows& rows,
                             const MoLibpngBytes& write);
