// Animation batches, and resizing cell maps and the animations that use
// them after an image turned out to have another pixel size.

#include "app/editing/MoController.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoPartEditUndo.h"
#include "app/foundation/MoAssert.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoMessage.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAnimeRewriteUndo.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/undo/MoUndoGroupSection.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <set>

namespace {

// Adapts a single scale to the per-animation callback that applyToAnimations runs, so a resize
// gets that function's grouping by pack and its exception handling.
class ResizeAnimationPredicate : public MoAnimePredicate {
public:
    explicit ResizeAnimationPredicate(const MoVector3& scale) : scale_(scale) {}
    UnicodeString name() const override { return u"ResizeAnimation"; }
    // The change is made as an undo command on the buffer of the animation's own pack. The
    // animation is dereferenced here, so it must not be null.
    void operator()(MoAnime* anime) override {
        MoEditOperations::executeCommand(anime->animePack, MoAnime::createResizeAnimationUndo(anime, scale_));
    }

private:
    MoVector3 scale_;
};

// An image that failed to load reports no size: scaling cells and keys
// from or to it would divide by zero or shrink everything to nothing.
bool scalable(const MoIntPoint& oldSize, const MoIntPoint& newSize) {
    return oldSize.x > 0 && oldSize.y > 0 && newSize.x > 0 && newSize.y > 0;
}

// The cell map may be null, in which case the log line carries an empty path.
void warnUnscalable(const MoCellMap* cellMap, const MoIntPoint& oldSize, const MoIntPoint& newSize) {
    writeLog(MoLogLevel::warning, u"Cell map %s is not scaled from %dx%d to %dx%d.",
             {cellMap ? cellMap->relativePath() : UnicodeString(), oldSize.x, oldSize.y, newSize.x, newSize.y});
}

// The comparison is exact, with no tolerance. Equal ratios still match when the sizes differ: 100
// to 200 and 50 to 100 both give 2. A single pixel is enough to differ: 100 to 201 gives 2.01.
bool sameScale(const MoVector3& a, const MoVector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// The scale a pack was first asked to take, used while looking for packs that are wanted at two
// different scales.
struct PackScale {
    MoAnimePack* pack;
    MoVector3 scale;
};

// An animation with the scale planned or refused for it. The pointer is not owned.
struct AnimeScale {
    MoAnime* anime;
    MoVector3 scale;
};

// Linear search by one pointer member, so the same helper serves both entry types and the vectors
// keep request order for the messages. It returns end() when nothing matches, and the iterator is
// no longer valid once the vector grows or loses an entry.
template <typename List, typename Key>
auto findEntry(List& list, Key key, Key List::value_type::*member) {
    return std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.*member == key; });
}

// One row of the message per animation: its pack's path and its name.
UnicodeString animationRows(const UnicodeString& rowId, const std::vector<AnimeScale>& entries) {
    UnicodeString rows;
    for (const AnimeScale& entry : entries)
        rows += MoGetMessageDirect_(rowId, {entry.anime->animePack ? entry.anime->animePack->relativePath()
                                                                   : UnicodeString(),
                                            entry.anime->name});
    return rows;
}

} // namespace

// Runs the operation on the animations in list order and returns false without a project or after
// an exception. Nothing here reverts the animations handled before the failure, so false can also
// mean that part of the list was changed.
bool MoEditOperations::applyToAnimations(const std::vector<MoAnime*>& animations, MoAnimePredicate& operation) {
    if (!requireProject_()) return false;
    MoUndoBuffer::resetGroup();
    // The commands made for a run of animations of one pack join one group
    // of its undo buffer: a batch of more commands than the buffer holds
    // stays one step there, which the global entry takes back whole.
    const MoAnimePack* grouped = nullptr;
    try {
        std::optional<MoUndoGroupSection> group;
        for (MoAnime* anime : animations) {
            if (!anime || anime->classId != MoClassId::animation)
                assertFailed(u"%s: Not animation object:%s",
                             {operation.name(), anime ? anime->name : UnicodeString(), UnicodeString()});
            const MoAnimePack* pack = anime ? anime->animePack : nullptr;
            // Only neighbours share a group: the order A, A, B opens two groups, while A, B, A
            // opens three. Callers that want one step per pack must pass its animations next to
            // each other. The explicit reset also closes the last group when the next animation
            // has no pack and gets no group of its own.
            if (pack != grouped) {
                group.reset();
                if (pack) group.emplace();
                grouped = pack;
            }
            operation(anime);
        }
    } catch (...) {
        // The section lives inside the try block, so unwinding has already destroyed it when this
        // reset runs.
        MoUndoBuffer::resetGroup();
        // The animations after the failing one are left as they were.
        writeLog(MoLogLevel::error, u"Exception occured during %s operation.", {operation.name()});
        return false;
    }
    return true;
}

