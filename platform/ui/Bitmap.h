#pragma once
// The bitmap lives below this layer, which defines its canvas, scaling and
// image files (see platform/bitmap/Bitmap.h).

#include "platform/bitmap/Bitmap.h"
