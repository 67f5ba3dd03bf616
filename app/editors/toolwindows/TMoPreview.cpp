/*
 * Plays one animation in a separate GL view by lending its own decoder to the shared player for
 * the length of one update and redraw. Context changes and play commands alter the decoder under
 * the GL lock and raise flags; the render callbacks poll these through tick(), draw, and then move
 * the frame by the time measured at that poll. Showing the form sets up the view slot until that
 * succeeds once, and from then on only toggles it. Canvas and zoom changes end in
 * resizeToCanvas(), which fits the zoom before it sizes the window.
 */
#include "app/editors/toolwindows/TMoPreview.h"

#include "app/colorpicker/TMoColorPicker.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoStringTable.h"
#include "app/foundation/MoTick.h"
#include "app/geometry/MoGeometry.h"
#include "app/gl/MoGLStartup.h"
#include "app/gl/MoGLViewManager.h"
#include "app/gl/MoOffscreenCapture.h"
#include "app/model/MoAnime.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/playback/MoGroupAnimeState.h"
#include "app/settings/MoOptions.h"
#include "app/settings/MoWindowSettings.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoGLImageHost.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/Timer.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

MO_DEFINE_CLASS(TMoPreview, MoModelessToolWindow)

TMoPreview* gPreviewForm = nullptr;

namespace {

constexpr std::int32_t kPreviewSlot = 3;
constexpr int kMinSide = 240;
constexpr int kMaxSide = 8192;

// Truncates rather than rounds: a side of 333 at index 6 (0.75) is 249.75 and gives 249. The index
// must already lie within the table.
int zoomedSide(int side, int index, float scale) {
    return static_cast<int>(std::trunc(static_cast<float>(side) * kPreviewZoom[static_cast<std::size_t>(index)] *
                                       scale));
}

// Lets the player's update and redraw drive the preview's decoder.
class PlayerDecoderSwap {
public:
    // The player must not be null and must outlive this object, since the destructor writes to it
    // again.
    PlayerDecoderSwap(MoAnimePlayer* player, MoAnimeDecoder* decoder) : player_(player), saved_(player->decoder) {
        player_->decoder = decoder;
    }
    ~PlayerDecoderSwap() { player_->decoder = saved_; }
    PlayerDecoderSwap(const PlayerDecoderSwap&) = delete;
    PlayerDecoderSwap& operator=(const PlayerDecoderSwap&) = delete;

private:
    MoAnimePlayer* player_;
    MoAnimeDecoder* saved_;
};

}  // namespace

// With no extra, 320 x 240 asked for index 6 is 240 x 180, too short, so it climbs back to 7. A
// canvas of 4096 x 4096 asked for index 10 is 12288 wide and drops to 9, which is exactly 8192.
int fitZoomIndex(int width, int height, int index, float scale, int extraWidth, int extraHeight) {
    const int last = static_cast<int>(kPreviewZoom.size()) - 1;
    // Callers may ask one step beyond either end: updateToolBar() passes zoomIndex_ + 1 and
    // zoomIndex_ - 1 unchecked.
    index = std::clamp(index, 0, last);
    const auto sides = [&](int i) {
        return std::pair{zoomedSide(width, i, scale) + extraWidth, zoomedSide(height, i, scale) + extraHeight};
    };
    const auto tooSmall = [&](int i) {
        const auto [w, h] = sides(i);
        return w < kMinSide || h < kMinSide;
    };
    const auto tooLarge = [&](int i) {
        const auto [w, h] = sides(i);
        return w > kMaxSide || h > kMaxSide;
    };
    // Down while too large, then up while too small: for a canvas no zoom
    // fits (99999 x 96: too wide at 2x, too short at 1.5x) the lower bound
    // wins, where stepping to and fro between the two would never end.
    while (index > 0 && tooLarge(index)) --index;
    while (index < last && tooSmall(index)) ++index;
    return index;
}

