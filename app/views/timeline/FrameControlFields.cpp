// The status bar's fields (current frame, frame count, start and end, frame
// rate) with deferred commits, the chart zoom, following playback and the
// slider's play area.

#include "app/views/timeline/TFrameControlFloating.h"
#include "app/views/timeline/FrameControlPointer.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/hosts/MoPreviewPlayerHost.h"
#include "app/foundation/MoCommandHelpers.h"
#include "app/foundation/MoModule.h"
#include "app/model/MoAnime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"

#include <algorithm>

namespace {

UnicodeString number(int value) { return Format(u"%d", {value}); }

// Runs the commit on the deferred-call queue once; dropped when the panel
// went meanwhile.
template <class Commit>
void postCommit(TFrameControlFloating* panel, Commit commit) {
    // The commit is copied into the closure because the exit handler has returned by the time it
    // runs. The panel is held through a reference that yields null once the panel is destroyed;
    // that case reports true, as the commits here do.
    MoPostTimerProc(
        [self = TComponentRef<TFrameControlFloating>(panel), commit] {
            TFrameControlFloating* alive = self.Get();
            return !alive || commit(*alive);
        },
        false, 1);
}

}  // namespace

// Returns the number within low..high and makes the field show it. In the frame count field, 12000
// beeps and becomes 9999, while an empty field is filled without a beep.
int TFrameControlFloating::clampedField(TEdit* edit, int low, int high) {
    const int parsed = MoStringToInt(edit->Text());
    const int value = std::clamp(parsed, low, high);
    // A number beyond the field's range is refused aloud, then replaced.
    if (value != parsed && !edit->Text().IsEmpty()) MoBeep();
    if (value != parsed || edit->Text().IsEmpty()) {
        // Setting the text can fire the field's own handlers, which return while updating_ is up.
        // The old value is restored, not false, because some callers have already raised the flag.
        const bool wasUpdating = updating_;
        updating_ = true;
        edit->SetText(number(value));
        updating_ = wasUpdating;
    }
    return value;
}

void TFrameControlFloating::FrameTimeEditExit(TObject*) {
    if (updating_) return;
    // With no frames the upper limit would be -1, below the lower one, which std::clamp does not
    // allow. The max keeps it at 0.
    const int value = clampedField(FrameTimeEdit, 0, std::max(frameCount_ - 1, 0));
    MoAnime* anime = gController.getAnimation_();
    if (!gController.getProject() || !anime || value == currentFrame_) return;
    // The slot belongs to the panel, and the deferred call reads it when it runs. A second exit
    // before then overwrites it, so the newer value wins.
    pendingFrame_ = {anime, value};
    postCommit(this, [](TFrameControlFloating& panel) { return panel.FrameTimeEditExitOnTimer(&panel.pendingFrame_); });
}

bool TFrameControlFloating::FrameTimeEditExitOnTimer(void* slot) {
    const PendingCommit& pending = *static_cast<const PendingCommit*>(slot);
    const bool wasUpdating = updating_;
    updating_ = true;
    // Dropped when another animation became current meanwhile.
    if (pending.anime && pending.anime == gController.getAnimation_()) gController.SetCurrentTime(pending.value);
    updating_ = wasUpdating;
    return true;
}

void TFrameControlFloating::TotalFramesEditExit(TObject*) {
    if (updating_) return;
    const int value = clampedField(TotalFramesEdit, 1, 9999);
    MoAnime* anime = gController.getAnimation_();
    if (!gController.getProject() || !anime || value == anime->settings.frameCount) return;
    pendingFrameCount_ = {anime, value};
    postCommit(this, [](TFrameControlFloating& panel) {
        return panel.TotalFramesEditExitOnTimer(&panel.pendingFrameCount_);
    });
}

bool TFrameControlFloating::TotalFramesEditExitOnTimer(void* slot) {
    const PendingCommit& pending = *static_cast<const PendingCommit*>(slot);
    const bool wasUpdating = updating_;
    updating_ = true;
    MoAnime* anime = gController.getAnimation_();
    // A refused change puts the real frame count back into the field. The first two tests also
    // prove anime non-null before its settings are read.
    if (pending.anime && pending.anime == anime && gEditOperations &&
        !gEditOperations->ChangeAnimationFrameCount(pending.value, MoFrameScalingType::defaultType))
        TotalFramesEdit->SetText(number(anime->settings.frameCount));
    updating_ = wasUpdating;
    return true;
}

void TFrameControlFloating::StartFrameEditExit(TObject*) {
    if (updating_) return;
    const bool wasUpdating = updating_;
    updating_ = true;
    int value = clampedField(StartFrameEdit, 0, 9999);
    // The limits come from the animation held by the player, not from the controller's current
    // one. Without a player the field is just clamped and nothing is committed.
    const MoAnime* played = FrameControlPlayer() ? FrameControlPlayer()->anime() : nullptr;
    if (gController.getProject() && gController.getAnimation_() && played && gEditOperations) {
        if (value > played->settings.frameCount - 1) {
            MoBeep();   // beyond the animation's last frame
            value = played->settings.frameCount - 1;
        }
        StartFrameEdit->SetText(number(value));
        int end = played->settings.endFrame;
        // Start must not pass end, so end is pushed along. With 60 frames and an end of 40,
        // entering 80 beeps, becomes 59 and moves the end to 59 too.
        if (end < value) {
            end = value;
            EndFrameEdit->SetText(number(end));
        }
        gEditOperations->ChangeAnimationStartEndFrame(value, end);
    }
    updating_ = wasUpdating;
}

