#pragma once
// Rendering into framebuffers: a pool of framebuffer objects addressed by
// small indices, and captures that render a rectangle of the scene into a
// buffer of their own and read it back into memory or a bitmap (saved as a
// file by the image encoders and the file writer of the layers below).
// Everything here runs on the thread that renders, with a context current.

#include "app/model/MoRgba.h"
#include "platform/rtl/UnicodeString.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class TBitmap;

class MoOpenGLFrameBuffer {
public:
    MoOpenGLFrameBuffer();
    ~MoOpenGLFrameBuffer();
    void Detach();
    std::uint32_t getName() const { return name; }

private:
    bool attached = false;
    std::uint32_t previous = 0;
    std::uint32_t name = 0;
};

class MoOpenGLTextureBuffer {
public:
    ~MoOpenGLTextureBuffer();

private:
    bool attached = false;
    std::uint32_t texture = 0;
    std::uint32_t renderBuffer = 0;
};

using MoCaptureEvent = std::function<void(const std::uint8_t* pixels, std::int32_t width, std::int32_t height)>;

class MoOpenGLOffscreenMng {
public:
    static MoOpenGLOffscreenMng* GetSelf();
    ~MoOpenGLOffscreenMng();

    void Initialize() {}
    void Destroy();
    std::int32_t Create();
    void DeleteFrameBuffer(std::int32_t index);
    void SetCaptureEvent(std::int32_t index, MoCaptureEvent event);

    std::size_t poolSize() const { return frameBuffers.size(); }
    const MoCaptureEvent* captureEvent(std::int32_t index) const;

private:
    MoOpenGLOffscreenMng() = default;
    std::vector<MoOpenGLFrameBuffer*> frameBuffers;
    std::vector<MoOpenGLTextureBuffer*> textureBuffers;
    std::map<std::int32_t, MoCaptureEvent> captureEvents;
};

class MoOffscreenCapture {
public:
    MoOffscreenCapture() = default;
    virtual ~MoOffscreenCapture();
    MoOffscreenCapture(const MoOffscreenCapture&) = delete;
    MoOffscreenCapture& operator=(const MoOffscreenCapture&) = delete;

    void Create(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t bufferWidth,
                std::int32_t bufferHeight);
    void Begin();
    void End();
    // A new bitmap of the read-back pixels as a file holds them (filePixels).
    TBitmap* toBitmap();
    // Saves below the product data folder: folder joined to it, then the
    // file name; the format follows the extension (MoImageEncoderFor), the
    // file is whole or not there (MoWriteWholeFile).
    bool SaveToFile(const UnicodeString& folder, const UnicodeString& fileName);
    void ReleaseBuffers();

    std::int32_t getBufferWidth() const { return bufferWidth; }
    std::int32_t getBufferHeight() const { return bufferHeight; }
    // The pixels as read back: RGBA rows from the top, 8 bits a channel, or
    // 16 with deepColour; null before the first End.
    const std::uint8_t* getPixels() const { return pixels.empty() ? nullptr : pixels.data(); }
    // Bytes of the read-back buffer (width x height x 4, or x 8 when deep).
    std::size_t readBackBytes() const { return std::size_t(bufferWidth) * std::size_t(bufferHeight) * (deepColour ? 8 : 4); }
    // Hands the read-back pixels over for a buffer of the caller's (of any
    // size: End sizes it); the capture keeps no copy.
    void swapPixels(std::vector<std::uint8_t>& other) { pixels.swap(other); }

    // Read-back pixels (count pixels, as getPixels) turned into what an
    // image file holds, 8-bit RGBA: from a deep buffer straight colour, each
    // channel divided by the alpha and rounded, 0 where the alpha is 0 (the
    // buffer holds colour multiplied by alpha, as blending makes it); from an
    // 8-bit one the bytes as they are, with the alpha made 255 when opaque.
    // out may be the 8-bit buffer itself.
    static void filePixels(const std::uint8_t* readBack, bool deep, bool opaque, std::size_t count,
                           std::uint8_t* out);
    TBitmap* getBitmap() const { return bitmap.get(); }
    bool isComplete() const { return complete; }
    // Whether a frame has ended in the buffers since they were made.
    bool hasFrame() const { return framed; }
    // Rows first .. first + count - 1 of the last frame, from the top, as End
    // reads them back (readBackBytes() / getBufferHeight() bytes a row), into
    // out: for a caller that takes the frame a band at a time. Before
    // ReleaseBuffers, with the context current.
    void readRows(std::int32_t first, std::int32_t count, std::uint8_t* out) const;

    bool transparentBackground = false;
    MoRgba<float> backgroundColor;
    // Set before Create: the buffer keeps 16 bits a channel, so that colour
    // divided back out of a faint alpha still holds its value. Renders that
    // keep their alpha for a file use it.
    bool deepColour = false;
    // False: End reads nothing back and the frame stays in the buffers for
    // readRows.
    bool readBackOnEnd = true;
    // Set before Create: false for a frame no mask draws into, which then
    // has no stencil (the tests against it pass, as against its clear value).
    bool withStencil = true;

protected:
    // The projection of the capture: its buffer as the viewport, the
    // rectangle around (x, y); leaves the projection matrix mode on.
    void LoadProjection();

    std::int32_t x = 0, y = 0;
    std::int32_t width = 0, height = 0;
    std::int32_t bufferWidth = 0, bufferHeight = 0;
    bool created = false;
    bool complete = false;
    bool framed = false;
    std::vector<std::uint8_t> pixels;
    std::unique_ptr<TBitmap> bitmap;
    std::uint32_t colorTexture = 0;
    std::uint32_t frameBuffer = 0;
    std::uint32_t stencilBuffer = 0;
    std::int32_t savedViewport[4] = {};
    std::int32_t poolIndex = -1;
};
