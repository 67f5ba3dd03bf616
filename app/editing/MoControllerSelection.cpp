// The timeline selection through the controller: reading the live
// selection from the timeline panel into a record, applying a record, and
// the selection filters built on the two.

#include "app/editing/MoController.h"

#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoPartPredicate.h"
#include "app/editing/hosts/MoAttributePanelHost.h"
#include "app/editing/hosts/MoLayoutHost.h"
#include "app/editing/hosts/MoPreviewPlayerHost.h"
#include "app/editing/hosts/MoTimelineHost.h"
#include "app/model/MoAnime.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"

#include <algorithm>
#include <climits>
#include <set>

namespace {

// Storage lent to records filled from the live selection; refilled by every
// read, so such a record is valid only until the next one.
MoFrameControlSelection::PartList selectedPartsBuffer;
MoFrameControlSelection::PartKeySet selectedPartKeysBuffer;

MoTimelineHost* timeline() { return MoGetControllerHosts().timeline; }

// Asks the live timeline, not a record, and looks at all ancestors, so an unselected row in
// between does not hide a selected one higher up.
bool hasSelectedRowAncestor(const MoPart* part) {
    MoTimelineHost* panel = timeline();
    for (const MoPart* up = part->parentPart(); up && panel; up = up->parentPart())
        if (panel->isPartRowSelected(up)) return true;
    return false;
}

// Compares parts only; the frames of their keys play no role.
bool hasAncestorIn(const MoPart* part, const std::set<const MoPart*>& among) {
    for (const MoPart* up = part->parentPart(); up; up = up->parentPart())
        if (among.count(up)) return true;
    return false;
}

// Parent before child, children in tree order; the part itself excluded.
void appendDescendants(const MoPart* part, std::vector<MoPart*>& out) {
    for (MoTreeNode* child = part->firstChild; child; child = child->next) {
        auto* childPart = static_cast<MoPart*>(child);
        out.push_back(childPart);
        appendDescendants(childPart, out);
    }
}

// What the filters keep, and the part to make current afterwards.
struct Kept {
    // Stays false when the filter drops the active part, which is the sign to move the current
    // part.
    bool activeKept = false;
    MoPart* first = nullptr;

    void note(MoPart* part, const MoPart* active) {
        // First in the order the filter visits them.
        if (!first) first = part;
        if (part == active) activeKept = true;
    }
};

// The selected rows without those under another selected row, noted in kept.
std::vector<MoPart*> topSelectedRows(const std::vector<MoPart*>& rows, const MoPart* active, Kept& kept) {
    // With A, its child B and an unrelated C selected, A and C remain.
    std::vector<MoPart*> roots;
    for (MoPart* part : rows) {
        if (hasSelectedRowAncestor(part)) continue;
        roots.push_back(part);
        kept.note(part, active);
    }
    return roots;
}

// What both child-selection edits share: the timeline's selection (into
// `given`, or the timeline's own, set again after), its selected rows' top
// ones handed to `rows` for the rows to select, or else its part keys to
// `keys`; the current part moves to the first part kept when it was not.
template <class Rows, class Keys>
void editChildSelection(MoController& controller, MoFrameControlSelection* given, Rows&& rows, Keys&& keys) {
    MoFrameControlSelection local;
    // A given record is filled anew from the timeline, so whatever it held before is lost. Its
    // rows or keys are then edited in the shared buffers, and it is left to the caller to apply
    // them before the next read.
    MoFrameControlSelection* sel = given ? given : &local;
    controller.GetFrameControlSelection(sel);
    Kept kept;
    if (sel->parts && !sel->parts->empty()) {
        // Built as a separate list, because the rows are read from the same buffer that is
        // overwritten next.
        const std::vector<MoPart*> selected = rows(topSelectedRows(*sel->parts, sel->activePart, kept));
        if (given)
            *sel->parts = selected;
        else
            controller.SelectParts(selected);
    } else if (sel->partKeys && !sel->partKeys->empty()) {
        keys(*sel, kept);
        if (!given) controller.SetFrameControlSelection(*sel);
    } else {
        // Attribute keys, attribute lines and an empty selection have no child parts to edit; the
        // current part stays too.
        return;
    }
    // If B was current and only its parent A was kept, A becomes current. This happens for a given
    // record as well.
    if (!kept.activeKept && kept.first) controller.SetCurrentPart(kept.first, MoAttributeKind::invalid, false);
}

} // namespace

