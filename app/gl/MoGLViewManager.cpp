#include "app/gl/MoGLViewManager.h"

#include "app/foundation/MoGLContextLock.h"
#include "app/foundation/MoScopedValue.h"
#include "app/gl/MoGLStartup.h"
#include "app/gl/MoGLTask.h"
#include "app/gl/MoGLTexture.h"
#include "app/gl/MoOffscreenCapture.h"
#include "platform/rtl/Thread.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <span>

MoGLViewManager* gGLViewManager = nullptr;

bool MoGLViewManager::threaded = false;
std::int32_t MoGLViewManager::depthBits = 24;
std::int32_t MoGLViewManager::stencilBits = 8;
std::atomic<bool> MoGLViewManager::glewOk{false};
std::atomic<bool> MoGLViewManager::stopRequested{false};
std::atomic<bool> MoGLViewManager::threadFinished{false};
std::atomic<MoRenderThread*> MoGLViewManager::thread{nullptr};
// Never freed: each slot owns a Qt window, which may go only while Qt runs.
// Destroy releases the views; after an exit() that bypasses the main form's
// close they stay to the end of the process, where static destruction
// would have destroyed them after Qt's own globals.
OpenGLContext* const MoGLViewManager::slots = new OpenGLContext[MoGLViewManager::SlotCount];
bool MoGLViewManager::firstActivation = true;

namespace {

void sleepMs(std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// An exit() that bypasses the main form's close (a fatal error path, a
// library) runs the exit handlers last registered first. This one comes
// when the render thread starts, after Qt and the GL driver have set up
// theirs: the thread stops before they take down what it draws with.
void endThreadAtExit() {
    if (MoGLViewManager* manager = gGLViewManager)
        manager->EndThread();
}

}  // namespace

// ---- OpenGLContext ----

OpenGLContext::~OpenGLContext() = default;

bool OpenGLContext::Activate() {
    if (!shown.load() || !view || !view->HasView())
        return false;
    if (!view->Activate())
        return false;
    if (MoGLViewManager::firstActivation) {
        MoGLViewManager::firstActivation = false;
        return MoGL_checkOpenGLVersion();
    }
    return true;
}

void OpenGLContext::Deactivate() {
    if (view)
        view->Deactivate();
}

void OpenGLContext::Swap() {
    if (view)
        view->Swap();
}

bool OpenGLContext::CreateView(std::int32_t x, std::int32_t y) {
    if (!view || !image)
        return false;
    return view->CreateView(image->Form(), x, y, width, height);
}

bool OpenGLContext::SetViewRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    if (!shown.load())
        return true;
    MoGLViewManager* manager = gGLViewManager;
    if (manager)
        manager->Lock();
    width = std::max(w, 0);
    height = std::max(h, 0);
    if (view)
        view->SetViewRect(x, y, width, height);
    bool result = false;
    if (MoGLViewManager::threaded && Activate()) {
        if (width > 0 && height > 0) {
            if (resize)
                resize(width, height);
            result = true;
        }
        Deactivate();
    }
    if (manager)
        manager->Unlock();
    return result;
}

