#pragma once
// Undo records of key edits on one part animation. Two leaves change one
// key track and, with it, the part animation's map of tracks; the
// composites own a list of inner records and drive them first to last in
// both directions. The part animation's factories decide the contents.

#include "app/undo/MoUndoCommand.h"
#include "app/foundation/MoAttributeKind.h"
#include "app/model/MoAttributeUndo.h"

#include <utility>
#include <vector>

class MoAttribute;
class MoKeyframe;
class MoPartAnime;

// Adds one key to the track of a kind. Without a track, the constructor
// makes one and enters it into the part animation at once; the record owns
// that track while not performed.
class MoAddKeyframeUndo : public MoUndoCommand {
public:
    MoAddKeyframeUndo(MoPartAnime* partAnime, MoAttributeKind attr, MoKeyframe* key);
    ~MoAddKeyframeUndo() override;
    void onPerform() override;
    void onRevert() override;
    void onUpdate() override;

    MoPartAnime* partAnime_;
    MoAttributeKind attr_;
    MoKeyframe* key;
    bool createdTrack = false;
    MoUndoCommand* addUndo = nullptr;   // owned
    MoAttribute* track = nullptr;
};

// Removes the keys of a kind in a frame range; a track left without keys
// leaves the part animation and is owned by the record while performed.
class MoRemoveKeyListUndo : public MoUndoCommand {
public:
    // The kind must have a track.
    MoRemoveKeyListUndo(MoPartAnime* partAnime, MoAttributeKind attr, int startTime, int endTime);
    ~MoRemoveKeyListUndo() override;
    void onPerform() override;
    void onRevert() override;
    void onUpdate() override;

    MoPartAnime* partAnime_;
    MoAttributeKind attr_;
    MoAttribute* list_ = nullptr;
    MoAttribute* removedList = nullptr;
    MoUndoCommand* removeUndo = nullptr;   // owned
};

// Owns its inner records whatever its state.
class MoPartAnimeCompositeUndo : public MoUndoCommand {
public:
    explicit MoPartAnimeCompositeUndo(MoPartAnime* partAnime) : partAnime_(partAnime) {}
    ~MoPartAnimeCompositeUndo() override;
    void onPerform() override;
    void onRevert() override;
    // Takes ownership.
    void add(MoUndoCommand* inner) { innerUndos.push_back(inner); }

    MoPartAnime* partAnime_;
    std::vector<MoUndoCommand*> innerUndos;
};

// One scale record per track, in kind order.
class MoPartAnimeScaleKeyPosUndo : public MoPartAnimeCompositeUndo {
public:
    using MoPartAnimeCompositeUndo::MoPartAnimeCompositeUndo;
};

// One removal per examined track.
class MoPartAnimeOptimizeKeyUndo : public MoPartAnimeCompositeUndo {
public:
    MoPartAnimeOptimizeKeyUndo(MoPartAnime* partAnime, const MoKeyOptimizerParams& params_, int start_, int end_)
        : MoPartAnimeCompositeUndo(partAnime), params(params_), start(start_), end(end_) {}

    MoKeyOptimizerParams params;
    int start;
    int end;
};

// One MoRemoveKeyListUndo per track with a key in the range, in kind order.
class MoRemoveKeyRangeUndo : public MoPartAnimeCompositeUndo {
public:
    MoRemoveKeyRangeUndo(MoPartAnime* partAnime, int startTime, int endTime);
};

// One MoAddKeyframeUndo per default key set at the frame.
class MoSetDefaultKeysUndo : public MoPartAnimeCompositeUndo {
public:
    MoSetDefaultKeysUndo(MoPartAnime* partAnime, int frame_, std::vector<MoAttributeKind> kinds_)
        : MoPartAnimeCompositeUndo(partAnime), frame(frame_), kinds(std::move(kinds_)) {}
    void onUpdate() override;
    // Takes ownership.
    void addKeyUndo(MoAddKeyframeUndo* inner) {
        add(inner);
        addKeyUndos.push_back(inner);
    }

    int frame;
    std::vector<MoAttributeKind> kinds;
    std::vector<MoAddKeyframeUndo*> addKeyUndos;   // the inner records, not owned twice
};
