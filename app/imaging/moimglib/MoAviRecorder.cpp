/*
 * Writes uncompressed AVI files whose layout follows from the frame count alone.
 * AVIRecorder::create puts a placeholder header at the start, update places each frame at an
 * offset computed from count_, and close adds the index and rewrites the header with the real
 * numbers. AVIWriter does the positioning on a sink that it does not own, and DIB32 supplies
 * pixels in the row and byte order the file needs. Create must succeed before update, and the sink
 * must outlive the close, which the destructor also performs.
 */
#include "app/imaging/moimglib/MoAviRecorder.h"

#include "app/imaging/moimglib/MoRiffBytes.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <vector>

namespace moimglib {

namespace {

// Largest file whose sizes and offsets all fit 32 bits.
constexpr std::uint64_t kMaxFile = 0xFFFFFFFFull;
// Shared by all recorders and read afresh at each check, so a change also affects a movie already
// being recorded.
std::atomic<std::uint64_t> gFileSizeLimit{kMaxFile};

} // namespace

// ---- AVIWriter --------------------------------------------------------------------

AVIWriter::~AVIWriter() { Close(); }

// Lets go of any earlier sink first, so after a refusal the writer is closed.
bool AVIWriter::Open(MoWriteSink& file)
{
    Close();
    if (!file.seekable() || file.errorCode() != 0)
        return false;
    file_ = &file;
    end_ = file.position();
    return true;
}

bool AVIWriter::Close()
{
    if (!file_)
        return true;
    const bool ok = file_->flush();
    file_ = nullptr;
    return ok;
}

bool AVIWriter::Write(const void* data, std::size_t size)
{
    if (!file_ || !file_->write(data, size))
        return false;
    // The header is rewritten at offset 0, so the size must not follow the position down: with
    // 5000 bytes in the file, a write that ends at 2048 leaves end_ at 5000.
    end_ = std::max(end_, file_->position());
    return true;
}

bool AVIWriter::Flush() { return file_ && file_->flush(); }

std::int64_t AVIWriter::Seek(std::int64_t offset, origin from)
{
    if (!file_)
        return -1;
    // Any origin other than begin or current counts from the tracked end, not from a size asked of
    // the sink.
    const std::int64_t base = from == begin ? 0 : from == current ? file_->position() : end_;
    return file_->seek(base + offset) ? file_->position() : -1;
}

bool AVIWriter::Truncate(std::int64_t size)
{
    if (!file_ || !file_->truncate(size))
        return false;
    end_ = size;
    return true;
}

// ---- DIB32 ------------------------------------------------------------------------

DIB32::DIB32()
{
    std::memset(&header_, 0, sizeof header_);
    std::memset(spare_, 0, sizeof spare_);
}

// The qualified name spells out what happens anyway: in a destructor a virtual call does not reach
// an override in a derived class.
DIB32::~DIB32() { DIB32::release(); }

bool DIB32::create(long width, long height, const std::uint32_t* pixels)
{
    // Dividing avoids the overflow that multiplying could cause, and keeps the byte size within 31
    // bits: at height 1080 the widest picture is 497102. A size refused here leaves the old bitmap
    // in place; a failed allocation does not, as release has already run.
    if (width < 1 || height < 1 || width > 0x7FFFFFFF / 4 / height)
        return false;
    release();
    bits_.reset(new (std::nothrow) std::uint32_t[std::size_t(width) * std::size_t(height)]);
    if (!bits_)
        return false;
    header_.biSize = 40;
    header_.biWidth = std::int32_t(width);
    header_.biHeight = std::int32_t(height);
    header_.biPlanes = 1;
    header_.biBitCount = 32;
    header_.biCompression = 0;
    header_.biSizeImage = std::uint32_t(width * height * 4);
    header_.biXPelsPerMeter = 3780;
    header_.biYPelsPerMeter = 3780;
    // Without pixels the bitmap has its size but its words are not initialised.
    if (pixels)
        CopyReverse(width, height, pixels);
    return true;
}

void DIB32::release()
{
    bits_.reset();
    std::memset(&header_, 0, sizeof header_);
    std::memset(spare_, 0, sizeof spare_);
}

// Flips the rows and swaps red with blue in one pass: with 3 rows, source row 0 goes to row 2, and
// a pixel R, G, B, A becomes B, G, R, A. Does nothing unless the size equals that of the bitmap.
void DIB32::CopyReverse(long width, long height, const std::uint32_t* pixels)
{
    if (!bits_ || !pixels || width != header_.biWidth || height != header_.biHeight)
        return;
    const auto* src = reinterpret_cast<const std::uint8_t*>(pixels);
    auto* dst = reinterpret_cast<std::uint8_t*>(bits_.get());
    for (long i = 0; i < height; ++i) {
        const std::uint8_t* s = src + std::size_t(i) * std::size_t(width) * 4;
        std::uint8_t* d = dst + std::size_t(height - 1 - i) * std::size_t(width) * 4;
        for (long j = 0; j < width; ++j, s += 4, d += 4) {
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
            d[3] = s[3];
        }
    }
}

// ---- AVIRecorder --------------------------------------------------------------------

AVIRecorder::~AVIRecorder() { close(); }

// The placeholder has zero frames and a rate of 60; the final header has the real ones. Fields not
// set here stay zero from the initialiser.
bool AVIRecorder::writeHeader(bool final)
{
    std::uint8_t h[kHeaderSize] = {};
    const std::uint32_t F = std::uint32_t(frameBytes());
    const std::uint32_t n = final ? count_ : 0;
    putFourCC(h + 0, "RIFF");
    // The file size less the 8 bytes of the RIFF head. Two frames of 400 bytes give 2048 + 816 +
    // 32 = 2896, and the file is 2904 long.
    le32(h + 4, kHeaderSize + n * (8 + F) + 16 * n);
    putFourCC(h + 8, "AVI ");
    putFourCC(h + 12, "LIST");
    le32(h + 16, 200);
    putFourCC(h + 20, "hdrl");
    putFourCC(h + 24, "avih");
    le32(h + 28, 56);
    // Microseconds per frame, rounded down: a rate of 30 gives 33333.
    le32(h + 32, final ? 1000000 / rate_ : 16666);
    le32(h + 36, F * (final ? rate_ : 60));
    le32(h + 44, 0x810); // has index, trust chunk types
    le32(h + 48, n);
    le32(h + 56, 1);
    le32(h + 60, F);
    le32(h + 64, width_);
    le32(h + 68, height_);
    putFourCC(h + 88, "LIST");
    le32(h + 92, 124);
    putFourCC(h + 96, "strl");
    putFourCC(h + 100, "strh");
    le32(h + 104, 64);
    putFourCC(h + 108, "vids");
    putFourCC(h + 112, "DIB ");
    le32(h + 128, 1);
    le32(h + 132, final ? rate_ : 60);
    le32(h + 140, n);
    le32(h + 144, F);
    le32(h + 148, 0xFFFFFFFF);
    le32(h + 152, F);
    putFourCC(h + 172, "strf");
    le32(h + 176, 40);
    le32(h + 180, 40);
    le32(h + 184, width_);
    le32(h + 188, height_);
    le16(h + 192, 1);
    le16(h + 194, 32);
    le32(h + 200, F);
    le32(h + 204, 3780);
    le32(h + 208, 3780);
    putFourCC(h + 220, "JUNK");
    // Padding from 228 to 2036, so that the 12 bytes of the movi list head end exactly at 2048,
    // where the first frame starts.
    le32(h + 224, 1808);
    putFourCC(h + 2036, "LIST");
    le32(h + 2040, 4 + n * (8 + F));
    putFourCC(h + 2044, "movi");
    return out_->Seek(0, AVIWriter::begin) == 0 && out_->Write(h, sizeof h);
}

void AVIRecorder::setFileSizeLimit(std::uint64_t bytes) { gFileSizeLimit = std::min(bytes, kMaxFile); }

std::uint64_t AVIRecorder::fileSizeLimit() { return gFileSizeLimit; }

bool AVIRecorder::isFull() const
{
    // Counts the movie as it would be closed with one more frame: header, index head, and per
    // frame 8 + F bytes plus a 16-byte index entry. In 64 bits the sum cannot wrap. At 1920 by
    // 1080 and the default limit, 517 frames fit.
    return out_ && kHeaderSize + 8 + (std::uint64_t(count_) + 1) * (8 + frameBytes() + 16) > gFileSizeLimit;
}

bool AVIRecorder::create(MoWriteSink& file, unsigned width, unsigned height, unsigned rate)
{
    close();
    // The closing header divides by the rate; one frame must fit 32-bit sizes.
    if (rate == 0 || width == 0 || height == 0 ||
        kHeaderSize + 8 + std::uint64_t(width) * height * 4 + 24 > gFileSizeLimit)
        return false;
    auto out = std::make_unique<AVIWriter>();
    if (!out->Open(file))
        return false;
    // The members change only once the sink is accepted.
    out_ = std::move(out);
    width_ = width;
    height_ = height;
    rate_ = rate;
    count_ = 0;
    // The placeholder header is written out at once: a file that cannot
    // take it fails the create, not the first frame.
    if (!writeHeader(false) || !out_->Flush()) {
        out_.reset();
        return false;
    }
    return true;
}

bool AVIRecorder::update(const DIB32& frame)
{
    if (!out_ || !frame.bits() || std::uint32_t(frame.header().biWidth) != width_ ||
        std::uint32_t(frame.header().biHeight) != height_)
        return false;
    if (isFull())
        return false;
    const std::uint64_t F = frameBytes();
    const std::uint64_t chunk = 8 + F;
    // Computed from the count and not from the current position, so a frame that failed halfway
    // leaves no gap. F is a multiple of 4, so RIFF needs no padding byte between chunks.
    const std::int64_t start = std::int64_t(kHeaderSize + count_ * chunk);
    std::uint8_t head[8];
    putFourCC(head, "00db");
    le32(head + 4, std::uint32_t(F));
    if (out_->Seek(start, AVIWriter::begin) != start || !out_->Write(head, 8) || !out_->Write(frame.bits(), F))
        return false; // the next frame or the index goes over what was written
    ++count_;
    return true;
}

// A second call finds no writer and returns true. count_ is kept, so frameCount still answers
// after the close.
bool AVIRecorder::close()
{
    if (!out_)
        return true;
    const std::uint32_t F = std::uint32_t(frameBytes());
    const std::int64_t end = std::int64_t(kHeaderSize) + std::int64_t(count_) * (8 + F);
    std::vector<std::uint8_t> index(8 + 16 * std::size_t(count_));
    putFourCC(index.data(), "idx1");
    le32(index.data() + 4, 16 * count_);
    for (std::uint32_t i = 0; i < count_; ++i) {
        std::uint8_t* e = index.data() + 8 + 16 * std::size_t(i);
        putFourCC(e, "00db");
        le32(e + 4, 0x10); // key frame
        // Offsets count from the word movi at 2044, so the first frame is at 4; with 400-byte
        // frames the second is at 412. The size limit keeps the product within 32 bits.
        le32(e + 8, i * (8 + F) + 4);
        le32(e + 12, F);
    }
    bool ok = out_->Seek(end, AVIWriter::begin) == end && out_->Write(index.data(), index.size());
    // Cuts off what a failed frame write may have left beyond the index.
    ok = ok && out_->Truncate(end + std::int64_t(index.size()));
    // The call stands before ok so that the header is still attempted after a failed index; the
    // close below is written the same way, and any failure is still reported.
    ok = writeHeader(true) && ok;
    ok = out_->Close() && ok;
    out_.reset();
    return ok;
}

} // namespace moimglib