void MoEditOperations::ResizeAnimation(const std::vector<MoAnime*>& animations, const MoVector3& scale) {
    ResizeAnimationPredicate resize(scale);
    applyToAnimations(animations, resize);
}

// Scales the given animations and, when resizeBones is set, the bones of every pack involved. An
// item may be an animation or a pack; a pack adds only its bones and setup animation to the work,
// not its other animations.
bool MoEditOperations::ResizeAnimationAndBoneParts(MoProject* project, const std::vector<MoProjectItem*>& items,
                                                   const MoVector3& scale, bool resizeBones) {
    (void)project;
    std::vector<MoAnimePack*> packs;
    std::vector<MoAnime*> animations;
    // Several animations of one pack must not list it twice, or its bones would be scaled once per
    // animation.
    auto addPack = [&packs](MoAnimePack* pack) {
        if (pack && std::find(packs.begin(), packs.end(), pack) == packs.end()) packs.push_back(pack);
    };
    for (MoProjectItem* item : items) {
        if (!item) continue;
        if (item->classId == MoClassId::animePack) {
            addPack(static_cast<MoAnimePack*>(item));
        } else if (item->classId == MoClassId::animation) {
            auto* anime = static_cast<MoAnime*>(item);
            animations.push_back(anime);
            addPack(anime->animePack);
        }
    }

    // Declared before the first command so that it spans both the key changes and the bone edits,
    // which run under groups of their own for each pack.
    MoGlobalUndoGroupSection oneEntry;
    ResizeAnimation(animations, scale);
    for (MoAnimePack* pack : packs) {
        MoUndoGroupSection group;
        if (resizeBones && pack->model) {
            for (MoPart* part : pack->model->getPartList()) {
                if (part->type != MoPartType::armature) continue;
                // The new values are set on a copy and the part itself is left to the undo
                // command. Length follows the horizontal scale only and rotation stays as it is:
                // with scale (2, 0.5), a bone of length 10 at (4, 6) becomes 20 long at (8, 3).
                MoPart copy(*part);
                copy.boneLength *= scale.x;
                copy.bonePosition.x *= scale.x;
                copy.bonePosition.y *= scale.y;
                executeCommand(pack, MoPartEditUndoFactory::createModifyUndo(part, &copy));
            }
        }
    }

    // Mesh weights follow the moved bones: each pack's setup animation goes
    // through the player, which then shows what it showed before.
    MoGLContextLock lock;
    MoAnimePlayer* player = MoAnimePlayer::instance();
    // Created after the lock and therefore destroyed before it, so the player is put back while
    // the GL context is still held.
    MoAnimePlayerDetour detour(*player);
    for (MoAnimePack* pack : packs) {
        MoAnime* setup = pack->getSetupAnimation();
        if (!setup) continue;
        // The order matters: the setup animation is shown and the player updated first, so that
        // the weights are applied to the pose with the new bones.
        detour.show(setup);
        player->update();
        applyMeshWeightAll();
    }
    return true;
}

// Only queues the wish; nothing is scaled until queryResizeAnimations gets a Yes. An animation
// that is already queued is logged and skipped, even if the new scale differs.
void MoEditOperations::requestResizeAnimations(const std::vector<MoAnime*>& animations, const MoVector3& scale,
                                               MoCellMap* cellMap) {
    ResizeAnimationRequest_ request{{}, scale, cellMap};
    for (MoAnime* anime : animations) {
        if (requestedAnimations.count(anime)) {
            writeLog(MoLogLevel::warning, u"Resize animation request is redundant, so this is ignored. %s x:%f y:%f z:%f",
                     {anime->name, scale.x, scale.y, scale.z});
            continue;
        }
        request.animations.push_back(anime);
        requestedAnimations.insert(anime);
    }
    // The request is stored even when all its animations were skipped. queryResizeAnimations asks
    // the cell map for its users again, and needs each request's scale to notice that two of them
    // disagree.
    animationRequests.push_back(std::move(request));
}