TMoPreview::TMoPreview(TComponent* owner)
    : MoModelessToolWindow(owner, u"ShowPreview", Zoom::carried, Size::ownSize) {
    BindField(u"Layout2", Layout2);
    BindField(u"Layout3", Layout3);
    BindField(u"MOPreviewSubStatus", MOPreviewSubStatus);
    BindField(u"LayoutTop", LayoutTop);
    BindField(u"LayoutBottom", LayoutBottom);
    BindField(u"BackgroundRect", BackgroundRect);
    BindField(u"OpenGLDrawer", OpenGLDrawer);
    BindField(u"TimerShow", TimerShow);
    BindHandler(u"FormCreate", &TMoPreview::FormCreate);
    BindHandler(u"FormShow", &TMoPreview::FormShow);
    BindHandler(u"FormHide", &TMoPreview::FormHide);
    BindHandler(u"FormDeactivate", &TMoPreview::FormDeactivate);
    BindHandler(u"FormClose", &TMoPreview::FormClose);
    BindHandler(u"TimerShowTimer", &TMoPreview::TimerShowTimer);
    LoadResource(u"MoPreview");
    SetName(u"MoPreview");
    SetCaption(formatStringTableText(u"PreviewTitle"));
    // Reads both tool-bar layouts and the status text, which start out null, so it has to follow
    // the loading of the form.
    updateToolBar();
    MoGLContextLock lock;
    gPreviewForm = this;
    hostRegistration_.Register(this);
    // The project the decoder reads goes before the controller names the
    // next animation: the decoder goes first.
    static bool registered = false;
    // Once per program: the callback finds the window through gPreviewForm, so it also serves a
    // window made later.
    if (!registered) {
        registered = true;
        gController.onBeforeChangeProject.push_back([](const MoBeforeChangeValue&) {
            if (TMoPreview* preview = gPreviewForm) preview->dropDecoder();
        });
    }
}

TMoPreview::~TMoPreview() {
    MoGLContextLock lock;
    // With the busy flag up tick() answers false, and with the visible flag down the view is not
    // even asked.
    previewBusy_ = true;
    previewVisible_ = false;
    if (gPreviewForm == this) gPreviewForm = nullptr;
    // Only a view that InitSub() really made is destroyed.
    if (glReady_ && gGLViewManager) {
        MoGLViewManager::DestroySub(kPreviewSlot);
        // The host given to InitSub() belongs to this window and goes with it, so the slot lets go
        // of its image here.
        gGLViewManager->Slot(kPreviewSlot).image = nullptr;
    }
    // Released by hand while the lock is held: left to the member's own destruction, the decoder
    // would go after the lock had been released.
    decoder_.reset();
}

void TMoPreview::FormCreate(TObject*) { TakeMainStyleBook(); }

int TMoPreview::chromeHeight() const {
    return static_cast<int>(LayoutTop->Height() + LayoutBottom->Height());
}

// ---- the canvas and the zoom

void TMoPreview::resizeToCanvas() {
    const int chrome = chromeHeight();
    // The fit may replace the index asked for, so it comes before the tool bar and the client
    // size, which both use the result. At index 7 a 320 x 240 canvas with a chrome of 40 gets a
    // client area of 320 x 280.
    zoomIndex_ = fitZoomIndex(canvasWidth_, canvasHeight_, zoomIndex_, scale_, 0, chrome);
    updateToolBar();
    SetClientWidth(zoomedSide(canvasWidth_, zoomIndex_, scale_));
    SetClientHeight(zoomedSide(canvasHeight_, zoomIndex_, scale_) + chrome);
    needsRedraw_ = true;
}

// The fit can take the step back: a 4000 x 4000 canvas at 2x would be 12000 wide at 3x, over the
// limit, and returns to 2x.
void TMoPreview::zoomIn() {
    if (zoomIndex_ == static_cast<int>(kPreviewZoom.size()) - 1) return;
    ++zoomIndex_;
    resizeToCanvas();
}

// Here too the fit has the last word: 320 x 240 at 0.75 is 180 high, so with a chrome below 60 the
// index goes back up to 7.
void TMoPreview::zoomOut() {
    if (zoomIndex_ == 0) return;
    --zoomIndex_;
    resizeToCanvas();
}

