#pragma once
// What the layout canvas has selected and what it can pick: the outline
// entries of the parts drawn in the last frame, the selected parts and the
// selected mesh vertices; which parts an operation really acts on.

#include "app/geometry/MoVector.h"

#include <functional>
#include <vector>

class MoLayoutCore;
class MoPart;

// One part as drawn: its outline in layout coordinates (outline order), the
// part (not owned) and a mark of executeCheckingPart.
struct LayoutPartEntry {
    MoVector2 corners[4];
    MoPart* part = nullptr;
    bool checked = false;
};

class LayoutPartsSelecter {
public:
    std::vector<MoPart*>& getSelectedParts() { return selectedParts; }
    // The selected parts without those below another selected part; in a
    // strict version-4 project scaling and rotating (8, 9, 12, 13, 18, 19,
    // 20) also leave out the root part unless it is the only one selected.
    // Empty without a project.
    std::vector<MoPart*> getOperationTargets(int operation) const;
    // A selected part with a state in the player's decoder is a bone.
    bool isIncludedBone() const;
    // Marks the first entry of each listed part (the others are cleared),
    // then visits every entry in order.
    void executeCheckingPart(MoLayoutCore* core, const std::vector<MoPart*>& parts,
                             const std::function<void(MoLayoutCore*, LayoutPartEntry&)>& visit);
    void executeSelectedPart(MoLayoutCore* core, const std::function<void(MoLayoutCore*, MoPart*)>& visit);
    // Appends an index not yet selected; removes a selected one when toggling.
    void addSelectVertices(int index, bool toggle);
    void removeSelectVertices(int index);

    std::vector<LayoutPartEntry> partEntries;   // draw order, back to front
    std::vector<MoPart*> selectedParts;         // not owned, selection order
    std::vector<int> selectedVertices;
};
