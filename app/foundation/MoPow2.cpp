/*
 * Finds the power of two by doubling from 1, so 300 gives 512.
 */
#include "app/foundation/MoPow2.h"

std::int32_t MoGL_convPow2(std::int32_t n) {
    for (std::int32_t p = 1; p <= (1 << 29); p <<= 1) {
        if (p >= n)
            return p;
    }
    return 1 << 30;
}

bool MoGL_isPow2(std::int32_t n) { return n >= 1 && n <= (1 << 29) && (n & (n - 1)) == 0; }
