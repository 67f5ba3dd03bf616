#pragma once
// The separate preview window as the player sees it: it exists while shown
// (registered in the controller's hosts) and keeps the redraw request and
// the render state the player reads.

#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoPreviewHost.h"

#include <utility>

class MoFakePreviewWindow final : public MoPreviewHost {
public:
    ~MoFakePreviewWindow() override { hide(); }
    void show() {
        if (!shown_) previous_ = std::exchange(MoGetControllerHosts().preview, this);
        shown_ = true;
    }
    void hide() {
        if (shown_) MoGetControllerHosts().preview = previous_;
        shown_ = false;
    }

    bool isRendering() const override { return rendering; }
    bool isPlaying() const override { return playing; }
    void requestRedraw() override { needsRedraw = true; }

    bool rendering = false;
    bool playing = false;
    bool needsRedraw = false;

private:
    bool shown_ = false;
    MoPreviewHost* previous_ = nullptr;
};
