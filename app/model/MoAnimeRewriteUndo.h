#pragma once
// Undo records that rewrite key values across a whole animation: CELL keys
// re-pointed to equally named cells of other cell maps, and positions,
// sizes and vertex offsets rescaled.

#include "app/geometry/MoVector.h"
#include "app/undo/MoUndoCommand.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

class MoAnime;
class MoAttribute;
class MoCell;
class MoCellMap;
class MoKeyframe;
class MoPart;
class MoPartAnime;
class MoVertexAnime;

// What a cell-map reference change does.
struct MoCellmapReferenceChange {
    // For each cell map that keys refer to now, the one they shall refer to.
    std::map<MoCellMap*, MoCellMap*> replaceMap;
    bool addCellIfDstDoesntHave = false;
    bool removeInvalidCellRef = false;
    // Only the keys selected in the timeline.
    bool selectedOnly = false;
};

// Re-points CELL keys to the equally named cells of the replacement maps,
// adding missing cells and removing keys of lost cells as asked. Performs
// the cell additions, the modified marks, then the key changes; reverts
// in the opposite groups.
class MoChangeCellmapReferenceUndo : public MoUndoCommand {
public:
    void onPerform() override;
    void onRevert() override;

    MoAnime* anime_ = nullptr;
    MoCellmapReferenceChange params;
    std::vector<std::unique_ptr<MoUndoCommand>> keyCmds;
    std::vector<std::unique_ptr<MoUndoCommand>> cellCmds;
    std::vector<std::unique_ptr<MoUndoCommand>> dirtyCmds;
    std::set<MoCellMap*> touchedMaps;
    std::map<MoCellMap*, std::set<MoCell*>> createdCells;

    // Collects the sub-records for the part's keys (all, or the one at time).
    void process(MoPart* part, MoPartAnime* partAnime, const int* time);
    void finish();

private:
    void processKey(MoAttribute* track, MoKeyframe* key);
};

// Each corner offset multiplied component-wise by the vector.
MoVertexAnime operator*(const MoVertexAnime& value, const MoVector2& factors);

// Changes key to match (or from) the key at the same frame in the snapshot.
class OnChangeValue {
public:
    virtual ~OnChangeValue() = default;
    virtual void operator()(MoKeyframe* key, const MoKeyframe* orgKey) const = 0;
};

class OnScaleFloatValue : public OnChangeValue {
public:
    explicit OnScaleFloatValue(float s_) : s(s_) {}
    void operator()(MoKeyframe* key, const MoKeyframe* orgKey) const override;
    float s;
};

class OnScaleVertexValue : public OnChangeValue {
public:
    explicit OnScaleVertexValue(const MoVector2& v_) : v(v_) {}
    void operator()(MoKeyframe* key, const MoKeyframe* orgKey) const override;
    MoVector2 v;
};

class OnRestoreValueScale : public OnChangeValue {
public:
    void operator()(MoKeyframe* key, const MoKeyframe* orgKey) const override;
};

// Scales POSX/SIZX by x, POSY/SIZY by y, POSZ by z and VERT by (x, y);
// reverting restores the values of the snapshot taken when it was built.
class MoResizeAnimationUndo : public MoUndoCommand {
public:
    ~MoResizeAnimationUndo() override;
    void onPerform() override { apply(false); }
    void onRevert() override { apply(true); }
    void onUpdate() override;

    MoAnime* anime_ = nullptr;
    MoVector3 scale;
    std::unique_ptr<MoAnime> snapshot;

private:
    void apply(bool restore);
};