// Mouse and wheel input over the native view goes to the image control
// beneath it: mouse events of the main view only, wheel events of any view.
void OpenGLContext::glViewInput(const MoGLMouseInput& in) {
    if (!image)
        return;
    std::uint32_t modifiers = 0;
    if (in.shift) modifiers |= MoGLShift::Shift;
    if (in.alt) modifiers |= MoGLShift::Alt;
    if (in.ctrl) modifiers |= MoGLShift::Command;
    if (in.meta) modifiers |= MoGLShift::Ctrl;

    if (in.kind == MoGLMouseInput::Wheel) {
        if (!image->HasMouseWheel() || !image->EventMessagesEnabled())
            return;
        const int delta = in.shift ? in.wheelDeltaX : in.wheelDeltaY;
        if (delta == 0)
            return;
        bool handled = false;
        try {
            image->MouseWheel(modifiers, delta > 0 ? 120 : -120, handled);
        } catch (...) {
        }
        return;
    }

    if (index != 0)
        return;
    const bool assigned = in.kind == MoGLMouseInput::Down ? image->HasMouseDown()
                          : in.kind == MoGLMouseInput::Up ? image->HasMouseUp()
                                                          : image->HasMouseMove();
    if (!assigned || !image->EventMessagesEnabled())
        return;

    auto buttonOf = [](MoGLMouseInput::Button b) {
        return b == MoGLMouseInput::Right ? MoGLMouseButton::Right
               : b == MoGLMouseInput::Middle ? MoGLMouseButton::Middle
                                             : MoGLMouseButton::Left;
    };
    auto flagOf = [](MoGLMouseInput::Button b) {
        return b == MoGLMouseInput::Right ? MoGLShift::Right
               : b == MoGLMouseInput::Middle ? MoGLShift::Middle
                                             : MoGLShift::Left;
    };
    try {
        switch (in.kind) {
        case MoGLMouseInput::Down: {
            std::uint32_t shift = modifiers | flagOf(in.button);
            if (in.clickCount == 2)
                shift |= MoGLShift::Double;
            // Recorded for the handler's run only, also when it throws.
            struct Recorded {
                MoGLViewHost* host;
                ~Recorded() {
                    if (host)
                        host->SetCurrentMouseEvent(nullptr);
                }
            } recorded{in.button != MoGLMouseInput::Middle ? image : nullptr};
            if (recorded.host)
                recorded.host->SetCurrentMouseEvent(in.event);
            image->MouseDown(buttonOf(in.button), shift, in.x, in.y);
            break;
        }
        case MoGLMouseInput::Up:
            image->MouseUp(buttonOf(in.button), modifiers | flagOf(in.button), in.x, in.y);
            break;
        default: {
            std::uint32_t shift = modifiers;
            if (in.leftHeld) shift |= MoGLShift::Left;
            if (in.rightHeld) shift |= MoGLShift::Right;
            if (in.middleHeld) shift |= MoGLShift::Middle;
            image->MouseMove(shift, in.x, in.y);
            break;
        }
        }
    } catch (...) {
        // An exception of a handler must not unwind into the event loop.
    }
}

// ---- MoRenderThread ----

MoRenderThread::MoRenderThread(MoGLViewManager* manager) : manager_(manager), thread_([this] { Run(); }) {}

MoRenderThread::~MoRenderThread() { WaitFor(); }

bool MoRenderThread::IsCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }

void MoRenderThread::WaitFor() {
    if (thread_.joinable())
        thread_.join();
}

std::uint32_t MoRenderThread::SleepTime(std::uint32_t interval, std::uint32_t work) {
    const std::int64_t sleep = interval < 16 ? 16 - std::int64_t(interval) : 16 - std::int64_t(work);
    return static_cast<std::uint32_t>(std::max<std::int64_t>(sleep, 1));
}

bool MoRenderThread::IsZeroExtent(float from, float to) {
    return std::fabs(to - from) <= 1.25e-6f * std::max(std::fabs(from), 1.25e-6f);
}

