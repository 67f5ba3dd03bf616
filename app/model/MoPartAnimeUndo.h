#pragma once
// The undo commands of key edits on one part animation. Two leaves change
// one key track and, with it, the part animation's map of tracks; four
// composites own a list of inner commands and apply them as one step. The
// part animation's factories (MoPartAnime::create...Undo) fill them.

#include "app/editing/MoUndoCommand.h"
#include "app/model/MoAttributeKind.h"

#include <deque>
#include <memory>
#include <set>
#include <vector>

class MoAttribute;
class MoKeyframe;
class MoPartAnime;

// Adds one key to the track of a kind; a track the factory made is in the
// part animation from the start and belongs to the command while it is not
// performed.
class MoAddKeyframeUndo : public MoUndoCommand {
public:
    ~MoAddKeyframeUndo() override;
    void onPerform() override;
    void onRevert() override;
    void onUpdate() override;

    MoPartAnime* partAnime_ = nullptr;
    MoAttributeKind attr_ = MoAttributeKind::invalid;
    MoKeyframe* key = nullptr;
    bool createdTrack = false;
    std::unique_ptr<MoUndoCommand> addUndo;
    MoAttribute* track = nullptr;
};

// Removes the keys of one kind in a frame range; a track left without keys
// leaves the part animation and belongs to the command while performed.
class MoRemoveKeyListUndo : public MoUndoCommand {
public:
    ~MoRemoveKeyListUndo() override;
    void onPerform() override;
    void onRevert() override;
    void onUpdate() override;

    MoPartAnime* partAnime_ = nullptr;
    MoAttributeKind attr_ = MoAttributeKind::invalid;
    MoAttribute* list_ = nullptr;
    MoAttribute* removedList = nullptr;
    std::unique_ptr<MoUndoCommand> removeUndo;
};

// Inner commands performed and reverted first to last (they touch
// different tracks).
class MoPartAnimeCompositeUndo : public MoUndoCommand {
public:
    void onPerform() override;
    void onRevert() override;

    MoPartAnime* partAnime_ = nullptr;
    std::vector<std::unique_ptr<MoUndoCommand>> innerUndos;
};

class MoPartAnimeScaleKeyPosUndo : public MoPartAnimeCompositeUndo {};

class MoPartAnimeOptimizeKeyUndo : public MoPartAnimeCompositeUndo {
public:
    std::set<MoAttributeKind> kinds;
    int start = 0;
    int end = -1;
};

class MoRemoveKeyRangeUndo : public MoPartAnimeCompositeUndo {};

class MoSetDefaultKeysUndo : public MoPartAnimeCompositeUndo {
public:
    void onUpdate() override;

    int frame = 0;
    std::deque<MoAttributeKind> kinds;
};
