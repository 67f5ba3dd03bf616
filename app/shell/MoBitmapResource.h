#pragma once
// Images shipped with the program: the resource "Name" is the PNG file
// Name.png in the resource folder.

#include "platform/rtl/UnicodeString.h"

class TBitmap;

// A new bitmap of the named image resource, owned by the caller; null when
// the resource is missing or cannot be decoded.
TBitmap* MoLoadBitmapResource(const UnicodeString& name);
