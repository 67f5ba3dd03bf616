#pragma once
// A timeline that holds a live selection in plain fields, installed as the
// controller's timeline for its lifetime, and that records every selection
// applied to it.

#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoTimelineHost.h"
#include "app/selection/MoFrameControlSelection.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

class MoTimelineSelectionFake : public MoTimelineHost {
public:
    using Sel = MoFrameControlSelection;

    MoTimelineSelectionFake() : previous_(std::exchange(MoGetControllerHosts().timeline, this)) {}
    ~MoTimelineSelectionFake() override;

    int currentFrame() const override { return frame; }
    int frameCount() const override { return count; }
    Sel::AttributeKeySet* selectedAttributeKeys() override { return &attributeKeys; }
    bool isKeySelectionOnAttributeLines() const override { return keysOnLines; }
    MoPart* activeAttributeLinePart() const override { return linePart; }
    void getSelectedPartKeys(Sel::PartKeySet& out) const override { out = partKeys; }
    Sel::AttributeKindSet* selectedAttributeLines() override { return &lines; }
    void getTreeParts(std::vector<MoPart*>& out) const override { out = rows; }
    MoPart* activeRowPart() const override { return active; }
    bool isPartRowSelected(const MoPart* part) const override {
        return std::find(rows.begin(), rows.end(), part) != rows.end();
    }
    void getDisplayedParts(std::vector<MoPart*>& out) const override { out = displayed; }
    bool setFrameControlSelection(const Sel& selection) override {
        applied.reset(selection.Duplicate());
        ++applyCount;
        return true;
    }

    int frame = 0;
    int count = 0;
    Sel::AttributeKeySet attributeKeys;
    bool keysOnLines = false;
    MoPart* linePart = nullptr;
    Sel::PartKeySet partKeys;
    Sel::AttributeKindSet lines;
    std::vector<MoPart*> rows;        // selected rows, in tree order
    MoPart* active = nullptr;
    std::vector<MoPart*> displayed;   // displayed rows, in row order
    std::unique_ptr<Sel> applied;     // owned copy of the last applied selection
    int applyCount = 0;

private:
    MoTimelineHost* previous_;
};
