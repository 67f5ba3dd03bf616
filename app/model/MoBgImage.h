#pragma once
// An image file loaded for display: a bitmap shared through the bitmap cache
// and a GL texture made by the texture queue. Decoding runs on a loader
// thread while the progress dialog is up, on the calling thread otherwise.

#include "app/model/MoIntPoint.h"
#include "app/serialization/MoDocumentBase.h"
#include "platform/bitmap/Bitmap.h"

#include <atomic>
#include <cstdint>
#include <functional>

class MoGLTexture;

class MoBgImage : public MoDocumentBase {
public:
    MoBgImage();
    ~MoBgImage() override;

    UnicodeString ToString() const override { return UnicodeString(); }
    UnicodeString fileExtension() const override { return defaultExtension(); }
    UnicodeString fileFilter() const override { return defaultFileFilter(); }
    // Releases and loads again; always true.
    bool reload(const MoDocumentIoOptions* options) override;

    // Decodes the image and finds or queues its texture. False when the
    // image could not be decoded (a placeholder stands in) or no texture
    // could be had.
    virtual bool load();
    // Clears the busy flag; the render thread calls it after the upload.
    virtual void OnTextureLoadFinished();
    // The first pixel row of the mapped bitmap.
    virtual std::uint8_t* lockPixels();
    virtual void unlockPixels();
    virtual std::int32_t getPitch();
    virtual std::int32_t getWidth() const;
    virtual std::int32_t getHeight() const;
    virtual MoIntPoint& getSize();
    virtual UnicodeString GetFullPath() const { return path; }
    // Gives the bitmap back to the cache; the object can load again.
    virtual void release();
    // Frees the decoded pixels once the texture holds them, the size kept,
    // for a process that has loaded all it draws and reads no pixel back (a
    // render of one frame); a bitmap another image shares stays. From then
    // on there are no pixels to lock until the image loads again.
    void dropPixels();
    virtual UnicodeString CreateBitmapName();

    // The decoding step: from the cache, the file, or a placeholder.
    bool loadStep();
    bool isLoaded() const { return loaded; }
    bool isBusy() const { return busy.load(); }
    // Lets the texture queue carry out pending uploads while busy, as long
    // as it can make progress.
    void waitWhileBusy();

    static bool isSupportedImageFile(const UnicodeString& filePath);
    // "*.bmp;*.gif;...".
    static const UnicodeString& supportedExtensions();
    static UnicodeString defaultExtension() { return u"png"; }
    static UnicodeString defaultFileFilter();

    // Bit 0: bitmap-only loading (no textures, no premultiplying).
    static std::int32_t m_iLoadOption;
    // Sets m_iLoadOption for its lifetime.
    class LoadOptionSetObject {
    public:
        explicit LoadOptionSetObject(std::int32_t option) : saved_(m_iLoadOption) { m_iLoadOption = option; }
        ~LoadOptionSetObject() { m_iLoadOption = saved_; }
        LoadOptionSetObject(const LoadOptionSetObject&) = delete;
        LoadOptionSetObject& operator=(const LoadOptionSetObject&) = delete;

    private:
        std::int32_t saved_;
    };
    // The preference that tries the newer decoder first.
    static bool enableNewImageLoader;

    UnicodeString bitmapName;
    TBitmap* bitmap = nullptr;       // owned by the bitmap cache
    // Size of the placeholder; a zero side means 8.
    MoIntPoint expectedSize{0, 0};
    MoGLTexture* texture = nullptr;  // owned by the bitmap cache
    TBitmapData pixelData;
    MoIntPoint size{0, 0};
    bool loaded = false;
    // The pixels were dropped: the bitmap is empty and size holds its size.
    bool pixelsDropped = false;
    // Written by the render thread, read by the main thread.
    std::atomic<bool> busy{false};
    // The last decoding error: 0, or the code of the message logged. The
    // document's loadFailed records a missing file only.
    std::int32_t errorCode = 0;

protected:
    // Runs the step on a loader thread while the progress dialog is up, on
    // the calling thread otherwise.
    static bool runLoaderStep(const std::function<bool()>& step);
};