void TMoPreview::updateToolBar() {
    const int chrome = chromeHeight();
    if (gGxGuiShell) {
        // A zoom command is enabled when a fit started one index further ends somewhere other than
        // the current index. At index 14 the clamp turns 15 back into 14, so zooming in is
        // disabled.
        gGxGuiShell->SetCommandEnabled(
            u"PreviewZoomIn", fitZoomIndex(canvasWidth_, canvasHeight_, zoomIndex_ + 1, scale_, 0, chrome) != zoomIndex_,
            false);
        gGxGuiShell->SetCommandEnabled(
            u"PreviewZoomOut", fitZoomIndex(canvasWidth_, canvasHeight_, zoomIndex_ - 1, scale_, 0, chrome) != zoomIndex_,
            false);
    }
    char status[64];
    // At index 8 a 320 x 240 canvas reads "(150%) 320 x 240". The size is the canvas's own, not
    // the zoomed one.
    std::snprintf(status, sizeof status, "(%u%%) %u x %u",
                  static_cast<unsigned>(std::trunc(100 * kPreviewZoom[static_cast<std::size_t>(zoomIndex_)])),
                  static_cast<unsigned>(canvasWidth_), static_cast<unsigned>(canvasHeight_));
    MOPreviewSubStatus->SetText(UnicodeString(status));
}

void TMoPreview::OnChangeAnimation(MoAnime* anime) {
    MoGLContextLock lock;
    // An animation with isSetup set is passed over, and the preview keeps the one it has.
    if (anime && anime->isSetup) return;
    // The same animation again keeps the decoder and with it the current frame. Null without a
    // decoder also ends here.
    if ((decoder_ ? decoder_->getAnime() : nullptr) == anime) return;
    previewBusy_ = true;
    decoder_.reset();
    // With null the decoder stays empty and the last canvas size remains in use. playing_ is not
    // touched on either path, so a running preview goes on with the new animation.
    if (anime) {
        decoder_ = std::make_unique<MoGroupAnimeState>();
        decoder_->initialize(anime);
        takeCanvasSize(anime->settings.canvasSize);
    }
    resizeToCanvas();
    previewBusy_ = false;
    needsRedraw_ = true;
}

// A size of 0 either way keeps the one in use.
void TMoPreview::takeCanvasSize(const MoIntPoint& size) {
    if (size.x == 0 || size.y == 0) return;
    canvasWidth_ = size.x;
    canvasHeight_ = size.y;
}

void TMoPreview::dropDecoder() {
    MoGLContextLock lock;
    previewBusy_ = true;
    // Unlike a change of animation, this also ends playing, so the next project's animation does
    // not start by itself.
    playing_ = false;
    decoder_.reset();
    previewBusy_ = false;
    // Without a decoder the next drawing only clears the view, which removes the last picture of
    // the old project.
    needsRedraw_ = true;
}

void TMoPreview::OnChangeAnimationCanvasSize(const MoIntPoint& size) {
    MoGLContextLock lock;
    previewBusy_ = true;
    takeCanvasSize(size);
    resizeToCanvas();
    previewBusy_ = false;
    needsRedraw_ = true;
}

void TMoPreview::OnUpdateEffect(MoProjectItem*) {
    if (!playing_) return;
    // The stop comes first because play() on a running preview jumps to the first frame. After
    // stop() it keeps the current frame, unless that is at the end of the range, and calls
    // restartTriger().
    stop();
    play();
}

void TMoPreview::rebuild() {
    // Only a request: previewDraw() does the work on the render thread. The redraw flag is needed
    // as well, since tick() does not look at the rebuild flag and a stopped preview would not
    // draw.
    needsRebuild_ = true;
    needsRedraw_ = true;
}

bool TMoPreview::needsRebuild() const { return !previewBusy_ && decoder_ && needsRebuild_; }

