#pragma once

#include "app/editing/hosts/MoHostOperations.h"
#include "app/editing/hosts/MoToolWindowHost.h"

class MoIntPoint;
class MoProjectItem;

// The operations of MoPreviewHost, a row each (MoHostOperations.h).
#define MO_PREVIEW_HOST_OPERATIONS(OP)                                                                                \
    /* Rebuilds its part states after the model changed. */                                                           \
    OP(void, rebuild, (), {})                                                                                         \
    /* Restarts playback after an effect file changed. */                                                             \
    OP(void, onUpdateEffect, (MoProjectItem* effectFile), {})                                                         \
    /* Adapts the window to the animation's new canvas size. */                                                       \
    OP(void, onChangeAnimationCanvasSize, (const MoIntPoint& size), {})                                               \
    /* ---- what the player reads of the window and flags for it */                                                   \
    /* While it renders a frame (asked from the render thread), and whether */                                        \
    /* it plays then. */                                                                                              \
    OP(bool, isRendering, () const, { return false; })                                                                \
    OP(bool, isPlaying, () const, { return false; })                                                                  \
    /* It draws again on its next frame. */                                                                           \
    OP(void, requestRedraw, (), {})                                                                                   \
    /* ---- what commands ask of the window */                                                                        \
    /* The colour picker for the background. */                                                                       \
    OP(void, changeBGColor, (), {})                                                                                   \
    OP(void, zoomIn, (), {})                                                                                          \
    OP(void, zoomOut, (), {})                                                                                         \
    OP(void, stop, (), {})                                                                                            \
    OP(void, play, (), {})                                                                                            \
    OP(void, setLoop, (bool loop), {})

class MoPreviewHost : public MoToolWindowHost {
public:
    MO_PREVIEW_HOST_OPERATIONS(MO_HOST_DECLARE_OPERATION)
};

MO_EXTENDED_HOST_OPERATIONS(MoPreviewHost, MO_TOOL_WINDOW_HOST_OPERATIONS, MO_PREVIEW_HOST_OPERATIONS);
