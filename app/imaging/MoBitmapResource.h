#pragma once
// Images shipped with the program: the resource "Name" is the PNG file
// Name.png in the resource folder.

#include "platform/rtl/UnicodeString.h"

class TBitmap;

// A new bitmap of the named image resource, owned by the caller. Raises
// EResNotFound when the resource does not exist and EFOpenError when it is
// no image that can be read.
TBitmap* MoLoadBitmapResource(const UnicodeString& name);
