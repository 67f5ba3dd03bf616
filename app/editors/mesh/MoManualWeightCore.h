#pragma once
// The weight rules of the manual weight window, apart from its form: the
// bone rows of the selected vertices, the normalisation that keeps each
// vertex at 100, the brush step, the bulk operations, the marks of what one
// opening touched, its own 20-slot history and the commit. It runs on the
// user-interface thread; the window holds the GL lock around every call
// that writes weights, since the canvas reads them while it draws.
//
// Entries are never kept by address: a vertex's entry list grows when a
// bone becomes bindable while the window is open, so rows, touched lists
// and history name an entry by its binding, vertex and bone and look it up
// on use.

#include "app/model/MoMeshBind.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

using MoWeightParam = MoMeshBindInfo::VerticesParam;

// Where one weight entry lives: a binding's vertex record and a bone.
struct MoWeightEntryRef {
    MoMeshBind* bind = nullptr;
    int vertex = -1;
    int bone = -1;

    MoMeshBindInfo* info() const;
    // The entry now, null when the vertex or the bone has none.
    MoWeightParam* get() const;
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const MoWeightEntryRef& o) const {
        return bind == o.bind && vertex == o.vertex && bone == o.bone;
    }
};

// One row of the bone list: the bone, its lock box, the entry of the first
// selected vertex (current) and those of the further ones (subs).
struct MoWeightRow {
    static constexpr int kMin = 0;
    static constexpr int kMax = 100;

    int bone = -1;
    UnicodeString name;
    std::uint32_t colour = 0;
    bool checked = true;   // takes part in edits
    MoWeightEntryRef current;
    std::vector<MoWeightEntryRef> subs;
    int reset = 0;         // the reset column
    int circle = 0;        // 0 zero, 1 one shared weight, 2 mixed

    // The current entry's weight, 0 without one.
    int weightNow() const;
    // Clamped to 0..100 into the current entry.
    void setWeightNow(int weight);
    // 0 (reads) and ignored (writes) outside the subs or without an entry.
    int subWeight(std::size_t j) const;
    void setSubWeight(std::size_t j, int weight);
    void applySubs();
    void resetWeight() { setWeightNow(reset); }
    void resetSubs();
    void updateCircle();
};

// A bone a vertex can be bound to, as the player's mesh animator lists it.
struct MoWeightBone {
    int bone = -1;
    UnicodeString name;
    std::uint32_t colour = 0;
    bool bindable = true;   // among the mesh's bindable bones
};

class MoManualWeightCore {
public:
    static constexpr int kHistorySlots = 20;

    // One changed entry of a history step.
    struct Action {
        MoWeightParam before;
        MoWeightParam after;
        MoWeightEntryRef target;
    };

    // Sort kinds of the bone list: 0 none, 1/2 name up/down, 3/4 weight
    // now up/down, 5/6 reset up/down.
    enum Sort { sortNone = 0, sortNameUp, sortNameDown, sortNowUp, sortNowDown, sortResetUp, sortResetDown };

    // One bone of one vertex in a normalisation pass.
    struct Slot {
        bool present = true;   // the vertex has an entry for the bone
        bool checked = true;
        int bone = -1;
        int weight = 0;
        bool written = false;
    };
    // Brings the weights to a sum of 100: the checked slots other than the
    // changed one (-1 for none) absorb the difference, one unit more for the
    // first in their order, a clamp carrying over into further passes.
    static void normalize(std::vector<Slot>& slots, int changed);

    // ---- the bone list
    // Rows for the selected vertices of a binding: marks the binding and
    // the records, rows in order of first meeting (vertices in selection
    // order, bones in the animator's order), circles, lock boxes from the
    // circles, then both normalisations. False without any row.
    void buildRows(MoMeshBind& bind, const std::vector<int>& selected, const std::vector<MoWeightBone>& bones);
    // Rows of one vertex, nothing marked, every box checked.
    void buildBoneOnlyRows(MoMeshBind& bind, int vertex, const std::vector<MoWeightBone>& bones);
    // The row of a bone, -1 for none.
    int rowOf(int bone) const;
    void sortRows(Sort kind, bool boneOnly);
    bool allChecked() const;

    // Gives every vertex an entry of weight 0 for every bindable bone it
    // lacks; local(vertex, bone) is the vertex in the bone's space.
    static void updateBindData(MoMeshBind& bind, const std::vector<MoWeightBone>& bones,
                               const std::function<MoVector3(int vertex, int bone)>& local);

    // ---- weight rules over the rows
    void normalizeWeightNow(int changedRow);
    void normalizeSubWeightNow(int changedRow);
    // One vertex given by its entries (bone to entry), rows without an
    // entry skipped.
    void normalizeEntries(int changedRow, const std::map<int, MoWeightEntryRef>& entries);
    // The brush step: the bone's entry from its base weight by delta, then
    // the vertex normalised. Nothing for a bone without a row, a cleared
    // row or a vertex without that entry.
    void addWeight(int bone, int delta, const std::map<int, MoWeightEntryRef>& entries);
    // A typed weight in a row: all selected vertices take it, the others
    // absorb the difference; one history step.
    void typeWeight(int row, int weight);
    // Every listed weight to 0 (the first steps of smooth and average).
    bool zeroAll();
    // Smooth: per selected vertex the automatic weights of its checked
    // bones (row index, weight); shares rounded half up, the remainder on
    // the largest. A vertex whose weights sum to 0 stays at 0.
    bool smooth(const std::map<int, std::vector<std::pair<MoWeightEntryRef, float>>>& groups);
    bool average();
    void resetAll();
    // The checked rows' weights, in list order.
    std::vector<std::int32_t> copyWeights() const;
    // Values onto the checked rows in order, each clamped to the row's
    // range, then normalised; one history step.
    void paste(const std::vector<std::int32_t>& values);

    // ---- the marks of one opening
    void markBind(MoMeshBind& bind);
    void markInfo(MoMeshBind& bind, int vertex);
    void pushEdit(const MoWeightEntryRef& entry);
    void pushEditRow(int row);
    void pushEditSubs(int row);
    // Rebuilds the three lists from the marks, keeping only bindings that
    // are alive (the rest may be gone with their parts).
    void resetEditData(const std::function<bool(const MoMeshBind*)>& alive);
    // Writes the opening into the model: for each marked binding whose
    // weights differ from those at its first touch, setBind(target, edited)
    // is called with the target holding the first weights. The marks and
    // lists are cleared. The number of bindings written.
    int commit(const std::function<void(MoMeshBind* target, MoMeshBind* edited)>& setBind,
               const std::function<bool(const MoMeshBind*)>& alive);

    // ---- history
    // One step of the touched entries whose weight left its base; false
    // (nothing recorded) when none did.
    bool pushHistory();
    bool canUndo() const { return current_ != first_; }
    bool canRedo() const { return current_ != last_; }
    bool undo();
    bool redo();
    void resetHistory() { first_ = last_ = current_ = 0; }
    int undoCount() const { return (current_ - first_ + kHistorySlots) % kHistorySlots; }

    std::vector<MoWeightRow> rows;
    std::vector<MoMeshBind*> editedBinds;
    std::vector<std::pair<MoMeshBind*, int>> editedInfos;
    std::vector<MoWeightEntryRef> editedParams;

private:
    void normalizeRows(int changedRow, const std::function<bool(const MoWeightRow&, int&)>& read,
                       const std::function<void(MoWeightRow&, int)>& write);

    std::array<std::vector<Action>, kHistorySlots> history_;
    int first_ = 0, last_ = 0, current_ = 0;
};
