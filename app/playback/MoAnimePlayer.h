#pragma once
// The preview player of the editor.

class MoAnimePlayer {
public:
    static MoAnimePlayer* instance() {
        static MoAnimePlayer player;
        return &player;
    }

    // True between play and stop.
    bool playing = false;
};
