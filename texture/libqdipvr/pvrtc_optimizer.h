#pragma once
// Quality work around PVRTC 4 bpp encoding: a pre-filter that fills the
// colour hidden under alpha 0 from its surroundings (it leaks into visible
// pixels through the format's interpolation), and a post-pass that refits
// the modulation and base colours of the blocks of a finished PVR file
// image to the source.

#include "texture/libqdipvr/qdipvr.h"

#include <cstddef>
#include <cstdint>

namespace qdipvr {

// Changes only the colour of pixels whose alpha is 0 (one BGRA level);
// filter types 1..9 pick a treatment after the bleeding, others none.
// Does nothing for a null level, a side below 1, or no pixel of alpha 0.
void pvrtc_optimize_filter(uint8_t* bgra, int width, int height, int filter_type);

// Improves the PVRTC 4 bpp levels of a PVR file image in place. source: the
// BGRA chain that was compressed; decoded: the chain decoded from the image
// (working memory, of no use afterwards). 0 for null pointers, an image of
// 52 bytes or less, no PVR v2/v3 header, or a level running past the end
// (the levels before it keep their improvements); else 1, also when the
// callback asks to stop, which only shortens the base-colour pass.
int pvrtc_bin_optimizer(const uint8_t* source, int width, int height, uint8_t* pvr, size_t length,
                        uint8_t* decoded, int levels, int optimize_level, QDIPVR_PROGRESS_CALLBACK callback,
                        void* user_data);

}  // namespace qdipvr
