#pragma once
// The player host of the editor: it passes what the player reports to the
// controller and to the windows registered in MoGetControllerHosts(), and
// answers for the preview window while one is registered. The controller
// makes it, handing it its own time setter, and it installs itself while it
// lives.

#include "app/playback/MoPlayerHost.h"

#include <functional>

class MoControllerPlayerHost final : public MoPlayerHost {
public:
    using TimeSetter = std::function<void(int frame)>;
    explicit MoControllerPlayerHost(TimeSetter setCurrentTime);
    ~MoControllerPlayerHost() override;
    MoControllerPlayerHost(const MoControllerPlayerHost&) = delete;
    MoControllerPlayerHost& operator=(const MoControllerPlayerHost&) = delete;

    void OnPlayStart() override;
    void OnPlayStop(bool showFrame, int frame) override;
    void SetPlayingFrame(int frame) override;
    void SetCurrentTime(int frame) override;
    bool CurveEditor_PostTimerProc(std::function<bool()> callback) override;
    int CurveEditor_GetCurrent() const override;
    void CurveEditor_SetCurrent(int frame) override;
    void PostTimerProc(std::function<bool()> callback) override;
    bool previewRendering() const override;
    bool previewPlaying() const override;
    void requestPreviewRedraw() override;

private:
    TimeSetter setCurrentTime_;
    MoPlayerHost* previous_ = nullptr;
};
