#pragma once
// A key: the value of one attribute kind of one part at one frame, and how
// the value moves on from there to the next key.

#include "app/model/MoCurve.h"
#include "app/model/MoKeyEdits.h"
#include "app/model/MoModelMemory.h"
#include "app/foundation/MoEnums.h"
#include "app/serialization/MoProjectItem.h"

#include <cstdint>

class MoAttribute;
class MoChangeKeyframeUndo;
class MoKeyValue;

struct MoXmlFoundChild;

class MoKeyframe : public MoDataObject, public MoModelAllocated {
public:
    MoKeyframe() { classId = MoClassId::keyframe; }
    MoKeyframe(const MoKeyframe&) = delete;
    ~MoKeyframe() override;

    // A copy the caller owns, with a copy of the value.
    virtual MoKeyframe* duplicate() const;
    virtual UnicodeString ToString() const;
    virtual operator UnicodeString() const { return ToString(); }
    // The key element: "time", "ipType" (when not none), "curve" (hermite
    // and bezier) and "value". Reading takes the kind from the track being
    // read (MoAttribute::currentSerializing).
    virtual bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    // Reading walks the key element's attributes and children once.
    virtual bool load(MoXmlInputArchive& archive, unsigned int version);

    // Copies time, type and curve, then the value into this key's holder;
    // values of different types (or a missing one) are reported and left.
    MoKeyframe& operator=(const MoKeyframe& other);

    // Handles for the key's type from the curve preferences.
    void SetDefaultCurveParameter();

    // The undo record that replaces the whole content of target (a key of
    // track) by that of source, which has the same frame.
    static MoChangeKeyframeUndo* createChangeUndo(MoAttribute* track, MoKeyframe* target, const MoKeyframe* source);

    // Evaluation reads time, type and value of every key around the frame
    // on every frame, the curve only for curved types: the three share a
    // cache line. Writes to them note themselves (MoKeyEdits), for the
    // copies evaluation keeps; the curve counts only for curved types,
    // which those copies leave to the key.
    MoKeyField<std::int32_t> time = 0;
    MoKeyField<MoInterpolationType> ipType = MoInterpolationType::none;
    MoKeyField<MoKeyValue*> value = nullptr;   // owned
    MoCurve curve;

    // The key being written or read.
    static MoKeyframe* currentSerializing;

private:
    // A new value of the track's kind, read from the found "value" child.
    bool loadValue(MoXmlInputArchive& archive, MoXmlFoundChild valueElement);
};
