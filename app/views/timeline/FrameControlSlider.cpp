// The time slider above the key chart: the frame ruler, start and end
// shading, labels, play range and thumb; scrubbing, Shift play ranges,
// label drags and its menu; and showing a frame as current.

#include "app/views/timeline/TFrameControlFloating.h"
#include "app/views/timeline/FrameControlPointer.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/editing/hosts/MoPreviewPlayerHost.h"
#include "app/foundation/MoShellFlags.h"
#include "app/foundation/MoShellHost.h"
#include "app/model/MoAnime.h"
#include "app/settings/MoOptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"

#include <algorithm>

using namespace FrameControlGeometry;

// Draws the time slider and turns mouse input on it into a new current frame, a play range or a
// moved label. A press decides the mode and captures the mouse, moves continue it through
// sliderScrubbing_ or labelDragging_, and the release stores the result and ends it. Frame changes
// from the mouse go through the controller, while OnPlayStop and SetCurrentFrame bring the field,
// slider, chart and player to the shown frame. Painting works in content coordinates and subtracts
// the chart's horizontal scroll, so ruler and key cells stay aligned.
void TFrameControlFloating::ChartSliderPaint(TObject*, TCanvas* canvas, const TRectF& area) {
    const int W = FrameControlRow::FrameWidth;
    const float scroll = float(chartHScroll());
    const float height = ChartSlider->Height(), width = ChartSlider->Width();
    auto shifted = [scroll](float left, float top, float right, float bottom) {
        return TRectF(left - scroll, top, right - scroll, bottom);
    };
    auto visible = [&area](const TRectF& r) { return r.Left < area.Right && area.Left < r.Right && r.Top < area.Bottom && area.Top < r.Bottom; };

    canvas->Font()->SetSize(float(sliderFontSize_));
    for (int f = 0; f < frameCount_; ++f) {
        if (f % 10 == 0) {
            // The box is 100 wide and centred on the frame's cell. With a frame width of 10, frame
            // 20 gets the box from 155 to 255, whose middle is 205, the middle of the cell.
            const float left = float(f * W + (W - 100) / 2);
            const TRectF box = shifted(left, 2, left + 100, height);
            if (visible(box)) {
                canvas->Fill()->SetKind(TBrushKind::Solid);
                canvas->Fill()->SetColor(colors_.ChartSliderText);
                canvas->FillText(box, Format(u"%u", {unsigned(f)}), false, 1, 0, TTextAlign::Center, TTextAlign::Leading);
            }
        }
        const float x = float(f * W + W / 2);
        // Each fifth frame has a tick of 13 pixels, the others one of 8.
        const TRectF tick = shifted(x, height - (f % 5 == 0 ? 13 : 8), x + 1, height);
        if (visible(tick)) FrameControlFill(canvas, tick, colors_.ChartSliderLine);
    }

    if (anime_) {
        const int start = anime_->settings.startFrame, end = anime_->settings.endFrame;
        if (start > 0) FrameControlFill(canvas, shifted(0, 0, float(start * W), height), colors_.ChartSliderStartEnd);
        // The end frame itself still plays, so shading starts one frame later. With start 5 and
        // end 20, frames 0 to 4 and those from 21 on are shaded.
        if (end + 1 < frameCount_)
            FrameControlFill(canvas, shifted(float((end + 1) * W), 0, float(frameCount_ * W), height),
                             colors_.ChartSliderStartEnd);

        // The label is read only while the animation still holds it: an undo
        // of a label edit gives the animation new label objects.
        currentLabel_ = shownLabel(currentLabel_);
        int previousFrame = -1;
        float stack = 0;
        for (const MoLabel* label : anime_->labels) {
            // Labels that share a frame with the current label are highlighted with it.
            const bool current = label == currentLabel_ || (currentLabel_ && currentLabel_->time == label->time);
            // Names on the same frame are stacked upwards: with a font size of 10, three of them
            // sit 0, 10 and 20 higher. This compares neighbours in the list, so labels of one
            // frame must stand next to each other.
            stack = label->time == previousFrame ? stack + float(sliderFontSize_) : 0;
            previousFrame = label->time;
            const float x = float(label->time * W + W / 2) - scroll;
            canvas->Fill()->SetKind(TBrushKind::Solid);
            canvas->Fill()->SetColor(current ? colors_.ChartSliderLabelCurrent : colors_.ChartSliderLabel);
            // A small triangle whose tip touches the bottom edge at the middle of the frame.
            canvas->FillPolygon({TPointF(x, height), TPointF(x + 4, height - 8), TPointF(x - 4, height - 8)}, 1);
            canvas->Fill()->SetColor(current ? colors_.ChartSliderLabelCurrent : colors_.ChartSliderText);
            canvas->FillText(TRectF(x, height - 20 - stack, x + 100, height - 4 - stack), label->name, false, 1, 0,
                             TTextAlign::Leading, TTextAlign::Leading);
        }
    }

    // Both ends belong to the play range, so 3 to 7 covers five cells.
    if (playAreaSet_)
        FrameControlFill(canvas, shifted(float(playAreaStart_ * W), 0, float((playAreaEnd_ + 1) * W), height),
                         colors_.ChartSliderOverlay);

    // A selection of either form switches the thumb to its second pair of colours.
    const bool keys = !chartKeySelection_.empty() || !chartAttrKeySelection_.empty();
    const TRectF thumb = shifted(float(currentFrame_ * W), 1, float(currentFrame_ * W + W + 1), height - 2);
    FrameControlFill(canvas, thumb, keys ? colors_.ChartSliderThumbSelectionAvailable : colors_.ChartSliderThumb);
    canvas->Stroke()->SetKind(TBrushKind::Solid);
    canvas->Stroke()->SetThickness(2);
    canvas->Stroke()->SetColor(keys ? colors_.ChartSliderThumbBorderSelectionAvailable : colors_.ChartSliderThumbBorder);
    canvas->DrawRect(thumb, 0, 0, TCanvas::AllCorners, 1, TCanvas::TCornerType::Bevel);
    FrameControlFill(canvas, TRectF(0, height - 1, width, height), colors_.ChartSliderBottomLine);
}

