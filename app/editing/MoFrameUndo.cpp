/*
 * Undo commands that insert or delete frames, set the play range and change the frame count of an
 * animation. Each keeps what it needs to go both ways and asks for a view update afterwards.
 * Changing the frame count builds on the first two: it wraps an insert or delete command and then
 * sets the final count itself.
 */
#include "app/editing/MoFrameUndo.h"

#include "app/editing/MoEditOperations.h"
#include "app/model/MoAnime.h"
#include "app/model/MoPartAnime.h"
#include "app/model/MoPartAnimeUndo.h"

#include <cstdlib>
#include <utility>

// ---- inserting ----

MoInsertFramesUndo::MoInsertFramesUndo(MoAnime* animation_, int frame_, int count_, std::vector<MoPart*> parts_)
    : animation(animation_), frame(frame_), count(count_), parts(std::move(parts_)) {}

// An empty part list is passed as null. onRevert makes the same choice, so both directions act on
// the same parts.
void MoInsertFramesUndo::onPerform() { animation->insertFrames(frame, count, parts.empty() ? nullptr : &parts); }

void MoInsertFramesUndo::onRevert() { animation->deleteFrames(frame, count, parts.empty() ? nullptr : &parts); }

void MoInsertFramesUndo::onUpdate() { requestUpdateAnimationViews(1); }

// ---- deleting ----

MoDeleteFramesUndo::MoDeleteFramesUndo(MoAnime* animation_, int frame_, int count_)
    : animation(animation_),
      frame(frame_),
      count(count_),
      removedCount(count_ >= animation_->settings.frameCount ? count_ - 1 : count_) {
    // The removal commands are prepared here and run in onPerform. The range is inclusive: frame 5
    // with count 3 covers 5 to 7. Deleting as many frames as there are takes one less off the
    // count, so 10 of 10 leaves one frame.
    for (const auto& [part, partAnime] : animation->animes)
        keyRemovals.push_back(MoPartAnime::createRemoveKeyframesInRangeUndo(partAnime, frame, frame + count - 1));
}

MoDeleteFramesUndo::~MoDeleteFramesUndo() {
    // The prepared commands belong to this object alone.
    for (MoUndoCommand* command : keyRemovals) delete command;
}

void MoDeleteFramesUndo::onPerform() {
    for (MoUndoCommand* command : keyRemovals) command->perform();
    // The keys in the range must be gone by now, or those behind its first frame would be shifted
    // as well. With frame 5 and count 3, a key at 8 moves to 5.
    for (const auto& [part, partAnime] : animation->animes) partAnime->shiftKeyframes(frame + 1, -count);
    animation->settings.frameCount -= removedCount;

    // Keeps the time cursor inside the shortened animation: 10 frames less 3 make 6 the last one,
    // so a cursor at 8 goes to 6. INT_MIN means that no time change is pending.
    const int last = animation->settings.frameCount - 1;
    const int requested = getRequestedCurrentTime();
    if (requested != INT_MIN && requested > last) requestChangeCurrentTime(last);
    else if (getCurrentTime() > last) requestChangeCurrentTime(last);

    if (context.part) {
        selection.Clear(true, true);
        selection.activePart = context.part;
        selection.selectPart(context.part);
        requestChangeFrameControlSelection(selection);
    }
}

void MoDeleteFramesUndo::onRevert() {
    // The reverse order of onPerform: the gap is opened first, so the restored keys do not get
    // shifted by it.
    animation->insertFrames(frame, removedCount, nullptr);
    for (MoUndoCommand* command : keyRemovals) command->revert();
}

void MoDeleteFramesUndo::onUpdate() { requestUpdateAnimationViews(1); }

// ---- play range ----

MoChangeAnimeStartEndFrameUndo::MoChangeAnimeStartEndFrameUndo(MoAnime* animation_, int start, int end)
    : animation(animation_),
      oldStart(animation_->settings.startFrame),
      newStart(start),
      oldEnd(animation_->settings.endFrame),
      newEnd(end) {}

void MoChangeAnimeStartEndFrameUndo::onPerform() {
    const int frameCount = animation->settings.frameCount;
    // The end is limited first because the start is then limited to it. With 10 frames, a range of
    // 12 to 20 becomes 9 to 9. The limited values stay in the members, so a redo uses them.
    if (newEnd >= frameCount) newEnd = frameCount - 1;
    if (newEnd < 0) newEnd = 0;
    if (newStart > newEnd) newStart = newEnd;
    if (newStart < 0) newStart = 0;
    animation->settings.startFrame = newStart;
    animation->settings.endFrame = newEnd;
}

void MoChangeAnimeStartEndFrameUndo::onRevert() {
    animation->settings.startFrame = oldStart;
    animation->settings.endFrame = oldEnd;
}

void MoChangeAnimeStartEndFrameUndo::onUpdate() { requestUpdateAnimationViews(1); }

// ---- frame count ----

MoScaleFramesUndo::MoScaleFramesUndo(MoAnime* animation_, int newCount_, MoFrameScalingType type_)
    : animation(animation_),
      oldCount(animation_->settings.frameCount),
      newCount(newCount_),
      type(type_ == MoFrameScalingType::defaultType ? MoFrameScalingType::atEnd : type_) {
    // An unchanged count needs no inner command. Going from 10 to 15 at the end inserts 5 frames
    // at frame 10, and from 15 to 10 deletes 5 from frame 10 on; at the start, both work at frame
    // 0. Other types change only the count.
    const int d = std::abs(oldCount - newCount);
    if (d == 0) return;
    if (type == MoFrameScalingType::atEnd) {
        if (newCount > oldCount) frames = new MoInsertFramesUndo(animation, oldCount, d);
        else frames = new MoDeleteFramesUndo(animation, newCount, d);
    } else if (type == MoFrameScalingType::atStart) {
        if (newCount > oldCount) frames = new MoInsertFramesUndo(animation, 0, d);
        else frames = new MoDeleteFramesUndo(animation, 0, d);
    }
}

MoScaleFramesUndo::~MoScaleFramesUndo() { delete frames; }

void MoScaleFramesUndo::onPerform() {
    if (frames) frames->perform();
    // Set after the inner command, so the count is exactly the requested one whatever that command
    // made of it.
    animation->settings.frameCount = newCount;
}

void MoScaleFramesUndo::onRevert() {
    if (frames) frames->revert();
    animation->settings.frameCount = oldCount;
}

void MoScaleFramesUndo::onUpdate() { requestUpdateAnimationViews(1); }
