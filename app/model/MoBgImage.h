#pragma once
// An image whose GL texture the texture manager makes: what the texture
// code asks of background and cell-map images. The decoded pixels live in
// a bitmap that the image maps for reading while its texture is filled.

#include "platform/rtl/UnicodeString.h"
#include "platform/ui/Bitmap.h"

#include <cstdint>
#include <memory>

struct MoIntSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

class MoBgImage {
public:
    MoBgImage() = default;
    virtual ~MoBgImage() = default;
    MoBgImage(const MoBgImage&) = delete;
    MoBgImage& operator=(const MoBgImage&) = delete;

    virtual std::int32_t getWidth() const { return bitmap_ ? bitmap_->Width() : 0; }
    virtual std::int32_t getHeight() const { return bitmap_ ? bitmap_->Height() : 0; }
    virtual MoIntSize getSize() const { return {getWidth(), getHeight()}; }

    // The decoded pixels, mapped for reading until unmapBitmap: the first
    // pixel, the row pitch in bytes and the byte order.
    virtual const std::uint8_t* mapBitmap() {
        if (!bitmap_ || mapped_ || !bitmap_->Map(TMapAccess::Read, data_))
            return nullptr;
        mapped_ = true;
        return static_cast<const std::uint8_t*>(data_.Data);
    }
    virtual std::int32_t bitmapPitch() const { return mapped_ ? data_.Pitch : 0; }
    virtual TPixelFormat bitmapPixelFormat() const { return mapped_ ? data_.PixelFormat : TPixelFormat::None; }
    virtual void unmapBitmap() {
        if (mapped_) {
            bitmap_->Unmap(data_);
            mapped_ = false;
        }
    }

    // Called after the texture was filled.
    virtual void OnTextureLoadFinished() { ready_ = true; }
    virtual void load() {}
    virtual void release() {}
    virtual void reload() {
        release();
        load();
    }

    const UnicodeString& getPath() const { return path_; }
    void setPath(const UnicodeString& path) { path_ = path; }
    bool isReady() const { return ready_; }

    TBitmap* getBitmap() const { return bitmap_.get(); }
    void setBitmap(std::unique_ptr<TBitmap> bitmap) { bitmap_ = std::move(bitmap); }

protected:
    std::unique_ptr<TBitmap> bitmap_;
    UnicodeString path_;
    bool ready_ = false;

private:
    TBitmapData data_;
    bool mapped_ = false;
};
