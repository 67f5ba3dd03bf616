#pragma once
// Uncompressed AVI 1.0 movies: a fixed 2048-byte header, one "00db" chunk of
// 32-bit bottom-up pixels per frame and an "idx1" index. The header is
// written with placeholders at create and complete at close.

#include "app/imaging/qdimg/QdiImage.h"
#include "platform/rtl/MoWriteSink.h"

#include <cstdint>
#include <memory>

namespace moimglib {

// A binary output file with 64-bit positioning, on a new, empty sink of the
// write guard. The movies go back to finish their headers: their sink must
// take seeks, asked for with kSinkUse, and one that cannot is refused.
class AVIWriter {
public:
    enum origin { begin = 0, current = 1, end = 2 };
    static constexpr MoSinkUse kSinkUse = MoSinkUse::seeks;

    AVIWriter() = default;
    ~AVIWriter();
    AVIWriter(const AVIWriter&) = delete;
    AVIWriter& operator=(const AVIWriter&) = delete;

    // False for a sink that cannot seek or has failed.
    bool Open(MoWriteSink& file);
    // Writes out what the sink holds; false when a write failed. The sink
    // stays with its owner, to commit or abandon.
    bool Close();
    bool IsOpen() const { return file_ != nullptr; }
    bool Write(const void* data, std::size_t size);
    bool Flush();
    // The new position, or -1 when the move failed.
    std::int64_t Seek(std::int64_t offset, origin from);
    bool Truncate(std::int64_t size);

private:
    MoWriteSink* file_ = nullptr;
    std::int64_t end_ = 0; // the file's size: the sink starts empty
};

// A 32-bit bottom-up bitmap: each pixel word holds blue, green, red, alpha
// in memory.
class DIB32 {
public:
    DIB32();
    virtual ~DIB32();
    DIB32(const DIB32&) = delete;
    DIB32& operator=(const DIB32&) = delete;

    // False for a side below 1 or memory exhausted; pixels, when given, are
    // RGBA words with the top row first.
    virtual bool create(long width, long height, const std::uint32_t* pixels);
    virtual void release();
    void CopyReverse(long width, long height, const std::uint32_t* pixels);

    const std::uint32_t* bits() const { return bits_.get(); }
    const BITMAPINFOHEADER& header() const { return header_; }

private:
    std::unique_ptr<std::uint32_t[]> bits_;
    BITMAPINFOHEADER header_;
    std::uint8_t spare_[4];
};

class AVIRecorder {
public:
    static constexpr std::uint32_t kHeaderSize = 2048;

    AVIRecorder() = default;
    ~AVIRecorder();
    AVIRecorder(const AVIRecorder&) = delete;
    AVIRecorder& operator=(const AVIRecorder&) = delete;

    // Every size and offset of the file fits 32 bits: at most 4 GiB - 1.
    // Tests lower the limit to reach it with small frames; a larger value
    // keeps the default.
    static void setFileSizeLimit(std::uint64_t bytes);
    static std::uint64_t fileSizeLimit();

    // Writes into the sink (AVIWriter::kSinkUse). False when the sink cannot
    // take the header, the rate is 0, a side is 0 or one frame alone would
    // not fit the size limit.
    bool create(MoWriteSink& file, unsigned width, unsigned height, unsigned rate);
    // Appends one frame. False, with nothing added, when no file is open,
    // the bitmap's size differs from the recorder's, the movie would pass
    // 4 GiB, or the write failed.
    bool update(const DIB32& frame);
    // Writes the index and the final header; false when that failed.
    bool close();

    bool isOpen() const { return out_ != nullptr; }
    // Open, and one more frame would pass the size limit: update refuses it.
    bool isFull() const;
    std::uint32_t frameCount() const { return count_; }

private:
    bool writeHeader(bool final);
    std::uint64_t frameBytes() const { return std::uint64_t(width_) * height_ * 4; }

    std::unique_ptr<AVIWriter> out_;
    std::uint32_t count_ = 0;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::uint32_t rate_ = 0;
};

} // namespace moimglib
