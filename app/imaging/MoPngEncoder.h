#pragma once
// The PNG files of the pictures the program writes: image sequences, sprite
// sheets, captures saved to files. Lossless, 8 bits a channel, RGBA with
// straight alpha or RGB; made for speed rather than the last bytes of size.
// Each row takes the filter (none, sub, up, average or paeth) whose residuals weigh
// least; the rows are filtered and deflated band by band, so that
// what the encoder holds beside the picture stays about a megabyte whatever
// its size: a ground or noise by ISA-L; specks spread over a ground, a
// drawn picture, and noise that zlib packs markedly smaller by zlib; an
// empty ground by the encoder itself (MoPngChooser tells which).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Row y of a picture (0 at the top) as 8-bit RGBA: a pointer to the
// caller's own row, or to buffer (width x 4 bytes) filled with it; null
// when it cannot be given. The rows are asked for once each, from the top,
// and a row is read until the one after next is asked for.
using MoPngRows = std::function<const std::uint8_t*(std::int32_t y, std::uint8_t* buffer)>;

// What encodings keep from one picture to the next: the deflaters' state
// and the buffers of a band, about a megabyte a part. An encoding takes a
// part that no other encoding is using, or makes one when all are (an
// encoding that cannot make one fails, and the next tries again), and puts
// it back when it ends; so an owner that encodes on several threads at
// once, as a render job's workers do, keeps as many parts as ran at once,
// until it goes. Safe to share between threads.
class MoPngWorkspace {
public:
    MoPngWorkspace();
    ~MoPngWorkspace();
    MoPngWorkspace(const MoPngWorkspace&) = delete;
    MoPngWorkspace& operator=(const MoPngWorkspace&) = delete;

    struct Part;   // the encoder's own

private:
    friend bool MoEncodePng(std::int32_t width, std::int32_t height, bool alpha, const MoPngRows& rows,
                            MoPngWorkspace& workspace, std::vector<std::uint8_t>& file);
    std::unique_ptr<Part> take();
    void putBack(std::unique_ptr<Part> part);

    std::mutex mutex_;
    std::vector<std::unique_ptr<Part>> idle_;
};

// rgba: 8-bit RGBA rows from the top, pitch bytes apart (at least width x
// 4). With alpha the file keeps all four channels as they are; without, it
// holds RGB and the alpha bytes are not read. False, and the file emptied,
// when there is no picture, a side is below 1, it is wider than 4,194,304
// pixels, or memory runs out. Safe on any thread; each call makes its own
// workspace and frees it.
bool MoEncodePng(const std::uint8_t* rgba, std::int32_t width, std::int32_t height, std::size_t pitch, bool alpha,
                 std::vector<std::uint8_t>& file);

// The same from rows made as they are asked for, so that a picture that
// has to be converted need not be held whole (the render jobs' deep
// read-back). False as above, and when a row is not given.
bool MoEncodePng(std::int32_t width, std::int32_t height, bool alpha, const MoPngRows& rows,
                 std::vector<std::uint8_t>& file);
// The same in the caller's workspace, for one that encodes picture after
// picture.
bool MoEncodePng(std::int32_t width, std::int32_t height, bool alpha, const MoPngRows& rows,
                 MoPngWorkspace& workspace, std::vector<std::uint8_t>& file);