void TFrameControlFloating::EndFrameEditExit(TObject*) {
    if (updating_) return;
    const bool wasUpdating = updating_;
    updating_ = true;
    int value = clampedField(EndFrameEdit, 0, 9999);
    const MoAnime* played = FrameControlPlayer() ? FrameControlPlayer()->anime() : nullptr;
    if (gController.getProject() && gController.getAnimation_() && played && gEditOperations) {
        if (value > played->settings.frameCount - 1) {
            MoBeep();   // beyond the animation's last frame
            value = played->settings.frameCount - 1;
        }
        EndFrameEdit->SetText(number(value));
        int start = played->settings.startFrame;
        // The mirror case: an end of 10 with a start of 30 pulls the start down to 10. Both values
        // go out in one call, so the range is never sent reversed.
        if (value < start) {
            start = value;
            StartFrameEdit->SetText(number(start));
        }
        gEditOperations->ChangeAnimationStartEndFrame(start, value);
    }
    updating_ = wasUpdating;
}

// Unlike the other fields, the rate is committed on each change and not on exit, which is why
// FieldKeyDown has no branch for it.
void TFrameControlFloating::UnitTimeEditChange(TObject*) {
    if (updating_) return;
    const int value = clampedField(UnitTimeEdit, 1, 60);
    if (gController.getProject() && gEditOperations) gEditOperations->ChangeAnimationFps(value);
}

void TFrameControlFloating::SetFps(int fps) { UnitTimeEdit->SetText(number(fps)); }

void TFrameControlFloating::FieldKeyDown(TObject* Sender, Word& key, char16_t&, TShiftState) {
    if (key != vkReturn) return;
    if (Sender == FrameTimeEdit)
        FrameTimeEditExit(Sender);
    else if (Sender == TotalFramesEdit)
        TotalFramesEditExit(Sender);
    else if (Sender == StartFrameEdit)
        StartFrameEditExit(Sender);
    else if (Sender == EndFrameEdit)
        EndFrameEditExit(Sender);
}

void TFrameControlFloating::FloatingFormControlEnter(TObject*) { makeActivePane(); }

void TFrameControlFloating::UnitTimeDropDownMouseDown(TObject*, TMouseButton, TShiftState, float, float) {
    if (gGxGuiShell) gGxGuiShell->ShowPopupMenu(u"FrameControlFPS", nullptr, 0);
}

void TFrameControlFloating::ChartZoomIn() {
    int& width = FrameControlRow::FrameWidth;
    if (width == 32) return;
    // Widths run from 8 to 32 in steps of 4, so 20 becomes 24. A width off that grid, such as 10,
    // jumps to 20 here and to 12 when zooming out.
    width = width >= 8 && width < 32 && width % 4 == 0 ? width + 4 : 20;
    applyZoom();
}

void TFrameControlFloating::ChartZoomOut() {
    int& width = FrameControlRow::FrameWidth;
    if (width == 8) return;
    width = width > 8 && width <= 32 && width % 4 == 0 ? width - 4 : 12;
    applyZoom();
}

void TFrameControlFloating::applyZoom() {
    // FrameWidth has already changed, so the chart's resources are renewed before the rows, the
    // size and the painting that depend on it.
    FrameControlRow::InitChartResource();
    RebuildRows(false, true, true);
    ChartResize(Chart);
    Chart->Repaint();
    ChartSlider->Repaint();
}

void TFrameControlFloating::OnPlayStart() {
    playing_ = true;
    // Seeded before the timer starts; otherwise the first tick could show the frame where the last
    // playback ended.
    playingFrame_ = currentFrame_;
    ChartTimeSyncTimer->SetEnabled(true);
}

// A single number is handed over and no other data depends on it, so relaxed order is enough.
// Frames stored between two ticks overwrite each other, and the timer shows the latest.
void TFrameControlFloating::SetPlayingFrame(int frame) { playingFrame_.store(frame, std::memory_order_relaxed); }

void TFrameControlFloating::ChartTimeSyncTimerTimer(TObject*) {
    // Remembered before SetCurrentFrame changes it, so that the field's text is rewritten only
    // when the frame really moved.
    const int shown = currentFrame_;
    SetCurrentFrame(playingFrame_.load(std::memory_order_relaxed), true, false);
    // The frame field follows too; the player leads and is not sought.
    if (currentFrame_ != shown) showFrameInField(currentFrame_);
}

// Resets the panel's copy of the range and the player's together, then ends playback in the panel.
// SetPlayArea, by contrast, just stores the given bounds and repaints the slider.
void TFrameControlFloating::clearPlayArea() {
    playAreaSet_ = false;
    playAreaStart_ = playAreaEnd_ = 0;
    if (MoPreviewPlayerHost* p = FrameControlPlayer()) p->setPlayRange(false, 0, 0);
    OnPlayStop(true, -1);
    makeActivePane();
}

void TFrameControlFloating::SetPlayArea(int start, int end) {
    playAreaSet_ = true;
    playAreaStart_ = start;
    playAreaEnd_ = end;
    ChartSlider->Repaint();
}
