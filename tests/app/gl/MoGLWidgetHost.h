#pragma once
// On screen in tests: a plain QWidget stands for the image control and its
// window for the form (the program hosts its views on the image control).

#include "app/gl/MoGLHosts.h"

#include <atomic>
#include <functional>
#include <memory>

class QWidget;

// On screen: a QWidget stands for the image control; its window is the form.
// Visibility and geometry are mirrored into atomics on the user-interface
// thread, so the render thread reads them without touching the widget.
class MoGLWidgetHost : public MoGLHandlerHost {
public:
    explicit MoGLWidgetHost(QWidget* image);
    ~MoGLWidgetHost() override;

    QWidget* Image() const;

    QWidget* Form() const override;
    bool FormVisible() const override { return formVisible_; }
    float FormClientHeight() const override;
    bool FormWindowBlocksDrawing() const override { return minimized_; }
    void SetFormVisible(bool visible) override;
    TSizeF ImageSize() const override { return TSizeF(width_, height_); }
    TRectF ImageAbsoluteRect() const override;
    bool ImageVisibleWithParents() const override { return imageVisible_; }
    TRectF ImageUpdateRect() const override { return TRectF(0, 0, width_, height_); }
    void SetOnImageResize(std::function<void()> handler) override { onResize_ = std::move(handler); }

private:
    class Watcher;
    void refresh();

    std::unique_ptr<Watcher> watcher_;
    std::atomic<float> width_{0}, height_{0};
    std::atomic<bool> formVisible_{false};
    std::atomic<bool> imageVisible_{false};
    std::atomic<bool> minimized_{false};
    std::function<void()> onResize_;
};
