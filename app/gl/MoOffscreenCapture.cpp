/*
 * Draws a frame into an offscreen framebuffer and turns it into a bitmap or an image file. Create
 * makes the colour texture, the optional stencil and the framebuffer; Begin redirects drawing
 * there, and End reads the pixels back if asked and restores the view; toBitmap and SaveToFile
 * then work on that copy. Colour has 8 or 16 bits a channel, and filePixels brings both to the
 * 8-bit RGBA of the bitmap. A separate pool hands out framebuffer objects by index, and a capture
 * holds one slot from Begin to End.
 */
#include "app/gl/MoOffscreenCapture.h"

#include "app/foundation/MoFile.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoPath.h"
#include "app/gl/MoGLStartup.h"
#include "app/imaging/MoImageEncoders.h"
#include "platform/gl/MoGLPlatform.h"
#include "platform/rtl/MoAtomicFile.h"
#include "platform/ui/Bitmap.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstring>

// ---- pool ----

MoOpenGLFrameBuffer::MoOpenGLFrameBuffer() {
    GLuint n = 0;
    glGenFramebuffersEXT(1, &n);
    name = n;
}

MoOpenGLFrameBuffer::~MoOpenGLFrameBuffer() {
    // Rebinds the previous framebuffer while this object's name still exists.
    Detach();
    previous = 0;
    // Without a current context the name went with the context.
    if (name != 0 && MoGLPlatform::IsContextCurrent()) {
        GLuint n = name;
        glDeleteFramebuffersEXT(1, &n);
    }
}

void MoOpenGLFrameBuffer::Detach() {
    if (attached)
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, previous);
    attached = false;
}

MoOpenGLTextureBuffer::~MoOpenGLTextureBuffer() {
    // Without a context there is nothing to pop or delete: the names went with it.
    if (!MoGLPlatform::IsContextCurrent())
        return;
    if (attached) {
        glPopMatrix();
        attached = false;
    }
    if (texture != 0) {
        GLuint t = texture;
        glDeleteTextures(1, &t);
    }
    if (renderBuffer != 0) {
        GLuint r = renderBuffer;
        glDeleteRenderbuffersEXT(1, &r);
    }
}

// Built on first use and destroyed at program exit, when a GL context may already be gone; the
// buffers' destructors check for one before deleting names.
MoOpenGLOffscreenMng* MoOpenGLOffscreenMng::GetSelf() {
    static MoOpenGLOffscreenMng self;
    return &self;
}

MoOpenGLOffscreenMng::~MoOpenGLOffscreenMng() {
    Destroy();
    captureEvents.clear();
}

void MoOpenGLOffscreenMng::Destroy() {
    for (MoOpenGLFrameBuffer* buffer : frameBuffers)
        delete buffer;
    frameBuffers.clear();
    for (MoOpenGLTextureBuffer* buffer : textureBuffers)
        delete buffer;
    textureBuffers.clear();
}

// Returns the index of the first empty slot, or of a new one at the end: with slots 0 and 2 in use
// the result is 1.
std::int32_t MoOpenGLOffscreenMng::Create() {
    auto* buffer = new MoOpenGLFrameBuffer;
    auto free = std::find(frameBuffers.begin(), frameBuffers.end(), nullptr);
    if (free != frameBuffers.end()) {
        *free = buffer;
        return static_cast<std::int32_t>(free - frameBuffers.begin());
    }
    frameBuffers.push_back(buffer);
    return static_cast<std::int32_t>(frameBuffers.size() - 1);
}

void MoOpenGLOffscreenMng::DeleteFrameBuffer(std::int32_t index) {
    if (index < 0 || index >= static_cast<std::int32_t>(frameBuffers.size()) || !frameBuffers[index])
        return;
    delete frameBuffers[index];
    // The slot is emptied, not erased, so the indexes held by others keep their meaning. A
    // negative, too large or already empty index is ignored.
    frameBuffers[index] = nullptr;
}

void MoOpenGLOffscreenMng::SetCaptureEvent(std::int32_t index, MoCaptureEvent event) {
    captureEvents[index] = std::move(event);
}

// Null when no event was set for the index. Events are kept apart from the buffers, so deleting a
// buffer leaves its event in place.
const MoCaptureEvent* MoOpenGLOffscreenMng::captureEvent(std::int32_t index) const {
    auto it = captureEvents.find(index);
    return it == captureEvents.end() ? nullptr : &it->second;
}