void TMoPreview::ensureFrameBuffer() {
    // A negative handle means none was made yet. Creation waits for the first drawing.
    if (frameBuffer_ < 0) frameBuffer_ = MoOpenGLOffscreenMng::GetSelf()->Create();
}

// ---- playing

void TMoPreview::frameRange(int& first, int& last) const {
    const MoAnimePlayer* player = MoAnimePlayer::exists() ? MoAnimePlayer::instance() : nullptr;
    // A range whose end is one below its start holds no frame (5 to 4 gives 0) and falls through
    // to the animation's own range.
    if (player && player->playRangeSet && player->playRangeEnd - player->playRangeStart + 1 != 0) {
        first = player->playRangeStart;
        last = player->playRangeEnd;
        return;
    }
    const MoAnime* anime = decoder_ ? decoder_->getAnime() : nullptr;
    first = anime ? anime->settings.startFrame : 0;
    // An end frame below the start frame gives a range of one frame, so last is not below first
    // here.
    last = anime ? std::max(anime->settings.startFrame, anime->settings.endFrame) : 0;
}

// With a range of 10 to 50, a stopped preview at frame 3 starts at 10, at 30 it goes on from 30,
// and at 50 it starts over at 10. Calling it while playing goes back to 10.
void TMoPreview::play() {
    MoGLContextLock lock;
    if (!decoder_) return;
    int first = 0, last = 0;
    frameRange(first, last);
    if (decoder_->currentFrame < static_cast<float>(first)) decoder_->currentFrame = static_cast<float>(first);
    if (playing_) {
        decoder_->currentFrame = static_cast<float>(first);
    } else {
        if (decoder_->currentFrame >= static_cast<float>(last)) decoder_->currentFrame = static_cast<float>(first);
        decoder_->restartTriger();
    }
    playing_ = true;
}

// The current frame stays where it is, so play() can resume from it.
void TMoPreview::stop() {
    MoGLContextLock lock;
    playing_ = false;
    if (decoder_) decoder_->stopTriger();
}

void TMoPreview::advance(float delta) {
    if (!decoder_) return;
    float frame = decoder_->currentFrame + delta;
    decoder_->lastStep = delta;
    int first = 0, last = 0;
    frameRange(first, last);
    bool wrapped = false;
    // Compared with last + 1 so that the last frame is shown for its full length: in a range of 0
    // to 59, frame 59.5 stays, while 60.25 wraps. The overshoot is dropped, and the loop starts at
    // exactly 0.
    if (frame >= static_cast<float>(last + 1)) {
        frame = static_cast<float>(loop_ ? first : last);
        wrapped = true;
    } else if (frame < static_cast<float>(first)) {
        // Reached with a negative delta: running backwards, the loop goes on from the last frame.
        frame = static_cast<float>(loop_ ? last : first);
        wrapped = true;
    }
    const MoAnime* anime = decoder_->getAnime();
    // A playEndFrame of 0 or more replaces the frame chosen above, and clearing wrapped keeps the
    // stop() below from being called.
    if (wrapped && anime && anime->playEndFrame >= 0) {
        frame = static_cast<float>(anime->playEndFrame);
        wrapped = false;
    }
    decoder_->currentFrame = frame;
    if (playing_ && !loop_ && wrapped) stop();
}

bool TMoPreview::tick() {
    if (previewBusy_) return false;
    if (!decoder_) return needsRedraw_;
    const std::uint32_t now = MoGetTickCount();
    // The first poll has no earlier time to compare with, so it counts as 0 frames.
    if (!ticked_) {
        lastTickTime_ = now;
        ticked_ = true;
    }
    const MoAnime* anime = decoder_->getAnime();
    const int fps = anime ? anime->settings.fps : 0;
    // Milliseconds to frames: 20 ms at 30 fps are 0.6 frames. The unsigned difference survives a
    // wrap of the counter: from 4294967291 to 5 is 10 ms.
    elapsedFrames_ = static_cast<float>(now - lastTickTime_) * static_cast<float>(fps) * 0.001f;
    // Taken while stopped too, so the pause is not counted as playing time when play() comes.
    lastTickTime_ = now;
    return playing_ || needsRedraw_;
}

