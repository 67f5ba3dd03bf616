// Inserting and removing frames, the frame count, the play range and the
// length scaling of animations.

#include "app/editing/MoController.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoFrameUndo.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoScopedValue.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAnimeUndo.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPartAnime.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/settings/MoOptions.h"
#include "app/undo/MoUndoGroupSection.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <utility>

namespace {

using MoLostKeys = std::map<MoPartAnime*, std::vector<MoDroppedKeys>>;

// The current animation of the current project; the project's absence is
// reported.
MoAnime* frameTarget() {
    return MoEditOperations::requireProject_() ? gController.getAnimation_() : nullptr;
}

bool endFollowsFrameCount() { return !gOptions || gOptions->frameControlViewSettings.totalFrameLinkEndFrame; }

void run(MoAnime* anime, MoUndoCommand* command) { MoEditOperations::executeCommand(anime->animePack, command); }

// old × percent ÷ 100 as a float, within 0 .. 9999 (1 .. 9999 for a length).
int scaledFrames(long double frames, float percent, float minimum) {
    float v = static_cast<float>(frames * static_cast<long double>(percent) * 0.01L);
    v = std::clamp(v, minimum, 9999.0f);
    return static_cast<int>(std::trunc(v));
}

class AnimationLengthScaler : public MoAnimePredicate {
public:
    explicit AnimationLengthScaler(MoAnimationLengthScalerParams& params) : params_(params) {}
    UnicodeString name() const override { return u"AnimationLengthScaler"; }

    void operator()(MoAnime* anime) override {
        const int oldCount = anime->settings.frameCount;
        const int newCount = scaledFrames(oldCount, params_.scaleFactor, 1.0f);
        if (newCount == oldCount) return;
        if (newCount < oldCount) {
            MoLostKeys lost;
            std::unique_ptr<MoUndoCommand> keys(MoAnime::createScaleKeyPosUndo(
                anime, oldCount, newCount, params_.ignoreAnimesLoseKey ? &lost : nullptr));
            if (!lost.empty()) {
                params_.skippedAnimes.push_back(anime);
                return;
            }
            run(anime, keys.release());
            run(anime, MoAnime::createScaleLabelPosUndo(anime, oldCount, newCount));
        }
        run(anime, new MoScaleFramesUndo(anime, newCount, MoFrameScalingType::atEnd));
        if (oldCount < newCount) {
            run(anime, MoAnime::createScaleKeyPosUndo(anime, oldCount, newCount, nullptr));
            run(anime, MoAnime::createScaleLabelPosUndo(anime, oldCount, newCount));
        }
        int start = scaledFrames(anime->settings.startFrame, params_.scaleFactor, 0.0f);
        const int tail = scaledFrames(oldCount - 1 - anime->settings.endFrame, params_.scaleFactor, 0.0f);
        const int end = newCount - tail - 1;
        if (end < start) start = end;
        run(anime, new MoChangeAnimeStartEndFrameUndo(anime, start, end));
    }

private:
    MoAnimationLengthScalerParams& params_;
};

} // namespace

void MoEditOperations::InsertFrames(int frame, int count) {
    MoAnime* anime = frameTarget();
    if (!anime) return;
    run(anime, new MoInsertFramesUndo(anime, frame, count));
    if (!endFollowsFrameCount()) return;
    int start = anime->settings.startFrame;
    int end = anime->settings.endFrame;
    if (frame < start) start += count;
    if (frame <= end) end += count;
    run(anime, new MoChangeAnimeStartEndFrameUndo(anime, start, end));
}

void MoEditOperations::DeleteFrames(int frame, int count) {
    MoAnime* anime = frameTarget();
    if (!anime) return;
    MoUndoGroupSection group;
    run(anime, new MoDeleteFramesUndo(anime, frame, count));
    const std::vector<MoLabel*> labels = anime->labels;
    for (MoLabel* label : labels)
        if (label->time >= frame && label->time < frame + count)
            run(anime, MoAnime::createDeleteLabelUndo(anime, label));
    int start = anime->settings.startFrame;
    int end = anime->settings.endFrame;
    if (endFollowsFrameCount()) {
        if (frame < start) start = std::max(start - count, 0);
        if (end >= frame) end = std::max(end - count, 0);
    }
    run(anime, new MoChangeAnimeStartEndFrameUndo(anime, start, end));
}