// Compares the pointer with the labels of the animation and never reads through it, so it can be
// asked about a label object that has since been deleted. Callers use the result in place of the
// old pointer.
MoLabel* TFrameControlFloating::shownLabel(MoLabel* label) const {
    if (!label || !anime_) return nullptr;
    const std::vector<MoLabel*>& labels = anime_->labels;
    return std::find(labels.begin(), labels.end(), label) != labels.end() ? label : nullptr;
}

// The length comes from the animation in the player if there is one, and can differ from
// frameCount_. Positions left of the first frame or past the last are held at the ends, as happens
// during a captured drag. The inner max keeps the range valid when there are no frames.
int TFrameControlFloating::sliderFrameAt(float X) const {
    const MoPreviewPlayerHost* p = FrameControlPlayer();
    const MoAnime* played = p ? p->anime() : nullptr;
    const int count = played ? played->settings.frameCount : frameCount_;
    return std::clamp((int(X) + chartHScroll()) / FrameControlRow::FrameWidth, 0, std::max(count - 1, 0));
}

void TFrameControlFloating::setPlayerRange() {
    if (MoPreviewPlayerHost* p = FrameControlPlayer()) p->setPlayRange(true, playAreaStart_, playAreaEnd_);
}

void TFrameControlFloating::makeActivePane() {
    if (MoMainWindowHost* main = MoGetControllerHosts().mainWindow) main->setActiveTarget(TagString());
}

