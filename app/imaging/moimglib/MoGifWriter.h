#pragma once
// Animated GIF89a writer: every frame is quantised to 256 colours; the first
// frame's palette is the global colour table and later frames carry a local
// table only when their palette differs. Frames are quantised and compressed
// on worker threads (set_frame_workers) and written in the order they were
// saved, byte for byte as one thread writes them. One file at a time per
// process, driven from one thread at a time (a render job's frames come from
// whichever of its workers writes them, in turn). The file is a sink of the
// write guard (MoWriteSink.h), written in order.

#include <cstdint>

class MoWriteSink;
class TBitmap;

namespace moimglib {

struct QDI_WRITE_GIF_OPTION {
    std::int32_t width;      // logical screen, 1..12999
    std::int32_t height;
    std::int32_t interlace;  // nonzero: frames stored interlaced
    std::int32_t useComment; // nonzero: write comment (at most 255 bytes)
    const char* comment;
};

struct QDI_WRITE_GIF_FRAME_OPTION {
    std::int32_t transparent; // palette index shown transparent; negative for none
    std::int32_t delay;       // hundredths of a second; outside 0..65535 keeps the last
};

// 0, or 2 (no buffer, or the sink has failed), 3 (memory), 4 (no option), 6
// (size out of range; nothing written), 8 (header not written). The sink
// must last until the close; its owner commits or abandons it afterwards. A
// file still open is finished and closed first.
int encode_gif_open(MoWriteSink& file, const QDI_WRITE_GIF_OPTION* option);
// 0, or 3 (memory), 4 (size differs), 5 (no bitmap, quantiser failure or no
// open file), 8 (write failed). The bitmap is copied before the call returns.
// A frame still being prepared reports its failure (3, 5 or 8; the frame is
// left out) from a later save or from close.
int encode_gif_save(const TBitmap* bitmap, const QDI_WRITE_GIF_FRAME_OPTION* option);
// Writes the frames still being prepared, then the trailer: 0, or 8 when the
// trailer or the last buffer could not be written, or the failure of a frame
// not yet reported. A file that got no frame holds no picture: the result
// is 5, for the caller to abandon it.
int encode_gif_close();
// A file is open, from its open to its close: an open now would finish it.
bool encode_gif_busy();

} // namespace moimglib
