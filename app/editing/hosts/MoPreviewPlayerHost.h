#pragma once

#include "app/editing/hosts/MoHostOperations.h"

class MoAnime;
class MoPart;

// The operations of MoPreviewPlayerHost, a row each (MoHostOperations.h).
#define MO_PREVIEW_PLAYER_HOST_OPERATIONS(OP)                                                                         \
    OP(void, change, (MoAnime* anime), {})                                                                            \
    /* Rebuilds the part states after the model changed. */                                                           \
    OP(void, rebuild, (), {})                                                                                         \
    OP(void, stop, (), {})                                                                                            \
    OP(bool, hasAnime, () const, { return false; })                                                                   \
    /* The deepest instance nesting of the loaded animation, 0 without one. */                                        \
    OP(int, checkInstanceStack, (), { return 0; })                                                                    \
    /* The play range (inclusive frames); set false clears it. */                                                     \
    OP(void, setPlayRange, (bool set, int first, int last), {})                                                       \
    OP(bool, playRangeSet, () const, { return false; })                                                               \
    OP(int, playRangeFirst, () const, { return 0; })                                                                  \
    OP(int, playRangeLast, () const, { return 0; })                                                                   \
    /* The animation being played, null without one. */                                                               \
    OP(MoAnime*, anime, () const, { return nullptr; })                                                                \
    OP(void, setFrame, (int frame), {})                                                                               \
    OP(void, play, (), {})                                                                                            \
    OP(bool, isPlaying, () const, { return false; })                                                                  \
    OP(void, step, (float frames), {})                                                                                \
    /* Stop at frame 0 or the play-range start (end: the last frame or the */                                         \
    /* play-range end). */                                                                                            \
    OP(void, gotoStartFrame, (), {})                                                                                  \
    OP(void, gotoEndFrame, (), {})                                                                                    \
    OP(void, setLoop, (bool loop), {})                                                                                \
    /* The position of the part's state in the player; false without one. */                                          \
    OP(bool, partPosition, (const MoPart* part, float& x, float& y) const, { return false; })

// The preview player as the controller drives it.
class MoPreviewPlayerHost {
public:
    virtual ~MoPreviewPlayerHost() = default;

    MO_PREVIEW_PLAYER_HOST_OPERATIONS(MO_HOST_DECLARE_OPERATION)
};

MO_HOST_OPERATIONS(MoPreviewPlayerHost, MO_PREVIEW_PLAYER_HOST_OPERATIONS);
