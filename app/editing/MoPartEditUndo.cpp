/*
 * Carries out and reverses edits of the part tree: delete, move, paste, duplicate and replacing
 * settings. Constructors record links or make copies while the tree is still in its old state, and
 * perform and revert then switch between the two states. Parts and part animations pass between
 * the model and the command as they leave or enter the tree, so the destructors free only what is
 * outside it at that time. Order matters throughout: a parent or earlier sibling must be in place
 * before anything is positioned relative to it. Duplicate is a paste fed from freshly made
 * clipboard items.
 */
#include "app/editing/MoPartEditUndo.h"

#include "app/foundation/MoAssert.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/clipboard/MoPartAnimeClipboardData.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/settings/MoOptions.h"

namespace {

constexpr int kAfter = static_cast<int>(MoTreeInsertPosition::After);
constexpr int kFirstChild = static_cast<int>(MoTreeInsertPosition::FirstChild);
constexpr int kLastChild = static_cast<int>(MoTreeInsertPosition::LastChild);

// Take the link while the part is still in its original place; it is not updated later.
PartLink linkOf(MoPart* part) { return {part, part->parentPart(), part->prevPart(false)}; }

// Puts a part back where its link says: after its old previous sibling, or
// as first child of its old parent.
template <typename Place>
void restoreLink(const PartLink& link, Place place) {
    // The previous sibling must already be back in place, which is why callers restore their links
    // in list order.
    if (link.prevSibling) place(link.prevSibling, kAfter);
    else place(link.parent, kFirstChild);
}

void assertExists(const void* object, const char16_t* what) {
    if (!object) assertFailed(u"must exist->%s", {UnicodeString(what), UnicodeString()});
}

MoModel* modelOf(const MoAnime* anime) { return anime && anime->animePack ? anime->animePack->model : nullptr; }

// The three position tracks of a part animation (none where missing).
void positionTracks(MoPartAnime* partAnime, MoAttribute* tracks[3]) {
    // The X, Y, Z order here is the order in which the callers pair tracks with their offsets.
    const MoAttributeKind kinds[3] = {MoAttributeKind::POSX, MoAttributeKind::POSY, MoAttributeKind::POSZ};
    for (int i = 0; i < 3; ++i) tracks[i] = partAnime ? partAnime->getAttribute(kinds[i]) : nullptr;
}

// Offsets are matched to keys by position in the track, not by time, so the track must hold the
// same keys as when it was measured. With offsets 2 and -1, keys 10 and 20 become 12 and 19; sign
// -1 brings back 10 and 20.
void applyPositionDiffs(MoAttribute* track, const std::vector<float>& diffs, float sign) {
    if (!track) return;
    std::size_t k = 0;
    for (auto& [time, key] : track->keyframeDic_) {
        if (k >= diffs.size()) break;
        // A key without a float value is left alone but still uses up its offset, which keeps
        // later keys aligned.
        if (key->value && key->value->valueType == MoKeyValueType::floating)
            key->value->get<float>() += sign * diffs[k];
        ++k;
    }
}

} // namespace

// ---- delete ----

MoDeletePartsUndo::MoDeletePartsUndo(const std::vector<MoPart*>& list, MoAnime* anime) {
    for (MoPart* part : list) {
        // Looks through every animation of the pack, not just the given one, because revert has to
        // put the part's animation back into each that held it.
        if (MoAnimePack* pack = anime ? anime->animePack : nullptr) {
            for (const auto& [animeName, each] : pack->animes_)
                if (MoPartAnime* partAnime = each->anime(part)) partAnimeLinks.push_back({partAnime, each});
        }
        // A root gets no link and therefore is never removed.
        if (!part->isRoot()) partLinks.push_back(linkOf(part));
    }
    // Stays null when the list held nothing but a root; perform and revert then do nothing.
    if (!partLinks.empty()) model = partLinks.front().part->ownerModel;
}

