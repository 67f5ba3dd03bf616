#include "app/editing/MoAnimePlayerHost.h"

#include "app/playback/MoAnimePlayer.h"

MoAnimePlayerHost* MoAnimePlayerHost::shared() {
    static MoAnimePlayerHost host;
    return &host;
}

void MoAnimePlayerHost::change(MoAnime* anime) { MoAnimePlayer::instance()->change(anime); }

void MoAnimePlayerHost::stop() { MoAnimePlayer::instance()->stop(); }

bool MoAnimePlayerHost::hasAnime() const { return MoAnimePlayer::instance()->anime() != nullptr; }

int MoAnimePlayerHost::checkInstanceStack() {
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
