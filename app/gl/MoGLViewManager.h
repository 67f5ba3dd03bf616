#pragma once
// The up to four GL views of the program, the render thread that redraws
// them about every 16 ms, and the one recursive lock that serialises GL work
// and model changes between the user-interface thread and the render thread.
// Slot 0 is the layout canvas, 1 the particle editor's preview, 2 the effect
// selector's preview, 3 the preview window.

#include "app/gl/MoGLViewHost.h"
#include "platform/gl/MoGLPlatform.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

using MoGLNeedsRenderCallback = std::function<bool()>;
using MoGLDrawCallback = std::function<void()>;
using MoGLResizeCallback = std::function<void(std::int32_t width, std::int32_t height)>;
using MoGLResizedCallback = std::function<void()>;

class MoGLViewManager;

// One view slot.
class OpenGLContext : public MoGLInputSink {
public:
    OpenGLContext() = default;
    ~OpenGLContext() override;

    bool Activate();
    void Deactivate();
    void Swap();
    bool CreateView(std::int32_t x, std::int32_t y);
    bool SetViewRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);

    std::int32_t index = 0;
    bool contextCreated = false;
    bool subCreated = false;
    std::atomic<bool> alwaysRendering{false};
    MoGLViewHost* image = nullptr;   // the image control and its form
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t topOffset = 0;
    std::atomic<bool> shown{false};
    std::int32_t glAvailable = 0;
    std::unique_ptr<MoGLNativeView> view;   // the context and its surface
    MoGLNeedsRenderCallback needsRender;
    MoGLDrawCallback draw;
    MoGLResizeCallback resize;
    MoGLResizedCallback resized;

private:
    void glViewInput(const MoGLMouseInput& input) override;
};

class MoRenderThread {
public:
    explicit MoRenderThread(MoGLViewManager* manager);
    ~MoRenderThread();   // joins
    void WaitFor();
    bool IsCurrent() const;   // true on the render thread itself

    // Sleep after a cycle: interval is the time since the previous cycle
    // started, work the time this cycle took (milliseconds).
    static std::uint32_t SleepTime(std::uint32_t interval, std::uint32_t work);
    // A side of the update rectangle counts as empty when it is this small.
    static bool IsZeroExtent(float from, float to);

private:
    void Run();

    MoGLViewManager* manager_;
    std::thread thread_;
};

class MoGLViewManager {
public:
    static bool Init(MoGLViewHost* image, MoGLNeedsRenderCallback needsRender, MoGLDrawCallback draw,
                     MoGLResizeCallback resize, MoGLResizedCallback resized);
    bool InitSub(MoGLViewHost* image, std::int32_t index, MoGLNeedsRenderCallback needsRender,
                 MoGLDrawCallback draw, MoGLResizeCallback resize, MoGLResizedCallback resized);
    static void DestroySub(std::int32_t index);
    void Destroy();

    void BeginThread();
    void EndThread();
    void Lock();
    void Unlock();

    void RenderView(std::int32_t index, bool skipDraw);
    void OpenView(std::int32_t index);
    void ShowView(bool show, std::int32_t index);
    bool AttachToForm(MoGLViewHost* image);
    void OnResize(bool force);
    void EnableAlwaysRendering(bool on, std::int32_t index);
    bool IsGLEWInitSuccess() const { return glewOk.load(); }
    std::int32_t getViewWidth() const;
    std::int32_t getViewHeight() const;

    bool IsThreadRunning() const { return thread.load() != nullptr; }
    OpenGLContext& Slot(std::int32_t index);

    static constexpr int SlotCount = 4;

private:
    friend class MoRenderThread;
    friend class OpenGLContext;

    MoGLViewManager() = default;
    bool CreateContext(OpenGLContext& slot, MoGLViewHost* image, MoGLNeedsRenderCallback needsRender,
                       MoGLDrawCallback draw, MoGLResizeCallback resize, MoGLResizedCallback resized);
    void OnViewImageResize(MoGLViewHost* sender);
    void SizeToImage(OpenGLContext& slot);

    static bool threaded;
    static std::int32_t depthBits;
    static std::int32_t stencilBits;
    static std::atomic<bool> glewOk;
    static std::atomic<bool> stopRequested;
    static std::atomic<bool> threadFinished;
    static std::atomic<MoRenderThread*> thread;
    static OpenGLContext* const slots;   // SlotCount of them
    static bool firstActivation;
};

extern MoGLViewManager* gGLViewManager;
