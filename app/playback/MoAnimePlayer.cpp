/*
 * Runs the preview of one animation: it owns the decoder, keeps the play state and turns elapsed
 * time into frame steps. change installs a decoder and then hands the animation to tick, which
 * computes the step and says whether a draw is due. draw renders the decoder's current frame and,
 * while playing, has advance move that frame by the step. play, stop, step and the goto methods
 * change the play state or the frame and report to the player host. The clock and the switching
 * flag are static, and the detour class puts back a borrowed player's animation and frame.
 */
#include "app/playback/MoAnimePlayer.h"

#include "app/foundation/MoTick.h"
#include "app/gl/MoFrameTimeMeter.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/gl/MoGLTexture.h"
#include "app/gl/MoOffscreenCapture.h"
#include "app/model/MoAnime.h"
#include "app/model/MoBgImage.h"
#include "app/model/MoTextureReloadNotice.h"
#include "app/project/MoProject.h"
#include "app/serialization/MoEditorState.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoGroupAnimeState.h"
#include "app/playback/MoPlayerHost.h"
#include "app/settings/MoOptions.h"

#include <GL/glew.h>

#include <algorithm>
#include <thread>
#include <utility>

std::atomic<bool> MoAnimePlayer::switching_{false};
std::uint32_t MoAnimePlayer::previousTick_ = 0;
bool MoAnimePlayer::hasPreviousTick_ = false;
float MoAnimePlayer::frameStep_ = 0.0f;

namespace {

MoAnimePlayer* gPlayer = nullptr;
// The player is made by the main form at start-up: its thread is the
// user-interface thread.
std::thread::id gUiThread;

// The cast drops the fraction, so frame 12.9 is reported as 12 until 13 is reached.
int truncated(float frame) { return static_cast<int>(frame); }

} // namespace

MoAnimePlayer* MoAnimePlayer::instance() {
    // The first call also fixes gUiThread, which stop compares against, so it has to come from the
    // user-interface thread. After destroy the next call makes a new player and records the thread
    // again.
    if (!gPlayer) {
        gPlayer = new MoAnimePlayer();
        gUiThread = std::this_thread::get_id();
    }
    return gPlayer;
}

bool MoAnimePlayer::exists() { return gPlayer != nullptr; }

void MoAnimePlayer::destroy() {
    delete gPlayer;
    gPlayer = nullptr;
}

// The subscription lasts as long as this object. It holds a bare pointer to the player, so it must
// not outlive it.
class MoAnimePlayer::TextureReloadObserver final : public MoTextureReloadObserver {
public:
    explicit TextureReloadObserver(MoAnimePlayer* player) : player_(player) { MoSubscribeTextureReloaded(this); }
    ~TextureReloadObserver() override { MoUnsubscribeTextureReloaded(this); }
    void onTextureReloaded(const MoDocumentOwner* project) override { player_->onTextureReloaded(project); }

private:
    MoAnimePlayer* player_;
};

// The observer is the last member declared, so the other members have their initial values when
// the subscription starts.
MoAnimePlayer::MoAnimePlayer() : textureReloadObserver_(std::make_unique<TextureReloadObserver>(this)) {}

MoAnimePlayer::~MoAnimePlayer() {
    // Unsubscribed before the decoder goes, so that a reload notice does not reach a player being
    // torn down.
    textureReloadObserver_.reset();
    switching_ = true;
    tickAnime_ = nullptr;
    delete decoder;
    decoder = nullptr;
    switching_ = false;
}

MoAnime* MoAnimePlayer::change(MoAnime* anime) {
    MoGLContextLock lock;
    // The flag goes up and the animation is withdrawn before the decoder is deleted: tick then
    // returns false in the meantime.
    switching_ = true;
    tickAnime_ = nullptr;
    // The previous animation is known through the decoder alone, so it is read before the delete.
    MoAnime* previous = decoder ? decoder->getAnime() : nullptr;
    delete decoder;
    decoder = nullptr;
    if (anime) {
        decoder = new MoGroupAnimeState();
        decoder->initialize(anime);
        setOffset(anime->settings.canvasSize);
    }
    // Published last, when the new decoder is initialized, so tick does not ask for a draw of a
    // half-built one.
    tickAnime_ = anime;
    switching_ = false;
    return previous;
}

