#pragma once
// Evaluates one animation into one part state per model part at the
// current frame: the parts' positions, rotations and scales composed down
// the part tree.

#include "app/playback/MoPartState.h"

#include <map>
#include <memory>

class MoAnime;
class MoPart;

class MoAnimeDecoder {
public:
    MoAnimeDecoder() = default;
    virtual ~MoAnimeDecoder() = default;
    MoAnimeDecoder(const MoAnimeDecoder&) = delete;
    MoAnimeDecoder& operator=(const MoAnimeDecoder&) = delete;

    // One state per part of the animation's model; none without a model.
    void initialize(MoAnime* anime);
    // Evaluates every state at the current frame (truncated toward zero).
    void update();
    MoPartState* getPartState(const MoPart* part) const;

    float currentFrame = 0.0f;

private:
    MoAnime* anime_ = nullptr;
    std::vector<std::unique_ptr<MoPartState>> states_;   // model order
    std::map<const MoPart*, MoPartState*> byPart_;
};
