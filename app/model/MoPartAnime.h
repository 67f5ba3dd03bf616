#pragma once
// The animation of one part inside one animation: one key track per
// animated attribute kind, owned, in kind order. Edits either build an undo
// record and execute it on the animation's pack (undo recording on, and a
// pack to record on) or change the tracks directly (loading, conversion,
// records' own steps, a part animation of no pack).

#include "app/foundation/MoAttributeKind.h"
#include "app/foundation/MoEnums.h"
#include "app/model/MoModelMemory.h"
#include "app/model/MoTrackTable.h"
#include "app/serialization/MoProjectItem.h"

#include <deque>
#include <map>
#include <set>
#include <vector>

class MoAnime;
class MoAttribute;
class MoCellMap;
class MoKeyframe;
class MoKeyframeEntry;
class MoKeyOptimizerParams;
class MoKeyValue;
class MoPart;
class MoAddKeyframeUndo;
class MoPartAnimeOptimizeKeyUndo;
class MoPartAnimeScaleKeyPosUndo;
class MoRemoveKeyListUndo;
class MoRemoveKeyRangeUndo;
class MoSetDefaultKeysUndo;
class MoUndoCommand;

class MoPartAnime : public MoDataObject, public MoModelAllocated {
public:
    // Sees every key createKeyframe makes before anyone else does.
    class OnCreateKeyHander {
    public:
        virtual ~OnCreateKeyHander() = default;
        virtual void operator()(MoPartAnime* partAnime, MoAttributeKind kind, MoKeyframe* key) = 0;
    };

    MoPartAnime() { classId = MoClassId::partAnime; }
    MoPartAnime(MoAnime* animation_, MoPart* part_) : MoPartAnime() {
        animation = animation_;
        part = part_;
    }
    // A deep copy for the animation and part (the source's part when null);
    // the copied tracks name this part animation as their owner.
    MoPartAnime(const MoPartAnime& src, MoAnime* animation_, MoPart* part_);
    MoPartAnime(const MoPartAnime&) = delete;
    MoPartAnime& operator=(const MoPartAnime&) = delete;
    ~MoPartAnime() override { clear(); }

    virtual UnicodeString ToString() const;
    virtual operator UnicodeString() const { return ToString(); }
    // The content of the element that holds the part animation: "partName"
    // and "attributes" with one "attribute" per track.
    virtual bool save(MoXmlOutputArchive& archive, unsigned int version) const {
        return saveToArchive(archive, version);
    }
    virtual bool load(MoXmlInputArchive& archive, unsigned int version) { return loadFromArchive(archive, version); }
    bool saveToArchive(MoXmlOutputArchive& archive, unsigned int version) const;
    bool loadFromArchive(MoXmlInputArchive& archive, unsigned int version);

    // Deletes every track with its keys.
    void clear();

    // Null when the kind has no track; a kind outside 0..46 is reported.
    MoAttribute* getAttribute(MoAttributeKind kind) const;
    bool hasAttribute(MoAttributeKind kind) const { return getAttribute(kind) != nullptr; }
    MoKeyframe* keyframe(MoAttributeKind kind, int time) const;
    // The number of tracks with a key exactly at the frame; with out, one
    // entry per such key in kind order.
    int collectKeyframesAt(int time, std::vector<MoKeyframeEntry>* out) const;
    // Over all tracks; -1 when none.
    int findKeyframeAtOrBefore(int time) const;
    int findNextKeyframe(int time) const;
    int lastKeyTime() const;

    // A new key the caller owns, with the track's value at the frame (or the
    // kind's default); null when the frame already holds a key of the kind.
    MoKeyframe* createKeyframe(MoAttributeKind kind, int time) const;
    void addKeyframe(MoAttributeKind kind, MoKeyframe* key);
    // Null, adding nothing, when the frame holds a key of the kind.
    MoKeyframe* addKeyframe(MoAttributeKind kind, int time, const MoKeyValue* value);
    MoKeyframe* ensureKeyframe(MoAttributeKind kind, int time);
    // Removes the keys from start to end (end <= start: the key at start).
    // Returns the track, or null when nothing was there or the track went.
    MoAttribute* removeKeyframes(MoAttributeKind kind, int start, int end);
    void removeKeyframesInRange(int start, int end);
    void removeKeyframesAt(int time);
    // Removes the whole track of the kind.
    void removeAllKeyframes(MoAttributeKind kind);
    void shiftAttributeKeyframes(MoAttributeKind kind, int from, int delta);
    void shiftKeyframes(int from, int delta);
    // The project's default kinds that the part type offers, at the frame.
    void setDefaultKeys(int time, MoPartType type);

    // The cell maps of the CELL keys (duplicates kept) and the map ids of
    // CELL keys whose cell is gone.
    void collectReferencedCellMaps(std::vector<MoCellMap*>* maps, std::set<int>* missingMapIds) const;
    // Fits the deform keys of a mesh part to its setup cell's mesh; true
    // when a key changed.
    bool fixToData();

    // Undo records; the caller owns each.
    static MoAddKeyframeUndo* createAddKeyframeUndo(MoPartAnime* partAnime, MoAttributeKind kind,
                                                             MoKeyframe* key);
    static MoRemoveKeyListUndo* createRemoveKeyframesUndo(MoPartAnime* partAnime, MoAttributeKind kind, int start,
                                                          int end);
    static MoRemoveKeyRangeUndo* createRemoveKeyframesInRangeUndo(MoPartAnime* partAnime, int start, int end);
    // kinds null: the project's defaults for the part type.
    static MoSetDefaultKeysUndo* createSetDefaultKeysUndo(MoPartAnime* partAnime, MoPartType type, int time,
                                                          const std::deque<MoAttributeKind>* kinds);
    // A key equal to the one before it in value and interpolation (and,
    // when it interpolates, to the one after it, if any) changes nothing.
    // Curve keys and keys without a previous key are never redundant.
    static bool isRedundantKey(const MoKeyframe* key, const MoKeyframe* previous, const MoKeyframe* next);
    static MoPartAnimeOptimizeKeyUndo* createOptimizeKeyUndo(MoPartAnime* partAnime,
                                                             const MoKeyOptimizerParams& params, int start, int end);
    static MoPartAnimeScaleKeyPosUndo* createScaleKeyPosUndo(
        MoPartAnime* partAnime, int oldLength, int newLength,
        std::map<MoAttributeKind, std::vector<MoKeyframe*>>* droppedOut);

    MoAnime* animation = nullptr;   // not owned
    MoPart* part = nullptr;         // not owned
    MoTrackTable attrKeyListDic_;   // owned

    static OnCreateKeyHander* onCreateKey;
    // The part animation being written or read.
    static MoPartAnime* currentSerializing;

private:
    // Whether edits go through a record: recording is on and the animation
    // belongs to a pack that can keep it.
    bool recordsUndo() const;
    // Executes the record on the animation's pack.
    void execute(MoUndoCommand* command) const;
};

// The kinds of the project's default list that a part of the type offers.
std::deque<MoAttributeKind> MoDefaultKeyKinds(MoPartType type);
