#pragma once
// The evaluation scene played by the player, for the code that works on the
// player's current decoder: parts placed by their bone position and
// rotation, which a normal animation starts from.

#include "app/playback/MoAnimePlayer.h"
#include "tests/app/playback/MoPlaybackFixture.h"

struct PlaybackRig : MoPlaybackScene {
    ~PlaybackRig() { MoAnimePlayer::instance()->change(nullptr); }

    MoPart* add(MoPart* parent, const UnicodeString& name, MoPartType type, float x = 0, float y = 0,
                float rotation = 0) {
        MoPart* part = addPart(name.c_str(), type, parent);
        part->bonePosition = MoVector2(x, y);
        part->boneRotation = rotation;
        return part;
    }
    template <typename T>
    void key(MoPart* part, MoAttributeKind kind, T value) {
        MoPlaybackScene::key(walk, part, kind, 0, value);
    }

    // Makes "Walk" the player's animation and evaluates frame 0.
    MoAnimeDecoder* play() {
        MoAnimePlayer::instance()->change(walk);
        decoder = MoAnimePlayer::instance()->decoder;
        decoder->update();
        return decoder;
    }
    MoPartState* state(const MoPart* part) const { return decoder->getPartState(part); }

    MoAnimeDecoder* decoder = nullptr;
};
