#pragma once
// Helpers of the model tests: a recorder of log lines, and a small animation
// pack (a setup and a normal animation of one part) to put tracks in.

#include "app/foundation/MoLogCapture.h"
#include "tests/app/foundation/MoLogRecorder.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

// A value of the kind holding v.
template <typename V>
std::unique_ptr<MoKeyValue> moKeyValueHolder(MoAttributeKind kind, V v) {
    std::unique_ptr<MoKeyValue> value(MoKeyValue::create(kind));
    value->set(v);
    return value;
}

// A key of the kind's value type at the frame.
template <typename T>
MoKeyframe* moMakeKey(MoAttributeKind kind, int time, T value,
                      MoInterpolationType type = MoInterpolationType::linear) {
    auto* key = new MoKeyframe();
    key->time = time;
    key->ipType = type;
    key->value = MoKeyValue::create(kind);
    key->value->set<T>(value);
    return key;
}

// An animation pack with a setup animation ("Setup") and a normal one
// ("Walk", 20 frames), each animating the one part.
struct MoTestScene {
    MoTestScene() {
        part.name = u"body";
        setup = addAnime(u"Setup", true);
        walk = addAnime(u"Walk", false);
        walk->settings.frameCount = 20;
    }
    MoAnime* addAnime(const UnicodeString& name, bool isSetup) {
        auto* anime = new MoAnime();
        anime->name = name;
        anime->isSetup = isSetup;
        anime->animePack = &pack;
        anime->animes[&part] = new MoPartAnime(anime, &part);
        pack.animes_[name] = anime;
        return anime;
    }
    // The track of the kind in the animation, made when missing.
    MoAttribute* track(MoAnime* anime, MoAttributeKind kind) {
        MoPartAnime* partAnime = anime->anime(&part);
        MoAttribute*& t = partAnime->attrKeyListDic_[kind];
        if (!t) t = new MoAttribute(kind, partAnime);
        return t;
    }

    MoPart part;
    MoAnimePack pack;
    MoAnime* setup;
    MoAnime* walk;
};
