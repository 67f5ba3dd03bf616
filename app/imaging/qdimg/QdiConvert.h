#pragma once
// Turns a delivered image and its alpha bitmap into straight-alpha pixels of
// four bytes, row 0 on top: the form the application's bitmaps hold.

#include "app/imaging/qdimg/QdiImage.h"

#include <cstdint>

// Writes width × height pixels as red, green, blue, alpha (or blue, green,
// red, alpha when bgra is set), rows pitch bytes apart. The alpha bitmap is
// the full-size form for a 24-bit image and the 16 × 16 lookup for an indexed
// one; without it every pixel is opaque. False when the image has a form no
// decoder delivers (a bad bit count, an alpha bitmap of another shape).
bool qdiConvertToRGBA(const BITMAPINFO* image, const BITMAPINFO* alpha, std::uint8_t* destination, int pitch,
                      bool bgra);
