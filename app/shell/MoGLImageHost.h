#pragma once
// A GL view over an image control of the user-interface layer. The view
// manager's render thread reads sizes and visibility: they are mirrored into
// atomics on the user-interface thread (at every resize of the image and
// every query made there). Mouse events of the view go to the image's own
// handlers, as if the image had received them, or to the drag in progress;
// a press is recorded as the form's, so that a menu opens where it happened,
// and holds the pointer for the image until its release.

#include "app/gl/MoGLViewHost.h"
#include "platform/ui/Events.h"

#include <atomic>
#include <functional>

class TImage;
class TObject;

class MoGLImageHost final : public MoGLViewHost {
public:
    // The image outlives the host.
    explicit MoGLImageHost(TImage* image);
    ~MoGLImageHost() override;

    TImage* Image() const { return image_; }
    // User-interface thread: takes the image's state again.
    void Refresh() const;

    QWidget* Form() const override;
    bool FormVisible() const override;
    float FormClientHeight() const override;
    bool FormWindowBlocksDrawing() const override;
    bool EventMessagesEnabled() const override;
    void SetFormVisible(bool visible) override;
    TSizeF ImageSize() const override;
    TRectF ImageAbsoluteRect() const override;
    bool ImageVisibleWithParents() const override;
    TRectF ImageUpdateRect() const override;
    void SetOnImageResize(std::function<void()> handler) override;

    bool HasMouseDown() const override;
    bool HasMouseUp() const override;
    bool HasMouseMove() const override;
    bool HasMouseWheel() const override;
    void MouseDown(MoGLMouseButton button, std::uint32_t shift, float x, float y) override;
    void MouseUp(MoGLMouseButton button, std::uint32_t shift, float x, float y) override;
    void MouseMove(std::uint32_t shift, float x, float y) override;
    void MouseWheel(std::uint32_t shift, int wheelDelta, bool& handled) override;
    void SetCurrentMouseEvent(QMouseEvent* event) override;

private:
    void imageResized(TObject* sender);
    void pointer(MoPointerEvent event, MoGLMouseButton button, std::uint32_t shift, float x, float y);

    TImage* image_;
    std::function<void()> onResize_;
    mutable std::atomic<float> left_{0}, top_{0}, width_{0}, height_{0}, clientHeight_{0};
    mutable std::atomic<bool> formVisible_{false}, imageVisible_{false}, minimized_{false};
};
