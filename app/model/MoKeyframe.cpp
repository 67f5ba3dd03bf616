/*
 * Copies, prints, saves and loads one key, which owns a polymorphic value holder. The key element
 * does not name its attribute kind, so load depends on MoAttribute::currentSerializing pointing at
 * the track beforehand; loadValue turns that kind into a fresh holder and lets it read the "value"
 * child. Time, type and curve are read before the value, because loadValue may still reset the
 * type.
 */
#include "app/model/MoKeyframe.h"

#include "app/foundation/MoAssert.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoPreferences.h"
#include "app/foundation/MoScopedValue.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoAttributeTraits.h"
#include "app/model/MoInterpolation.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoSerializingInstance.h"
#include "app/serialization/MoValueTextForms.h"
#include "platform/rtl/SysUtils.h"

MoKeyframe* MoKeyframe::currentSerializing = nullptr;

namespace {

// Element and attribute names, made once: a key is read per keyframe.
const UnicodeString kTime(u"time");
const UnicodeString kIpType(u"ipType");
const UnicodeString kCurve(u"curve");

} // namespace

MoKeyframe::~MoKeyframe() {
    delete value.get();
    // Deleting the holder writes none of the key's own fields, so the change is noted here by
    // hand.
    MoKeyEdits::note();
}

MoKeyframe* MoKeyframe::duplicate() const {
    auto* copy = new MoKeyframe();
    copy->time = time;
    copy->ipType = ipType;
    copy->curve = curve;
    copy->value = value ? value->duplicate() : nullptr;
    return copy;
}

UnicodeString MoKeyframe::ToString() const {
    UnicodeString text = u"time: " + IntToStr(time) + u" ipType: " + enumToName(ipType) + u" ";
    if (isCurveInterpolation(ipType)) text += u"curve: " + curve.ToString() + u" ";
    return text + u"value: " + (value ? value->ToString() : UnicodeString(u"null")) + u"\n";
}

MoKeyframe& MoKeyframe::operator=(const MoKeyframe& other) {
    time = other.time;
    ipType = other.ipType;
    curve = other.curve;
    // True when exactly one side has a holder; with none on either side no branch applies. This
    // key's holder stays in place and only takes new contents, so pointers to it remain valid.
    if (!value != !other.value) {
        assertFailed(u"value && r.value");
    } else if (value && value->valueType != other.value->valueType) {
        assertFailed(u"value->valueType == r.value->valueType");
    } else if (value) {
        *value = *other.value;
    }
    return *this;
}

// The type must be set first, as it decides the handles: with a preference of 5 frames a curved
// key gets startT 5 and endT -5, both at value 0, while another type gets all zeros.
void MoKeyframe::SetDefaultCurveParameter() {
    curve.startT = curve.startV = curve.endT = curve.endV = 0.0f;
    curve.syncStartEnd = true;
    if (isCurveInterpolation(ipType)) {
        curve.startT = static_cast<float>(MoPreferredCurveHandleFrames());
        curve.endT = -curve.startT;
        curve.syncStartEnd = MoPreferredCurveHandlesSynced();
    }
}

bool MoKeyframe::save(MoXmlOutputArchive& archive, unsigned int) const {
    MoScopedValue<MoKeyframe*> serializing(&currentSerializing, const_cast<MoKeyframe*>(this));
    std::int32_t savedTime = time;
    archive.save(makeXmlNameValue(kTime, savedTime, true));
    // None is left out of the file; load relies on this by reading a missing attribute as none.
    if (ipType != MoInterpolationType::none) {
        MoInterpolationType type = ipType;
        serializeEnumByNameOrDefault(archive, kIpType, &type, true, MoInterpolationType::none);
    }
    if (isCurveInterpolation(ipType)) archive.save(makeXmlNameValue(kCurve, curve));
    if (value) value->save(archive, 0);
    return true;
}

// Every key of a document goes through here: the items are found in one
// walk over the element instead of one search per name.
bool MoKeyframe::load(MoXmlInputArchive& archive, unsigned int) {
    MoScopedValue<MoKeyframe*> serializing(&currentSerializing, this);
    const char* attributes[2];
    // The arrays are filled in the order of the names given here, which must match the names save
    // writes.
    archive.findAttributes({"time", "ipType"}, attributes);
    MoXmlFoundChild children[2];
    archive.findChildren({"curve", "value"}, children);
    std::int32_t loadedTime = time;
    MoXmlInputArchive::loadFoundAttribute(attributes[0], loadedTime);
    time = loadedTime;
    MoInterpolationType loadedType = MoInterpolationType::none;
    if (attributes[1]) MoEnumFromUtf8OrDefault(&loadedType, attributes[1], MoInterpolationType::none);
    ipType = loadedType;
    // Without a curved type or a curve child the key keeps the curve it had.
    if (isCurveInterpolation(ipType) && children[0]) archive.loadFoundObject(children[0], curve);
    return loadValue(archive, children[1]);
}

bool MoKeyframe::loadValue(MoXmlInputArchive& archive, MoXmlFoundChild valueElement) {
    const MoAttribute* track = MoAttribute::currentSerializing;
    const MoAttributeKind kind = track ? track->kind.get() : MoAttributeKind::invalid;
    // Looked up once for both questions; a kind out of range is reported
    // at each of the two.
    const MoAttributeTraits& traits = MoAttributeTraitsTable::get(kind);
    const bool inRange = kind >= MoAttributeKind(0) && kind < MoAttributeKind::num;
    delete value.get();
    value = MoKeyValue::create(traits);
    // A kind without a valid value type leaves the key with a null value and fails the load.
    if (!value) return false;

    if (ipType != MoInterpolationType::none &&
        !(inRange ? traits : MoAttributeTraitsTable::get(kind)).interpolatable) {
        // A type the kind cannot use becomes none instead of failing the load. The pack is marked
        // modified because the key in memory now differs from its file.
        ipType = MoInterpolationType::none;
        const MoSerializingInstance& where = MoGetSerializingInstance();
        MoLogId_(MoLogLevel::warning, u"UnexpectedIpTypeForAttrFound",
                 {where.animePackFilePath(), where.animeName(), where.partName(), where.attrName(), where.time()});
        if (where.animePack) where.animePack->setModifiedOnLoad();
    }
    return value->loadFound(archive, valueElement);
}
