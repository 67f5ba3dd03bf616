/*
 * Records uncompressed 32-bit frames into an AVI file that may span several RIFF blocks. create
 * leaves room for the header; update appends a padded chunk per frame and remembers it for the
 * indexes. When a block is full its index is written, its placeholder sizes are filled in by
 * seeking back, and either a new block starts or the file is finished. The main header comes last,
 * since it needs totals from the whole recording. A failed write, seek or position query sets a
 * flag that lasts beyond the failing call.
 */
#include "app/export/AVIRecorder2.h"

#include "app/imaging/moimglib/MoRiffBytes.h"

#include <algorithm>
#include <cstring>

using moimglib::AVIWriter;
using moimglib::DIB32;

using moimglib::fourCCWord;
using moimglib::le16;
using moimglib::le32;
using moimglib::le64;
using moimglib::putFourCC;

// At least one RIFF is needed, and each takes 16 bytes of the fixed header area, hence an upper
// limit.
AVIRecorder2::AVIRecorder2(std::uint32_t maxRiffs)
    : riffLimit_(std::clamp<std::uint32_t>(maxRiffs, 1, kMaxRiffCount)) {}

AVIRecorder2::~AVIRecorder2() {
    if (isOpen()) {
        exitRIFF();
        Close();
    }
    reset();
}

void AVIRecorder2::reset() {
    framesInRiff = totalFrames = riffCount = riffSize = maxChunkSize = maxRiffCount = 0;
    legacyIndex.clear();
    superIndex.clear();
    stdIndex.clear();
    moviDataSize = 0;
    riffStart = moviStart = 0;
    inExtendedRiff = false;
    width = height = frameSize = fps = 0;
    firstRiffFrames = firstRiffSize = 0;
    failed_ = false;
}

void AVIRecorder2::put(const void* data, std::size_t size) {
    if (!Write(data, size))
        failed_ = true;
}

void AVIRecorder2::put32(std::uint32_t value) {
    std::uint8_t bytes[4];
    le32(bytes, value);
    put(bytes, 4);
}

void AVIRecorder2::putCode(const char* text) { put(text, 4); }

void AVIRecorder2::seek(std::int64_t offset) {
    if (Seek(offset, AVIWriter::begin) != offset)
        failed_ = true;
}

std::int64_t AVIRecorder2::position() {
    const std::int64_t at = Seek(0, AVIWriter::current);
    if (at < 0)
        failed_ = true;
    return at;
}

bool AVIRecorder2::create(MoWriteSink& file, std::uint32_t width_, std::uint32_t height_, std::uint32_t fps_) {
    if (isOpen()) {
        exitRIFF();
        Close();
    }
    reset();
    // A frame's size and the index offsets are 32-bit.
    if (width_ == 0 || height_ == 0 || std::uint64_t(width_) * height_ * 4 > 0xFFFFFFFFull - kHeaderArea)
        return false;
    if (!Open(file))
        return false;
    width = width_;
    height = height_;
    // A rate of 0 would divide by zero in the header.
    fps = std::max<std::uint32_t>(fps_, 1);
    frameSize = width * height * 4;
    riffStart = 0;
    seek(kHeaderArea);   // the header area is written when the file is finished
    maxRiffCount = riffLimit_;
    riffCount = 1;
    // riffSize counts all bytes of the current RIFF, moviDataSize only the chunks and padding
    // after the "movi" code.
    riffSize = kHeaderArea;
    moviStart = kHeaderArea;
    putCode("LIST");
    put32(kRiffSizeTarget - 8 - riffSize);   // a placeholder until the list is closed
    putCode("movi");
    riffSize += 12;
    moviDataSize = 0;
    if (failed_) {
        Close();
        reset();
        return false;
    }
    return true;
}

std::uint32_t AVIRecorder2::writePaddingJUNK() {
    const std::int64_t at = position();
    if (at < 0)
        return 0;
    const std::uint32_t r = std::uint32_t(at % kChunkAlignment);
    if (r == 0)
        return 0;
    // The next chunk is to start on a multiple of kChunkAlignment. A gap of 5 becomes 5 plus a
    // whole block, since the JUNK header itself needs 8 bytes.
    const std::uint32_t gap = kChunkAlignment - r;
    // A gap too small for the chunk's own header takes one more block.
    const std::uint32_t total = gap <= 8 ? gap + kChunkAlignment : gap;
    std::vector<std::uint8_t> junk(total, 0);
    putFourCC(junk.data(), "JUNK");
    le32(junk.data() + 4, total - 8);
    put(junk.data(), junk.size());
    return total;
}