void TFrameControlFloating::ChartSliderMouseDown(TObject*, TMouseButton button, TShiftState shift, float X, float Y) {
    // While a sequence animation is current, a right press does nothing and opens no menu.
    if (button == mbRight && FrameControlPlayingSequence()) return;
    makeActivePane();
    if (button == mbRight) {
        {
            // The inner block ends this section before the popup menu opens.
            MoAvoidMenuFlickerSection section;
            if (MoShellHost* shell = MoGetShellHost(); shell && gEditOperations) {
                MoAnime* anime = gController.getAnimation_();
                // shownLabel comes first, so hasLabel is not called with a label the animation has
                // dropped.
                const bool onLabel = shownLabel(currentLabel_) && gEditOperations->hasLabel(anime, currentLabel_);
                shell->SetCommandEnabled(u"DeleteLabel", onLabel, false);
                shell->SetCommandEnabled(u"RenameLabel", onLabel, false);
                shell->SetCommandEnabled(u"AddLabel", !gEditOperations->hasLabel(anime, -1), false);
            }
        }
        if (gGxGuiShell) gGxGuiShell->ShowPopupMenu(u"FrameControlChartSliderContextMenu", nullptr, 0);
        return;
    }
    // Without an animation in the player there is nothing to scrub.
    if (!FrameControlPlayer() || !FrameControlPlayer()->anime() || button != mbLeft) return;
    const int frame = sliderFrameAt(X);

    if (shift.Contains(ssShift)) {
        if (!playAreaSet_) {
            // The first Shift press starts a range of one frame. It also sets sliderScrubbing_, so
            // the same press cannot go on to pick up a label.
            playAreaStart_ = playAreaEnd_ = frame;
            playAreaSet_ = sliderScrubbing_ = true;
            FrameControlPlayer()->stop();
            ChartSlider->Capture();
            gIsMouseDragging = true;
        } else {
            // A later Shift press moves one end. From the range 10 to 20, a press at 30 gives 10
            // to 30, one at 15 gives 10 to 15, and one at 5 gives 5 to 20.
            if (frame > playAreaStart_)
                playAreaEnd_ = frame;
            else
                playAreaStart_ = frame;
            OnPlayStop(true, -1);
            makeActivePane();
            setPlayerRange();
        }
    }

    const int labelZone = gOptions && gOptions->ToolBarSmallIcon ? 15 : 21;
    // Labels can be picked up only in the lower part of the slider, and not in the middle of a
    // scrub. Presses above this height always move the frame.
    if (!sliderScrubbing_ && Y >= float(labelZone) && anime_) {
        for (MoLabel* label : anime_->labels) {
            if (label->time != frame) continue;
            ChartSlider->Capture();
            sliderScrubbing_ = false;
            labelDragging_ = true;
            // Both frames start out equal, so a release without movement changes no label.
            labelDragFrom_ = labelDragTo_ = frame;
            draggedLabel_ = currentLabel_ = label;
            OnPlayStop(true, -1);
            makeActivePane();
            gIsMouseDragging = true;
            return;
        }
    }

    // The player's animation may be longer than this pane's frame count. A frame beyond it starts
    // the scrub but is not made current.
    if (frame < frameCount_) {
        FrameControlPlayer()->stop();
        if (frame != currentFrame_) gController.SetCurrentTime(frame);
    }
    ChartSlider->Capture();
    sliderScrubbing_ = true;
    labelDragging_ = false;
    gIsMouseDragging = true;
}

void TFrameControlFloating::ChartSliderMouseMove(TObject*, TShiftState shift, float X, float Y) {
    if (!FrameControlPlayer() || !FrameControlPlayer()->anime()) return;
    const int frame = sliderFrameAt(X);
    if (labelDragging_ && !sliderScrubbing_) {
        draggedLabel_ = shownLabel(draggedLabel_);
        // A label cannot be dropped on a frame that already has one. It then stays on the last
        // free frame, and labelDragTo_ with it.
        if (gEditOperations && !gEditOperations->getLabelAt(gController.getAnimation_(), frame) && draggedLabel_) {
            labelDragTo_ = frame;
            // The time is changed directly to show the label at its new place during the drag; the
            // release undoes this before making the real edit.
            draggedLabel_->time = frame;
        }
        OnPlayStop(true, -1);
        makeActivePane();
        return;
    }
    if (!sliderScrubbing_) return;
    if (!shift.Contains(ssShift) || !playAreaSet_) {
        // A plain scrub repeats the press at the new position. sliderScrubbing_ is already set, so
        // crossing a label does not start a label drag. While the player runs, moves are ignored.
        if (!FrameControlPlayer()->isPlaying()) ChartSliderMouseDown(ChartSlider, mbLeft, shift, X, Y);
        return;
    }
    if (frame != currentFrame_) gController.SetCurrentTime(frame);
    // The start only moves left. Dragging from 10 back to 6 and then to 9 leaves the range 6 to 9.
    if (frame < playAreaStart_)
        playAreaStart_ = frame;
    else
        playAreaEnd_ = frame;
    OnPlayStop(true, -1);
    makeActivePane();
    setPlayerRange();
}

