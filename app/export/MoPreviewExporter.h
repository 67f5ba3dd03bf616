#pragma once
// Renders frames of an animation into an offscreen capture sized to the
// animation's canvas (plus an expansion on each side), with the preview
// player's decoder or one handed in. Used on the render thread inside a
// render pass, with the GL lock held; never from two threads at once.

#include "app/gl/MoOffscreenCapture.h"

#include <cstdint>

class MoAnime;
class MoAnimeDecoder;

class MoPreviewExporter : public MoOffscreenCapture {
public:
    MoPreviewExporter() = default;

    // Sizes the capture for the animation (the player's current one when
    // null); does nothing without an animation.
    void SetupCapture(MoAnime* anime);
    // Renders the frame into the capture and reads the pixels back.
    void RenderFrame(std::int32_t frame);
    // Up, down, left, right.
    void SetTargetBitmapCanvasSize(const std::int32_t expansion[4]);

    void SetTargetSize(std::int32_t width, std::int32_t height) {
        targetWidth = width;
        targetHeight = height;
    }
    // Drives this decoder (not owned) instead of the player's; null: the player's.
    void SetDecoderOverride(MoAnimeDecoder* decoder) { decoderOverride = decoder; }
    bool IsSetUp() const { return setUp; }
    std::int32_t CaptureX() const { return x; }
    std::int32_t CaptureY() const { return y; }
    std::int32_t CaptureWidth() const { return width; }
    std::int32_t CaptureHeight() const { return height; }

    std::int32_t targetWidth = 0, targetHeight = 0;
    std::int32_t offsetX = 0, offsetY = 0;
    std::int32_t canvasExpansion[4] = {0, 0, 0, 0};

private:
    MoAnimeDecoder* decoderOverride = nullptr;
    bool setUp = false;
};