bool MoEditOperations::ChangeAnimationStartEndFrame(int start, int end) {
    static bool running = false;
    if (running) return false;
    MoScopedValue<bool> reentry(&running, true);
    MoAnime* anime = frameTarget();
    if (!anime || (anime->settings.startFrame == start && anime->settings.endFrame == end)) return false;
    MoAnimePlayer::instance()->stop();
    MoUndoGroupSection group;
    run(anime, new MoChangeAnimeStartEndFrameUndo(anime, start, end));
    return true;
}

bool MoEditOperations::ChangeAnimationFrameCount(int newCount, MoFrameScalingType type) {
    static bool running = false;
    if (running) return false;
    MoScopedValue<bool> reentry(&running, true);
    MoAnime* anime = frameTarget();
    if (!anime) return false;
    const int oldCount = anime->settings.frameCount;
    if (!anime->isSetup && oldCount == newCount) return false;

    MoAnimePlayer::instance()->stop();
    bool scale = false;
    if (!anime->isSetup)
        scale = MoShowMessageDirect_(u"Message_QueryScaleKeyPos", MoMsgDlgType::Confirmation,
                                     MoMsgDlgBtn::Yes | MoMsgDlgBtn::No, MoMsgDlgBtn::No, {}) == MoQueryResult::Yes;

    MoUndoGroupSection group;
    if (scale && newCount < oldCount) {
        MoLostKeys lost;
        std::unique_ptr<MoUndoCommand> keys(MoAnime::createScaleKeyPosUndo(anime, oldCount, newCount, &lost));
        if (!lost.empty() &&
            MoShowMessageDirect_(u"Message_QueryContinueScaleKeyPos", MoMsgDlgType::Confirmation,
                                 MoMsgDlgBtn::Yes | MoMsgDlgBtn::No, MoMsgDlgBtn::No, {}) != MoQueryResult::Yes) {
            // Shows what would be lost and changes nothing, the play range
            // included.
            std::vector<std::pair<MoPart*, int>> selected;
            for (const auto& [partAnime, tracks] : lost)
                for (const MoDroppedKeys& dropped : tracks)
                    for (const auto& [kind, keyList] : dropped)
                        for (const MoKeyframe* key : keyList) selected.emplace_back(partAnime->part, key->time);
            std::sort(selected.begin(), selected.end());
            selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
            MoFrameControlSelection lostKeys;
            for (const auto& [part, frame] : selected) lostKeys.selectPartKey(part, frame);
            gController.SetFrameControlSelection(lostKeys);
            return false;
        }
        run(anime, keys.release());
        run(anime, MoAnime::createScaleLabelPosUndo(anime, oldCount, newCount));
        scale = false;
    }

    if (!anime->isSetup) {
        int first = 0;
        int last = 0;
        if (gController.GetPlayRange(&first, &last) != 0) {
            if (last >= newCount) last = newCount - 1;
            if (first < last) gController.SetPlayRange(first, last);
            else gController.ClearPlayRange();
        }
    }

    if (!scale) {
        const std::vector<MoLabel*> labels = anime->labels;
        for (const MoLabel* label : labels)
            if (label->time >= newCount) run(anime, MoAnime::createMoveLabelUndo(anime, label->time, newCount - 1));
    }
    run(anime, new MoScaleFramesUndo(anime, newCount, type));
    if (scale) {
        run(anime, MoAnime::createScaleKeyPosUndo(anime, oldCount, newCount, nullptr));
        run(anime, MoAnime::createScaleLabelPosUndo(anime, oldCount, newCount));
    }

    int end = anime->settings.endFrame;
    if (endFollowsFrameCount()) end = std::max(end + newCount - oldCount, 0);
    run(anime, new MoChangeAnimeStartEndFrameUndo(anime, anime->settings.startFrame, end));
    return true;
}

void MoEditOperations::ScaleAnimationLength(const std::vector<MoAnime*>& animations,
                                            MoAnimationLengthScalerParams& params) {
    MoGlobalUndoGroupSection oneEntry;
    AnimationLengthScaler scaler(params);
    applyToAnimations(animations, scaler);
}