void MoRenderThread::Run() {
    MoOpenGLOffscreenMng::GetSelf()->Initialize();
    // The first pass comes one interval after the start, as every later one
    // does: the thread starts while the main form is still being made, its
    // view hidden, and a pass at once held the GL lock through the driver's
    // set-up while the form's layout waited on it to place the view.
    sleepMs(SleepTime(0, 0));
    std::uint32_t t0 = TThread::GetTickCount();
    while (!MoGLViewManager::stopRequested.load()) {
        const std::uint32_t t1 = TThread::GetTickCount();
        for (std::int32_t i = 0; i < MoGLViewManager::SlotCount; ++i) {
            OpenGLContext& slot = MoGLViewManager::slots[i];
            if (!slot.shown.load())
                continue;
            if (!slot.alwaysRendering.load()) {
                MoGLViewHost* image = slot.image;
                const TRectF update = image ? image->ImageUpdateRect() : TRectF();
                if (!image || !image->FormVisible() || !image->ImageVisibleWithParents() ||
                    IsZeroExtent(update.Left, update.Right) || IsZeroExtent(update.Top, update.Bottom) ||
                    image->FormWindowBlocksDrawing()) {
                    manager_->RenderView(i, true);
                    continue;
                }
            }
            // A surface the window system uncovered lost its pixels: it is
            // drawn whether or not its owner has anything new to show.
            const bool uncovered = slot.view && slot.view->TakeUncovered();
            const bool due = slot.needsRender && slot.needsRender();
            if (due || uncovered)
                manager_->RenderView(i, false);
        }
        const std::uint32_t interval = t1 - t0;
        const std::uint32_t work = TThread::GetTickCount() - t1;
        sleepMs(SleepTime(interval, work));
        t0 = t1;
    }
    // The pooled framebuffers go with a context current; without one their
    // names go with the contexts.
    {
        MoGLContextLock guard;
        OpenGLContext& main = MoGLViewManager::slots[0];
        const bool active = main.shown.load() && main.view && main.view->Activate();
        MoOpenGLOffscreenMng::GetSelf()->Destroy();
        if (active)
            main.Deactivate();
    }
    MoGLViewManager::threadFinished.store(true);
}

// ---- MoGLViewManager ----

bool MoGLViewManager::Init(MoGLViewHost* image, MoGLNeedsRenderCallback needsRender, MoGLDrawCallback draw,
                           MoGLResizeCallback resize, MoGLResizedCallback resized) {
    if (gGLViewManager || !needsRender || !draw || !resize || !resized)
        return false;
    depthBits = 24;
    stencilBits = 8;
    slots[0].index = 0;
    for (std::int32_t i = 1; i < SlotCount; ++i) {
        slots[i].index = i;
        slots[i].contextCreated = false;
        slots[i].subCreated = false;
    }
    auto* manager = new MoGLViewManager;
    if (!manager->CreateContext(slots[0], image, std::move(needsRender), std::move(draw), std::move(resize),
                                std::move(resized))) {
        delete manager;
        return false;
    }
    stopRequested.store(false);
    threadFinished.store(false);
    glewOk.store(false);
    threaded = true;
    gGLViewManager = manager;
    MoGLContextLock::SwitchOn(true);
    return true;
}

bool MoGLViewManager::InitSub(MoGLViewHost* image, std::int32_t index, MoGLNeedsRenderCallback needsRender,
                              MoGLDrawCallback draw, MoGLResizeCallback resize, MoGLResizedCallback resized) {
    if (index < 1 || index >= SlotCount)
        return false;
    OpenGLContext& slot = slots[index];
    if (slot.subCreated)
        return true;
    slot.contextCreated = false;
    if (!CreateContext(slot, image, std::move(needsRender), std::move(draw), std::move(resize),
                       std::move(resized)))
        return false;
    slot.subCreated = true;
    return true;
}

bool MoGLViewManager::CreateContext(OpenGLContext& slot, MoGLViewHost* image, MoGLNeedsRenderCallback needsRender,
                                    MoGLDrawCallback draw, MoGLResizeCallback resize, MoGLResizedCallback resized) {
    if (!image || !needsRender || !draw || !resize || !resized)
        return false;
    slot.shown.store(false);
    if (slot.image && slot.image != image)
        slot.image->SetOnImageResize(nullptr);
    slot.image = image;
    const TSizeF size = image->ImageSize();
    slot.width = static_cast<std::int32_t>(size.Width());
    slot.height = static_cast<std::int32_t>(size.Height());
    slot.needsRender = std::move(needsRender);
    slot.draw = std::move(draw);
    slot.resize = std::move(resize);
    slot.resized = std::move(resized);
    slot.topOffset = 0;
    slot.alwaysRendering.store(false);
    slot.glAvailable = MoGLPlatform::Initialize();
    if (slot.glAvailable == 0)
        return false;
    // A context current on no thread may be replaced: the old one goes first.
    slot.view.reset();
    slot.view = MoGLPlatform::NewView();
    MoGLNativeView* share = slot.index == 0 ? nullptr : slots[0].view.get();
    if (!slot.view->CreateContext(MoGLPixelFormat{depthBits, stencilBits}, share))
        return false;
    slot.contextCreated = true;
    slot.view->SetInputSink(&slot);
    if (!slot.CreateView(0, 0))
        return false;
    slot.SetViewRect(0, 0, slot.width, slot.height);
    image->SetOnImageResize([this, image] { OnViewImageResize(image); });
    return true;
}

