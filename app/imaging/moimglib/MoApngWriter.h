#pragma once
// Animated PNG writer: each frame is encoded as a PNG through libpng, whose
// compressed data is then appended as IDAT (first frame) or fdAT chunks.
// With optimize, later frames are cropped to the rectangle in which they
// differ from the picture shown so far. Frames are encoded on worker threads
// (set_frame_workers) and appended in the order they were saved, byte for
// byte as one thread writes them. One file at a time per process, driven
// from one thread at a time (a render job's frames come from whichever of
// its workers writes them, in turn). The file is a sink of the write guard
// (MoWriteSink.h), written in order: it goes back only to mend the frame
// count of a file cut short.

#include <cstdint>

class MoWriteSink;
class TBitmap;

namespace moimglib {

struct QDI_WRITE_APNG_OPTION {
    std::int32_t frameCount; // frames to be saved; 1 writes a plain PNG
    std::int32_t loopCount;  // 0 repeats forever
    std::uint8_t optimize;   // crop later frames to their changed rectangle
    std::uint8_t alpha;      // RGBA; otherwise RGB
};

struct QDI_WRITE_APNG_FRAME_OPTION {
    std::int32_t delay; // hundredths of a second, 2..65535
};

// 0, or 2 (no buffer, or the sink has failed), 4 (no option, or a frame
// count below 1; nothing written). The sink must last until the close; its
// owner commits or abandons it afterwards. A file still open is flushed and
// closed first.
int encode_apng_open(MoWriteSink& file, const QDI_WRITE_APNG_OPTION* option);
// 0, or 3 (first frame: memory), 5 (no bitmap or no open file), 8 (the frame
// could not be converted, encoded or appended; nothing more of it is added).
// The bitmap is converted before the call returns. A frame still being
// encoded reports its failure (8) from a later save or from close; the
// frames after it, cropped against it, are left out too.
int encode_apng_save(const TBitmap* bitmap, const QDI_WRITE_APNG_FRAME_OPTION* option);
// Appends the frames still being encoded: 0, or 8 when the last buffer could
// not be written or a frame failed unreported. A file that got fewer frames
// than announced ends after the last one and announces that many; where the
// sink cannot seek (a pipe, a device) it keeps the count announced and the
// result is 8. A file that got no frame holds no image: the result is 5,
// for the caller to abandon it.
int encode_apng_close();
// A file is open, from its open to its close: an open now would finish it.
bool encode_apng_busy();

} // namespace moimglib