MoDeletePartsUndo::~MoDeletePartsUndo() {
    // Both lists are filled by perform and emptied by revert, so after an undo nothing is freed
    // here and the model keeps its parts.
    for (MoPartAnime* partAnime : partAnimes) delete partAnime;
    // A part listed without its descendants still carries them.
    for (MoPart* part : parts) part->del();
}

void MoDeletePartsUndo::onPerform() {
    // Leftover entries would mean a second perform without a revert between.
    if (!parts.empty()) assertFailed(u"parts.empty()");
    if (!partAnimes.empty()) assertFailed(u"partAnimes.empty()");
    if (partLinks.empty() || !model) return;
    // The neighbours are looked up before the removal, while the parts are still linked into the
    // tree. The one after the deleted range becomes current, else the one before, else the root.
    MoPart* before = partLinks.front().part->prevPart(true);
    MoPart* after = partLinks.back().part->nextPart(true);
    // Backwards through a depth-first list, descendants leave before their ancestors. For A with
    // children A1 and A2 the order is A2, A1, A; revert adds A, then A1 as its first child, then
    // A2 after A1.
    for (auto it = partLinks.rbegin(); it != partLinks.rend(); ++it) {
        // The part animations taken out are gathered in partAnimes, which the destructor frees if
        // the deletion is never undone.
        model->removePart(it->part, false, &partAnimes, true);
        parts.push_back(it->part);
    }
    requestChangeCurrentPart(after ? after : before ? before : model->rootPart);
}

void MoDeletePartsUndo::onRevert() {
    if (!model) return;
    for (const PartLink& link : partLinks)
        restoreLink(link, [this, &link](MoPart* target, int position) { model->addPart(target, link.part, position); });
    // Emptying the lists hands ownership back to the model and satisfies the checks at the next
    // perform.
    parts.clear();
    for (const PartAnime& entry : partAnimeLinks) entry.anime->addPartAnime(entry.partAnime->part, entry.partAnime);
    partAnimes.clear();
}

void MoDeletePartsUndo::onUpdate() { requestUpdateModel(model, 1); }

// ---- move ----

MoMovePartsUndo::MoMovePartsUndo(const std::vector<MoPart*>& list, MoAnime* anime_, MoPart* target_, int position_)
    : decoder(std::make_unique<MoAnimeDecoder>()), target(target_), position(position_), anime(anime_) {
    assertExists(anime, u"anime");
    model = modelOf(anime);
    assertExists(model, u"model");
    decoder->initialize(anime);
    // A missing target or the root itself turns into "last child of the root", whatever position
    // was asked for, since nothing can sit beside the root.
    if (model && (!target || target->isRoot())) {
        target = model->rootPart;
        position = kLastChild;
    }
    for (MoPart* part : list)
        if (!part->isRoot()) partLinks.push_back(linkOf(part));
}

// Defined here, where MoAnimeDecoder is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
MoMovePartsUndo::~MoMovePartsUndo() = default;

// Appends one world coordinate of the parent per key of the track, on the track's own axis.
// perform calls it before and after the move and stores the difference.
void MoMovePartsUndo::collectParentPositions(MoPartAnime*, MoPart* parent, MoAttribute* track,
                                             std::vector<float>& out) {
    if (!track || track->keyframeDic_.empty()) return;
    // With this option on, every key is measured at frame 0, so all keys of a track get the same
    // offset.
    const bool atTop = gOptions && gOptions->addPosDiffAtTopToAllKeysWhenPartMoved;
    for (const auto& [time, key] : track->keyframeDic_) {
        const int frame = atTop ? 0 : time;
        // The decoder keeps its last frame, so tracks with keys at the same frame do not decode it
        // again. The initial -1 makes a first request for frame 0 decode.
        if (frame != decodedFrame) {
            decoder->currentFrame = static_cast<float>(frame);
            decoder->update();
            decodedFrame = frame;
        }
        const MoPartState* state = parent ? decoder->getPartState(parent) : nullptr;
        assertExists(state, u"partState");
        if (!state) continue;
        const MoVector3& world = state->getWorldPosition();
        switch (track->kind) {
        case MoAttributeKind::POSX: out.push_back(world.x); break;
        case MoAttributeKind::POSY: out.push_back(world.y); break;
        default: out.push_back(world.z); break;
        }
    }
}

