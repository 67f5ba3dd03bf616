#pragma once
// A key track: the keys of one attribute kind of one part in one animation,
// at most one per frame, owned and ordered by frame. It gives the value of
// the kind at any frame, falling back to the setup animation before its
// first key.

#include "app/foundation/MoAttributeKind.h"
#include "app/model/MoKeyEdits.h"
#include "app/model/MoKeyframeMap.h"
#include "app/model/MoModelMemory.h"
#include "app/serialization/MoProjectItem.h"

#include <cstdint>
#include <vector>

class MoAddKeyframesUndo;
class MoCellRef;
class MoColorBlendAnime;
class MoDeformAttr;
class MoEffectAttr;
class MoInstanceAttr;
class MoKeyframe;
class MoMoveKeyframesUndo;
class MoPartAnime;
class MoPartsColorAnime;
class MoRemoveKeyframesUndo;
class MoScaleTrackKeyPosUndo;
class MoShaderAnime;
class MoSignalAttr;
class MoUserData;
class MoVertexAnime;

class MoAttribute : public MoDataObject, public MoModelAllocated {
public:
    MoAttribute(MoAttributeKind kind_, MoPartAnime* partAnime_);
    // Duplicates every key; CELL keys register with the part animation the
    // source names at this moment.
    MoAttribute(const MoAttribute& other);
    MoAttribute& operator=(const MoAttribute&) = delete;
    ~MoAttribute() override;

    virtual UnicodeString ToString() const;
    virtual operator UnicodeString() const { return ToString(); }
    // The content of the track element: "tag" and one "key" per key.
    virtual bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    virtual bool load(MoXmlInputArchive& archive, unsigned int version);
    bool saveToArchive(MoXmlOutputArchive& archive, unsigned int version) const;
    bool loadFromArchive(MoXmlInputArchive& archive, unsigned int version);

    // Deletes every key, unregistering CELL keys from their cells.
    void initialize();
    // Takes the key; false (reported) when its frame is taken, and the
    // caller keeps it.
    bool addKeyframe(MoKeyframe* key);
    // False when no key is at the frame; otherwise the key leaves (and is
    // deleted when asked; else the caller takes it).
    bool removeKeyframe(int time, bool deleteKey);
    // Deletes the keys in the range (end -1: to the last; swapped when
    // below start), unregistering CELL keys.
    void removeKeyframesInRange(int start, int end);
    // Moves the keys at from or later by delta; a key landing on an
    // unmoved one replaces it.
    void shiftKeyframes(int from, int delta);

    MoKeyframe* firstKeyframe() const;
    MoKeyframe* lastKeyframe() const;
    MoKeyframe* findKeyframe(int time) const;
    MoKeyframe* findKeyframeAtOrBefore(int time) const;
    MoKeyframe* findPrevKeyframe(int time) const;
    MoKeyframe* findNextKeyframe(int time) const;
    int lastKeyTime() const;
    void getKeyframesInRange(std::vector<MoKeyframe*>* out, int start, int end) const;
    void getKeyTimesInRange(std::vector<int>* out, int start, int end) const;
    // A key from start up to the larger of the two frames.
    bool hasKeyframeInRange(int start, int end) const;

    // The value at the frame; the overload must match the kind's value type.
    bool* value(int time, bool* out) const;
    int* value(int time, int* out) const;
    float* value(int time, float* out) const;
    MoCellRef* value(int time, MoCellRef* out) const;
    MoPartsColorAnime* value(int time, MoPartsColorAnime* out) const;
    MoColorBlendAnime* value(int time, MoColorBlendAnime* out) const;
    MoShaderAnime* value(int time, MoShaderAnime* out) const;
    MoVertexAnime* value(int time, MoVertexAnime* out) const;
    MoUserData* value(int time, MoUserData* out) const;
    MoSignalAttr* value(int time, MoSignalAttr* out) const;
    MoInstanceAttr* value(int time, MoInstanceAttr* out) const;
    MoEffectAttr* value(int time, MoEffectAttr* out) const;
    MoDeformAttr* value(int time, MoDeformAttr* out) const;

    // A new key (not added) at a free frame with the track's value there and
    // the type of the key before it; null when the frame has a key.
    MoKeyframe* createInterpolatedKeyframe(MoAttributeKind kind, int time) const;

    // Undo records of the key edits; the caller owns each.
    static MoAddKeyframesUndo* createAddKeyframesUndo(MoAttribute* target, const std::vector<MoKeyframe*>& keys);
    static MoRemoveKeyframesUndo* createRemoveKeyframesUndo(MoAttribute* target, const std::vector<int>* times);
    static MoRemoveKeyframesUndo* createRemoveKeyframesUndo(MoAttribute* target, int time);
    static MoRemoveKeyframesUndo* createRemoveKeyframesUndo(MoAttribute* target, int startTime, int endTime);
    static MoMoveKeyframesUndo* createMoveKeyframesUndo(MoAttribute* target, const std::vector<int>* times, int delta);
    static MoMoveKeyframesUndo* createMoveKeyframesUndo(MoAttribute* target, int time, int delta);
    static MoScaleTrackKeyPosUndo* createScaleKeyPosUndo(MoAttribute* target, int oldLength, int newLength,
                                                         std::vector<MoKeyframe*>* droppedOut);

    MoKeyField<MoAttributeKind> kind;   // writes note themselves (MoKeyEdits)
    MoPartAnime* partAnime;   // owner, not owned
    MoKeyframeMap keyframeDic_;   // owned

    // The track being written or read.
    static MoAttribute* currentSerializing;

private:
    // The setup animation's key the value falls back to, or null.
    const MoKeyframe* setupKeyframe() const;
    template <typename T>
    T* valueAt(int time, T* out) const;
    // Registers (or unregisters) the cell of a CELL key with the owner.
    void registerCell(const MoKeyframe* key, bool add) const;
    MoKeyframeMap::const_iterator rangeEnd(int start, int end) const;
};
