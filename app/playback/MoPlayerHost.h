#pragma once
// What the player tells the editor as it plays, and what it reads of the
// separate preview window. The editor installs its host once, when its
// controller is made; without one the player plays alone and tells no one.
// The render thread calls SetPlayingFrame, OnPlayStop (through stop),
// previewRendering and previewPlaying: their implementations only store or
// read plain values there.

#include <functional>

class MoPlayerHost {
public:
    virtual ~MoPlayerHost() = default;

    // ---- the timeline (TFrameControlFloating)
    virtual void OnPlayStart() {}
    // showFrame: the timeline shows the frame (-1: its own current frame).
    virtual void OnPlayStop(bool showFrame, int frame) {}
    virtual void SetPlayingFrame(int frame) {}
    // ---- the controller (MoController::SetCurrentTime)
    virtual void SetCurrentTime(int frame) {}
    // ---- the curve editor (TCurveEditorForm): the callback is called on
    // its redraw timer until it returns true; false when no curve editor
    // takes it.
    virtual bool CurveEditor_PostTimerProc(std::function<bool()> callback) { return false; }
    virtual int CurveEditor_GetCurrent() const { return 0; }
    virtual void CurveEditor_SetCurrent(int frame) {}
    // ---- the main window's deferred-call queue (MoPostTimerProc), from any
    // thread: the callback runs on the user-interface thread until it
    // returns true; dropped without a main window.
    virtual void PostTimerProc(std::function<bool()> callback) {}
    // ---- the separate preview window, false and nothing while none exists
    // While it renders a frame, and whether it plays then.
    virtual bool previewRendering() const { return false; }
    virtual bool previewPlaying() const { return false; }
    virtual void requestPreviewRedraw() {}
};

// Installs the host (not owned; null puts back the neutral one) and returns
// the previous one (null when it was the neutral one).
MoPlayerHost* MoSetPlayerHost(MoPlayerHost* host);
// The installed host, or the neutral one.
MoPlayerHost& MoGetPlayerHost();
