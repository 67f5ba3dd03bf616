/*
 * Moves animations in and out of a pack as undoable steps and asks the editor to keep the project
 * items and the current animation in line. The constructors build what a step needs, such as a new
 * animation, a replacement, a copy or sub-records; onPerform and onRevert then only move these
 * objects or run the sub-records. performed tells the destructors whether the pack or the record
 * holds an animation, and so which one to delete. The records that move animations work under
 * MoUndoRecordingGuard, so that their own model calls are not recorded as further steps.
 */
#include "app/editing/MoAnimationUndo.h"

#include "app/editing/MoEditOperations.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAnimeUndo.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/model/MoPartAnimeUndo.h"
#include "app/editing/MoPartEditUndo.h"

namespace {

void deleteCommands(std::vector<MoUndoCommand*>& commands) {
    for (MoUndoCommand* command : commands) delete command;
    commands.clear();
}

} // namespace

// ---- adding ----

MoAddAnimationUndo::MoAddAnimationUndo(MoAnimePack* pack_, const UnicodeString& name_) : pack(pack_), name(name_) {
    MoUndoRecordingGuard recordingOff;
    anime = pack->createAnime(name, false, false);
    for (MoPart* part : pack->model->getPartList()) {
        if (part->isRoot()) continue;
        auto* partAnime = new MoPartAnime();
        // Both lists grow together, one record each per part: a pack with a root and two other
        // parts gives two records in each list. The key record works on the part animation that
        // its partner adds.
        addPartAnimeCommands.push_back(MoAnime::createAddPartAnimeUndo(anime, part, partAnime));
        defaultKeyCommands.push_back(MoPartAnime::createSetDefaultKeysUndo(partAnime, part->type, 0, nullptr));
    }
}

// Performed, the pack holds the animation and the sub-records only point
// into it: they go, what they handed over stays.
MoAddAnimationUndo::~MoAddAnimationUndo() {
    // Goes from the dependent to the base: the key records refer to part animations, the add
    // records to the animation, which therefore goes last.
    deleteCommands(defaultKeyCommands);
    deleteCommands(addPartAnimeCommands);
    if (!performed) delete anime;
}

void MoAddAnimationUndo::onPerform() {
    MoUndoRecordingGuard recordingOff;
    // The order builds from the outside in: the animation enters the pack, then gets its part
    // animations, then these get their keys. onRevert undoes the three steps backwards.
    pack->addAnime(anime);
    for (MoUndoCommand* command : addPartAnimeCommands) command->perform();
    for (MoUndoCommand* command : defaultKeyCommands) command->perform();
    requestAddProjectItem(pack, anime);
    requestChangeCurrentAnimation(anime);
}

void MoAddAnimationUndo::onRevert() {
    MoUndoRecordingGuard recordingOff;
    for (MoUndoCommand* command : defaultKeyCommands) command->revert();
    for (MoUndoCommand* command : addPartAnimeCommands) command->revert();
    pack->removeAnime(anime, false);
    requestRemoveProjectItem(anime);
}

// ---- deleting ----

MoDeleteAnimationUndo::MoDeleteAnimationUndo(MoAnimePack* pack_, MoAnime* anime_) : pack(pack_), anime(anime_) {
    MoUndoRecordingGuard recordingOff;
    // The count still includes the animation to delete. With two, the setup animation and this
    // one, only the setup would remain, so a replacement is needed; with three, another animation
    // is left and replacement stays null.
    if (pack->animes_.size() < 3) {
        // Named as if the deleted animation were already gone.
        pack->removeAnime(anime, false);
        replacement = pack->createAnime(UnicodeString(), false, false);
        // Put back because constructing the record must not change the pack; onPerform does the
        // real removal.
        pack->addAnime(anime);
    }
}

MoDeleteAnimationUndo::~MoDeleteAnimationUndo() {
    // Performed, the deleted animation is out of the pack and belongs to the record. Otherwise
    // that is true of the replacement, which may be null.
    if (performed) delete anime;
    else delete replacement;
}

