#pragma once
// Uncompressed video-only AVI 2.0 (OpenDML) movies, frame by frame: a RIFF
// 'AVI ' and 'AVIX' continuations of about 8 MiB each, every one with a
// 'movi' list of frame chunks on 2048-byte boundaries closed by a standard
// index 'ix00'; the header's super index 'indx' points at each of those,
// and the first RIFF also carries an 'idx1' for older players. The header
// area of 34,804 bytes is reserved at create and written when the file is
// finished. Used by one render job, on one thread at a time.

#include "app/imaging/moimglib/MoAviRecorder.h"

#include <cstdint>
#include <vector>

class AVIRecorder2 : public moimglib::AVIWriter {
public:
    static constexpr std::uint32_t kHeaderArea = 34804;
    static constexpr std::uint32_t kChunkAlignment = 2048;
    static constexpr std::uint32_t kRiffSizeTarget = 0x800000;
    static constexpr std::uint32_t kMaxRiffCount = 2048;

    // maxRiffs: the RIFFs a file may hold (at most kMaxRiffCount); tests
    // reach the limit with fewer.
    explicit AVIRecorder2(std::uint32_t maxRiffs = kMaxRiffCount);
    ~AVIRecorder2();   // finishes a file still open

    // Finishes a file still open, then starts a new one in the sink
    // (AVIWriter::kSinkUse). False, with no file open, when the sink cannot
    // take it or a side is 0 or a frame would not fit 32-bit sizes. A rate
    // below 1 counts as 1.
    bool create(MoWriteSink& file, std::uint32_t width, std::uint32_t height, std::uint32_t fps);
    // Appends one frame of the recorder's size. False when nothing is open,
    // the size differs (nothing written) or a write of this frame or an
    // earlier one failed. The last RIFF
    // the file may hold finishes and closes the file once full: later
    // frames find it closed.
    bool update(const moimglib::DIB32& frame);
    // Closes the current RIFF and writes the header area; the caller then
    // closes the stream. False when a write or seek of the file failed.
    bool exitRIFF();
    // Closes the current RIFF and begins an 'AVIX' one.
    void nextRIFF();
    // Pads to the next 2048-byte boundary; the bytes written.
    std::uint32_t writePaddingJUNK();

    bool isOpen() const { return IsOpen(); }
    // A write or seek failed since create.
    bool failed() const { return failed_; }
    std::uint32_t frameCount() const { return totalFrames; }
    std::uint32_t riffs() const { return riffCount; }

private:
    struct IndexEntry {   // AVIINDEXENTRY
        std::uint32_t ckid, dwFlags, dwChunkOffset, dwChunkLength;
    };
    struct SuperIndexEntry {   // AVISUPERINDEX_ENTRY
        std::uint64_t qwOffset;
        std::uint32_t dwSize, dwDuration;
    };
    struct StdIndexEntry {   // AVISTDINDEX_ENTRY
        std::uint32_t dwOffset, dwSize;
    };

    void reset();
    // The standard index, and in the first RIFF the legacy one; the number
    // of frames of the RIFF.
    std::uint32_t closeRiff();
    void writeMoviHeader(std::uint32_t frames);
    void writeAvixHeader();
    void writeHeaderArea();
    void put(const void* data, std::size_t size);
    void put32(std::uint32_t value);
    void putCode(const char* code);
    void seek(std::int64_t offset);
    std::int64_t position();

    std::uint32_t framesInRiff = 0;
    std::uint32_t totalFrames = 0;
    std::uint32_t riffCount = 0;
    std::uint32_t riffSize = 0;
    std::uint32_t maxChunkSize = 0;
    std::uint32_t maxRiffCount = 0;
    std::vector<IndexEntry> legacyIndex;
    std::vector<SuperIndexEntry> superIndex;
    std::uint32_t moviDataSize = 0;
    std::vector<StdIndexEntry> stdIndex;
    std::int64_t riffStart = 0;
    std::int64_t moviStart = 0;
    bool inExtendedRiff = false;
    std::uint32_t width = 0, height = 0, frameSize = 0, fps = 0;
    std::uint32_t firstRiffFrames = 0;
    std::uint32_t firstRiffSize = 0;
    std::uint32_t riffLimit_;
    bool failed_ = false;
};
