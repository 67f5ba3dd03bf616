/*
 * Squeezes 8-bit RGBA pixels into 16-bit words, driven by the channel names and widths encoded in
 * the pixel type; isPacked16() tells which types packPixels16() may be given.
 */
#include "platform/texkit/PackedPixels.h"

namespace texkit {

bool isPacked16(PixelType type)
{
    if (isCompressed(type))
        return false;
    int total = 0;
    for (int c = 0; c < 4; ++c) {
        const char name = char(type >> (8 * c));
        const int bits = int(type >> (32 + 8 * c) & 0xff);
        if (name == 0 && bits == 0)
            continue;
        // A width over 8 would make the shift by 8 - bits in packPixels16() negative.
        if (bits < 1 || bits > 8 || (name != 'r' && name != 'g' && name != 'b' && name != 'a' && name != 'x'))
            return false;
        total += bits;
    }
    return total == 16;
}

void packPixels16(PixelType type, const uint8_t* rgba, size_t pixels, uint8_t* out)
{
    for (size_t i = 0; i < pixels; ++i, rgba += 4, out += 2) {
        uint32_t word = 0;
        int shift = 16;
        for (int c = 0; c < 4; ++c) {
            const int bits = int(type >> (32 + 8 * c) & 0xff);
            if (bits == 0)
                break;
            shift -= bits;
            uint32_t value = 0;
            switch (char(type >> (8 * c))) {
            case 'r': value = rgba[0]; break;
            case 'g': value = rgba[1]; break;
            case 'b': value = rgba[2]; break;
            case 'a': value = rgba[3]; break;
            default: break;
            }
            // For 5-6-5 RGB, the values 255, 128, 64 become 31, 32 and 8, giving 0xfc08, stored as
            // bytes 08 fc. An x channel leaves its bits 0.
            word |= (value >> (8 - bits)) << shift;
        }
        out[0] = uint8_t(word);
        out[1] = uint8_t(word >> 8);
    }
}

}  // namespace texkit