void MoDeleteAnimationUndo::onPerform() {
    MoUndoRecordingGuard recordingOff;
    MoAnime* neighbour = pack->removeAnime(anime, false);
    requestRemoveProjectItem(anime);
    // Counted after the removal. If more than the setup animation is left, the neighbour returned
    // by removeAnime becomes current, and a replacement, if there is one, stays unused.
    if (pack->animes_.size() > 1 || !replacement) {
        requestChangeCurrentAnimation(neighbour);
    } else {
        pack->addAnime(replacement);
        requestAddProjectItem(pack, replacement);
        requestChangeCurrentAnimation(replacement);
    }
}

void MoDeleteAnimationUndo::onRevert() {
    MoUndoRecordingGuard recordingOff;
    // onPerform may have left the replacement out, so its presence is tested first. The lookup is
    // by name, and the pointer comparison makes sure that another animation of that name is not
    // removed.
    if (replacement && pack->anime(replacement->name) == replacement) {
        pack->removeAnime(replacement, false);
        requestRemoveProjectItem(replacement);
    }
    pack->addAnime(anime);
    requestAddProjectItem(pack, anime);
}

// ---- duplicating ----

MoDuplicateAnimationUndo::MoDuplicateAnimationUndo(MoAnimePack* pack_, MoAnime* source) : pack(pack_) {
    MoUndoRecordingGuard recordingOff;
    copy = new MoAnime(*source);
    copy->name = pack->getUniqueAnimeName(source->isSetup ? UnicodeString(u"anime_1") : source->name, false);
    // The copy constructor took these links from the source; they have to name the pack and model
    // that the copy will enter.
    copy->animePack = pack;
    copy->model = pack->model;
}

MoDuplicateAnimationUndo::~MoDuplicateAnimationUndo() {
    if (!performed) delete copy;
}

void MoDuplicateAnimationUndo::onPerform() {
    MoUndoRecordingGuard recordingOff;
    pack->addAnime(copy);
    requestAddProjectItem(pack, copy);
    requestChangeCurrentAnimation(copy);
}

void MoDuplicateAnimationUndo::onRevert() {
    MoUndoRecordingGuard recordingOff;
    pack->removeAnime(copy, false);
    requestRemoveProjectItem(copy);
}

// ---- instance references ----

MoRemoveReferrenceToInstanceUndo::MoRemoveReferrenceToInstanceUndo(MoAnime* anime) {
    std::vector<MoPart*> parts;
    MoEditOperations::EnumerateInstancePartsReferTo(parts, anime);
    for (MoPart* part : parts) {
        // The changed copy lives for one pass of the loop only, so createModifyUndo has to take
        // what it needs from it during the call.
        MoPart copy(*part);
        copy.setRefAnime_(nullptr);
        partCommands.push_back(MoPartEditUndoFactory::createModifyUndo(part, &copy));
    }
    std::vector<MoAnimePack*> packs;
    // Both searches run here, before any reference is cleared; after onPerform the parts would no
    // longer lead to the animation.
    MoEditOperations::EnumerateAnimePacksHavingInstancePartsReferTo(packs, anime);
    for (MoAnimePack* pack : packs) dirtyCommands.push_back(MoProjectItem::createSetDirtyUndo(pack));
}

MoRemoveReferrenceToInstanceUndo::~MoRemoveReferrenceToInstanceUndo() {
    deleteCommands(partCommands);
    deleteCommands(dirtyCommands);
}

void MoRemoveReferrenceToInstanceUndo::onPerform() {
    for (MoUndoCommand* command : partCommands) command->perform();
    for (MoUndoCommand* command : dirtyCommands) command->perform();
}

void MoRemoveReferrenceToInstanceUndo::onRevert() {
    for (MoUndoCommand* command : partCommands) command->revert();
    for (MoUndoCommand* command : dirtyCommands) command->revert();
}
