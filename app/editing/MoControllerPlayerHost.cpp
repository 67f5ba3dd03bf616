/*
 * Forwards what the player reports to whichever window is registered at that moment, and answers
 * the player's questions from the curve editor and the preview. Slots are looked up anew on each
 * call, so windows may come and go while the object lives. With an empty slot a notification does
 * nothing and a query returns false or 0. The current time goes to the function given at
 * construction instead of to a window.
 */
#include "app/editing/MoControllerPlayerHost.h"

#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoCurveEditorHost.h"
#include "app/editing/hosts/MoPreviewHost.h"
#include "app/editing/hosts/MoTimelineHost.h"

#include <utility>

// The setter is stored before this object becomes the player host, because members are initialized
// in the order they are declared.
MoControllerPlayerHost::MoControllerPlayerHost(TimeSetter setCurrentTime)
    : setCurrentTime_(std::move(setCurrentTime)), previous_(MoSetPlayerHost(this)) {}

MoControllerPlayerHost::~MoControllerPlayerHost() {
    // A host installed after this one stays in place.
    if (&MoGetPlayerHost() == this) MoSetPlayerHost(previous_);
}

void MoControllerPlayerHost::OnPlayStart() {
    if (MoTimelineHost* timeline = MoGetControllerHosts().timeline) timeline->onPlayStart();
}

void MoControllerPlayerHost::OnPlayStop(bool showFrame, int frame) {
    if (MoTimelineHost* timeline = MoGetControllerHosts().timeline) timeline->onPlayStop(showFrame, frame);
}

void MoControllerPlayerHost::SetPlayingFrame(int frame) {
    if (MoTimelineHost* timeline = MoGetControllerHosts().timeline) timeline->setPlayingFrame(frame);
}

void MoControllerPlayerHost::SetCurrentTime(int frame) { setCurrentTime_(frame); }

bool MoControllerPlayerHost::CurveEditor_PostTimerProc(std::function<bool()> callback) {
    MoCurveEditorHost* curves = MoGetControllerHosts().curveEditor;
    // False also means that no curve editor was there and the callback was dropped.
    return curves && curves->postTimerProc(std::move(callback));
}

int MoControllerPlayerHost::CurveEditor_GetCurrent() const {
    const MoCurveEditorHost* curves = MoGetControllerHosts().curveEditor;
    return curves ? curves->currentFrame() : 0;
}

void MoControllerPlayerHost::CurveEditor_SetCurrent(int frame) {
    if (MoCurveEditorHost* curves = MoGetControllerHosts().curveEditor) curves->setCurrentFrame(frame);
}

void MoControllerPlayerHost::PostTimerProc(std::function<bool()> callback) {
    // Not run once: the callback is repeated until it returns true.
    MoPostTimerProc(std::move(callback), false, 1);
}

bool MoControllerPlayerHost::previewRendering() const {
    const MoPreviewHost* preview = MoGetControllerHosts().preview;
    return preview && preview->isRendering();
}

bool MoControllerPlayerHost::previewPlaying() const {
    const MoPreviewHost* preview = MoGetControllerHosts().preview;
    return preview && preview->isPlaying();
}

void MoControllerPlayerHost::requestPreviewRedraw() {
    if (MoPreviewHost* preview = MoGetControllerHosts().preview) preview->requestRedraw();
}
