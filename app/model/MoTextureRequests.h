#pragma once
// How images reach the GL layer: the texture manager implements this queue
// and installs itself; without one, images load as bitmaps only.

class MoBgImage;
class MoGLTexture;

class MoTextureRequests {
public:
    virtual ~MoTextureRequests() = default;
    // Creates the image's texture object and queues its upload for the
    // render thread, which then calls the image's OnTextureLoadFinished.
    // Null when no texture can be made.
    virtual MoGLTexture* getBgImageTexture(MoBgImage* image) = 0;
    // Queues the texture for deletion on the render thread.
    virtual bool releaseTexture(MoGLTexture* texture) = 0;
    // The image goes away: a queued upload of it must not reach it.
    virtual void forgetImage(MoBgImage* image) = 0;
    // Carries out queued uploads on the calling thread (the main view's
    // render step without drawing). False when none could be carried out,
    // so a caller waiting for an upload stops waiting.
    virtual bool runPendingUploads() = 0;

    // The installed queue, or null.
    static MoTextureRequests* instance();
    // Returns the previous one; not owned.
    static MoTextureRequests* install(MoTextureRequests* requests);
};
