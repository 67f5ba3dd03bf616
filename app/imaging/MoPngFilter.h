#pragma once
// The rows of a PNG file as the encoder writes them: each row takes the
// filter (none, sub, up, average or paeth) whose residuals, weighed as
// signed bytes, weigh least (average only on a row whose residuals weigh a
// byte each or more). The vector code gives the same bytes as the plain
// code, so that a file does not depend on the processor that made it.

#include <cstddef>
#include <cstdint>

enum class MoPngFilterCode : std::uint8_t { plain, vector };

// The code this processor runs: vector where it has AVX2.
MoPngFilterCode MoPngFilterCodeHere();

// One row as the file holds it: the filter type, then the filtered bytes
// (bytes + 1 of them into out). prev is the row above, null on the first.
// Gives the number of residuals that are not zero.
std::size_t MoPngFilterRow(const std::uint8_t* cur, const std::uint8_t* prev, std::size_t bytes, std::size_t bpp,
                           std::uint8_t* out, MoPngFilterCode code);

// RGB of width RGBA pixels into out (3 x width bytes).
void MoPngPackRgb(const std::uint8_t* rgba, std::size_t width, std::uint8_t* out, MoPngFilterCode code);