void MoMovePartsUndo::onPerform() {
    // Moves along with the parts placed after it, so the caller's target stays unchanged for the
    // next perform.
    MoPart* runningTarget = target;
    for (const PartLink& link : partLinks) {
        MoPart* part = link.part;
        MoPartAnime* partAnime = anime ? anime->anime(part) : nullptr;
        MoAttribute* tracks[3];
        positionTracks(partAnime, tracks);
        // Offsets are measured on the first perform only; a redo applies the stored ones to the
        // keys that revert has restored.
        const bool measured = positionDiffs.count(part) != 0;
        std::vector<float> oldPositions[3];
        // The old parent has to be measured before movePart, as parentPart gives the new one
        // afterwards.
        if (!measured && partAnime)
            for (int i = 0; i < 3; ++i) collectParentPositions(partAnime, part->parentPart(), tracks[i], oldPositions[i]);
        if (model != part->ownerModel) assertFailed(u"model == part->model");
        MoPart* oldParent = part->parentPart();
        if (model) model->movePart(runningTarget, part, position);
        if (partAnime) {
            MoPart* newParent = part->parentPart();
            assertExists(newParent, u"newParent");
            // A move among the same siblings changes no keys and stores no offsets.
            if (newParent && newParent != oldParent) {
                if (!measured) {
                    PositionDiffs& diffs = positionDiffs[part];
                    std::vector<float>* axes[3] = {&diffs.x, &diffs.y, &diffs.z};
                    for (int i = 0; i < 3; ++i) {
                        std::vector<float> newPositions;
                        collectParentPositions(partAnime, newParent, tracks[i], newPositions);
                        // Old minus new parent position is what the key must gain to stay put.
                        // With the parent's x going from 100 to 30, the offset is 70 and a key at
                        // 5 becomes 75: 100 + 5 equals 30 + 75. Parent rotation and scale do not
                        // enter into it.
                        for (std::size_t k = 0; k < oldPositions[i].size() && k < newPositions.size(); ++k)
                            axes[i]->push_back(oldPositions[i][k] - newPositions[k]);
                    }
                }
                const PositionDiffs& diffs = positionDiffs[part];
                applyPositionDiffs(tracks[0], diffs.x, 1.0f);
                applyPositionDiffs(tracks[1], diffs.y, 1.0f);
                applyPositionDiffs(tracks[2], diffs.z, 1.0f);
            }
        }
        // When the part landed directly after the target, the next one goes after that part.
        // Moving A and B after T thus gives T, A, B and not T, B, A. For child positions the
        // target stays the same.
        if (runningTarget && runningTarget->next == part) runningTarget = part;
    }
}

void MoMovePartsUndo::onRevert() {
    if (!model) return;
    // List order matters: if A and B were neighbours and both moved, B's link says "after A", so A
    // has to return first.
    for (const PartLink& link : partLinks) {
        restoreLink(link, [this, &link](MoPart* to, int where) { model->movePart(to, link.part, where); });
        MoPartAnime* partAnime = anime ? anime->anime(link.part) : nullptr;
        const auto it = positionDiffs.find(link.part);
        // Parts that kept their parent have no stored offsets, so only their place is restored.
        if (!partAnime || it == positionDiffs.end()) continue;
        MoAttribute* tracks[3];
        positionTracks(partAnime, tracks);
        applyPositionDiffs(tracks[0], it->second.x, -1.0f);
        applyPositionDiffs(tracks[1], it->second.y, -1.0f);
        applyPositionDiffs(tracks[2], it->second.z, -1.0f);
    }
}