// ---- capture ----

MoOffscreenCapture::~MoOffscreenCapture() { ReleaseBuffers(); }

void MoOffscreenCapture::Create(std::int32_t x_, std::int32_t y_, std::int32_t width_, std::int32_t height_,
                                std::int32_t bufferWidth_, std::int32_t bufferHeight_) {
    created = true;
    framed = false;
    x = x_;
    y = y_;
    width = width_;
    height = height_;
    // A buffer size of 0 means one buffer pixel for each unit of the frame; any other size scales
    // the drawing, as the viewport covers the whole buffer.
    bufferWidth = bufferWidth_ != 0 ? bufferWidth_ : width_;
    bufferHeight = bufferHeight_ != 0 ? bufferHeight_ : height_;

    GLuint texture = 0, renderBuffer = 0, fbo = 0;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Null data reserves the storage without filling it; Begin clears it. A 1920 by 1080 buffer
    // takes 8,294,400 bytes at 8 bits a channel and twice that when deep.
    glTexImage2D(GL_TEXTURE_2D, 0, deepColour ? GL_RGBA16 : GL_RGBA, bufferWidth, bufferHeight, 0, GL_RGBA,
                 deepColour ? GL_UNSIGNED_SHORT : GL_UNSIGNED_BYTE, nullptr);
    MoGL_checkError();
    glBindTexture(GL_TEXTURE_2D, 0);   // never sampled while it is drawn into

    // A frame masks through the stencil and never tests depth (Begin turns
    // the test off): a stencil of its own, a byte a pixel, is a quarter of
    // the combined buffer's memory. A driver that takes no stencil alone
    // gets the combined one.
    if (withStencil) {
        glGenRenderbuffersEXT(1, &renderBuffer);
        glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, renderBuffer);
        glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_STENCIL_INDEX8_EXT, bufferWidth, bufferHeight);
        MoGL_checkError();
    }

    glGenFramebuffersEXT(1, &fbo);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, fbo);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture, 0);
    if (withStencil)
        glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_STENCIL_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, renderBuffer);
    MoGL_checkError();
    GLenum status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    if (status != GL_FRAMEBUFFER_COMPLETE_EXT && withStencil) {
        // The renderbuffer is still bound, so this gives the same name new storage, which is then
        // attached for both depth and stencil before the status is asked again.
        glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH24_STENCIL8_EXT, bufferWidth, bufferHeight);
        glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, renderBuffer);
        glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_STENCIL_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, renderBuffer);
        MoGL_checkError();
        status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    }
    // An incomplete framebuffer is logged and its names are still kept, so that ReleaseBuffers can
    // delete them; SaveToFile refuses to write it.
    complete = status == GL_FRAMEBUFFER_COMPLETE_EXT;
    if (!complete)
        writeLog(MoLogLevel::error, "Offscreen framebuffer is incomplete: status 0x%x %dx%d",
                 {static_cast<int>(status), bufferWidth, bufferHeight});
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);

    colorTexture = texture;
    stencilBuffer = renderBuffer;
    frameBuffer = fbo;
}

void MoOffscreenCapture::LoadProjection() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glViewport(0, 0, bufferWidth, bufferHeight);
    // y grows downwards, so read-back rows come out top row first.
    glOrtho(-(width / 2), width / 2, height / 2, -(height / 2), -2048, 2048);
    // Shifts the drawing by the capture's offset, so the model point (-x, -y) falls at the centre
    // of the picture.
    glTranslatef(static_cast<float>(x), static_cast<float>(y), 0);
    glScalef(1, 1, 1);
    glTranslatef(0, 0, -1);   // looking from (0, 0, 1) at the origin, up (0, 1, 0)
}

// Saves the viewport and pushes both matrices; End undoes exactly these, so the two calls must
// pair up or the matrix stacks drift. Blending, the tests, the texture mode and the clear colour
// set here stay as they are after End.
void MoOffscreenCapture::Begin() {
    glGetIntegerv(GL_VIEWPORT, savedViewport);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();

    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, frameBuffer);

    LoadProjection();

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    if (transparentBackground)
        glClearColor(0, 0, 0, 0);
    else
        glClearColor(backgroundColor.r, backgroundColor.g, backgroundColor.b, backgroundColor.a);
    // The clear has to follow the bind, or it would wipe the framebuffer that was bound before.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);

    // A slot still held from an earlier Begin is used again, so a capture never holds more than
    // one.
    if (poolIndex < 0)
        poolIndex = MoOpenGLOffscreenMng::GetSelf()->Create();
}

