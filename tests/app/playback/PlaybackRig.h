#pragma once
// A small model to play: parts placed by their bone position and rotation
// (which a normal animation starts from), keys where a test needs them, and
// the player's decoder over it.

#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoAnimePlayer.h"

struct PlaybackRig {
    PlaybackRig() { anime = pack.createAnime(u"Walk", true, false); }
    ~PlaybackRig() { MoAnimePlayer::instance()->change(nullptr); }

    MoPart* add(MoPart* parent, const UnicodeString& name, MoPartType type, float x = 0, float y = 0,
                float rotation = 0) {
        auto* part = new MoPart();
        part->name = name;
        part->type = type;
        part->bonePosition = MoVector2(x, y);
        part->boneRotation = rotation;
        pack.model->addPart(parent ? parent : root(), part, MoTreeInsertPosition::LastChild);
        return part;
    }
    MoPart* root() const { return pack.model->getRootPart(); }

    template <typename T>
    void key(MoPart* part, MoAttributeKind kind, T value) {
        MoPartAnime*& partAnime = anime->animes[part];
        if (!partAnime) partAnime = new MoPartAnime(anime, part);
        MoAttribute*& track = partAnime->attrKeyListDic_[kind];
        if (!track) track = new MoAttribute(kind, partAnime);
        auto* k = new MoKeyframe();
        k->time = 0;
        k->value = MoKeyValue::create(kind);
        k->value->set<T>(value);
        track->addKeyframe(k);
    }

    // Makes the animation the player's and evaluates frame 0.
    MoAnimeDecoder* play() {
        MoAnimePlayer::instance()->change(anime);
        decoder = MoAnimePlayer::instance()->decoder;
        decoder->update();
        return decoder;
    }
    MoPartState* state(const MoPart* part) const { return decoder->getPartState(part); }

    MoAnimePack pack;
    MoAnime* anime = nullptr;
    MoAnimeDecoder* decoder = nullptr;
};
