#pragma once
// One key paste: the frames it opens, the keys it replaces, removes and
// adds, and the part animations it creates, decided when it is built.

#include "app/undo/MoUndoCommand.h"

#include <memory>
#include <set>
#include <utility>
#include <vector>

class MoAnime;
class MoInsertFramesUndo;
class MoKeyClipboardData;
class MoKeyframe;
class MoKeyframeEntry;

class MoPasteKeysUndo : public MoUndoCommand {
public:
    // Sees every key the paste writes before its record is built.
    class Handler {
    public:
        virtual ~Handler() = default;
        virtual void onCreateKey(MoKeyframe* key) = 0;
    };

    // The keys go into the animation from the frame on: the payload's line
    // keys into part, its part rows into the rows from part down.
    MoPasteKeysUndo(const MoKeyClipboardData& payload, MoAnime* animation, bool insert, MoPart* part, int frame,
                    Handler* handler);
    ~MoPasteKeysUndo() override;
    void onPerform() override;
    void onRevert() override;
    void onUpdate() override;

    // Builds the records for one receiving part; true when the part has (or
    // receives) a part animation.
    bool storeKeys(MoPart* part, const std::vector<MoKeyframeEntry>& entries);

    bool insertMode;
    int frame;
    std::unique_ptr<MoInsertFramesUndo> insertFramesRecord;
    std::vector<MoUndoCommand*> keyChangeRecords;   // owned
    std::vector<MoUndoCommand*> keyAddRecords;      // owned
    std::vector<MoUndoCommand*> partAnimeRecords;   // owned
    std::vector<MoPart*> destinationParts;
    MoAnime* animation;
    MoPart* selectionPart;
    std::set<std::pair<MoPart*, int>> selectedPartKeys;
    std::set<std::pair<MoAttributeKind, int>> selectedAttributeKeys;
    bool pastesRows;
    bool copyFoldedKeyframes;
    bool copyNotFoldedKeyframes;
    Handler* handler;
};

// Gives every pasted key interpolation none (pastes into a setup animation).
MoPasteKeysUndo::Handler* MoPasteKeyToSetupHandler();
