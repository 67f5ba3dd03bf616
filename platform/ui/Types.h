#pragma once
// The layer's points, rectangles and colours are the bitmap layer's.

#include "platform/bitmap/Types.h"