void MoAnimePlayer::rebuild() {
    if (decoder) {
        // The render thread reads the states: they are new and evaluated
        // within one hold of the lock.
        MoGLContextLock lock;
        decoder->rebuild();
        decoder->update();
    }
    requestRedraw();
}

MoAnime* MoAnimePlayer::anime() const { return decoder ? decoder->getAnime() : nullptr; }

bool MoAnimePlayer::checkInstanceStack(int* depth) {
    if (depth) *depth = 0;
    return decoder ? decoder->checkInstanceStack(depth) : false;
}

bool MoAnimePlayer::syncTimeSlider() const { return gOptions && gOptions->frameControlViewSettings.syncTimeSliderWhilePlaying; }

void MoAnimePlayer::requestRedraw() {
    redrawRequested = true;
    MoGetPlayerHost().requestPreviewRedraw();
}

// Only the views of the project's shown animation draw again.
void MoAnimePlayer::onTextureReloaded(const MoDocumentOwner* project) {
    if (MoProject::of(project)->currentAnime_) requestRedraw();
}

void MoAnimePlayer::setControllerTime() {
    if (!decoder) return;
    MoGetPlayerHost().SetCurrentTime(truncated(decoder->currentFrame));
}

// Without an animation the window is 0 to 0. An end before the start is raised to it: settings 10
// and 5 give 10 to 10. A set play range replaces both values and is taken as it stands, with no
// such correction.
void MoAnimePlayer::playWindow(int* start, int* end) const {
    const MoAnime* a = anime();
    *start = a ? a->settings.startFrame : 0;
    *end = a ? std::max(a->settings.endFrame, a->settings.startFrame) : 0;
    if (playRangeSet) {
        *start = playRangeStart;
        *end = playRangeEnd;
    }
}

bool MoAnimePlayer::tick() { return tick(MoGetTickCount()); }

bool MoAnimePlayer::tick(std::uint32_t now) {
    const MoAnime* a = tickAnime_.load();
    // These returns leave the clock untouched, so the next accepted tick measures from the last
    // accepted one.
    if (!a || switching_) return false;
    if (!hasPreviousTick_) {
        previousTick_ = now;
        hasPreviousTick_ = true;
    }
    // Unsigned subtraction survives the counter's wrap: from 0xFFFFFFF0 to 0x10 gives 32 ms. The
    // very first tick gives 0.
    const std::uint32_t elapsed = now - previousTick_;
    // At 30 frames per second, 16 ms give a step of 0.48 frames.
    frameStep_ = 0.001f * static_cast<float>(a->settings.fps) * static_cast<float>(elapsed);
    // Moved on while stopped as well, so if ticks keep coming, the first step after play covers
    // one interval and not the whole pause.
    previousTick_ = now;
    if (playing) {
        getFrameTimeMeter().Update(now);
        return true;
    }
    return redrawRequested;
}

