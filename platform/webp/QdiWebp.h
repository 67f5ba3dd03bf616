#pragma once
// WebP decoding layer with the calls the image decoders expect; every call
// takes the whole file image and its length.

#include <cstddef>
#include <cstdint>

extern "C" {

// Filled by qdiwebp13; the decoders rely on the first three fields.
struct QDIWEBP_FEATURES {
    std::int32_t width;
    std::int32_t height;
    std::int32_t has_alpha;     // nonzero when the image has alpha
    std::int32_t has_animation;
    std::int32_t format;        // 0 undefined, 1 lossy, 2 lossless
    std::int32_t pad[5];
};

// Releases a block answered by qdiwebp14 or qdiwebp15; accepts null.
void qdiwebp10(void* block);
// Nonzero on success, with the image's width and height.
int qdiwebp12(const std::uint8_t* data, std::size_t length, int* width, int* height);
// 0 on success, with the features.
int qdiwebp13(const std::uint8_t* data, std::size_t length, QDIWEBP_FEATURES* features);
// Decodes to a new block of width × height pixels of blue, green, red, alpha,
// rows from the top; null on failure.
std::uint8_t* qdiwebp14(const std::uint8_t* data, std::size_t length, int* width, int* height);
// The same with three bytes a pixel: blue, green, red.
std::uint8_t* qdiwebp15(const std::uint8_t* data, std::size_t length, int* width, int* height);
}
