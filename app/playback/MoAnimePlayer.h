#pragma once
// The preview player of the editor.

class MoAnimeDecoder;

class MoAnimePlayer {
public:
    static MoAnimePlayer* instance() {
        static MoAnimePlayer player;
        return &player;
    }

    void play() { playing = true; }
    void stop() { playing = false; }

    // True between play and stop.
    bool playing = false;
    // Of the animation being played; null without one. Not owned here.
    MoAnimeDecoder* decoder = nullptr;
};