bool AVIRecorder2::update(const DIB32& frame) {
    if (!isOpen())
        return false;
    // A frame of another size is refused with nothing written, and the recording can go on.
    if (!frame.bits() || std::uint32_t(frame.header().biWidth) != width ||
        std::uint32_t(frame.header().biHeight) != height)
        return false;
    const std::uint32_t pad = writePaddingJUNK();
    riffSize += pad;
    moviDataSize += pad;
    std::uint8_t head[8];
    putFourCC(head, "00db");
    le32(head + 4, frameSize);
    put(head, 8);
    put(frame.bits(), frameSize);
    // Both offsets are taken before moviDataSize grows by this frame. The first counts from the
    // list's start to the pixels, the legacy one from the "movi" code to the chunk header: a first
    // frame without padding gets 20 and 4.
    stdIndex.push_back({moviDataSize + 20, frameSize});
    if (!inExtendedRiff)
        legacyIndex.push_back({fourCCWord("00db"), 0x10, moviDataSize + 4, frameSize});
    maxChunkSize = std::max(maxChunkSize, frameSize);
    riffSize += frameSize + 8;
    ++framesInRiff;
    ++totalFrames;
    moviDataSize += frameSize + 8;
    // No room under 8 MiB for one more chunk of the largest size, a legacy
    // entry per frame and the index header.
    if (std::uint64_t(riffSize) + 16ull * framesInRiff + 32 + maxChunkSize > kRiffSizeTarget) {
        if (riffCount < maxRiffCount) {
            nextRIFF();
        } else {
            // With the last allowed RIFF full the recorder closes itself, still returning true if
            // nothing failed; later frames are refused.
            exitRIFF();
            if (!Close())
                failed_ = true;
            // reset clears the flag, so it is carried over.
            const bool failedNow = failed_;
            reset();
            failed_ = failedNow;
        }
    }
    return !failed_;
}

std::uint32_t AVIRecorder2::closeRiff() {
    const std::uint32_t k = std::uint32_t(stdIndex.size());
    const std::int64_t p = position();
    // The super index needs the absolute place of this index. A failed position query counts as 0,
    // the failure being already noted.
    superIndex.push_back({std::uint64_t(std::max<std::int64_t>(p, 0)), 8 * k + 32, k});
    std::vector<std::uint8_t> ix(8 * std::size_t(k) + 32, 0);
    putFourCC(ix.data(), "ix00");
    // The size field leaves out the 8 bytes of code and size: 100 frames give 832 bytes and a
    // field of 824.
    le32(ix.data() + 4, 8 * k + 24);
    le16(ix.data() + 8, 2);
    ix[10] = 0;   // bIndexSubType
    ix[11] = 1;   // bIndexType: an index of chunks
    le32(ix.data() + 12, k);
    putFourCC(ix.data() + 16, "00db");
    le64(ix.data() + 20, std::uint64_t(moviStart));
    for (std::uint32_t i = 0; i < k; ++i) {
        le32(ix.data() + 32 + 8 * std::size_t(i), stdIndex[i].dwOffset);
        le32(ix.data() + 36 + 8 * std::size_t(i), stdIndex[i].dwSize);
    }
    put(ix.data(), ix.size());
    riffSize += 8 * k + 32;
    // The legacy index covers the first RIFF alone, whose size and frame count are kept for the
    // main header.
    if (!inExtendedRiff) {
        const std::uint32_t m = std::uint32_t(legacyIndex.size());
        std::vector<std::uint8_t> idx1(16 * std::size_t(m) + 8);
        putFourCC(idx1.data(), "idx1");
        le32(idx1.data() + 4, 16 * m);
        for (std::uint32_t i = 0; i < m; ++i) {
            std::uint8_t* e = idx1.data() + 8 + 16 * std::size_t(i);
            le32(e, legacyIndex[i].ckid);
            le32(e + 4, legacyIndex[i].dwFlags);
            le32(e + 8, legacyIndex[i].dwChunkOffset);
            le32(e + 12, legacyIndex[i].dwChunkLength);
        }
        put(idx1.data(), idx1.size());
        riffSize += 16 * m + 8;
        firstRiffSize = riffSize;
        firstRiffFrames = framesInRiff;
    }
    return k;
}

void AVIRecorder2::writeAvixHeader() {
    seek(riffStart);
    putCode("RIFF");
    put32(riffSize - 8);
    putCode("AVIX");
}

void AVIRecorder2::writeMoviHeader(std::uint32_t frames) {
    seek(moviStart);
    putCode("LIST");
    // The index block lies inside the list: 4 bytes for "movi", the chunk data, and 8 * frames +
    // 32 for ix00. The legacy index stays outside.
    put32(8 * frames + moviDataSize + 36);
    putCode("movi");
}

