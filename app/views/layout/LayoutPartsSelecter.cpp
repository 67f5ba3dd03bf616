/*
 * Works out which selected parts an operation applies to and keeps the check marks of part entries
 * and the list of selected vertices. Targets are reduced to the topmost selected parts, so that a
 * child is not handled again along with its parent. The visiting methods hand the entries or parts
 * to a callback in list order.
 */
#include "app/views/layout/LayoutPartsSelecter.h"

#include "app/model/MoPart.h"
#include "app/views/layout/LayoutCore.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Consulted for strict version-4 projects, where these operations leave the root out.
bool barsRoot(int operation) {
    switch (operation) {
    case 8: case 9: case 12: case 13: case 18: case 19: case 20: return true;
    default: return false;
    }
}

} // namespace

std::vector<MoPart*> LayoutPartsSelecter::getOperationTargets(int operation) const {
    if (LayoutCore::isProjectNull()) return {};
    const bool rootBarred = LayoutCore::isV4Project() && barsRoot(operation);
    // A single selected part is returned as it is, without the filtering below.
    if (selectedParts.size() == 1) return selectedParts;
    const MoPart* root = LayoutCore::getRootPart();
    // Another selected part has P below it exactly when one of P's
    // ancestors is selected: a walk up instead of a search of every subtree.
    std::unordered_set<const MoPart*> selected(selectedParts.begin(), selectedParts.end());
    // Otherwise the barred root would cover its descendants and leave no targets. With the root, A
    // and A's child B selected, a barred operation gets A, any other gets the root.
    if (rootBarred) selected.erase(root);
    std::vector<MoPart*> targets;
    for (MoPart* part : selectedParts) {
        if (rootBarred && part == root) continue;
        bool covered = false;
        for (const MoPart* up = part->parentPart(); up && !covered; up = up->parentPart())
            covered = selected.count(up) != 0;
        if (!covered) targets.push_back(part);
    }
    return targets;
}

// A bone without a state in the current decoder does not count.
bool LayoutPartsSelecter::isIncludedBone() const {
    return std::any_of(selectedParts.begin(), selectedParts.end(), [](const MoPart* part) {
        return LayoutCore::getPartState(part) && part->type == MoPartType::armature;
    });
}

void LayoutPartsSelecter::executeCheckingPart(MoLayoutCore* core, const std::vector<MoPart*>& parts,
                                              const std::function<void(MoLayoutCore*, LayoutPartEntry&)>& visit) {
    // The first entry of each part, found once rather than once per part.
    std::unordered_map<const MoPart*, LayoutPartEntry*> first;
    for (LayoutPartEntry& entry : partEntries) {
        entry.checked = false;
        first.emplace(entry.part, &entry);
    }
    for (const MoPart* part : parts)
        if (const auto it = first.find(part); it != first.end()) it->second->checked = true;
    // Runs after all marks are set, so each callback sees the final marks. It must not add or
    // remove entries while the loop runs.
    for (LayoutPartEntry& entry : partEntries) visit(core, entry);
}

void LayoutPartsSelecter::executeSelectedPart(MoLayoutCore* core,
                                              const std::function<void(MoLayoutCore*, MoPart*)>& visit) {
    // The callback must not change selectedParts, as that would invalidate the loop.
    for (MoPart* part : selectedParts) visit(core, part);
}

// Keeps indices unique. With 3 and 5 selected, adding 5 with toggle leaves 3; without toggle
// nothing changes.
void LayoutPartsSelecter::addSelectVertices(int index, bool toggle) {
    if (std::find(selectedVertices.begin(), selectedVertices.end(), index) == selectedVertices.end())
        selectedVertices.push_back(index);
    else if (toggle)
        removeSelectVertices(index);
}

// The remaining indices keep their order, and an index that is not selected is ignored.
void LayoutPartsSelecter::removeSelectVertices(int index) {
    selectedVertices.erase(std::remove(selectedVertices.begin(), selectedVertices.end(), index),
                           selectedVertices.end());
}