void MoOffscreenCapture::End() {
    if (poolIndex >= 0) {
        MoOpenGLOffscreenMng::GetSelf()->DeleteFrameBuffer(poolIndex);
        poolIndex = -1;
    }
    framed = true;
    // Must come before framebuffer 0 is bound, since glReadPixels reads the bound one. When it is
    // skipped, pixels keeps its old content and readRows can fetch the rows instead.
    if (readBackOnEnd) {
        // Every byte is read back over: a buffer of the right size is not cleared.
        pixels.resize(readBackBytes());
        glReadBuffer(GL_COLOR_ATTACHMENT0_EXT);
        // Rows are packed without padding, which the row arithmetic in toBitmap relies on.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, bufferWidth, bufferHeight, GL_RGBA, deepColour ? GL_UNSIGNED_SHORT : GL_UNSIGNED_BYTE,
                     pixels.data());
    }

    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glViewport(savedViewport[0], savedViewport[1], savedViewport[2], savedViewport[3]);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

// Reads count rows starting at first straight from the framebuffer, leaving the caller's binding
// as it was. The out buffer needs bufferWidth * count pixels of 8 bytes when deep, otherwise 4.
void MoOffscreenCapture::readRows(std::int32_t first, std::int32_t count, std::uint8_t* out) const {
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, frameBuffer);
    glReadBuffer(GL_COLOR_ATTACHMENT0_EXT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, first, bufferWidth, count, GL_RGBA, deepColour ? GL_UNSIGNED_SHORT : GL_UNSIGNED_BYTE, out);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(bound));
}

// Converts count pixels to 8-bit RGBA. Input of 8 bits is copied as it is, or kept in place when
// out is the input itself; deep input is rounded and, unless opaque, divided by its alpha. Deep
// input must be aligned for 16-bit reads.
void MoOffscreenCapture::filePixels(const std::uint8_t* readBack, bool deep, bool opaque, std::size_t count,
                                    std::uint8_t* out) {
    if (!deep) {
        if (out != readBack)
            std::memcpy(out, readBack, count * 4);
        if (opaque) {
            for (std::size_t i = 3; i < count * 4; i += 4)
                out[i] = 255;
        }
        return;
    }
    // Channels of 0..65535 in the machine's order, as GL packs them.
    const auto* in = reinterpret_cast<const std::uint16_t*>(readBack);
    // The bits of a pixel read as 64 that make its alpha 128 or more: an
    // alpha below rounds to 0.
    std::uint64_t visible = 0;
    {
        const std::uint16_t alphaBits[4] = {0, 0, 0, 0xFF80};
        // Built through memory like the pixels it is compared with, so the mask matches them in
        // either byte order.
        std::memcpy(&visible, alphaBits, sizeof visible);
    }
    std::size_t p = 0;
    while (p < count) {
        // The empty ground of a frame, eight pixels at a time.
        if (!opaque && p + 8 <= count) {
            std::uint64_t any = 0;
            for (std::size_t k = 0; k < 8; ++k) {
                std::uint64_t pixel;
                std::memcpy(&pixel, in + 4 * (p + k), sizeof pixel);
                any |= pixel;
            }
            // The test may let an empty block through but never skips a visible pixel: alpha 128
            // passes the mask, yet 128 * 255 + 32767 = 65407 still rounds to 0 below, while 129
            // gives 65662 and so 1.
            if ((any & visible) == 0) {
                std::memset(out + 4 * p, 0, 32);
                p += 8;
                continue;
            }
        }
        // Handles at most eight pixels before the outer loop tries the quick test again; a tail
        // shorter than eight always comes here.
        for (const std::size_t end = std::min(p + 8, count); p < end; ++p) {
            const std::uint16_t* px = in + 4 * p;
            std::uint8_t* o = out + 4 * p;
            const std::uint32_t a = px[3];
            // Adding half the divisor rounds to nearest: 65535 gives 255 and 32768 gives 128. The
            // largest product, 65535 * 255, fits well in 32 bits.
            const std::uint32_t alpha = (a * 255 + 32767) / 65535;
            if (opaque || alpha == 255) {
                // Colour over a full alpha is already straight.
                for (int c = 0; c < 3; ++c)
                    o[c] = std::uint8_t((std::uint32_t(px[c]) * 255 + 32767) / 65535);
                o[3] = opaque ? 255 : std::uint8_t(alpha);
            } else if (alpha == 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
            } else {
                for (int c = 0; c < 3; ++c)
                    o[c] = std::uint8_t(std::min<std::uint32_t>((std::uint32_t(px[c]) * 255 + a / 2) / a, 255));
                o[3] = std::uint8_t(alpha);
            }
        }
    }
}

