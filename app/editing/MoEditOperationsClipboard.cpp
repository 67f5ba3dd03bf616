// Parts through the editor clipboard: copy, cut, paste and duplicate, each
// one undo step on the pack that owns the destination model.
#include "app/editing/MoEditOperations.h"

#include "app/editing/MoController.h"
#include "app/editing/MoPartCommandRules.h"
#include "app/editing/MoPartOperations.h"
#include "app/foundation/MoAssert.h"
#include "app/foundation/MoClipboard.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoModule.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoAttributeGroup.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/clipboard/MoPartAnimeClipboardData.h"
#include "app/editing/MoPartEditUndo.h"
#include "app/project/MoProject.h"
#include "app/serialization/MoTreeNode.h"
#include "app/undo/MoUndoGroupSection.h"

#include <algorithm>
#include <deque>

using Pos = MoTreeInsertPosition;

namespace {

// Whether the part is the part copy of one of the entries.
bool HasPart(const std::vector<MoPartAnimeClipboardData*>& entries, const MoPart* part) {
    // A part without a parent counts as not in the list. PasteParts relies on this: such a part is
    // then judged against the destination instead of a copied parent.
    if (!part) return false;
    return std::any_of(entries.begin(), entries.end(),
                       [part](const MoPartAnimeClipboardData* entry) { return entry && entry->part == part; });
}

// Records which copy the duplicate made of which source.
class Handler : public MoPartUndoHandler {
public:
    // The pointers are borrowed. DuplicateParts reads them right after the command has run, while
    // its undo group is still open.
    struct Record {
        MoPart* newPart;
        MoPart* sourcePart;
        MoPartAnime* newPartAnime;
        MoPartAnime* sourcePartAnime;
    };
    void onDuplicated(MoPart* newPart, MoPart* sourcePart, MoPartAnime* newPartAnime,
                      MoPartAnime* sourcePartAnime) override {
        // The order is that of the calls, and each record pairs a copy with its source, so later
        // steps need no search for the match.
        records.push_back({newPart, sourcePart, newPartAnime, sourcePartAnime});
    }
    std::vector<Record> records;
};

// The first key's cell of the part animation's CELL track, when it lives.
MoCell* firstCellOf(const MoPartAnime* partAnime) {
    // Each step passes null on, so a missing part animation, track or key ends in null. The value
    // type is tested before get<MoCellRef>() because a key may hold another kind of value.
    const MoAttribute* track = partAnime ? partAnime->getAttribute(MoAttributeKind::CELL) : nullptr;
    const MoKeyframe* key = track ? track->firstKeyframe() : nullptr;
    if (!key || !key->value || key->value->valueType != MoKeyValueType::cellRef) return nullptr;
    return key->value->get<MoCellRef>().getCell();
}

} // namespace

// Fills the clipboard from the current selection and, for a cut, deletes the sources afterwards.
// partCopy_ is written before the checks, so a copy that stops for want of an animation or a part
// leaves it with an empty part list rather than the previous one.
void MoEditOperations::CopyParts(bool cut, bool withAnimes, bool withDescendants) {
    MoAnime* anime = gController.getAnimation_();
    MoPart* current = gController.getPart_();
    partCopy_.anime = anime;
    partCopy_.part = current;
    partCopy_.parts.clear();
    if (!anime) {
        writeLog(MoLogLevel::error, u"Not found current anime at copying parts");
        return;
    }
    if (!current) {
        writeLog(MoLogLevel::error, u"Not found current part at copying parts");
        return;
    }
    MoCollectTopParts(partCopy_.parts, nullptr, withDescendants, !cut);
    // With nothing collected the clipboard is not touched, so its earlier contents stay available.
    if (partCopy_.parts.empty()) return;

    std::vector<MoPartAnimeClipboardData*> entries;
    // A null animation asks for parts alone. The reference part goes to the clipboard beside the
    // entries; PasteParts casts the clipboard's context object back to MoPart, so it has to be a
    // part.
    MoPart* reference =
        MoPartAnimeClipboardData::createFromParts(entries, partCopy_.parts, current, withAnimes ? anime : nullptr);
    MoClipboard::instance().copy(entries, reference);

    if (cut) {
        // The entries are built from the live parts, so deletion has to come after the copy.
        // DeleteParts takes project items, hence the second vector of base pointers.
        std::vector<MoProjectItem*> items(partCopy_.parts.begin(), partCopy_.parts.end());
        DeleteParts(&items, anime);
    }
}