// Returns whether there was anything to ask, not what the user answered.
bool MoEditOperations::queryResizeAnimations(void*) {
    if (animationRequests.empty()) return false;
    UnicodeString list;
    for (const ResizeAnimationRequest_& request : animationRequests)
        list += MoGetMessageDirect_(u"Message_QueryResizeAnimeFromImageModifiedRow",
                                    {request.cellMap ? request.cellMap->relativePath() : UnicodeString()});
    const int answer =
        MoShowMessageDirect_(u"Message_QueryResizeAnimeFromImageModifiedAll", MoMsgDlgType::Confirmation,
                             MoMsgDlgBtn::Yes | MoMsgDlgBtn::No, MoMsgDlgBtn::Yes, {list});
    if (answer == MoQueryResult::Yes) {
        // A pack that collected two scales, and an animation wanted at two
        // scales, are left alone and named in the warning.
        std::vector<PackScale> agreedPacks, conflictingPacks;
        // Runs parallel to animationRequests: users[i] belongs to request i. A request without a
        // cell map still gets an empty list, so the indexes stay aligned for the second pass.
        std::vector<std::vector<MoAnime*>> users;
        for (const ResizeAnimationRequest_& request : animationRequests) {
            users.emplace_back();
            if (request.cellMap) request.cellMap->getReferencingAnimes(&users.back());
            for (MoAnime* anime : users.back()) {
                MoAnimePack* pack = anime->animePack;
                // Once in conflict, a pack stays there. Without this check a third request would
                // find it missing from the agreed list and enter it again.
                if (findEntry(conflictingPacks, pack, &PackScale::pack) != conflictingPacks.end()) continue;
                const auto agreed = findEntry(agreedPacks, pack, &PackScale::pack);
                if (agreed == agreedPacks.end()) {
                    agreedPacks.push_back({pack, request.scale});
                } else if (!sameScale(agreed->scale, request.scale)) {
                    // Copied before the erase, which invalidates the iterator. Example: one image
                    // going from 100 to 200 asks for scale 2 and another going from 200 to 100
                    // asks for 0.5, so a pack using both moves to the conflicting list.
                    conflictingPacks.push_back(*agreed);
                    agreedPacks.erase(agreed);
                }
            }
        }
        // The second pass starts only after all requests have been compared, because a late
        // request can still put a pack in conflict whose animations looked fine earlier.
        std::vector<AnimeScale> toResize, conflicting;
        for (std::size_t i = 0; i < animationRequests.size(); ++i) {
            const MoVector3& scale = animationRequests[i].scale;
            for (MoAnime* anime : users[i]) {
                if (findEntry(conflicting, anime, &AnimeScale::anime) != conflicting.end()) continue;
                // One conflict holds back the whole pack, including animations that were wanted at
                // one scale only, since they share the pack's bones.
                if (findEntry(conflictingPacks, anime->animePack, &PackScale::pack) != conflictingPacks.end()) {
                    conflicting.push_back({anime, scale});
                    continue;
                }
                // An animation that uses two cell maps with the same scale is found here the
                // second time and stays a single entry, so it is scaled once and not twice.
                const auto planned = findEntry(toResize, anime, &AnimeScale::anime);
                if (planned == toResize.end()) {
                    toResize.push_back({anime, scale});
                } else if (!sameScale(planned->scale, scale)) {
                    conflicting.push_back(*planned);
                    toResize.erase(planned);
                }
            }
        }

        std::set<MoAnimePack*> bonesDone;
        for (const AnimeScale& entry : toResize) {
            // insert reports true only for the first animation of a pack, and only that call
            // scales the bones. With two animations at scale 2, a bone of length 10 ends at 20 and
            // not at 40.
            const bool firstOfPack = bonesDone.insert(entry.anime->animePack).second;
            ResizeAnimationAndBoneParts(getProject_(), {entry.anime}, entry.scale, firstOfPack);
        }
        if (!conflicting.empty())
            MoShowMessageDirect_(u"Message_WarningResizeAnimeFromImageModifiedAll", MoMsgDlgType::Warning,
                                 MoMsgDlgBtn::OK, MoMsgDlgBtn::OK,
                                 {animationRows(u"Message_WarningResizeAnimeFromImageModifiedRow", conflicting)});
        if (toResize.empty())
            MoShowMessageDirect_(u"Message_InfoResizeAnimeFromImageModifiedNot", MoMsgDlgType::Information,
                                 MoMsgDlgBtn::OK, MoMsgDlgBtn::OK, {});
        else
            MoShowMessageDirect_(u"Message_InfoResizeAnimeFromImageModifiedAll", MoMsgDlgType::Information,
                                 MoMsgDlgBtn::OK, MoMsgDlgBtn::OK,
                                 {animationRows(u"Message_InfoResizeAnimeFromImageModifiedRow", toResize)});
    }
    // Reached with either answer, so a No drops the requests as well.
    clearResizeAnimationRequests();
    return true;
}