void MoMovePartsUndo::onUpdate() {
    requestUpdateModel(model, 1);
    // The move may also have changed keys, so the animation views are refreshed besides the model.
    requestUpdateAnimationViews(1);
}

// ---- paste ----

MoPastePartsUndo::MoPastePartsUndo(MoPart* primaryPart_, const std::vector<MoPartAnimeClipboardData*>& items,
                                   MoAnime* anime_, MoPart* destPart_, int position_, bool withAnime_,
                                   MoPartUndoHandler* handler)
    : primaryPart(primaryPart_), destPart(destPart_), anime(anime_), position(position_), withAnime(withAnime_) {
    // -1 stands for the default place, last child of the destination.
    if (position == -1) position = kLastChild;
    assertExists(destPart, u"destPart");
    destModel = destPart ? destPart->ownerModel : nullptr;
    assertExists(destModel, u"destModel");
    sameModel = destModel && primaryPart && destModel == primaryPart->ownerModel;

    // Maps each source to its copy, so that a child can find its copied parent. This works only if
    // parents come before their children in items.
    std::map<const MoPart*, MoPart*> copies;
    MoPart* runningDest = destPart;
    for (MoPartAnimeClipboardData* item : items) {
        if (!item || !item->part) continue;
        const MoPart* source = item->part;
        auto* copy = new MoPart(*source);
        copy->boneIndex = -1;
        copies[source] = copy;
        PasteEntry entry;
        entry.part = copy;
        // The copied animation is bound to the destination animation and the new part, not to the
        // source's.
        if (withAnime && anime && item->partAnime) entry.partAnime = new MoPartAnime(*item->partAnime, anime, copy);
        if (source == primaryPart) newCurrentPart = copy;
        // A part whose parent was copied too goes under that copy, which keeps the pasted
        // subtree's shape; any other part goes to the destination.
        const auto parentCopy = copies.find(source->parentPart());
        if (source->parentPart() && parentCopy != copies.end()) {
            entry.target = parentCopy->second;
            entry.position = kLastChild;
        } else {
            entry.target = runningDest;
            entry.position = position;
            // Pasting A and B after D gives D, A, B, because each top-level copy becomes the
            // target of the next. A model's root stays the target for all of them.
            if (runningDest && !(runningDest->ownerModel && runningDest->isRoot())) runningDest = copy;
        }
        if (source->parentPart() == copy) assertFailed(u"dest != newPart");
        // Perform overwrites the part's name with a unique one, so the original is kept and each
        // redo starts from it.
        entry.name = copy->name;
        entries.push_back(entry);
        newParts.push_back(copy);
        // The handler is told during construction, when the copy is not yet in any model.
        if (handler) handler->onDuplicated(copy, item->part, entry.partAnime, item->partAnime);
    }
}

MoPastePartsUndo::~MoPastePartsUndo() {
    // Once performed, the copies belong to the model; otherwise they are still owned here and
    // freed below.
    if (performed) return;
    for (PasteEntry& entry : entries) {
        delete entry.partAnime;
        delete entry.part;
    }
}

void MoPastePartsUndo::onPerform() {
    if (!destModel) return;
    for (PasteEntry& entry : entries) {
        // The name is chosen just before each add, so copies added earlier in this loop are
        // already taken into account.
        entry.part->name = destModel->getUniquePartName(entry.name, sameModel);
        destModel->addPart(entry.target, entry.part, entry.position);
        if (entry.partAnime) anime->addPartAnime(entry.part, entry.partAnime);
    }
    requestChangeCurrentPart(newCurrentPart);
    // Built anew on every perform, so a redo selects the pasted parts again.
    selection.Clear(true, true);
    selection.activePart = newCurrentPart;
    for (MoPart* part : newParts) selection.selectPart(part);
    requestChangeFrameControlSelection(selection);
}

void MoPastePartsUndo::onRevert() {
    if (!destModel) return;
    // The entries keep their part animations: they only leave the animation.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) destModel->removePart(it->part, false, nullptr, true);
}

