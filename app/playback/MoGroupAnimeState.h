#pragma once
// The decoder the preview player uses: the current animation plus further
// animations of the project, each with its own decoder under a free-standing
// root that places it, so that several animations preview together.

#include "app/playback/MoAnimeDecoder.h"

#include <map>
#include <memory>

class MoGroupAnimeEntry {
public:
    std::unique_ptr<MoAnimeDecoder> decoder;
    std::unique_ptr<MoRootPartState> root;
    bool active = false;
};

class MoGroupAnimeState : public MoAnimeDecoder {
public:
    MoGroupAnimeState() = default;
    void initialize(MoAnime* anime) override { MoAnimeDecoder::initialize(anime); }
    void rebuild() override;
    void update() override;
    void draw(float alpha, bool destinationAlpha, bool withMasks) override;
    ~MoGroupAnimeState() override;
    std::string GetType() const override { return "MoGroupAnimeState"; }

    // The decoder as a group, or null.
    static MoGroupAnimeState* Check(MoAnimeDecoder* decoder);
    // Adds (or reactivates) the animation under the group; nothing for the
    // group's own animation.
    static void AddAnimation(MoAnimeDecoder* decoder, MoAnime* anime);
    // Keeps the entry, only inactive.
    static void disableAnimation(MoAnimeDecoder* decoder, MoAnime* anime);
    MoGroupAnimeEntry* FindAnime(const MoAnime* anime);

private:
    std::map<MoAnime*, std::unique_ptr<MoGroupAnimeEntry>> entries;
};
