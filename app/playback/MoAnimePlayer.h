#pragma once
// The preview player of the editor: the decoder of the current animation,
// the play state, the frame clock that turns wall time into frame steps,
// and what the layout canvas, the preview window and the exporters call
// every frame (tick, update, draw, redraw). It tells the editor through the
// player host (app/playback/MoPlayerHost.h).

#include "app/model/MoIntPoint.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class MoAnime;
class MoAnimeDecoder;
class MoDocumentOwner;

class MoAnimePlayer {
public:
    static MoAnimePlayer* instance();
    // Whether instance() has made the player (asking makes none).
    static bool exists();
    static void destroy();
    virtual ~MoAnimePlayer();

    // Replaces the decoder by one for the animation (null: none); returns
    // the previous animation.
    MoAnime* change(MoAnime* anime);
    // New part states from the model, evaluated at the player's frame: what
    // reads them before the next drawn frame finds that frame.
    void rebuild();
    MoAnime* anime() const;
    bool checkInstanceStack(int* depth);

    void play();
    void stop();
    void step(float delta);
    void gotoStartFrame();
    void gotoEndFrame();
    void setFrame(int frame);
    // Moves the frame by delta with the play window's wrap or clamp.
    void advance(float delta);

    // The frame clock; true when the view must be redrawn.
    bool tick();
    // The same with the tick count given (milliseconds).
    bool tick(std::uint32_t now);
    void update();
    bool drawBackground();
    void draw(bool withBackground);
    void redraw(bool withBackground);
    void bgImageDraw(bool front);

    void setScreenSize(int width, int height) { screenSize = MoIntPoint{width, height}; }
    void setOffset(const MoIntPoint& size) { canvasSize = size; }
    void SetFrameBuffer(int id) { frameBuffer = id; }
    void ResetTextureBufferClearFlag();
    void SetCaptureEvent(int slot, std::function<void()> callback);
    void SetCameraStatus(float x, float y, float z);
    void SetCameraStatus(const float matrix[16]);
    void SetCameraStatus(const float values[5], float extra, bool flag);
    void SetCameraStatus(const float matrix[16], const float values[5], float extra, bool flag);
    bool IsPreviewMode() const { return previewMode; }
    void SetPreviewMode(bool on) { previewMode = on; }
    void SetInstanceStack(int n) { instanceStack = n; }
    void AddInstanceStack(int n) { instanceStack += n; }
    int GetInstanceStack() const { return instanceStack; }
    void setPlayRange(bool set, int start, int end) {
        playRangeSet = set;
        playRangeStart = start;
        playRangeEnd = end;
    }
    // Asks the canvas and, when it exists, the preview window for a frame.
    void requestRedraw();
    // The play window: start and end frames, inclusive.
    void playWindow(int* start, int* end) const;
    // Frame step of the last tick.
    float frameStep() const { return frameStep_; }
    // True while change replaces the decoder or the player is destroyed.
    static bool isSwitching() { return switching_.load(); }

    MoAnimeDecoder* decoder = nullptr;   // owned
    MoIntPoint screenSize{0, 0};
    // Both read by the render thread's tick.
    std::atomic<bool> playing{false};
    bool loop = true;
    std::atomic<bool> redrawRequested{false};
    bool previewMode = false;
    int instanceStack = 0;
    MoIntPoint canvasSize{0, 0};
    int frameBuffer = -1;
    int captureFrameBuffers[5] = {-1, -1, -1, -1, -1};
    bool textureBufferClearFlags[5] = {};
    int cameraStatusMode = 0;
    float cameraValues[5] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
    float cameraMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float cameraExtraValue = 1.0f;
    bool cameraExtraFlag = false;
    bool playRangeSet = false;
    int playRangeStart = 0;
    int playRangeEnd = 0;

private:
    class TextureReloadObserver;

    MoAnimePlayer();
    void setControllerTime();
    // A reloaded image or cell map of the shown animation's project.
    void onTextureReloaded(const MoDocumentOwner* project);
    bool syncTimeSlider() const;

    // Read by the render thread's tick while the user-interface thread
    // replaces the decoder; tick reads the animation through tickAnime_ and
    // never touches the decoder, which change may be deleting.
    static std::atomic<bool> switching_;
    std::atomic<MoAnime*> tickAnime_{nullptr};
    static std::uint32_t previousTick_;
    static bool hasPreviousTick_;
    static float frameStep_;
    std::unique_ptr<TextureReloadObserver> textureReloadObserver_;
};

// The player shown other animations for a while (the thumbnail pass, each
// pack's setup animation): its end, however its scope is left, shows again
// the animation the player showed, at the frame it showed, evaluated. A
// change back of its own would start that animation at frame 0 while the
// timeline still reads the frame it read.
class MoAnimePlayerDetour {
public:
    explicit MoAnimePlayerDetour(MoAnimePlayer& player);
    ~MoAnimePlayerDetour() { end(); }
    MoAnimePlayerDetour(const MoAnimePlayerDetour&) = delete;
    MoAnimePlayerDetour& operator=(const MoAnimePlayerDetour&) = delete;

    // The player on the animation (change).
    void show(MoAnime* anime);
    // Back to what it showed; nothing when it showed no other animation,
    // or once more.
    void end();

private:
    MoAnimePlayer& player_;
    MoAnime* anime_;
    float frame_;
    bool away_ = false;
};
