#pragma once

#include "app/editing/hosts/MoHostOperations.h"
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

    // ---- what the player reads of the window and flags for it
    // While it renders a frame (asked from the render thread), and whether
    // it plays then.
    virtual bool isRendering() const { return false; }
    virtual bool isPlaying() const { return false; }
    // It draws again on its next frame.
    virtual void requestRedraw() {}

    // ---- what commands ask of the window
    // The colour picker for the background.
    virtual void changeBGColor() {}
    virtual void zoomIn() {}
    virtual void zoomOut() {}
    virtual void stop() {}
    virtual void play() {}
    virtual void setLoop(bool loop) {}
};

// The operations above, for MoHostOperations.
#define MO_PREVIEW_HOST_OPERATIONS(X)                                                             \
    MO_TOOL_WINDOW_HOST_OPERATIONS(X) X(rebuild) X(onUpdateEffect) X(onChangeAnimationCanvasSize) \
    X(isRendering) X(isPlaying) X(requestRedraw) X(changeBGColor) X(zoomIn) X(zoomOut) X(stop) X(play) X(setLoop)
MO_HOST_OPERATIONS(MoPreviewHost, MO_PREVIEW_HOST_OPERATIONS);
