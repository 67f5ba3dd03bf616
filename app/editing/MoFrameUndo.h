#pragma once
// Undo records of an animation's time structure: opening and removing runs
// of frames, the play range, and the frame count with the frames it adds or
// removes at the start or the end.

#include "app/selection/MoFrameControlSelection.h"
#include "app/undo/MoUndoCommand.h"

#include <vector>

class MoAnime;
class MoPart;
enum class MoFrameScalingType : int;

// Filled by the length-scaler dialog; the operation appends to skippedAnimes.
struct MoAnimationLengthScalerParams {
    float scaleFactor = 100.0f;   // the new length in percent of the old one
    bool ignoreAnimesLoseKey = false;
    std::vector<MoAnime*> skippedAnimes;
};

class MoInsertFramesUndo : public MoUndoCommand {
public:
    // parts empty: every part animation.
    MoInsertFramesUndo(MoAnime* animation, int frame, int count, std::vector<MoPart*> parts = {});
    void onPerform() override;
    void onRevert() override;
    void onUpdate() override;

    MoAnime* animation;
    int frame;
    int count;
    std::vector<MoPart*> parts;
};

class MoDeleteFramesUndo : public MoUndoCommand {
public:
    // The animation keeps at least one frame.
    MoDeleteFramesUndo(MoAnime* animation, int frame, int count);
    ~MoDeleteFramesUndo() override;
    void onPerform() override;
    void onRevert() override;
    void onUpdate() override;

    MoAnime* animation;
    int frame;
    int count;
    int removedCount;
    std::vector<MoUndoCommand*> keyRemovals;   // owned, one per part animation
    MoFrameControlSelection selection;
};

class MoChangeAnimeStartEndFrameUndo : public MoUndoCommand {
public:
    MoChangeAnimeStartEndFrameUndo(MoAnime* animation, int start, int end);
    // Clamps the new range to the frame count first.
    void onPerform() override;
    void onRevert() override;
    void onUpdate() override;

    MoAnime* animation;
    int oldStart;
    int newStart;
    int oldEnd;
    int newEnd;
};

class MoScaleFramesUndo : public MoUndoCommand {
public:
    MoScaleFramesUndo(MoAnime* animation, int newCount, MoFrameScalingType type);
    ~MoScaleFramesUndo() override;
    void onPerform() override;
    void onRevert() override;
    void onUpdate() override;

    MoAnime* animation;
    int oldCount;
    int newCount;
    MoFrameScalingType type;
    MoUndoCommand* frames = nullptr;   // owned; null when no frame moves
};
