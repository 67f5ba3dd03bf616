/*
 * Takes a snapshot of the objects being read or written from the classes' static pointers and
 * turns it into texts. The snapshot is one shared record that holds plain pointers, so its texts
 * must be taken while those objects still exist.
 */
#include "app/model/MoSerializingInstance.h"

#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/serialization/MoEnumLabels.h"

namespace {

const UnicodeString kUnknownKind(u"???");

} // namespace

UnicodeString MoSerializingInstance::animePackFilePath() const { return animePack ? animePack->path : kUnknownKind; }

UnicodeString MoSerializingInstance::animeName() const { return anime ? anime->name : kUnknownKind; }

UnicodeString MoSerializingInstance::partName() const {
    const MoPart* named = partAnime ? partAnime->part : part;
    return named ? named->name : kUnknownKind;
}

UnicodeString MoSerializingInstance::attrName() const {
    if (attributeKind == MoAttributeKind::invalid) return kUnknownKind;
    return enumDisplayName(attributeKind);
}

int MoSerializingInstance::time() const { return keyframe ? keyframe->time.get() : -1; }

MoSerializingInstance& MoGetSerializingInstance() {
    // Callers get the same object each time, so a reference kept from an earlier call shows the
    // new values after the next one.
    static MoSerializingInstance instance;
    instance.animePack = MoAnimePack::currentSerializing;
    instance.part = MoPart::currentSerializing;
    instance.anime = MoAnime::currentSerializing;
    instance.partAnime = MoPartAnime::currentSerializing;
    instance.keyframe = MoKeyframe::currentSerializing;
    // The kind is stored instead of the attribute pointer, with invalid standing for no attribute.
    instance.attributeKind =
        MoAttribute::currentSerializing ? MoAttribute::currentSerializing->kind.get() : MoAttributeKind::invalid;
    return instance;
}