// ---- the view (render thread)

bool TMoPreview::previewNeedsRedraw() { return previewVisible_ && tick(); }

void TMoPreview::previewResize(std::int32_t width, std::int32_t height) {
    glViewport(0, 0, width, height);
    viewWidth_ = width;
    viewHeight_ = height;
}

void TMoPreview::previewDraw() {
    if (!gGLDisplayEnabled) return;
    const MoAnime* anime = decoder_ ? decoder_->getAnime() : nullptr;
    float w = static_cast<float>(viewWidth_.load());
    float h = static_cast<float>(viewHeight_.load());
    if (anime && anime->settings.canvasSize.x != 0 && anime->settings.canvasSize.y != 0 && w > 0 && h > 0) {
        // The whole canvas fits the view, centred.
        const float k = std::max(static_cast<float>(anime->settings.canvasSize.x) / w,
                                 static_cast<float>(anime->settings.canvasSize.y) / h);
        // A 640 x 480 canvas in a 320 x 320 view has ratios of 2 and 1.5; the larger one makes the
        // visible area 640 x 640, so the full width fits and the height has room to spare.
        w = w * k * scale_;
        h = h * k * scale_;
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-w / 2, w / 2, -h / 2, h / 2, -2048, 2048);
    // The render thread never makes the player.
    MoAnimePlayer* player = MoAnimePlayer::exists() ? MoAnimePlayer::instance() : nullptr;
    // Leaves needsRedraw_ set, so the view keeps asking until there is a player.
    if (!player) return;
    if (decoder_ && decoder_->IsCameraEnable()) {
        float camera[16];
        decoder_->GetCameraMatrix(camera);
        MoTransformMatrix matrix;
        matrix.set(camera);
        // The matrix places the camera in the scene; its inverse moves the scene in front of the
        // camera. The player is given the inverted one too.
        matrix.invert();
        matrix.get(camera);
        glMultMatrixf(camera);
        player->SetCameraStatus(camera);
    } else {
        // The pivot is a fraction of the canvas: 320 wide with a pivot of 0.25 gives cx = -80, and
        // the translation below moves the scene 80 to the right.
        const float cx = anime ? -(static_cast<float>(anime->settings.canvasSize.x) * anime->settings.pivot.x) : 0.0f;
        const float cy = anime ? -(static_cast<float>(anime->settings.canvasSize.y) * anime->settings.pivot.y) : 0.0f;
        // Looking at (cx, cy) from z = 1.
        glTranslatef(-cx, -cy, -1.0f);
        player->SetCameraStatus(1.0f, cx, cy);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -1.0f);
    const MoRgba<unsigned char> bg = gOptions ? gOptions->previewSettings.bgColor : MoRgba<unsigned char>(96, 96, 96, 255);
    glClearColor(bg.r / 255.0f, bg.g / 255.0f, bg.b / 255.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (previewVisible_ && decoder_) {
        ensureFrameBuffer();
        // Rebuilt before the player's update, so this drawing already shows the new state.
        if (needsRebuild()) decoder_->rebuild();
        player->SetFrameBuffer(frameBuffer_);
        player->SetPreviewMode(true);
        {
            PlayerDecoderSwap swap(player, decoder_.get());
            // isRendering() reports this flag, which covers just the player's update and redraw.
            drawing_ = true;
            player->update();
            player->redraw(true);
            drawing_ = false;
        }
        player->SetPreviewMode(false);
        // Moves on only after drawing, so the frame that play() settled on is seen before the
        // first step.
        if (playing_) advance(elapsedFrames_);
    }
    glFlush();
    needsRebuild_ = false;
    needsRedraw_ = false;
}

// ---- showing, hiding, the background colour

void TMoPreview::setForeground() { MoShowWithKeyboard(this); }

void TMoPreview::FormShow(TObject* sender) {
    MoModelessToolWindow::FormShow(sender);
    MoGLContextLock lock;
    // Stays false when the setup fails, so the next showing tries again with the host already
    // made.
    if (!glReady_) {
        viewWidth_ = static_cast<std::int32_t>(OpenGLDrawer->Width());
        viewHeight_ = static_cast<std::int32_t>(OpenGLDrawer->Height());
        if (!viewHost_) viewHost_ = std::make_unique<MoGLImageHost>(OpenGLDrawer);
        const bool made =
            gGLViewManager &&
            gGLViewManager->InitSub(
                viewHost_.get(), kPreviewSlot,
                [] {
                    // Held over both the null test and the poll, so the window cannot be destroyed
                    // between them.
                    MoGLContextLock held;
                    TMoPreview* preview = gPreviewForm;
                    return preview && preview->previewNeedsRedraw();
                },
                [] {
                    if (TMoPreview* preview = gPreviewForm) preview->previewDraw();
                },
                [](std::int32_t width, std::int32_t height) {
                    if (TMoPreview* preview = gPreviewForm) preview->previewResize(width, height);
                },
                [] {});
        if (made) {
            gGLViewManager->OpenView(kPreviewSlot);
            glReady_ = true;
        } else {
            writeLog(MoLogLevel::error, u"Failed to GL init sub");
        }
    }
    if (gGLViewManager && glReady_) gGLViewManager->ShowView(true, kPreviewSlot);
    previewVisible_ = true;
    needsRedraw_ = true;
    // The form is shown once this handler returned: the view's host, which
    // the render thread asks, learns it then.
    MoPostTimerProc(
        [self = TComponentRef<TMoPreview>(this)] {
            // The window may be gone by the time the timer fires; the reference then gives null.
            if (TMoPreview* preview = self.Get(); preview && preview->viewHost_) preview->viewHost_->Refresh();
            return true;
        },
        false, 1);
}

// However the window hides (closed, or a layout applied), the view draws
// no more.
void TMoPreview::FormHide(TObject* sender) {
    hideView();
    if (viewHost_) viewHost_->Refresh();
    MoModelessToolWindow::FormHide(sender);
}

void TMoPreview::FormClose(TObject* sender, TCloseAction& action) {
    hideView();
    MoModelessToolWindow::FormClose(sender, action);
}

void TMoPreview::hideView() {
    MoGLContextLock lock;
    // A close can come here from FormClose() and again from FormHide(); the second call sets the
    // same state once more.
    previewVisible_ = false;
    if (gGLViewManager && glReady_) gGLViewManager->ShowView(false, kPreviewSlot);
}

void TMoPreview::changeBackgroundColor() {
    TMoColorPicker* picker = gColorPicker;
    if (!picker || !gOptions) return;
    picker->Init(false, false);
    MoRgba<unsigned char> start = gOptions->previewSettings.bgColor;
    // previewDraw() uses only red, green and blue, so the picker starts opaque whatever alpha is
    // stored.
    start.a = 255;
    picker->SetColor(start.toAlphaColorRec());
    picker->OnColorChange = [this, picker](TObject*) {
        // The render thread reads the colour while it draws.
        MoGLContextLock lock;
        gOptions->previewSettings.bgColor.fromAlphaColor(picker->color);
        // The new colour goes straight into the options; the flag makes a stopped preview show it
        // as well.
        needsRedraw_ = true;
    };
    picker->Open(this, nullptr);
}

// ---- window settings

void TMoPreview::ShowAsRecorded(bool visible) {
    // Only the latest wish counts: a second call before the timer fires replaces the first.
    pendingVisible_ = visible;
    TimerShow->SetEnabled(true);
}

void TMoPreview::TimerShowTimer(TObject*) {
    // Switched off first, so each request is carried out once.
    TimerShow->SetEnabled(false);
    if (pendingVisible_)
        Show();
    else
        Hide();
}

void TMoPreview::ResetWindowSettings() {
    const MoPreviewWindowSettings defaults;
    SetWindowSettings(&defaults);
}