// Reports one kind of selection, the first that applies: keys on attribute lines, part keys,
// attribute lines, then tree rows. The result is true even without a timeline, so callers have to
// look at the pointers, not at the return value.
bool MoController::GetFrameControlSelection(MoFrameControlSelection* sel) const {
    sel->keyAttributeKinds.clear();
    // The empty values are starting points for the min and max below. Keys at frames 3 and 10 give
    // first 3, last 10 and a count of 8; without keys the empty values remain and the count is 0.
    sel->firstFrame = MoFrameControlSelection::kEmptyFirstFrame;
    sel->lastFrame = MoFrameControlSelection::kEmptyLastFrame;
    sel->frameCount = 0;
    // The record's own containers are replaced by borrowed ones.
    sel->Clear(true, true);

    MoTimelineHost* panel = timeline();
    MoFrameControlSelection::AttributeKeySet* attributeKeys = panel ? panel->selectedAttributeKeys() : nullptr;
    if (attributeKeys && !attributeKeys->empty() && panel->isKeySelectionOnAttributeLines()) {
        sel->activePart = panel->activeAttributeLinePart();
        // The panel's own set is lent, so erasing through the record changes the panel's set
        // directly.
        sel->attributeKeys = attributeKeys;
        for (const auto& [kind, frame] : *attributeKeys) {
            sel->firstFrame = std::min(sel->firstFrame, frame);
            sel->lastFrame = std::max(sel->lastFrame, frame);
            // Keeps each kind once, in the order first met.
            if (std::find(sel->keyAttributeKinds.begin(), sel->keyAttributeKinds.end(), kind) ==
                sel->keyAttributeKinds.end())
                sel->keyAttributeKinds.push_back(kind);
        }
        sel->frameCount = sel->lastFrame - sel->firstFrame + 1;
        return true;
    }

    MoFrameControlSelection::PartKeySet partKeys;
    if (panel) panel->getSelectedPartKeys(partKeys);
    if (!partKeys.empty()) {
        sel->activePart = panel->activeRowPart();
        selectedPartKeysBuffer.clear();
        for (const auto& [part, frame] : partKeys) {
            // Copied into the shared buffer because the local set ends with this call while the
            // record keeps a pointer.
            selectedPartKeysBuffer.emplace(part, frame);
            sel->firstFrame = std::min(sel->firstFrame, frame);
            sel->lastFrame = std::max(sel->lastFrame, frame);
        }
        sel->partKeys = &selectedPartKeysBuffer;
        sel->frameCount = sel->lastFrame - sel->firstFrame + 1;
        return true;
    }

    selectedPartsBuffer.clear();
    MoFrameControlSelection::AttributeKindSet* lines = panel ? panel->selectedAttributeLines() : nullptr;
    if (lines && !lines->empty()) {
        sel->attributeKinds = lines;
    } else {
        if (panel) panel->getTreeParts(selectedPartsBuffer);
        // Set even when no row is selected, so a non-null list may be empty and callers check
        // both.
        sel->parts = &selectedPartsBuffer;
    }
    sel->activePart = panel ? panel->activeRowPart() : nullptr;
    return true;
}

// The result speaks for the timeline alone; the attribute panel and the layout are updated even if
// it refused or is absent. A selection without rows gives the layout an empty list.
bool MoController::SetFrameControlSelection(const MoFrameControlSelection& sel) {
    MoControllerHosts& hosts = MoGetControllerHosts();
    const bool applied = hosts.timeline && hosts.timeline->setFrameControlSelection(sel);
    if (hosts.attributePanel) hosts.attributePanel->updatePartNameDisplay();
    if (hosts.layout) hosts.layout->selectParts(sel.parts ? *sel.parts : std::vector<MoPart*>());
    return applied;
}

bool MoController::SelectParts(const std::vector<MoPart*>& parts) {
    MoFrameControlSelection sel;
    // Borrowed: the record never outlives this call.
    sel.parts = const_cast<std::vector<MoPart*>*>(&parts);
    return SetFrameControlSelection(sel);
}

// Rows win over keys, and key parts are used only on request. The parts are copied out, so the
// list stays valid after the next read of the selection.
bool MoController::GetSelectedParts(std::vector<MoPart*>& out, bool includeKeyParts) const {
    out.clear();
    MoFrameControlSelection sel;
    GetFrameControlSelection(&sel);
    if (sel.parts && !sel.parts->empty()) {
        out = *sel.parts;
    } else if (includeKeyParts && sel.partKeys && !sel.partKeys->empty()) {
        const auto& keyParts = sel.getKeyParts();
        out.assign(keyParts.begin(), keyParts.end());
    }
    return true;
}

// The list must not contain null, and the functor is required once an unlocked part is met.
void MoController::ForEachUnlockedPart(const std::vector<MoPart*>& parts, MoPartPredicate* functor) {
    for (MoPart* part : parts)
        if (!part->locked) (*functor)(part);
}

void MoController::ExcludeChildSelection(MoFrameControlSelection* given) {
    editChildSelection(
        *this, given, [](std::vector<MoPart*> roots) { return roots; },
        [](MoFrameControlSelection& sel, Kept& kept) {
            // Taken before anything is erased, so a part whose keys are already gone still counts
            // as an ancestor. Frames are ignored here: a key of A at 0 removes the key of its
            // child B at 10.
            const auto& keyParts = sel.getKeyParts();
            const std::set<const MoPart*> holders(keyParts.begin(), keyParts.end());
            for (auto it = sel.partKeys->begin(); it != sel.partKeys->end();) {
                if (hasAncestorIn(it->first, holders)) {
                    it = sel.partKeys->erase(it);
                } else {
                    kept.note(it->first, sel.activePart);
                    ++it;
                }
            }
        });
}