void MoGLViewManager::DestroySub(std::int32_t index) {
    if (index < 1 || index >= SlotCount)
        return;
    slots[index].subCreated = false;
    slots[index].shown.store(false);
}

void MoGLViewManager::Destroy() {
    if (threaded) {
        if (slots[0].image)
            slots[0].image->SetOnImageResize(nullptr);
        if (thread.load())
            EndThread();
        slots[0].view.reset();
    }
    slots[0].shown.store(false);
    threaded = false;
    MoGLContextLock::SwitchOn(false);
    for (std::int32_t i = 1; i < SlotCount; ++i) {
        DestroySub(i);
        // The manager goes: so do the sub-views, while the windowing
        // system that made them still runs.
        slots[i].view.reset();
        slots[i].image = nullptr;   // its form may be gone already
    }
    slots[0].image = nullptr;
    MoGL_finalize();
    if (gGLViewManager == this)
        gGLViewManager = nullptr;
    delete this;
}

void MoGLViewManager::BeginThread() {
    if (!threaded || thread.load())
        return;
    stopRequested.store(false);
    threadFinished.store(false);
    MoGLContextLock::Create();
    [[maybe_unused]] static const bool stopsAtExit = std::atexit(endThreadAtExit) == 0;
    thread.store(new MoRenderThread(this));
}

void MoGLViewManager::EndThread() {
    if (!threaded || !thread.load())
        return;
    stopRequested.store(true);
    // The render thread itself (an exit() inside a pass) cannot wait for its
    // own end.
    if (thread.load()->IsCurrent())
        return;
    // Release the caller's own holds, so that a guard it keeps cannot keep
    // the render thread from finishing its pass. Their guards release
    // nothing later.
    MoGLContextLock::ReleaseOwnHolds();
    for (int i = 0; i < 100 && !threadFinished.load(); ++i)
        sleepMs(10);
    if (!threadFinished.load())
        return;
    MoRenderThread* finished = thread.exchange(nullptr);
    finished->WaitFor();
    delete finished;
    MoGLContextLock::Destroy();
}

void MoGLViewManager::Lock() {
    if (threaded)
        MoGLContextLock::Take();
}

void MoGLViewManager::Unlock() {
    if (threaded)
        MoGLContextLock::Release();
}

void MoGLViewManager::RenderView(std::int32_t index, bool skipDraw) {
    if (index < 0 || index >= SlotCount)
        return;
    OpenGLContext& slot = slots[index];
    if (!slot.shown.load() || (thread.load() && stopRequested.load()))
        return;
    // A pass asked for from inside a pass of this thread (a task that lets
    // user-interface events run) would switch contexts under it.
    static thread_local bool inPass = false;
    if (inPass)
        return;
    MoGLContextLock guard;
    if (!slot.shown.load())
        return;
    const MoScopedValue<bool> passing(&inPass, true);
    if (!slot.Activate())
        return;
    if (MoGLTextureManager::exists())
        MoGLTextureManager::instance()->run();
    if (MoGLTaskRunner::myInst)
        MoGLTaskRunner::myInst->Execute();
    glewOk.store(MoGL_begniDisplay());
    // A pass without drawing leaves the back buffer as it was: swapped in,
    // it would show a stale or undefined picture.
    if (!skipDraw && slot.draw) {
        slot.draw();
        slot.Swap();
    }
    slot.Deactivate();
}

