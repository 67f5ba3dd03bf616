#include "app/model/MoSerializingInstance.h"

#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/serialization/MoEnumLabels.h"

namespace {

const UnicodeString kUnknown(u"???");

} // namespace

UnicodeString MoSerializingInstance::animePackFilePath() const { return animePack ? animePack->path : kUnknown; }

UnicodeString MoSerializingInstance::animeName() const { return anime ? anime->name : kUnknown; }

UnicodeString MoSerializingInstance::partName() const {
    const MoPart* named = partAnime ? partAnime->part : part;
    return named ? named->name : kUnknown;
}

UnicodeString MoSerializingInstance::attrName() const {
    if (attributeKind == MoAttributeKind::invalid) return kUnknown;
    return enumDisplayName(attributeKind);
}

int MoSerializingInstance::time() const { return keyframe ? keyframe->time.get() : -1; }

MoSerializingInstance& MoGetSerializingInstance() {
    static MoSerializingInstance instance;
    instance.animePack = MoAnimePack::currentSerializing;
    instance.part = MoPart::currentSerializing;
    instance.anime = MoAnime::currentSerializing;
    instance.partAnime = MoPartAnime::currentSerializing;
    instance.keyframe = MoKeyframe::currentSerializing;
    instance.attributeKind =
        MoAttribute::currentSerializing ? MoAttribute::currentSerializing->kind.get() : MoAttributeKind::invalid;
    return instance;
}