void MoAnimePlayer::advance(float delta) {
    if (!decoder) return;
    int start, end;
    playWindow(&start, &end);
    float frame = decoder->currentFrame + delta;
    decoder->lastStep = delta;
    bool wrapped = false;
    // The end is inclusive and frames are fractional, so the last frame gets its full duration: in
    // a window of 0 to 59, 59.5 stays and 60.0 wraps. The overshoot is dropped, so with loop on
    // 60.7 lands on 0, not 0.7.
    if (frame >= static_cast<float>(end + 1)) {
        frame = static_cast<float>(loop ? start : end);
        wrapped = true;
    } else if (frame < static_cast<float>(start)) {
        frame = static_cast<float>(loop ? end : start);
        wrapped = true;
    }
    const MoAnime* a = decoder->getAnime();
    // playEndFrame, when not negative, replaces the landing frame at either edge. Clearing wrapped
    // skips the stop below, so playback goes on from there even without loop.
    if (wrapped && a && a->playEndFrame >= 0) {
        frame = static_cast<float>(a->playEndFrame);
        wrapped = false;
    }
    decoder->currentFrame = frame;
    // While playing, the timeline follows every frame reached, whatever the
    // option: a ruler and frame field that stand still until Stop look like
    // a hung program. The option still decides what a step reports.
    if (!playing && !syncTimeSlider())
        setControllerTime();
    else
        MoGetPlayerHost().SetPlayingFrame(truncated(frame));
    // Comes after currentFrame is stored, because stop reports that frame to the host.
    if (playing && !loop && wrapped) stop();
}

void MoAnimePlayer::play() {
    getFrameTimeMeter().Reset();
    if (!decoder) return;
    int start, end;
    playWindow(&start, &end);
    if (decoder->currentFrame < static_cast<float>(start)) decoder->currentFrame = static_cast<float>(start);
    MoPlayerHost& host = MoGetPlayerHost();
    host.OnPlayStart();
    if (syncTimeSlider()) {
        // The callback looks the decoder up on each run, since change may have replaced or deleted
        // it since. It returns true once playback has ended or the decoder is gone, and moves the
        // curve editor just when the whole frame differs.
        host.CurveEditor_PostTimerProc([this] {
            if (!playing || !decoder) return true;
            MoPlayerHost& host = MoGetPlayerHost();
            const int frame = truncated(decoder->currentFrame);
            if (host.CurveEditor_GetCurrent() != frame) host.CurveEditor_SetCurrent(frame);
            return false;
        });
    }
    if (!playing) {
        // Starting at or past the end begins again at the start: with 0 to 59, frame 59 becomes 0.
        // Otherwise playback without loop would stop almost at once.
        if (decoder->currentFrame >= static_cast<float>(end)) decoder->currentFrame = static_cast<float>(start);
        decoder->restartTriger();
    } else {
        // play during playback jumps back to the start of the window.
        decoder->currentFrame = static_cast<float>(start);
    }
    playing = true;
}

void MoAnimePlayer::stop() {
    // Cleared first: tick stops reporting frames for playback, and the curve editor callback ends
    // at its next run.
    playing = false;
    getFrameTimeMeter().Reset();
    MoPlayerHost& host = MoGetPlayerHost();
    host.OnPlayStop(false, -1);
    setControllerTime();
    if (syncTimeSlider()) {
        // stop is also reached from draw through advance, which may run on another thread; the
        // timeline call is then posted instead of made directly.
        if (std::this_thread::get_id() == gUiThread) {
            host.OnPlayStop(true, decoder ? truncated(decoder->currentFrame) : -1);
        } else {
            // The host in force when the call runs: the timeline may be gone.
            host.PostTimerProc([] {
                MoGetPlayerHost().OnPlayStop(true, -1);
                return true;
            });
        }
    }
    if (decoder) decoder->stopTriger();
}

void MoAnimePlayer::step(float delta) {
    MoGetPlayerHost().OnPlayStop(false, -1);
    if (!decoder) return;
    // Cleared before advance, so that reaching an edge does not call stop. advance itself sets the
    // host's time when the slider option is off, and the line after it does so when the option is
    // on.
    playing = false;
    advance(delta);
    if (syncTimeSlider()) setControllerTime();
    requestRedraw();
}

void MoAnimePlayer::gotoStartFrame() {
    // Without a play range this is frame 0, not the startFrame that playWindow uses; gotoEndFrame
    // likewise goes by frameCount.
    if (decoder) decoder->currentFrame = static_cast<float>(playRangeSet ? playRangeStart : 0);
    setControllerTime();
    stop();
}