void MoGLViewManager::SizeToImage(OpenGLContext& slot) {
    const TRectF r = slot.image->ImageAbsoluteRect();
    slot.SetViewRect(static_cast<std::int32_t>(r.Left), static_cast<std::int32_t>(r.Top),
                     static_cast<std::int32_t>(r.Right - r.Left), static_cast<std::int32_t>(r.Bottom - r.Top));
}

void MoGLViewManager::OpenView(std::int32_t index) {
    if (index < 0 || index >= SlotCount || !slots[index].image)
        return;
    OpenGLContext& slot = slots[index];
    slot.shown.store(true);
    const TRectF r = slot.image->ImageAbsoluteRect();
    if (slot.SetViewRect(static_cast<std::int32_t>(r.Left), static_cast<std::int32_t>(r.Top),
                         static_cast<std::int32_t>(r.Right - r.Left), static_cast<std::int32_t>(r.Bottom - r.Top)) &&
        slot.resized)
        slot.resized();
}

void MoGLViewManager::ShowView(bool show, std::int32_t index) {
    if (index < 0 || index >= SlotCount)
        return;
    OpenGLContext& slot = slots[index];
    if (slot.view)
        slot.view->ShowView(show);
    if (index == 1 && slot.image)
        slot.image->SetFormVisible(show);
}

bool MoGLViewManager::AttachToForm(MoGLViewHost* image) {
    OpenGLContext& slot = slots[0];
    if (!image)
        return false;
    MoGLContextLock guard;
    if (slot.image != image) {
        if (slot.image)
            slot.image->SetOnImageResize(nullptr);
        slot.image = image;
        image->SetOnImageResize([this, image] { OnViewImageResize(image); });
    }
    if (slot.view)
        slot.view->AttachToForm(image->Form());
    const TRectF r = image->ImageAbsoluteRect();
    if (slot.SetViewRect(static_cast<std::int32_t>(r.Left), static_cast<std::int32_t>(r.Top),
                         static_cast<std::int32_t>(r.Right - r.Left), static_cast<std::int32_t>(r.Bottom - r.Top))) {
        if (slot.resized)
            slot.resized();
        return true;
    }
    return false;
}

void MoGLViewManager::OnResize(bool force) {
    OpenGLContext& slot = slots[0];
    if (!slot.shown.load() || !slot.image)
        return;
    const TRectF r = slot.image->ImageAbsoluteRect();
    const std::int32_t clientHeight = static_cast<std::int32_t>(slot.image->FormClientHeight());
    const std::int32_t height = static_cast<std::int32_t>(r.Bottom - r.Top);
    if (clientHeight - height == slot.topOffset && !force)
        return;
    SizeToImage(slot);
    if (slot.resized)
        slot.resized();
    slot.topOffset = clientHeight - slot.height;
}

void MoGLViewManager::OnViewImageResize(MoGLViewHost* sender) {
    OpenGLContext* found = &slots[0];
    for (OpenGLContext& slot : std::span(slots, SlotCount)) {
        if (slot.image == sender) {
            found = &slot;
            break;
        }
    }
    if (!found->shown.load() || !found->image)
        return;
    SizeToImage(*found);
    if (found->resized)
        found->resized();
    found->topOffset = static_cast<std::int32_t>(found->image->FormClientHeight()) - found->height;
}

void MoGLViewManager::EnableAlwaysRendering(bool on, std::int32_t index) {
    if (index >= 0 && index < SlotCount)
        slots[index].alwaysRendering.store(on);
}

std::int32_t MoGLViewManager::getViewWidth() const { return slots[0].width; }
std::int32_t MoGLViewManager::getViewHeight() const { return slots[0].height; }

OpenGLContext& MoGLViewManager::Slot(std::int32_t index) { return slots[std::clamp(index, 0, SlotCount - 1)]; }
