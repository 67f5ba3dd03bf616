#pragma once

#include "app/editing/hosts/MoHostOperations.h"

class MoAnime;
class MoPart;

// The preview player as the controller drives it.
class MoPreviewPlayerHost {
public:
    virtual ~MoPreviewPlayerHost() = default;

    virtual void change(MoAnime* anime) {}
    // Rebuilds the part states after the model changed.
    virtual void rebuild() {}
    virtual void stop() {}
    virtual bool hasAnime() const { return false; }
    // The deepest instance nesting of the loaded animation, 0 without one.
    virtual int checkInstanceStack() { return 0; }
    // The play range (inclusive frames); set false clears it.
    virtual void setPlayRange(bool set, int first, int last) {}
    virtual bool playRangeSet() const { return false; }
    virtual int playRangeFirst() const { return 0; }
    virtual int playRangeLast() const { return 0; }
    // The animation being played, null without one.
    virtual MoAnime* anime() const { return nullptr; }
    virtual void setFrame(int frame) {}
    virtual void play() {}
    virtual bool isPlaying() const { return false; }
    virtual void step(float frames) {}
    // Stop at frame 0 or the play-range start (end: the last frame or the
    // play-range end).
    virtual void gotoStartFrame() {}
    virtual void gotoEndFrame() {}
    virtual void setLoop(bool loop) {}
    // The position of the part's state in the player; false without one.
    virtual bool partPosition(const MoPart* part, float& x, float& y) const { return false; }
};

// The operations above, for MoHostOperations.
#define MO_PREVIEW_PLAYER_HOST_OPERATIONS(X)                                                               \
    X(change) X(rebuild) X(stop) X(hasAnime) X(checkInstanceStack) X(setPlayRange) X(playRangeSet)         \
    X(playRangeFirst) X(playRangeLast) X(anime) X(setFrame) X(play) X(isPlaying) X(step) X(gotoStartFrame) \
    X(gotoEndFrame) X(setLoop) X(partPosition)
MO_HOST_OPERATIONS(MoPreviewPlayerHost, MO_PREVIEW_PLAYER_HOST_OPERATIONS);
