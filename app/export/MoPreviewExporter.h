#pragma once
// Renders frames of an animation into an offscreen capture sized to the
// animation's canvas (plus an expansion on each side), with the preview
// player's decoder or one handed in. Used on the render thread inside a
// render pass, with the GL lock held; never from two threads at once.

#include "app/gl/MoOffscreenCapture.h"

#include <cstdint>
#include <string>

class MoAnime;
class MoAnimeDecoder;

// How writing a page went.
enum class MoPageWritten {
    written,
    notNeeded,   // nothing to write: no template, or no animation
    failed,
};

class MoPreviewExporter : public MoOffscreenCapture {
public:
    MoPreviewExporter() = default;

    // Sizes the capture for the animation (the player's current one when
    // null); does nothing without a player or an animation.
    void SetupCapture(MoAnime* anime);
    // Renders the frame into the capture and reads the pixels back; does
    // nothing without a player.
    void RenderFrame(std::int32_t frame);

    // The player's current animation, or null (asking makes no player).
    static MoAnime* playerAnime();
    // Its frames per second, at least 1 (1 without an animation).
    static std::int32_t playerFps();

    // The pages beside rendered images, in the folder: base.html playing the
    // PNG sequence (from the template of the resources), base_gif.html and
    // base_png.html showing the animated image. Each page is written whole
    // or not at all (MoWriteWholeFile). False (failed) when it could not be
    // written; a missing template or animation writes nothing and is logged
    // (template) or silent (animation): not needed.
    MoPageWritten OutputPreviewHTML5(const UnicodeString& folder, const UnicodeString& baseName,
                                     int startFileNumber, int startFrame, int endFrame, int frameStep);
    bool OutputPreviewGIFHTML(const UnicodeString& folder, const UnicodeString& baseName, int startFileNumber,
                              int startFrame);
    bool OutputPreviewAPNGHTML(const UnicodeString& folder, const UnicodeString& baseName, int startFileNumber,
                               int startFrame);
    // Where those pages go: the folder and the page's name joined, slashes only.
    static UnicodeString html5PagePath(const UnicodeString& folder, const UnicodeString& baseName);
    static UnicodeString gifPagePath(const UnicodeString& folder, const UnicodeString& baseName);
    static UnicodeString apngPagePath(const UnicodeString& folder, const UnicodeString& baseName);
    // The names of the image files: base + "_" + the number as "%04d" (the
    // PNG sequence, without its extension), base + start frame + start file
    // number as "%04d" + ".png" (the animated PNG).
    static UnicodeString sequenceFileName(const UnicodeString& baseName, int fileNumber);
    static UnicodeString apngFileName(const UnicodeString& baseName, int startFileNumber, int startFrame);
    // A name (of an animation, of a pack) made one part of an output path:
    // the characters no file name may hold become "_", and so do the dots
    // of "." and "..", so that nothing leaves the chosen folder.
    static UnicodeString outputNamePart(const UnicodeString& name);
    // An output file's path: the folder and the name joined, slashes only.
    static UnicodeString outputFilePath(const UnicodeString& folder, const UnicodeString& fileName);
    // Replaces every occurrence; the search goes on behind each replacement,
    // so a replacement holding the text is kept and the call always ends.
    static void replaceAllString(std::string& text, const std::string& find, const std::string& replacement);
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
