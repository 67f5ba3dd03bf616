#pragma once
// The picture formats the program writes, chosen by a file's extension:
// PNG (MoEncodePng, also for any extension not listed), JPEG and BMP.

#include "platform/rtl/UnicodeString.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// rgba: 8-bit RGBA rows from the top, pitch bytes apart; with alpha a format
// that holds it keeps it (a PNG without it holds RGB). False, and the file
// emptied, when there is no picture or it could not be encoded.
using MoImageEncoder = bool (*)(const std::uint8_t* rgba, std::int32_t width, std::int32_t height,
                                std::size_t pitch, bool alpha, std::vector<std::uint8_t>& file);

// The encoder of an extension (".png", ".jpg", ".jpeg", ".bmp", in any
// case); the PNG encoder for any other.
MoImageEncoder MoImageEncoderFor(const UnicodeString& extension);
// The encoder of one of those extensions, null for any other: for a name
// whose file must be of the format it says.
MoImageEncoder MoImageEncoderNamed(const UnicodeString& extension);
// Those extensions, for a message: ".png, .jpg, .jpeg, .bmp".
UnicodeString MoImageEncoderExtensions();
