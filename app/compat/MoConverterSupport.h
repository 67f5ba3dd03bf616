#pragma once
// What the converter's steps share: location texts, key values to hand to
// the key edits, and the pack edits are recorded on.

#include "app/foundation/MoAttributeKind.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoLocationString.h"
#include "app/model/MoPartAnime.h"
#include "app/settings/MoCompatibilitySettings.h"

namespace mo_converter {

// "attr=TAG:" and "frame=N:", to append to a part animation's location.
inline UnicodeString attrLocation(MoAttributeKind kind) {
    return MoMakeAttrLocationString(kind, nullptr, nullptr, nullptr, nullptr);
}
inline UnicodeString frameLocation(int frame) {
    return MoMakeKeyframeLocationString(frame, MoAttributeKind::invalid, nullptr, nullptr, nullptr, nullptr);
}

// A key value holding v, for addKeyframe and the change records (which copy it).
template <typename T>
class KeyValue {
public:
    explicit KeyValue(const T& v) : held_(v) { held_.init_(); }
    const MoKeyValue* get() const { return &held_; }

private:
    MoKeyValueOf<T> held_;
};

// The pack that owns the part animation's animation, else the run's pack.
inline MoAnimePack* packOf(const MoPartAnime* partAnime) {
    if (partAnime && partAnime->animation && partAnime->animation->animePack)
        return partAnime->animation->animePack;
    return gDeprecatedFeaturesConverterRun.animePack;
}

template <typename T>
T valueAt(const MoAttribute* track, int frame) {
    T value{};
    track->value(frame, &value);
    return value;
}

} // namespace mo_converter
