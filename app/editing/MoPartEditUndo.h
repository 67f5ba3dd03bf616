#pragma once
// Undo commands of part-tree edits: deleting, moving (re-parenting),
// pasting and duplicating parts and replacing a part's settings. Each
// stores at creation what it needs to perform and revert any number of
// times, and owns the parts and part animations that are outside the model
// while it is in the state that keeps them out.

#include "app/selection/MoFrameControlSelection.h"
#include "app/serialization/MoTreeNode.h"
#include "app/undo/MoUndoCommand.h"

#include <map>
#include <memory>
#include <vector>

class MoAnime;
class MoAnimeDecoder;
class MoAttribute;
class MoModel;
class MoPart;
class MoPartAnime;
class MoPartAnimeClipboardData;

// Where a part sat: its parent and the sibling before it (null for a first child).
struct PartLink {
    MoPart* part = nullptr;
    MoPart* parent = nullptr;
    MoPart* prevSibling = nullptr;
};

// A part animation and the animation that held it.
struct PartAnime {
    MoPartAnime* partAnime = nullptr;
    MoAnime* anime = nullptr;
};

// Told which copy a paste or duplicate made from which source.
class MoPartUndoHandler {
public:
    virtual ~MoPartUndoHandler() = default;
    virtual void onDuplicated(MoPart* newPart, MoPart* sourcePart, MoPartAnime* newPartAnime,
                              MoPartAnime* sourcePartAnime) {}
};

class MoDeletePartsUndo : public MoUndoCommand {
public:
    // parts: the parts with all their descendants in depth-first order.
    MoDeletePartsUndo(const std::vector<MoPart*>& parts, MoAnime* anime);
    ~MoDeletePartsUndo() override;
    void onPerform() override;
    void onRevert() override;
    void onUpdate() override;

    std::vector<PartLink> partLinks;
    std::vector<PartAnime> partAnimeLinks;
    std::vector<MoPart*> parts;             // owned while performed
    std::vector<MoPartAnime*> partAnimes;   // owned while performed
    MoModel* model = nullptr;
};

class MoMovePartsUndo : public MoUndoCommand {
public:
    struct PositionDiffs {
        std::vector<float> x, y, z;   // one per key of POSX, POSY, POSZ
    };

    // parts: the top-level parts to move, in order; the animation whose keys
    // keep them in place on the canvas (the current one).
    MoMovePartsUndo(const std::vector<MoPart*>& parts, MoAnime* anime, MoPart* target, int position);
    ~MoMovePartsUndo() override;
    void onPerform() override;
    void onRevert() override;
    void onUpdate() override;

    std::vector<PartLink> partLinks;
    std::unique_ptr<MoAnimeDecoder> decoder;
    std::map<MoPart*, PositionDiffs> positionDiffs;
    int decodedFrame = -1;
    MoPart* target = nullptr;
    int position = 3;
    MoAnime* anime = nullptr;
    MoModel* model = nullptr;

private:
    void collectParentPositions(MoPartAnime* partAnime, MoPart* parent, MoAttribute* track,
                                std::vector<float>& out);
};

class MoPastePartsUndo : public MoUndoCommand {
public:
    struct PasteEntry {
        MoPart* part = nullptr;             // the copy; owned while not performed
        MoPartAnime* partAnime = nullptr;   // owned while not performed
        MoPart* target = nullptr;
        int position = 3;
        UnicodeString name;
    };

    MoPastePartsUndo(MoPart* primaryPart, const std::vector<MoPartAnimeClipboardData*>& items, MoAnime* anime,
                     MoPart* destPart, int position, bool withAnime, MoPartUndoHandler* handler);
    ~MoPastePartsUndo() override;
    void onPerform() override;
    void onRevert() override;
    void onUpdate() override;

    MoPart* primaryPart;
    std::vector<PasteEntry> entries;
    MoPart* destPart;
    MoAnime* anime;
    MoModel* destModel = nullptr;
    int position;
    bool withAnime;
    MoFrameControlSelection selection;
    MoPart* newCurrentPart = nullptr;
    std::vector<MoPart*> newParts;
    bool sameModel = false;
};

class MoDuplicatePartsUndo : public MoUndoCommand {
public:
    // currentPart: the part current when asked, whose copy becomes current;
    // the copies go after destination (the selected row drawn lowest).
    MoDuplicatePartsUndo(MoAnime* anime, const std::vector<MoPart*>& parts, MoPart* currentPart, MoPart* destination,
                         bool withAnime, MoPartUndoHandler* handler);
    ~MoDuplicatePartsUndo() override;
    void onPerform() override;
    void onRevert() override;

    std::vector<MoPartAnimeClipboardData*> items;   // owned
    MoPastePartsUndo* pasteUndo = nullptr;          // owned
};

class MoModifyPartUndo : public MoUndoCommand {
public:
    MoModifyPartUndo(MoPart* target, const MoPart* newSettings);
    ~MoModifyPartUndo() override;
    void onPerform() override;
    void onRevert() override;
    void onUpdate() override;

    MoPart* target;
    MoPart* newValue;   // owned
    MoPart* oldValue;   // owned

private:
    void apply(const MoPart* value);
};

class MoPartEditUndoFactory {
public:
    static MoUndoCommand* createDeletePartsUndo(const std::vector<MoPart*>& parts, MoAnime* anime);
    static MoUndoCommand* createMovePartsUndo(const std::vector<MoPart*>& parts, MoAnime* anime, MoPart* target,
                                              int position);
    static MoUndoCommand* createPastePartsUndo(MoPart* primaryPart, const std::vector<MoPartAnimeClipboardData*>& items,
                                               MoAnime* anime, MoPart* destPart, int position, bool withAnime,
                                               MoPartUndoHandler* handler);
    static MoUndoCommand* createDuplicatePartsUndo(MoAnime* anime, const std::vector<MoPart*>& parts,
                                                   MoPart* currentPart, MoPart* destination, bool withAnime,
                                                   MoPartUndoHandler* handler);
    static MoUndoCommand* createModifyUndo(MoPart* target, const MoPart* newSettings);
};
