/*
 * Forwards the controller's player calls to the one MoAnimePlayer instance, so that the controller
 * can drive playback through the MoPreviewPlayerHost interface. The object keeps no state of its
 * own: a getter reads the player at the moment of the call, and a setter writes straight through
 * to it. Only checkInstanceStack and partPosition reshape what the player gives them.
 */
#include "app/editing/MoAnimePlayerHost.h"

#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/playback/MoPartState.h"

MoAnimePlayerHost* MoAnimePlayerHost::shared() {
    // Built on the first call and alive until the program ends, so callers must not delete the
    // pointer.
    static MoAnimePlayerHost host;
    return &host;
}

void MoAnimePlayerHost::change(MoAnime* anime) { MoAnimePlayer::instance()->change(anime); }

void MoAnimePlayerHost::rebuild() { MoAnimePlayer::instance()->rebuild(); }

void MoAnimePlayerHost::stop() { MoAnimePlayer::instance()->stop(); }

bool MoAnimePlayerHost::hasAnime() const { return MoAnimePlayer::instance()->anime() != nullptr; }

int MoAnimePlayerHost::checkInstanceStack() {
    // The player reports through the pointer; starting at 0 gives a defined answer even if it
    // writes nothing.
    int depth = 0;
    MoAnimePlayer::instance()->checkInstanceStack(&depth);
    return depth;
}

void MoAnimePlayerHost::setPlayRange(bool set, int first, int last) {
    MoAnimePlayer::instance()->setPlayRange(set, first, last);
}

bool MoAnimePlayerHost::playRangeSet() const { return MoAnimePlayer::instance()->playRangeSet; }

int MoAnimePlayerHost::playRangeFirst() const { return MoAnimePlayer::instance()->playRangeStart; }

int MoAnimePlayerHost::playRangeLast() const { return MoAnimePlayer::instance()->playRangeEnd; }

MoAnime* MoAnimePlayerHost::anime() const { return MoAnimePlayer::instance()->anime(); }

void MoAnimePlayerHost::setFrame(int frame) { MoAnimePlayer::instance()->setFrame(frame); }

void MoAnimePlayerHost::play() { MoAnimePlayer::instance()->play(); }

bool MoAnimePlayerHost::isPlaying() const { return MoAnimePlayer::instance()->playing; }

void MoAnimePlayerHost::step(float frames) { MoAnimePlayer::instance()->step(frames); }

void MoAnimePlayerHost::gotoStartFrame() { MoAnimePlayer::instance()->gotoStartFrame(); }

void MoAnimePlayerHost::gotoEndFrame() { MoAnimePlayer::instance()->gotoEndFrame(); }

void MoAnimePlayerHost::setLoop(bool loop) { MoAnimePlayer::instance()->loop = loop; }

bool MoAnimePlayerHost::partPosition(const MoPart* part, float& x, float& y) const {
    MoAnimeDecoder* decoder = MoAnimePlayer::instance()->decoder;
    // Without a decoder, or without a state for the part, the call returns false and leaves x and
    // y untouched, so callers must test the result before using them.
    const MoPartState* state = decoder ? decoder->getPartState(part) : nullptr;
    if (!state) return false;
    x = state->position.x;
    y = state->position.y;
    return true;
}
