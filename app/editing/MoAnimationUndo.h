#pragma once
// Undo records that change the list of animations of an animation pack.
// Each keeps the very animation objects it moves in and out of the pack, so
// redo restores the same objects; whoever does not hold an animation at a
// given moment never deletes it.

#include "app/undo/MoUndoCommand.h"

#include <vector>

class MoAnime;
class MoAnimePack;

class MoAddAnimationUndo : public MoUndoCommand {
public:
    // Builds the animation (a unique name, from "anime" when empty) with an
    // empty part animation and default keys at frame 0 for every part but
    // the root; nothing enters the pack before the record is performed.
    MoAddAnimationUndo(MoAnimePack* pack, const UnicodeString& name);
    ~MoAddAnimationUndo() override;
    void onPerform() override;
    void onRevert() override;
    void onUpdate() override {}

    MoAnimePack* pack;
    UnicodeString name;
    MoAnime* anime = nullptr;   // owned while not performed
    std::vector<MoUndoCommand*> addPartAnimeCommands;   // owned
    std::vector<MoUndoCommand*> defaultKeyCommands;     // owned
};

class MoDeleteAnimationUndo : public MoUndoCommand {
public:
    // A pack left with its setup animation alone gets a new animation in
    // place of the deleted one; the replacement is made here, once.
    MoDeleteAnimationUndo(MoAnimePack* pack, MoAnime* anime);
    ~MoDeleteAnimationUndo() override;
    void onPerform() override;
    void onRevert() override;
    void onUpdate() override {}

    MoAnimePack* pack;
    MoAnime* anime;                  // owned while performed
    MoAnime* replacement = nullptr;  // owned while not performed
};

class MoDuplicateAnimationUndo : public MoUndoCommand {
public:
    // The copy of a setup animation is a normal one named from "anime_1".
    MoDuplicateAnimationUndo(MoAnimePack* pack, MoAnime* source);
    ~MoDuplicateAnimationUndo() override;
    void onPerform() override;
    void onRevert() override;
    void onUpdate() override {}

    MoAnimePack* pack;
    MoAnime* copy = nullptr;   // owned while not performed
};

// Clears the reference of every instance part that shows the animation and
// marks the packs holding them modified.
class MoRemoveReferrenceToInstanceUndo : public MoUndoCommand {
public:
    explicit MoRemoveReferrenceToInstanceUndo(MoAnime* anime);
    ~MoRemoveReferrenceToInstanceUndo() override;
    void onPerform() override;
    void onRevert() override;

    std::vector<MoUndoCommand*> partCommands;    // owned
    std::vector<MoUndoCommand*> dirtyCommands;   // owned
};
