// Off-screen back end: EGL on Mesa's surfaceless platform. Each view draws
// into a pbuffer of its size, which gives it a default framebuffer with depth
// and stencil that can be read back.

#include "platform/gl/MoGLBackends.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <algorithm>
#include <mutex>

namespace {

// The process's one EGL connection and the config that contexts and pbuffers share. The display
// can be set although a later step failed, so ok is what tells whether it can be used.
struct EglDisplay {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    bool ok = false;
};

EglDisplay& sharedDisplay() {
    static EglDisplay d;
    static std::once_flag once;
    // Threads that arrive during the setup wait for it. An early return still counts as done, so a
    // failed setup is not tried again and ok stays false.
    std::call_once(once, [] {
        // An extension function, so it is looked up at run time instead of being linked.
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay)
            return;
        d.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (d.display == EGL_NO_DISPLAY || !eglInitialize(d.display, &major, &minor))
            return;
        // The colour, depth and stencil sizes are minimums, not exact values.
        const EGLint attributes[] = {
            EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
            EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
            EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8, EGL_NONE};
        EGLint count = 0;
        // eglChooseConfig also succeeds when nothing matches, hence the check of the count.
        if (!eglChooseConfig(d.display, attributes, &d.config, 1, &count) || count < 1)
            return;
        // Comes after eglInitialize, which has loaded the driver, so that the walk over the loaded
        // libraries finds it.
        MoGLKeepDriverLoaded();
        d.ok = true;
    });
    return d;
}

class EglView final : public MoGLNativeView {
public:
    ~EglView() override {
        // After a failed setup both handles are still empty and EGL is not called. A context or
        // surface that is current on a thread is released by EGL only once it no longer is.
        EglDisplay& d = sharedDisplay();
        if (surface_ != EGL_NO_SURFACE)
            eglDestroySurface(d.display, surface_);
        if (context_ != EGL_NO_CONTEXT)
            eglDestroyContext(d.display, context_);
    }

    // The requested depth and stencil bits are not read: the shared config already fixes them for
    // all views.
    bool CreateContext(const MoGLPixelFormat&, MoGLNativeView* share) override {
        EglDisplay& d = sharedDisplay();
        if (!d.ok)
            return false;
        // EGL creates contexts for the thread's bound API, which starts out as OpenGL ES.
        eglBindAPI(EGL_OPENGL_API);
        const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
        // Null for no share or for a view of another back end; the context then shares with
        // nobody.
        auto* shared = dynamic_cast<EglView*>(share);
        if (context_ != EGL_NO_CONTEXT)
            eglDestroyContext(d.display, context_);
        // The result is stored even on failure, so the view then has no context and Activate
        // returns false.
        context_ = eglCreateContext(d.display, d.config, shared ? shared->context_ : EGL_NO_CONTEXT,
                                    attributes);
        return context_ != EGL_NO_CONTEXT;
    }

    bool CreateView(QWidget*, int, int, int width, int height) override {
        return resize(width, height);
    }

    // A failed resize is not reported; the view keeps its former surface and size.
    void SetViewRect(int, int, int width, int height) override { resize(width, height); }
    void ShowView(bool) override {}
    bool AttachToForm(QWidget*) override { return surface_ != EGL_NO_SURFACE; }

    bool Activate() override {
        EglDisplay& d = sharedDisplay();
        // Context and surface are made by separate calls, and both must exist.
        if (context_ == EGL_NO_CONTEXT || surface_ == EGL_NO_SURFACE)
            return false;
        eglBindAPI(EGL_OPENGL_API);   // the bound API is per thread
        return eglMakeCurrent(d.display, surface_, surface_, context_) == EGL_TRUE;
    }

    void Deactivate() override {
        eglMakeCurrent(sharedDisplay().display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }

    void Swap() override { eglSwapBuffers(sharedDisplay().display, surface_); }

    bool HasView() const override { return surface_ != EGL_NO_SURFACE; }
    // The view's own address, which stays the same when a resize replaces the surface.
    const void* ViewId() const override { return this; }
    void SetInputSink(MoGLInputSink*) override {}

private:
    // A pbuffer cannot change size: a new size gets a new one. The old one is
    // released by EGL once no thread has it current.
    bool resize(int width, int height) {
        EglDisplay& d = sharedDisplay();
        if (!d.ok)
            return false;
        // Sizes below 1 become 1, so a collapsed view still has a surface to make current: 0 by
        // 300 gives 1 by 300.
        width = std::max(width, 1);
        height = std::max(height, 1);
        // Compared after the clamping, as the stored size is; an unchanged size keeps the surface
        // and its pixels.
        if (surface_ != EGL_NO_SURFACE && width == width_ && height == height_)
            return true;
        const EGLint attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
        // Made before the old one is destroyed, so a failure leaves the view usable. A thread
        // drawing into the old surface moves to the new one at its next Activate.
        EGLSurface surface = eglCreatePbufferSurface(d.display, d.config, attributes);
        if (surface == EGL_NO_SURFACE)
            return false;
        if (surface_ != EGL_NO_SURFACE)
            eglDestroySurface(d.display, surface_);
        surface_ = surface;
        width_ = width;
        height_ = height;
        return true;
    }

    EGLContext context_ = EGL_NO_CONTEXT;
    EGLSurface surface_ = EGL_NO_SURFACE;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace

bool MoGLEglIsContextCurrent() { return eglGetCurrentContext() != EGL_NO_CONTEXT; }

// Also the way to run the shared setup ahead of the first view.
int MoGLEglInitialize() { return sharedDisplay().ok ? 1 : 0; }

std::unique_ptr<MoGLNativeView> MoGLNewEglView() { return std::make_unique<EglView>(); }
