#pragma once
// The decoder of the animation the player plays: what the editor reads and
// moves of it.

class MoAnimeDecoder {
public:
    virtual ~MoAnimeDecoder() = default;

    // The frame shown now; the editor truncates it toward zero.
    float currentFrame = 0.0f;
};
