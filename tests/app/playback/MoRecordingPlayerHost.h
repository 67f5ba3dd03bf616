/*
 * Stands behind MoPlayerHost and turns what the player does into plain data that a test can
 * compare. Notifications become strings in one ordered list, while playing frames go to a list of
 * their own, so the order between the two is not kept. Callbacks are stored and not run here, and
 * a test sets the open, rendering and playing flags to choose the answers.
 */
#pragma once
// The player host of the playback tests: installed while it lives, it
// records what the player tells it, one entry a call, and keeps the
// deferred calls and the curve editor's timer for the test to run.

#include "app/playback/MoPlayerHost.h"

#include <functional>
#include <string>
#include <vector>

class MoRecordingPlayerHost final : public MoPlayerHost {
public:
    // previous_ is the last member, so the lists exist before the player can reach this object.
    // Hosts that overlap must end in reverse order, or a dead one is put back.
    MoRecordingPlayerHost() : previous_(MoSetPlayerHost(this)) {}
    ~MoRecordingPlayerHost() override { MoSetPlayerHost(previous_); }
    MoRecordingPlayerHost(const MoRecordingPlayerHost&) = delete;
    MoRecordingPlayerHost& operator=(const MoRecordingPlayerHost&) = delete;

    void OnPlayStart() override { calls.push_back("OnPlayStart"); }
    void OnPlayStop(bool showFrame, int frame) override {
        calls.push_back(std::string("OnPlayStop(") + (showFrame ? "true" : "false") + "," + std::to_string(frame) + ")");
    }
    void SetPlayingFrame(int frame) override { playingFrames.push_back(frame); }
    void SetCurrentTime(int frame) override { calls.push_back("SetCurrentTime(" + std::to_string(frame) + ")"); }
    bool CurveEditor_PostTimerProc(std::function<bool()> callback) override {
        // While the editor is closed the callback is dropped and the caller is told so; while it
        // is open, a new callback replaces the stored one.
        if (!curveEditorOpen) return false;
        curveEditorTimer = std::move(callback);
        return true;
    }
    int CurveEditor_GetCurrent() const override { return curveEditorFrame; }
    void CurveEditor_SetCurrent(int frame) override {
        curveEditorFrame = frame;
        calls.push_back("CurveEditor_SetCurrent(" + std::to_string(frame) + ")");
    }
    void PostTimerProc(std::function<bool()> callback) override { deferred.push_back(std::move(callback)); }
    bool previewRendering() const override { return previewIsRendering; }
    bool previewPlaying() const override { return previewIsPlaying; }
    void requestPreviewRedraw() override { ++previewRedraws; }

    std::vector<std::string> calls;
    std::vector<int> playingFrames;
    bool curveEditorOpen = false;
    std::function<bool()> curveEditorTimer;
    int curveEditorFrame = 0;
    std::vector<std::function<bool()>> deferred;
    bool previewIsRendering = false;
    bool previewIsPlaying = false;
    int previewRedraws = 0;

private:
    MoPlayerHost* previous_;
};
