// The emitter atom's random draws, which the particle elements make: they
// live with the elements, the rest of the atoms with the runtime.
#include "app/effects/MoEffectRenderAtoms.h"

#include <algorithm>

// Seeds 30 and 31 share an entry and so start the same sequence.
const std::uint32_t MoEffectRenderEmitter::seedTable[32] = {
    485,  583,  814,  907,  1311, 1901, 2236, 3051, 3676, 4338, 4671,  4775,  4928, 4960, 5228, 5591,
    5755, 5825, 5885, 5967, 6014, 6056, 6399, 6938, 7553, 8280, 8510, 8641, 8893, 9043, 31043, 31043};

void MoEffectRenderEmitter::setSeed(std::uint32_t s) {
    seed = s;
    rand.state = s <= 31 ? seedTable[s] : s;
}

void MoEffectRenderEmitter::TrushRandom(int n) {
    for (int i = 0; i < n; ++i) rand.next();
}

float MoEffectRenderEmitter::randomRange(float a, float b) {
    // Reversed bounds work too: with frand giving 0.5, a 10 and b 4 the result is 7. Equal bounds
    // still take a draw.
    return a + frand(rand.next()) * (b - a);
}

float MoEffectRenderEmitter::randomVariance(float a, float v) {
    return frand(rand.next()) * 2.0f * v - v + a;
}

unsigned char MoEffectRenderEmitter::randomByte(unsigned char a, unsigned char b) {
    const unsigned char lo = std::min(a, b), hi = std::max(a, b);
    if (lo == hi) return lo;
    // Bounds 10 and 14 give 10 to 13, in either order of the arguments.
    return static_cast<unsigned char>(lo + rand.next() % static_cast<std::uint32_t>(hi - lo));
}

MoRgba<unsigned char> MoEffectRenderEmitter::randomColor(const MoRgba<unsigned char>& a, const MoRgba<unsigned char>& b) {
    // The channel order is part of the result, since each channel with differing bounds takes one
    // draw from the same sequence.
    MoRgba<unsigned char> c;
    c.r = randomByte(a.r, b.r);
    c.g = randomByte(a.g, b.g);
    c.b = randomByte(a.b, b.b);
    c.a = randomByte(a.a, b.a);
    return c;
}