void MoController::IncludeChildSelection(MoFrameControlSelection* given) {
    editChildSelection(
        *this, given,
        [](const std::vector<MoPart*>& roots) {
            // The roots stay in front, followed by the descendants of each.
            std::vector<MoPart*> result = roots;
            for (MoPart* part : roots) appendDescendants(part, result);
            return result;
        },
        [](MoFrameControlSelection& sel, Kept& kept) {
            MoFrameControlSelection::PartKeySet& keys = *sel.partKeys;
            // The ancestor test reads this snapshot, so its outcome does not depend on the order
            // of erasing.
            const MoFrameControlSelection::PartKeySet before = keys;
            for (auto it = keys.begin(); it != keys.end();) {
                bool ancestorKeyed = false;
                // Unlike the exclusion above, the ancestor must be keyed at the same frame. With A
                // at 5 and its child B at 5 and 9, B at 5 is dropped here and comes back below
                // through A, while B at 9 stays in its own right.
                for (MoPart* up = it->first->parentPart(); up && !ancestorKeyed; up = up->parentPart())
                    ancestorKeyed = before.count({up, it->second}) != 0;
                if (ancestorKeyed) {
                    it = keys.erase(it);
                } else {
                    kept.note(it->first, sel.activePart);
                    ++it;
                }
            }
            // A second copy, since the loop inserts into the set it would otherwise be walking.
            // Pairs already present are not doubled.
            const MoFrameControlSelection::PartKeySet remaining = keys;
            for (const auto& [part, frame] : remaining) {
                std::vector<MoPart*> descendants;
                appendDescendants(part, descendants);
                for (MoPart* descendant : descendants) keys.emplace(descendant, frame);
            }
        });
}

// Drops selected frames that hold no key. Rows and attribute lines pass through unchanged and are
// simply set again.
void MoController::ExcludeBlankSelection() {
    MoAnime* anime = getAnimation_();
    MoPart* current = getPart_();
    if (!project || !anime || !current) return;
    MoFrameControlSelection sel;
    GetFrameControlSelection(&sel);
    if (sel.partKeys) {
        for (auto it = sel.partKeys->begin(); it != sel.partKeys->end();) {
            const MoPartAnime* partAnime = anime->anime(it->first);
            // Only the count matters here, so no list is passed for the keys found.
            if (!partAnime || partAnime->collectKeyframesAt(it->second, nullptr) == 0)
                it = sel.partKeys->erase(it);
            else
                ++it;
        }
    } else if (sel.attributeKeys) {
        // Attribute keys name a kind and a frame but no part, so they are looked up in the current
        // part. Without an animation for it, all of them go.
        const MoPartAnime* partAnime = anime->anime(current);
        for (auto it = sel.attributeKeys->begin(); it != sel.attributeKeys->end();) {
            if (!partAnime || !partAnime->keyframe(it->first, it->second))
                it = sel.attributeKeys->erase(it);
            else
                ++it;
        }
    }
    SetFrameControlSelection(sel);
}

// A null part stands for the current one. With an invalid kind the part is made active with an
// empty key set. The result tells whether there was a part to select, not whether the timeline
// took it.
bool MoController::SelectAttributeLine(MoPart* part, MoAttributeKind kind, int frame) {
    if (!project) return false;
    if (!part) part = getPart_();
    if (!part) return false;
    MoFrameControlSelection sel;
    sel.activePart = part;
    sel.attributeKeys = new MoFrameControlSelection::AttributeKeySet();
    // Marks the set as the record's own, unlike the borrowed ones a read hands out.
    sel.ownsAttributeKeys = true;
    if (kind != MoAttributeKind::invalid) sel.attributeKeys->emplace(kind, frame);
    SetFrameControlSelection(sel);
    return true;
}

void MoController::MoveCurrentTime(int step) {
    MoControllerHosts& hosts = MoGetControllerHosts();
    const int current = hosts.timeline ? hosts.timeline->currentFrame() : 0;
    const int count = hosts.timeline ? hosts.timeline->frameCount() : 0;
    int frame = current + step;
    // Stepping past the end goes to the first frame without carrying the rest over: with 10
    // frames, frame 8 plus 5 gives 0, not 3. Stepping back from frame 0 by one gives 9.
    if (frame >= count) frame = 0;
    if (frame < 0) frame = count - 1;
    SetCurrentTime(frame);
    if (hosts.player) hosts.player->setFrame(frame);
}

// Returns the given part that stands furthest back in the part list of the first part's model, or
// null if none is in it.
MoPart* MoController::GetPartAtLowestLayer(const std::vector<MoPart*>& parts) const {
    if (parts.empty() || !parts.front()->ownerModel) return nullptr;
    const std::vector<MoPart*>& list = parts.front()->ownerModel->getPartList();
    long position = -1;
    for (MoPart* part : parts) {
        // Searching only behind the best position so far means a hit is always a later one. For
        // the list A, B, C, D and the parts C, A, C sets position 2 and A is no longer found, so C
        // is returned.
        const auto from = list.begin() + (position + 1);
        const auto found = std::find(from, list.end(), part);
        if (found != list.end()) position = found - list.begin();
    }
    return position >= 0 ? list[static_cast<std::size_t>(position)] : nullptr;
}
