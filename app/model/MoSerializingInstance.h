#pragma once
// What is being written or read at this moment, for wording load errors. It
// is filled from the classes' currentSerializing pointers on every call of
// MoGetSerializingInstance.

#include "app/foundation/MoAttributeKind.h"
#include "platform/rtl/UnicodeString.h"

class MoAnime;
class MoAnimePack;
class MoKeyframe;
class MoPart;
class MoPartAnime;

struct MoSerializingInstance {
    MoAnimePack* animePack = nullptr;
    MoPart* part = nullptr;
    MoAnime* anime = nullptr;
    MoPartAnime* partAnime = nullptr;
    MoKeyframe* keyframe = nullptr;
    MoAttributeKind attributeKind = MoAttributeKind::invalid;

    // Each "???" (time -1) when its source is missing.
    UnicodeString animePackFilePath() const;
    UnicodeString animeName() const;
    // The part of the part animation, or else the part being read.
    UnicodeString partName() const;
    UnicodeString attrName() const;
    int time() const;
};

MoSerializingInstance& MoGetSerializingInstance();
