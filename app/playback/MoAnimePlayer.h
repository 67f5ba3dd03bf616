#pragma once
// The preview player of the editor.

#include "app/model/MoIntPoint.h"

class MoAnimeDecoder;

class MoAnimePlayer {
public:
    static MoAnimePlayer* instance() {
        static MoAnimePlayer player;
        return &player;
    }

    void play() { playing = true; }
    void stop() { playing = false; }
    // The canvas size of the animation shown.
    void setOffset(const MoIntPoint& size) { canvasSize = size; }

    // True between play and stop.
    bool playing = false;
    // Of the animation being played; null without one. Not owned here.
    MoAnimeDecoder* decoder = nullptr;
    MoIntPoint canvasSize{0, 0};
};