TBitmap* MoOffscreenCapture::toBitmap() {
    // The capture owns the bitmap, so a pointer returned by an earlier call ends here, even if
    // this call then fails.
    bitmap.reset();
    // The size check turns away a capture whose pixels were never read back or were released.
    if (bufferWidth == 0 || bufferHeight == 0 || pixels.size() != readBackBytes())
        return nullptr;
    auto result = std::make_unique<TBitmap>(bufferWidth, bufferHeight, TPixelFormat::RGBA);
    TBitmapData data;
    if (!result->Map(TMapAccess::Write, data))
        return nullptr;
    const std::size_t rowPixels = std::size_t(bufferWidth), rowBytes = rowPixels * (deepColour ? 8 : 4);
    // Goes row by row because the bitmap's scanlines may lie further apart than the packed rows of
    // the read-back.
    for (std::int32_t row = 0; row < bufferHeight; ++row)
        filePixels(&pixels[row * rowBytes], deepColour, !transparentBackground, rowPixels,
                   static_cast<std::uint8_t*>(data.GetScanline(row)));
    result->Unmap(data);
    bitmap = std::move(result);
    return bitmap.get();
}

bool MoOffscreenCapture::SaveToFile(const UnicodeString& folder, const UnicodeString& fileName) {
    TBitmap* image = toBitmap();
    // An incomplete framebuffer drew nothing: its pixels are not a picture.
    if (!image || !complete)
        return false;
    const UnicodeString path = MoPath::combine(getProductDataFolder(false), folder) + fileName;
    TBitmapData data;
    if (!image->Map(TMapAccess::Read, data))
        return false;
    // The extension runs from the last dot and includes it: "a.b.png" gives ".png". A name without
    // a dot passes an empty extension to the encoder lookup.
    const std::size_t dot = fileName.str().rfind(u'.');
    const UnicodeString extension = dot == std::u16string::npos ? UnicodeString() : UnicodeString(fileName.str().substr(dot));
    std::vector<std::uint8_t> file;
    // The picture is encoded in memory first, so a failed encoding never touches the file on disk.
    const bool encoded = MoImageEncoderFor(extension)(static_cast<const std::uint8_t*>(data.GetScanline(0)), data.Width,
                                                      data.Height, std::size_t(data.Pitch), transparentBackground, file);
    // Unmapped before the result is looked at, so both outcomes release the bitmap.
    image->Unmap(data);
    if (!encoded) {
        writeLog(MoLogLevel::error, getMessageText(MoMessageId::ErrorFileCreateFailed, {path}), {gMoNoArgsId});
        return false;
    }
    return MoWriteWholeFile(path, file.data(), file.size(), MoWriteTarget::userOutput);
}

// Can be called repeatedly: created and poolIndex are reset, so a second call finds nothing to
// delete. The destructor relies on it too.
void MoOffscreenCapture::ReleaseBuffers() {
    pixels.clear();
    pixels.shrink_to_fit();
    bitmap.reset();
    framed = false;
    if (created) {
        if (MoGLPlatform::IsContextCurrent()) {
            // Without a stencil renderBuffer is 0, a name that GL's delete calls ignore.
            GLuint texture = colorTexture, renderBuffer = stencilBuffer, fbo = frameBuffer;
            glDeleteTextures(1, &texture);
            glDeleteRenderbuffersEXT(1, &renderBuffer);
            glDeleteFramebuffersEXT(1, &fbo);
        }
        created = false;
    }
    // Still set when a frame was begun but never ended.
    if (poolIndex >= 0) {
        MoOpenGLOffscreenMng::GetSelf()->DeleteFrameBuffer(poolIndex);
        poolIndex = -1;
    }
}
