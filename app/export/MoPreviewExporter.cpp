/*
 * Captures single animation frames off screen by driving the shared player. SetupCapture derives
 * the capture's origin and size from the animation's canvas, the expansion and the offsets, and
 * creates the buffers; RenderFrame then draws one frame into them and does nothing until they are
 * created. The player's decoder is swapped only while a frame is drawn.
 */
#include "app/export/MoPreviewExporter.h"

#include "app/geometry/MoGeometry.h"
#include "app/model/MoAnime.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoAnimePlayer.h"

#include <GL/glew.h>

#include <algorithm>

// Null both without a player and for a player without an animation, so callers need a single test.
MoAnime* MoPreviewExporter::playerAnime() {
    return MoAnimePlayer::exists() ? MoAnimePlayer::instance()->anime() : nullptr;
}

// Never below 1, even for a stored rate of 0, so it can serve as a divisor.
std::int32_t MoPreviewExporter::playerFps() {
    const MoAnime* anime = playerAnime();
    return anime ? std::max<std::int32_t>(anime->settings.fps, 1) : 1;
}

// The four values are up, down, left and right, the order in which SetupCapture reads them.
void MoPreviewExporter::SetTargetBitmapCanvasSize(const std::int32_t expansion[4]) {
    std::copy(expansion, expansion + 4, canvasExpansion);
}

void MoPreviewExporter::SetupCapture(MoAnime* anime) {
    // A job on the render thread must not make the player.
    if (!MoAnimePlayer::exists())
        return;
    MoAnimePlayer* player = MoAnimePlayer::instance();
    if (!anime)
        anime = player->anime();
    if (!anime)
        return;
    const MoAnimationSettings& settings = anime->settings;
    float w = static_cast<float>(settings.canvasSize.x);
    float h = static_cast<float>(settings.canvasSize.y);
    float cx = w * settings.pivot.x;
    float cy = h * settings.pivot.y;
    const std::int32_t up = canvasExpansion[0], down = canvasExpansion[1], left = canvasExpansion[2],
                       right = canvasExpansion[3];
    // Each side adds its full amount to the size and half to the centre. A height of 100 with its
    // pivot at 0.5 and up = 20 gives h = 120 and cy = 50 - 10 = 40. The halves are integer
    // divisions, so 5 shifts by 2.
    h += static_cast<float>(up);
    cy -= static_cast<float>(up / 2);
    h += static_cast<float>(down);
    cy += static_cast<float>(down / 2);
    w += static_cast<float>(left);
    cx += static_cast<float>(left / 2);
    w += static_cast<float>(right);
    cx -= static_cast<float>(right / 2);
    cx += static_cast<float>(offsetX);
    cy += static_cast<float>(offsetY);
    // A capture set up before keeps its GL objects until released.
    ReleaseBuffers();
    Create(static_cast<std::int32_t>(cx), static_cast<std::int32_t>(cy), static_cast<std::int32_t>(w),
           static_cast<std::int32_t>(h), targetWidth, targetHeight);
    setUp = true;
}

namespace {

// Lets the player's update and redraw drive another decoder for a while.
class DecoderSwap {
public:
    DecoderSwap(MoAnimePlayer* player, MoAnimeDecoder* decoder) : player_(player), saved_(player->decoder) {
        player_->decoder = decoder;
    }
    // Restores the player's decoder however the scope is left.
    ~DecoderSwap() { player_->decoder = saved_; }
    DecoderSwap(const DecoderSwap&) = delete;
    DecoderSwap& operator=(const DecoderSwap&) = delete;

private:
    MoAnimePlayer* player_;
    MoAnimeDecoder* saved_;
};

}  // namespace

void MoPreviewExporter::RenderFrame(std::int32_t frame) {
    if (!created || !MoAnimePlayer::exists())
        return;
    MoAnimePlayer* player = MoAnimePlayer::instance();
    MoAnimeDecoder* decoder = decoderOverride ? decoderOverride : player->decoder;
    if (!decoder)
        return;
    const bool playersOwn = decoder == player->decoder;
    const int remembered = static_cast<int>(decoder->currentFrame);
    decoder->currentFrame = static_cast<float>(frame);

    Begin();
    {
        DecoderSwap swap(player, decoder);
        player->update();
        const float values[5] = {static_cast<float>(x), static_cast<float>(y), 1.0f, 0.0f, 0.0f};
        // A width of 400 drawn into a 200-pixel buffer gives 2; the casts keep the fraction that
        // integer division would lose.
        const float scale = static_cast<float>(width) / static_cast<float>(bufferWidth);
        player->SetCameraStatus(values, scale, true);
        if (decoder->IsCameraEnable()) {
            float camera[16];
            decoder->GetCameraMatrix(camera);
            MoTransformMatrix matrix;
            matrix.set(camera);
            // The scene has to move opposite to the camera, so the inverse is multiplied into the
            // projection and also handed to SetCameraStatus.
            matrix.invert();
            matrix.get(camera);
            LoadProjection();
            glMultMatrixf(camera);
            player->SetCameraStatus(camera, values, scale, true);
            glMatrixMode(GL_MODELVIEW);
        }
        player->SetFrameBuffer(poolIndex);
        player->SetPreviewMode(true);
        player->redraw(true);
        player->SetPreviewMode(false);
        glFlush();
    }
    End();

    // The player's own decoder goes back to its earlier frame and is updated to match; an override
    // stays at the rendered frame.
    if (playersOwn) {
        decoder->currentFrame = static_cast<float>(remembered);
        decoder->update();
    }
}
