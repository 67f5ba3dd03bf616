/*
 * Renders a still picture for animations that lack one and stores it on the animation, collecting
 * the pairs in results for the panel. Execute holds the GL context lock for the whole pass,
 * fetches the animation list anew, shows each entry that needs a picture through the player
 * detour, renders frame 0 and copies the capture. The results are complete only once setDone has
 * run.
 */
#include "app/views/source/AnimeThumbnilRender.h"

#include "app/foundation/MoGLContextLock.h"
#include "app/model/MoAnime.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoAnimePlayer.h"
#include "platform/ui/Bitmap.h"

#include <memory>

AnimeThumbnilRender::~AnimeThumbnilRender() { ClearResults(); }

void AnimeThumbnilRender::Initialize() { BeginOutput(); }

MoIntPoint AnimeThumbnilRender::ThumbnailSize(const MoIntPoint& canvas, const MoIntPoint& requested) {
    float w = static_cast<float>(canvas.x), h = static_cast<float>(canvas.y);
    if (requested.x != 0 || requested.y != 0) {
        // The larger requested axis sets the divisor. A 400 x 200 canvas with a request of (0,
        // 100) gives f = 200 / 100 = 2, so 200 x 100.
        const float f = requested.y < requested.x ? w / static_cast<float>(requested.x)
                                                  : h / static_cast<float>(requested.y);
        // An empty canvas has no aspect to keep: it stays empty.
        if (f > 0) {
            w = w / f;
            h = h / f;
        }
    }
    return MoIntPoint{static_cast<std::int32_t>(w), static_cast<std::int32_t>(h)};
}

void AnimeThumbnilRender::Execute() {
    MoGLContextLock lock;
    MoAnimePlayerDetour detour(*MoAnimePlayer::instance());
    animations.clear();
    // The Anime List shows every animation of the project, those of the
    // current pack too; a drop of one refuses what the pack may not show.
    MoEditOperations::EnumrateAnimation(animations, false);
    ClearResults();
    for (const MoEditOperations::AnimationListEntry& entry : animations) {
        MoAnime* anime = entry.anime;
        if (!anime || anime->isSetup)
            continue;
        if (anime->thumbnail) {
            results.emplace_back(anime, anime->thumbnail);
            continue;
        }
        detour.show(anime);
        const MoIntPoint size = ThumbnailSize(anime->settings.canvasSize, thumbSize);
        exporter.SetTargetSize(size.x, size.y);
        exporter.SetupCapture(anime);
        auto decoder = std::make_unique<MoAnimeDecoder>();
        decoder->initialize(anime);
        // The override must be taken off again before the loop body ends, because the decoder is
        // destroyed there.
        exporter.SetDecoderOverride(decoder.get());
        exporter.RenderFrame(0);
        exporter.SetDecoderOverride(nullptr);
        const TBitmap* captured = exporter.toBitmap();
        if (captured && captured->Width() > 0 && captured->Height() > 0) {
            // ReleaseBuffers follows below, so the animation gets a bitmap of its own instead of
            // the captured one.
            auto* picture = new TBitmap(captured->Width(), captured->Height());
            MoCopyFromBitmap(*picture, captured, TRect(0, 0, captured->Width(), captured->Height()), 0, 0);
            anime->thumbnail = picture;
            results.emplace_back(anime, picture);
        }
        exporter.ReleaseBuffers();
    }
    detour.end();
    EndAfterFunc();
    setDone();
}