void TFrameControlFloating::ChartSliderMouseUp(TObject*, TMouseButton button, TShiftState, float, float) {
    if (button == mbRight && FrameControlPlayingSequence()) return;
    gIsMouseDragging = false;
    if (!sliderScrubbing_) {
        draggedLabel_ = shownLabel(draggedLabel_);
        if (labelDragFrom_ != labelDragTo_ && draggedLabel_) {
            // The old time is put back first, so that moveLabel finds the label where it was
            // before the drag and carries out the whole move itself.
            draggedLabel_->time = labelDragFrom_;
            if (gEditOperations) gEditOperations->moveLabel(gController.getAnimation_(), labelDragFrom_, labelDragTo_);
        }
        // Making the two frames equal keeps a further release from moving the label again.
        labelDragFrom_ = labelDragTo_;
        labelDragging_ = false;
        ChartSlider->ReleaseCapture();
        return;
    }
    // An end before the start stands for no range, so the flag is cleared and the player's range
    // is switched off.
    if (playAreaEnd_ - playAreaStart_ < 0) {
        playAreaSet_ = false;
        if (MoPreviewPlayerHost* p = FrameControlPlayer()) p->setPlayRange(false, 0, 0);
    } else if (playAreaSet_) {
        OnPlayStop(true, -1);
        makeActivePane();
        setPlayerRange();
    }
    ChartSlider->ReleaseCapture();
    sliderScrubbing_ = false;
}

void TFrameControlFloating::OnPlayStop(bool show, int frame) {
    ChartTimeSyncTimer->SetEnabled(false);
    playing_ = false;
    playingFrame_ = 0;
    if (!show) return;
    const int shown = frame == -1 ? currentFrame_ : frame;
    // SetCurrentFrame returns early if the frame is unchanged. The value -1 forces it to refresh
    // the field, both views and the player even for the same frame.
    currentFrame_ = -1;
    SetCurrentFrame(shown, false, true);
}

void TFrameControlFloating::SetCurrentFrame(int frame, bool scrollIntoView, bool updateFieldAndPlayer) {
    // The upper limit has to be applied first: with no frames it gives -1, which the next test
    // raises to 0.
    if (frame + 1 >= frameCount_) frame = frameCount_ - 1;
    if (frame < 0) frame = 0;
    // Leaving here on an unchanged frame avoids needless repaints and player calls.
    if (frame == currentFrame_) return;
    currentFrame_ = frame;
    if (updateFieldAndPlayer) showFrameInField(frame);
    if (scrollIntoView) ScrollFrameIntoView(frame);
    ChartSlider->Repaint();
    Chart->Repaint();
    if (updateFieldAndPlayer)
        if (MoPreviewPlayerHost* p = FrameControlPlayer()) p->setFrame(frame);
}

void TFrameControlFloating::showFrameInField(int frame) {
    // The earlier value is saved and put back, so a call made while updating_ is already set does
    // not clear it too soon.
    const bool wasUpdating = updating_;
    updating_ = true;
    FrameTimeEdit->SetText(Format(u"%u", {unsigned(frame)}));
    updating_ = wasUpdating;
    FrameTimeEdit->Repaint();
}

// The result can be null, so callers test it before use.
MoPreviewPlayerHost* FrameControlPlayer() { return MoGetControllerHosts().player; }

// True only when a project is open and the controller's current animation is a sequence animation.
// It looks at what is selected, not at whether the player is running.
bool FrameControlPlayingSequence() {
    const MoAnime* anime = gController.getAnimation_();
    return gController.getProject() && anime && anime->isSequenceAnime;
}