// Checks every entry first and issues commands only when all of them pass. Null entries mean the
// clipboard's own; null anime and destination fall back to the current ones. Even with entries
// given, the clipboard must hold part data, because its context object goes into the paste
// command.
bool MoEditOperations::PasteParts(const std::vector<MoPartAnimeClipboardData*>* entries, MoAnime* anime,
                                  MoPart* destination, Pos position, bool withAnimes) {
    MoClipboard& clipboard = MoClipboard::instance();
    if (clipboard.isEmpty() || clipboard.type() != static_cast<int>(MoClassId::partAndAnime)) return false;
    // Settled before the tests below, which compare against Before and After.
    if (static_cast<int>(position) == -1) position = Pos::Before;
    // Holds borrowed pointers. entries may point at this vector, so it has to live until the end
    // of the function.
    std::vector<MoPartAnimeClipboardData*> held;
    if (!entries) {
        for (MoClipboardObject* item : clipboard.get())
            if (item && item->classId == MoClassId::partAndAnime)
                held.push_back(static_cast<MoPartAnimeClipboardData*>(item));
        entries = &held;
    }
    if (entries->empty()) return false;
    if (!anime) anime = gController.getAnimation_();
    if (!anime) return false;

    // With no current part either, the model's root is used, and the caller's position gives way
    // to FirstChild because nothing can sit beside the root.
    if (!destination) {
        destination = gController.getPart_();
        if (!destination) {
            destination = anime->model ? anime->model->getRootPart() : nullptr;
            position = Pos::FirstChild;
        }
    }
    // Nothing to paste into: reported, and nothing is touched.
    if (!destination) {
        assertFailed(u"must exist->%s", {u"destPart", UnicodeString()});
        return false;
    }
    if (!destination->ownerModel) {
        assertFailed(u"must exist->%s", {u"destPart->model", UnicodeString()});
        return false;
    }
    MoAnimePack* pack = anime->model ? anime->model->ownerPack : nullptr;
    if (!pack) {
        assertFailed(u"must exist->%s", {u"animePack", UnicodeString()});
        return false;
    }
    // The root has no parent to take a sibling, so the paste goes inside it. Without this the
    // parent found below would be null and the paste would be refused.
    if (destination->isRoot() && (position == Pos::After || position == Pos::Before)) position = Pos::FirstChild;

    // Stays -1 when no entry brings a part animation, and then no frames are added below.
    int lastKeyTime = -1;
    for (MoPartAnimeClipboardData* entry : *entries) {
        MoPart* part = entry ? entry->part : nullptr;
        if (!part) continue;
        if (part->type == MoPartType::instance) {
            MoAnime* referenced = part->getRefAnime_();
            // An instance may not have its pointer resolved yet, so the animation is looked up
            // from the stored pack and animation.
            if (!referenced) referenced = findAnime(part->refAnimePack, part->refAnime);
            // Refuses a loop: if pack B already refers to this pack, an instance of B pasted here
            // would make the two contain each other.
            if (referenced && referenced->animePack && pack->isReferencedBy(referenced->animePack)) {
                MoBeep();
                return false;
            }
        }
        if (part->type == MoPartType::mesh && part->meshBind.isBoneBinded()) part->meshBind.bindInfos.clear();
        MoPart* parent = part->parentPart();
        // A part whose parent is also among the entries is checked against that parent, the others
        // against the place they will land. For an arm copied with its hand, the hand is tested
        // under the arm and the arm under the destination, or under the destination's parent when
        // pasted beside it.
        if (!HasPart(*entries, parent)) {
            const bool beside = position == Pos::Before || position == Pos::After;
            parent = beside ? destination->parentPart() : destination;
        }
        // One part that may not go there refuses the whole paste, before any command has been
        // issued.
        if (!parent || !isEnablePartDropFunction(parent, part->type)) {
            MoBeep();
            return false;
        }
        if (entry->partAnime) lastKeyTime = std::max(lastKeyTime, entry->partAnime->lastKeyTime());
    }

    MoUndoGroupSection group;
    // Frames count from 0, so the last key needs frameCount to be at least lastKeyTime + 1. With
    // 30 frames and a key at 35 this asks for 6 frames at 29, giving 36; a key at 29 needs none.
    // The setup animation is not lengthened.
    if (!anime->isSetup && anime->settings.frameCount <= lastKeyTime)
        InsertFrames(anime->settings.frameCount - 1, lastKeyTime - anime->settings.frameCount + 1);
    executeCommand(pack, MoPartEditUndoFactory::createPastePartsUndo(static_cast<MoPart*>(clipboard.contextObject),
                                                                     *entries, anime, destination,
                                                                     static_cast<int>(position), withAnimes, nullptr));
    std::vector<MoPart*> pasted;
    for (const MoPartAnimeClipboardData* entry : *entries)
        if (entry && entry->part) pasted.push_back(entry->part);
    gController.performRecalcMeshWeightsInNeededByParts(pasted);
    return true;
}

