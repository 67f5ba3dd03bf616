#pragma once
// Texture sizes as GL wants them: powers of two up to 2^30.

#include <cstdint>

// The least power of two not below n (1 for n up to 1); 2^30 above 2^29.
std::int32_t MoGL_convPow2(std::int32_t n);
bool MoGL_isPow2(std::int32_t n);