void MoPastePartsUndo::onUpdate() { requestUpdateModel(destModel, 1); }

// ---- duplicate ----

MoDuplicatePartsUndo::MoDuplicatePartsUndo(MoAnime* anime, const std::vector<MoPart*>& list, MoPart* currentPart,
                                           MoPart* destination, bool withAnime, MoPartUndoHandler* handler) {
    // The sources are captured as clipboard items at construction, with part animations only if
    // asked for; the returned part is the one whose copy becomes current.
    MoPart* primary = MoPartAnimeClipboardData::createFromParts(items, list, currentPart, withAnime ? anime : nullptr);
    pasteUndo = new MoPastePartsUndo(primary, items, anime, destination, kAfter, withAnime, handler);
}

MoDuplicatePartsUndo::~MoDuplicatePartsUndo() {
    delete pasteUndo;
    // Children first: the copies are linked to each other.
    for (auto it = items.rbegin(); it != items.rend(); ++it) delete *it;
}

// Calls perform and revert instead of the on... methods, because the paste destructor relies on
// the performed flag, which onPerform does not set itself.
void MoDuplicatePartsUndo::onPerform() { pasteUndo->perform(); }
void MoDuplicatePartsUndo::onRevert() { pasteUndo->revert(); }

// ---- modify ----

MoModifyPartUndo::MoModifyPartUndo(MoPart* target_, const MoPart* newSettings)
    : target(target_), newValue(new MoPart(*newSettings)), oldValue(new MoPart(*target_)) {}

// Both snapshots are private copies that never enter the model, so they are freed in either state.
MoModifyPartUndo::~MoModifyPartUndo() {
    delete newValue;
    delete oldValue;
}

void MoModifyPartUndo::apply(const MoPart* value) {
    requestUpdateAnimationViews(1);
    // Renaming must come before the assignment below, which copies the name as well and would
    // leave no difference to detect. The part is overwritten in place, so pointers to it stay
    // valid.
    if (value->name != target->name) target->setName(value->name, nullptr);
    *target = *value;
}

void MoModifyPartUndo::onPerform() { apply(newValue); }
void MoModifyPartUndo::onRevert() { apply(oldValue); }

void MoModifyPartUndo::onUpdate() {
    requestUpdateModel(target->ownerModel, 1);
    requestUpdatePart(target);
}

// ---- factory ----

MoUndoCommand* MoPartEditUndoFactory::createDeletePartsUndo(const std::vector<MoPart*>& parts, MoAnime* anime) {
    // Like the other factory methods, returns a new command that has not been performed; nothing
    // in the tree changes until the caller performs it.
    return new MoDeletePartsUndo(parts, anime);
}

MoUndoCommand* MoPartEditUndoFactory::createMovePartsUndo(const std::vector<MoPart*>& parts, MoAnime* anime,
                                                          MoPart* target, int position) {
    return new MoMovePartsUndo(parts, anime, target, position);
}

MoUndoCommand* MoPartEditUndoFactory::createPastePartsUndo(MoPart* primaryPart,
                                                           const std::vector<MoPartAnimeClipboardData*>& items,
                                                           MoAnime* anime, MoPart* destPart, int position,
                                                           bool withAnime, MoPartUndoHandler* handler) {
    return new MoPastePartsUndo(primaryPart, items, anime, destPart, position, withAnime, handler);
}

MoUndoCommand* MoPartEditUndoFactory::createDuplicatePartsUndo(MoAnime* anime, const std::vector<MoPart*>& parts,
                                                               MoPart* currentPart, MoPart* destination,
                                                               bool withAnime, MoPartUndoHandler* handler) {
    return new MoDuplicatePartsUndo(anime, parts, currentPart, destination, withAnime, handler);
}

MoUndoCommand* MoPartEditUndoFactory::createModifyUndo(MoPart* target, const MoPart* newSettings) {
    // The settings are copied, so the caller may pass a temporary part.
    return new MoModifyPartUndo(target, newSettings);
}