void AVIRecorder2::nextRIFF() {
    // Closing comes before inExtendedRiff changes, as that flag decides whether the legacy index
    // is written. The first RIFF's own header waits for writeHeaderArea.
    const std::uint32_t k = closeRiff();
    const std::int64_t end = position();
    if (inExtendedRiff)
        writeAvixHeader();
    writeMoviHeader(k);
    // Back to the end, or the new RIFF would overwrite the frames.
    seek(end);
    ++riffCount;
    riffSize = framesInRiff = moviDataSize = 0;
    legacyIndex.clear();
    stdIndex.clear();
    inExtendedRiff = true;
    riffStart = position();
    putCode("RIFF");
    put32(kRiffSizeTarget);   // placeholders until the RIFF is closed
    putCode("AVIX");
    riffSize += 12;
    riffSize += writePaddingJUNK();
    moviStart = position();
    putCode("LIST");
    put32(kRiffSizeTarget - 8 - riffSize);
    putCode("movi");
    riffSize += 12;
}

bool AVIRecorder2::exitRIFF() {
    if (!isOpen())
        return !failed_;
    const std::uint32_t k = closeRiff();
    if (inExtendedRiff)
        writeAvixHeader();
    writeMoviHeader(k);
    // This leaves the file position in the header area, so Close has to follow and no more frames.
    seek(0);
    writeHeaderArea();
    return !failed_;
}

void AVIRecorder2::writeHeaderArea() {
    const std::uint32_t n = std::uint32_t(superIndex.size());
    std::vector<std::uint8_t> h(kHeaderArea, 0);
    std::uint8_t* p = h.data();
    putFourCC(p + 0, "RIFF");
    le32(p + 4, firstRiffSize - 8);
    putFourCC(p + 8, "AVI ");
    putFourCC(p + 12, "LIST");
    // The sizes grow by 16 for each super index entry; this list ends at 512 + 16 * n, where the
    // JUNK chunk starts.
    le32(p + 16, 16 * n + 492);
    putFourCC(p + 20, "hdrl");
    putFourCC(p + 24, "avih");
    le32(p + 28, 56);
    // Microseconds per frame, rounded down: 30 gives 33333. The stream header holds the exact rate
    // as 30000 over 1000.
    le32(p + 32, 1000000 / fps);
    le32(p + 36, maxChunkSize * fps);
    le32(p + 40, kChunkAlignment);
    le32(p + 44, 0x810);   // has an index, trust the chunk types
    // Frames of the first RIFF only; the stream header and dmlh carry the total.
    le32(p + 48, firstRiffFrames);
    le32(p + 52, 0);
    le32(p + 56, 1);
    le32(p + 60, maxChunkSize + 8);
    le32(p + 64, width);
    le32(p + 68, height);
    putFourCC(p + 88, "LIST");
    le32(p + 92, 16 * n + 148);
    putFourCC(p + 96, "strl");
    putFourCC(p + 100, "strh");
    le32(p + 104, 56);
    putFourCC(p + 108, "vids");
    putFourCC(p + 112, "DIB ");
    le32(p + 128, 1000);
    le32(p + 132, fps * 1000);
    le32(p + 140, totalFrames);
    le32(p + 144, frameSize);
    le32(p + 148, 0xFFFFFFFF);
    le32(p + 152, frameSize);
    le16(p + 160, std::uint16_t(width));
    le16(p + 162, std::uint16_t(height));
    putFourCC(p + 164, "strf");
    le32(p + 168, 40);
    le32(p + 172, 40);
    le32(p + 176, width);
    le32(p + 180, height);   // positive: rows bottom-up
    le16(p + 184, 1);
    le16(p + 186, 32);
    le32(p + 188, 0);
    le32(p + 192, frameSize);
    le32(p + 196, 3780);
    le32(p + 200, 3780);
    putFourCC(p + 212, "indx");
    le32(p + 216, 16 * n + 24);
    le16(p + 220, 4);
    p[222] = 0;
    p[223] = 0;   // an index of indexes
    le32(p + 224, n);
    putFourCC(p + 228, "00db");
    for (std::uint32_t i = 0; i < n; ++i) {
        // Each entry points at one RIFF's ix00 block and gives its size and frame count.
        std::uint8_t* e = p + 244 + 16 * std::size_t(i);
        le64(e, superIndex[i].qwOffset);
        le32(e + 8, superIndex[i].dwSize);
        le32(e + 12, superIndex[i].dwDuration);
    }
    std::uint8_t* odml = p + 244 + 16 * std::size_t(n);
    putFourCC(odml, "LIST");
    le32(odml + 4, 260);
    putFourCC(odml + 8, "odml");
    putFourCC(odml + 12, "dmlh");
    le32(odml + 16, 248);
    le32(odml + 20, totalFrames);
    std::uint8_t* junk = p + 512 + 16 * std::size_t(n);
    putFourCC(junk, "JUNK");
    // Shrinks as the super index grows, so the chunk ends at byte 34804 whatever n is.
    le32(junk + 4, 34284 - 16 * n);
    put(h.data(), h.size());
}
