#pragma once

#include "app/editing/hosts/MoToolWindowHost.h"

class MoIntPoint;
class MoProjectItem;

class MoPreviewHost : public MoToolWindowHost {
public:
    // Rebuilds its part states after the model changed.
    virtual void rebuild() {}
    // Restarts playback after an effect file changed.
    virtual void onUpdateEffect(MoProjectItem* effectFile) {}
    // Adapts the window to the animation's new canvas size.
    virtual void onChangeAnimationCanvasSize(const MoIntPoint& size) {}

    // ---- what commands ask of the window
    // The colour picker for the background.
    virtual void changeBGColor() {}
    virtual void zoomIn() {}
    virtual void zoomOut() {}
    virtual void stop() {}
    virtual void play() {}
    virtual void setLoop(bool loop) {}
};
