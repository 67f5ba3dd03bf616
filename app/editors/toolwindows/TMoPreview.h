#pragma once
// The preview window: plays the current animation in a GL view of its own
// (slot 3), with its own decoder and frame, independent of the canvas,
// sized to the animation's canvas at one of fifteen zoom steps. One window
// per program, gPreviewForm; the controller's preview host while it lives.
// It opens, hides, takes its keys and keeps its layout record as every tool
// window (MoModelessToolWindow); its own are the size, which follows the
// canvas, the record's zoom flag, which it only carries, a record's
// visibility, applied half a second later, and the loss of the activation,
// which changes nothing.
//
// Threads: the handlers run on the user-interface thread; the view's three
// callbacks on the render thread. What the render thread reads of the
// window (the redraw, rebuild, playing, visible and busy flags) is atomic;
// the decoder and the canvas size change only under the shared GL lock,
// which the render thread holds while it asks and draws.

#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoPreviewHost.h"
#include "app/shell/MoModelessToolWindow.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

class MoGLImageHost;
class MoGroupAnimeState;
class TImage;
class TLayout;
class TRectangle;
class TText;
class TTimer;

// The zoom factors, index 0 to 14; index 7 is 1.
inline constexpr std::array<float, 15> kPreviewZoom = {0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.5f, 0.75f, 1.0f,
                                                       1.5f,  2.0f, 3.0f,  4.0f, 8.0f,  12.0f, 16.0f};
// The index from `index` on (clamped to the table) whose window of
// trunc(size × zoom × scale) plus the extra lies within 240..8192 in both
// directions, as near as the table allows; where no zoom meets both bounds
// the lower one wins.
int fitZoomIndex(int width, int height, int index, float scale, int extraWidth, int extraHeight);

class TMoPreview : public MoModelessToolWindow, public MoPreviewHost {
    MO_DECLARE_CLASS(TMoPreview)
public:
    explicit TMoPreview(TComponent* owner);
    ~TMoPreview() override;

    // ---- MoPreviewHost
    void onChangeAnimation(MoAnime* anime) override { OnChangeAnimation(anime); }
    void rebuild() override;
    void onUpdateEffect(MoProjectItem* effectFile) override { OnUpdateEffect(effectFile); }
    void onChangeAnimationCanvasSize(const MoIntPoint& size) override { OnChangeAnimationCanvasSize(size); }
    bool isRendering() const override { return drawing_.load(); }
    bool isPlaying() const override { return playing_.load(); }
    void requestRedraw() override { needsRedraw_ = true; }
    void changeBGColor() override { changeBackgroundColor(); }
    void zoomIn() override;
    void zoomOut() override;
    void stop() override;
    void play() override;
    void setLoop(bool loop) override { loop_ = loop; }

    // ---- the window (Open, Close: MoModelessToolWindow)
    void setForeground();
    void OnChangeAnimation(MoAnime* anime);
    void OnChangeAnimationCanvasSize(const MoIntPoint& size);
    void OnUpdateEffect(MoProjectItem* effectFile);
    void changeBackgroundColor();
    void updateToolBar();
    // Moves the frame by delta frames within the play range, wrapping with
    // loop, else stopping at its end.
    void advance(float delta);
    // Asked before each possible drawing: whether the view must draw.
    bool tick();
    // The rebuild flag, false while busy or without a decoder.
    bool needsRebuild() const;
    void ensureFrameBuffer();
    int GetFrameBuffer() const { return frameBuffer_; }
    MoGroupAnimeState* decoder() const { return decoder_.get(); }

    // ---- window settings (Get- and SetWindowSettings: MoModelessToolWindow)
    // Back to hidden at 120, 120.
    void ResetWindowSettings();

    // ---- the view's callbacks (render thread)
    bool previewNeedsRedraw();
    void previewDraw();
    void previewResize(std::int32_t width, std::int32_t height);

    // ---- handlers
    void FormCreate(TObject* sender);
    void FormShow(TObject* sender);
    void FormHide(TObject* sender);
    // The loss of the activation changes nothing: nothing of the window
    // holds an edit to commit.
    void FormDeactivate(TObject*) {}
    void FormClose(TObject* sender, TCloseAction& action);
    void TimerShowTimer(TObject* sender);

    int zoomIndex() const { return zoomIndex_; }
    int canvasWidth() const { return canvasWidth_; }
    int canvasHeight() const { return canvasHeight_; }
    bool loop() const { return loop_.load(); }
    bool glReady() const { return glReady_; }
    bool previewVisible() const { return previewVisible_.load(); }
    // The height of the two tool-bar areas.
    int chromeHeight() const;

    // ---- form resource fields
    TLayout* Layout2 = nullptr;
    TLayout* Layout3 = nullptr;
    TText* MOPreviewSubStatus = nullptr;
    TLayout* LayoutTop = nullptr;
    TLayout* LayoutBottom = nullptr;
    TRectangle* BackgroundRect = nullptr;
    TImage* OpenGLDrawer = nullptr;
    TTimer* TimerShow = nullptr;

protected:
    // Applied when TimerShow fires.
    void ShowAsRecorded(bool visible) override;

private:
    // Zoom fitted to the canvas, the tool bar, the client size, a redraw.
    void resizeToCanvas();
    // The canvas size shown from now on, unless it is 0 either way.
    void takeCanvasSize(const MoIntPoint& size);
    // The first and last frame played.
    void frameRange(int& first, int& last) const;
    // The project that the decoder's animation belongs to goes: so does the
    // decoder.
    void dropDecoder();
    // The view draws no more.
    void hideView();

    bool glReady_ = false;
    std::unique_ptr<MoGLImageHost> viewHost_;
    std::unique_ptr<MoGroupAnimeState> decoder_;
    std::atomic<bool> playing_{false};
    std::atomic<bool> loop_{true};
    std::atomic<bool> needsRedraw_{false};
    std::atomic<bool> needsRebuild_{false};
    int frameBuffer_ = -1;
    const float scale_ = 1.0f;
    int canvasWidth_ = 320;
    int canvasHeight_ = 240;
    int zoomIndex_ = 7;
    bool pendingVisible_ = false;
    std::atomic<bool> drawing_{false};
    std::atomic<bool> previewVisible_{false};
    std::atomic<bool> previewBusy_{false};
    std::atomic<std::int32_t> viewWidth_{0};
    std::atomic<std::int32_t> viewHeight_{0};
    // The render thread's tick.
    std::uint32_t lastTickTime_ = 0;
    bool ticked_ = false;
    float elapsedFrames_ = 0;
    // Last: the window leaves its slot before the rest of it goes. Its
    // global is the render thread's, set and cleared under the GL lock.
    MoHostRegistration<&MoControllerHosts::preview> hostRegistration_;
};

// The window from its construction to its destruction, else null. Its view's
// callbacks reach it through this on the render thread: written under the
// GL lock, read there under it.
extern TMoPreview* gPreviewForm;