// Copies the selected parts with their descendants in the current animation's pack, then gives the
// copies keys in other animations if the preference asks for it.
void MoEditOperations::DuplicateParts(bool withAnimes) {
    MoAnime* anime = gController.getAnimation_();
    MoAnimePack* pack = anime ? anime->animePack : nullptr;
    if (!gController.getPart_() || !pack) return;
    std::vector<MoPart*> parts;
    MoCollectTopParts(parts, nullptr, true, false);
    if (parts.empty()) return;
    // Bones can be duplicated in setup mode only; a single bone in the selection refuses
    // everything.
    if (!gController.IsModeSetup() &&
        std::any_of(parts.begin(), parts.end(), [](const MoPart* part) { return MoIsBonePartType(part->type); })) {
        MoBeep();
        return;
    }

    // The copies go after the selected row drawn lowest, children left out.
    MoFrameControlSelection selection;
    gController.ExcludeChildSelection(&selection);
    // The selection may come back without rows. The collected parts then stand in, so the
    // insertion place is still picked from the parts being copied.
    const bool rows = selection.parts && !selection.parts->empty();
    MoPart* lowest = gController.GetPartAtLowestLayer(rows ? *selection.parts : parts);
    MoUndoGroupSection group;
    // Lives on the stack and is passed by address, so it must outlast the command that reports to
    // it. The loops below work from its records.
    Handler handler;
    executeCommand(pack, MoPartEditUndoFactory::createDuplicatePartsUndo(anime, parts, selection.activePart, lowest,
                                                                         withAnimes, &handler));
    gController.performRecalcMeshWeightsInNeededByParts(parts);
    if (!anime->isSetup && MoDefaultKeysForOtherAnimesWhenAddingPart()) {
        for (const Handler::Record& record : handler.records) {
            // Built anew for each copy because the attributes to leave out depend on the part
            // type; without a project the list stays empty. The source's first cell is passed
            // along, or null if it has none.
            std::deque<MoAttributeKind> kinds;
            if (const MoProject* project = getProject_()) MoOmitUnavailableAttrs(project, record.newPart->type, &kinds);
            MoAddPartAnimesToOtherAnimes(pack, record.newPart, firstCellOf(record.sourcePartAnime), false, kinds);
        }
    }
    // The copies start without bone weights; the sources keep theirs.
    for (const Handler::Record& record : handler.records)
        if (record.newPart->type == MoPartType::mesh && record.newPart->meshBind.isBoneBinded())
            record.newPart->meshBind.bindInfos.clear();
}