// Callback form with an untyped context. A null context falls back to gEditOperations, and the
// result is true whether or not a question was shown.
bool MoEditOperations::queryResizeAnimationsProc(void* context) {
    auto* operations = static_cast<MoEditOperations*>(context);
    (operations ? operations : gEditOperations)->queryResizeAnimations(nullptr);
    return true;
}

// Queues a size change for queryRequestedResizeCellMaps. Sizes that cannot be scaled are logged
// and dropped here, so they never show up in the question.
void MoEditOperations::requestResizeCellMaps(const MoIntPoint& oldSize, const MoIntPoint& newSize,
                                             MoCellMap* cellMap) {
    if (!scalable(oldSize, newSize)) {
        warnUnscalable(cellMap, oldSize, newSize);
        return;
    }
    cellMapRequests.push_back({oldSize, newSize, cellMap});
}

// Scales the cells at once but only queues the animations that use them, which
// queryResizeAnimations asks about later. Returns false only for a null cell map.
bool MoEditOperations::ResizeCellMap(MoCellMap* cellMap, const MoIntPoint& oldSize, const MoIntPoint& newSize,
                                     bool resize, bool keepOldSize) {
    if (!cellMap) {
        assertFailed(u"must exist->%s", {u"cellMap", UnicodeString()});
        return false;
    }
    // Checked again because a direct call does not pass through requestResizeCellMaps. The call
    // goes on with scaling switched off, which also keeps the divisions below away from zero.
    if (resize && !scalable(oldSize, newSize)) {
        warnUnscalable(cellMap, oldSize, newSize);
        resize = false;
    }
    cellMap->scaleCells(oldSize, newSize, resize);
    if (resize) {
        // The casts keep the fraction: 512 to 768 gives 1.5, where integer division would give 1.
        // Depth is left unscaled.
        const MoVector3 scale(static_cast<float>(newSize.x) / static_cast<float>(oldSize.x),
                              static_cast<float>(newSize.y) / static_cast<float>(oldSize.y), 1.0f);
        std::vector<MoAnime*> users;
        cellMap->getReferencingAnimes(&users);
        requestResizeAnimations(users, scale, cellMap);
    }
    // Comes after scaleCells, so the old size is what remains whatever that call did to the field.
    if (keepOldSize) cellMap->pixelSize = oldSize;
    return true;
}

// Does not empty the queue; the caller clears it afterwards, or the same sizes would be applied
// again.
void MoEditOperations::doRequestedResizeCellMaps(bool resize, bool keepOldSize) {
    for (const ResizeCellMapRequest_& request : cellMapRequests)
        ResizeCellMap(request.cellMap, request.oldSize, request.newSize, resize, keepOldSize);
}

void MoEditOperations::clearResizeCellMapRequests() { cellMapRequests.clear(); }

bool MoEditOperations::queryRequestedResizeCellMaps(void*) {
    if (cellMapRequests.empty()) return false;
    UnicodeString list;
    for (const ResizeCellMapRequest_& request : cellMapRequests)
        list += MoGetMessageDirect_(u"Message_QueryImageSizeModifiedRow",
                                    {request.cellMap ? request.cellMap->relativePath() : UnicodeString(),
                                     request.oldSize.x, request.oldSize.y, request.newSize.x, request.newSize.y});
    const int answer = MoShowMessageDirect_(u"Message_QueryImageSizeModifiedAll", MoMsgDlgType::Confirmation,
                                            MoMsgDlgBtn::Yes | MoMsgDlgBtn::No, MoMsgDlgBtn::Yes, {list});
    // Yes scales the cells, No passes both flags as false, and Cancel scales nothing but puts the
    // old pixel size back. The queue is worked through in each case.
    doRequestedResizeCellMaps(answer == MoQueryResult::Yes, answer == MoQueryResult::Cancel);
    clearResizeCellMapRequests();
    return true;
}

// Connects the cell map's request hooks to this class. The lambdas read gEditOperations when they
// are called and not when they are installed, so it must be set by the time a cell map raises its
// first request.
void MoEditOperations::installCellMapRequests() {
    MoCellMap::requestResizeCellMaps = [](const MoIntPoint& oldSize, const MoIntPoint& newSize, MoCellMap* map) {
        gEditOperations->requestResizeCellMaps(oldSize, newSize, map);
    };
    MoCellMap::requestResizeAnimations = [](const std::vector<MoAnime*>& animations, const MoVector3& scale,
                                            MoCellMap* map) {
        gEditOperations->requestResizeAnimations(animations, scale, map);
    };
}
