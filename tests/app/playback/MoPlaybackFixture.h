#pragma once
// A small animation pack to evaluate: a setup animation and "Walk" (frames
// 0..19), parts added under the root, keys set per animation, and undo
// recording off so that the model is edited directly.

#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/undo/MoUndoRecording.h"

#include <memory>

struct MoPlaybackScene {
    MoPlaybackScene() {
        setup = pack.createAnime(u"Setup", true, true);
        walk = pack.createAnime(u"Walk", true, false);
        walk->settings.frameCount = 20;
        walk->settings.endFrame = 19;
    }

    MoPart* root() const { return pack.model->rootPart; }
    // A part of the type under the parent (the root when null), shown: it
    // gets a HIDE key at frame 0 in the setup animation.
    MoPart* addPart(const char16_t* name, MoPartType type = MoPartType::normal, MoPart* parent = nullptr) {
        auto* part = new MoPart();
        part->name = name;
        part->type = type;
        pack.model->addPart(parent, part, -1);
        key(setup, part, MoAttributeKind::HIDE, 0, false, MoInterpolationType::none);
        return part;
    }
    template <typename T>
    MoKeyframe* key(MoAnime* anime, MoPart* part, MoAttributeKind kind, int time, T value,
                    MoInterpolationType type = MoInterpolationType::linear) {
        MoPartAnime* partAnime = anime->getOrCreatePartAnime(part, -1);
        auto* k = new MoKeyframe();
        k->time = time;
        k->ipType = type;
        k->value = MoKeyValue::create(kind);
        k->value->set<T>(value);
        MoAttribute*& track = partAnime->attrKeyListDic_[kind];
        if (!track) track = new MoAttribute(kind, partAnime);
        track->addKeyframe(k);
        return k;
    }
    // An empty track of the kind.
    MoAttribute* track(MoAnime* anime, MoPart* part, MoAttributeKind kind) {
        MoPartAnime* partAnime = anime->getOrCreatePartAnime(part, -1);
        MoAttribute*& t = partAnime->attrKeyListDic_[kind];
        if (!t) t = new MoAttribute(kind, partAnime);
        return t;
    }
    // A decoder of the animation at the frame, updated once.
    std::unique_ptr<MoAnimeDecoder> decode(MoAnime* anime, float frame) {
        auto decoder = std::make_unique<MoAnimeDecoder>();
        decoder->initialize(anime);
        decoder->currentFrame = frame;
        decoder->update();
        return decoder;
    }

    MoUndoRecordingGuard recording;   // before the pack: it goes after it
    MoAnimePack pack;
    MoAnime* setup;
    MoAnime* walk;
};