void MoAnimePlayer::gotoEndFrame() {
    if (decoder) {
        const MoAnime* a = decoder->getAnime();
        const int last = a ? a->settings.frameCount - 1 : 0;
        decoder->currentFrame = static_cast<float>(playRangeSet ? playRangeEnd : last);
    }
    setControllerTime();
    stop();
}

void MoAnimePlayer::setFrame(int frame) {
    if (!decoder) return;
    const MoAnime* a = decoder->getAnime();
    const int count = a ? a->settings.frameCount : 0;
    // The upper limit comes first, so an empty animation ends at 0: frame 5 with count 0 becomes
    // -1, then 0.
    if (frame >= count) frame = count - 1;
    if (frame < 0) frame = 0;
    decoder->currentFrame = static_cast<float>(frame);
    requestRedraw();
}

void MoAnimePlayer::update() {
    if (decoder) decoder->update();
}

// The animation and frame to return to are taken here, so the detour must be made before the
// player is switched. Several show calls still lead back to this one.
MoAnimePlayerDetour::MoAnimePlayerDetour(MoAnimePlayer& player)
    : player_(player), anime_(player.anime()), frame_(player.decoder ? player.decoder->currentFrame : 0.0f) {}

void MoAnimePlayerDetour::show(MoAnime* anime) {
    player_.change(anime);
    away_ = true;
}

// The frame as setFrame would keep it, its fraction too: a detour while
// playing goes on where it was.
void MoAnimePlayerDetour::end() {
    // Lets the destructor follow an explicit end without switching twice.
    if (!std::exchange(away_, false)) return;
    // Held over both the change and the frame's restoration, so that no draw under the lock sees
    // the new decoder at frame 0. change takes the lock again inside this hold.
    MoGLContextLock lock;
    player_.change(anime_);
    // Reached when the player showed nothing before; anime_ is then null and must not be read
    // below.
    if (!player_.decoder) return;
    // The inner maximum keeps the bounds of std::clamp in order, as it requires, when frameCount
    // is 0.
    const float last = static_cast<float>(std::max(anime_->settings.frameCount - 1, 0));
    player_.decoder->currentFrame = std::clamp(frame_, 0.0f, last);
    player_.update();
}

namespace {

void clearToBlack() {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glFlush();
}

} // namespace

bool MoAnimePlayer::drawBackground() {
    if (!decoder) {
        clearToBlack();
        return false;
    }
    // Preview mode skips the clear, so what the target already holds stays beneath the drawing.
    if (!previewMode) {
        MoRgba<unsigned char> colour(50, 50, 50, 255);
        if (gOptions)
            colour = MoEditorState().isModeSetup() ? gOptions->layoutViewSettings.setupBgColor
                                                   : gOptions->layoutViewSettings.bgColor;
        glClearColor(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    bgImageDraw(false);
    // Follows the background image because bgImageDraw leaves blending disabled.
    glEnable(GL_BLEND);
    const MoAnime* a = decoder->getAnime();
    glDisable(GL_DEPTH_TEST);
    // With the test enabled, pixels of alpha 0 are discarded.
    glAlphaFunc(GL_GREATER, 0.0f);
    if (a && a->settings.sortMode == MoSortMode::prio) glEnable(GL_ALPHA_TEST);
    else glDisable(GL_ALPHA_TEST);
    glDisable(GL_STENCIL_TEST);
    return true;
}

// Draws first and advances afterwards, so the new frame shows once update has evaluated it. Each
// call while playing uses the last tick's step, so a second draw without a tick would move twice;
// redraw leaves the frame alone.
void MoAnimePlayer::draw(bool withBackground) {
    redraw(withBackground);
    // Without a decoder the request stays set, and tick reports it once there is an animation.
    if (!decoder) return;
    redrawRequested = false;
    if (playing) advance(frameStep_);
}

void MoAnimePlayer::redraw(bool withBackground) {
    if (!decoder) {
        clearToBlack();
        return;
    }
    if (withBackground && !drawBackground()) return;
    instanceStack = 0;
    decoder->draw(1.0f, previewMode, true);
    bgImageDraw(true);
    // Resets state for the next drawing. The colour mask matters to the next clear too, since
    // glClear writes only the channels it allows.
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_DEPTH_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void MoAnimePlayer::bgImageDraw(bool front) {
    const MoAnime* a = anime();
    if (!a) return;
    // Setting 0 lies in front of the parts, setting 1 behind them.
    const int slot = front ? 0 : 1;
    const MoBgImageSettings& settings = a->settings.bgSettings[slot];
    const MoBgImage* image = a->bgImages[slot];
    const MoGLTexture* texture = image ? image->texture : nullptr;
    if (!texture || texture->getTexId() < 0 || !settings.imageDisp) return;
    const float iw = static_cast<float>(image->getWidth()), ih = static_cast<float>(image->getHeight());
    const float tw = static_cast<float>(texture->getTexWidth()), th = static_cast<float>(texture->getTexHeight());
    const float cw = static_cast<float>(a->settings.canvasSize.x), ch = static_cast<float>(a->settings.canvasSize.y);
    const MoVector2& pivot = a->settings.pivot;
    // With both pivots and imageCanvas at 0, an image 200 wide starts at -100, centred on the
    // origin.
    const float x = cw * (settings.imageCanvas.x - pivot.x) - iw * (settings.imagePivot.x + 0.5f);
    // The last term allows for a texture taller than its image. At zero pivots, image height 100
    // and texture height 128 give y = -78, so the quad ends at 50 and the padding lies below -50.
    const float y = ch * (settings.imageCanvas.y - pivot.y) - ih * (settings.imagePivot.y + 0.5f) - (th - ih);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture->getTexId()));
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(x, y);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(x, y + th);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(x + tw, y + th);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(x + tw, y);
    glEnd();
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

void MoAnimePlayer::ResetTextureBufferClearFlag() { std::fill(std::begin(textureBufferClearFlags), std::end(textureBufferClearFlags), true); }

void MoAnimePlayer::SetCaptureEvent(int slot, std::function<void()> callback) {
    if (slot < 0 || slot > 4) return;
    // Uses the frame buffer id the slot holds now, so that id has to be set beforehand. The
    // wrapper drops the image arguments, and the callback must not be empty, since calling an
    // empty std::function throws.
    MoOpenGLOffscreenMng::GetSelf()->SetCaptureEvent(
        captureFrameBuffers[slot],
        [callback = std::move(callback)](const std::uint8_t*, std::int32_t, std::int32_t) { callback(); });
}

// cameraStatusMode tells which overload ran last. Each writes just its own fields and the rest
// keep older values; here cameraValues 0 and 1 stay as they were.
void MoAnimePlayer::SetCameraStatus(float x, float y, float z) {
    cameraStatusMode = 0;
    cameraValues[2] = x;
    cameraValues[3] = y;
    cameraValues[4] = z;
}

void MoAnimePlayer::SetCameraStatus(const float matrix[16]) {
    cameraStatusMode = 1;
    std::copy(matrix, matrix + 16, cameraMatrix);
}

void MoAnimePlayer::SetCameraStatus(const float values[5], float extra, bool flag) {
    cameraStatusMode = 2;
    std::copy(values, values + 5, cameraValues);
    cameraExtraValue = extra;
    cameraExtraFlag = flag;
}

void MoAnimePlayer::SetCameraStatus(const float matrix[16], const float values[5], float extra, bool flag) {
    cameraStatusMode = 3;
    std::copy(matrix, matrix + 16, cameraMatrix);
    std::copy(values, values + 5, cameraValues);
    cameraExtraValue = extra;
    cameraExtraFlag = flag;
}
