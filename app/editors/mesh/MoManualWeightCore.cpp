/*
 * Edits bone weights of mesh vertices while steering each vertex's sum towards 100. buildRows
 * marks the bind and its vertices as edited and makes one row per bone; the weight operations then
 * write entries, note them with pushEdit and normalise, and pushHistory turns the result into one
 * undo step. commit hands out the changed binds and ends the edit. Each entry carries three
 * weights: weight is the live value, strokeBaseWeight the value at the last history step, and
 * orgWeight the value when the edit began.
 */
#include "app/editors/mesh/MoManualWeightCore.h"

#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

int clampWeight(int weight) { return std::clamp(weight, MoWeightRow::kMin, MoWeightRow::kMax); }

// The first entry with this bone index wins. The pointer is good only until params changes size,
// which is why rows keep a MoWeightEntryRef and look the entry up at each use.
MoWeightParam* findParam(MoMeshBindInfo& info, int bone) {
    for (MoWeightParam& p : info.params)
        if (p.boneIndex == bone) return &p;
    return nullptr;
}

// The bone's row on its entry of a vertex; its reset is the weight the
// entry had when the edit began.
MoWeightRow boneRow(const MoWeightBone& bone, const MoWeightEntryRef& entry, const MoWeightParam& param) {
    MoWeightRow row;
    row.bone = bone.bone;
    row.name = bone.name;
    row.colour = bone.colour;
    row.current = entry;
    row.reset = param.orgWeight;
    return row;
}

} // namespace

// ---- entries and rows

MoMeshBindInfo* MoWeightEntryRef::info() const {
    // A reference without a bind, or with a vertex outside the present list, resolves to null;
    // get() passes that on, so the row methods read 0 and skip their writes.
    if (!bind || vertex < 0 || vertex >= static_cast<int>(bind->bindInfos.size())) return nullptr;
    return &bind->bindInfos[static_cast<std::size_t>(vertex)];
}

MoWeightParam* MoWeightEntryRef::get() const {
    MoMeshBindInfo* record = info();
    return record ? findParam(*record, bone) : nullptr;
}

int MoWeightRow::weightNow() const {
    const MoWeightParam* p = current.get();
    return p ? clampWeight(p->weight) : 0;
}

void MoWeightRow::setWeightNow(int weight) {
    if (MoWeightParam* p = current.get()) p->weight = clampWeight(weight);
}

int MoWeightRow::subWeight(std::size_t j) const {
    const MoWeightParam* p = j < subs.size() ? subs[j].get() : nullptr;
    return p ? p->weight : 0;
}

void MoWeightRow::setSubWeight(std::size_t j, int weight) {
    if (MoWeightParam* p = j < subs.size() ? subs[j].get() : nullptr) p->weight = clampWeight(weight);
}

void MoWeightRow::applySubs() {
    const int w = weightNow();
    for (const MoWeightEntryRef& sub : subs)
        if (MoWeightParam* p = sub.get()) p->weight = w;
}

// Each sub entry goes back to its own orgWeight, so vertices that differed at the start of the
// edit differ again, whereas applySubs makes them equal.
void MoWeightRow::resetSubs() {
    for (const MoWeightEntryRef& sub : subs)
        if (MoWeightParam* p = sub.get()) p->weight = p->orgWeight;
}

// The state compares the row's weight with its sub entries: 0 when all are 0, 1 when all share one
// other value, 2 when any differs. Weights 40, 40, 40 give 1 and 40, 40, 30 give 2. Sub entries
// that no longer exist are passed over.
void MoWeightRow::updateCircle() {
    const int w = weightNow();
    bool mixed = false;
    for (const MoWeightEntryRef& sub : subs)
        if (const MoWeightParam* p = sub.get(); p && p->weight != w) {
            mixed = true;
            break;
        }
    circle = mixed ? 2 : w == 0 ? 0 : 1;
}

// ---- the rule

void MoManualWeightCore::normalize(std::vector<Slot>& slots, int changed) {
    // The part of the last pass that the limits cut off: negative when slots still have to go
    // down, positive when they have to go up. At 0 every present slot may take part in the next
    // share if it is checked and not the changed one.
    int carry = 0;
    // Each pass frees only slots that can still move the carry's way, so
    // the passes end; the bound only guards against a rule gone wrong.
    for (int pass = 0; pass <= static_cast<int>(slots.size()) + 1; ++pass) {
        struct Free {
            int slot;
            int weight;
        };
        std::vector<Free> free;
        int sum = 0;
        for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
            const Slot& s = slots[static_cast<std::size_t>(i)];
            // An absent slot neither counts in the sum nor receives a share. An unchecked one does
            // count, so the checked slots only fill what the unchecked ones leave.
            if (!s.present) continue;
            sum += s.weight;
            if (i == changed || !s.checked) continue;
            // After a cut-off pass, slots already at the limit in that direction are left out;
            // otherwise they would be given a share they cannot take and the carry would come
            // back.
            if (carry == 0 || (carry < 0 && s.weight > MoWeightRow::kMin) || (carry > 0 && s.weight < MoWeightRow::kMax))
                free.push_back({i, s.weight});
        }
        const int diff = 100 - sum;
        carry = 0;
        if (!free.empty() && diff != 0) {
            const int count = static_cast<int>(free.size());
            // Integer division truncates towards zero and the remainder keeps the sign of diff, so
            // the first |r| slots each move one unit further. Three slots at 0 with diff 100 get q
            // = 33 and r = 1, giving 34, 33, 33.
            const int q = diff / count;
            int r = diff % count;
            int sign = r > 0 ? 1 : r < 0 ? -1 : 0;
            // The extra units go to the lowest weights when raising and to the highest when
            // lowering; equal weights are served in order of bone index, so the result does not
            // depend on how the rows are sorted.
            std::stable_sort(free.begin(), free.end(), [&](const Free& a, const Free& b) {
                if (a.weight != b.weight) return diff > 0 ? a.weight < b.weight : a.weight > b.weight;
                return slots[static_cast<std::size_t>(a.slot)].bone < slots[static_cast<std::size_t>(b.slot)].bone;
            });
            for (const Free& f : free) {
                Slot& s = slots[static_cast<std::size_t>(f.slot)];
                const int n = s.weight + q + sign;
                // With a lower limit of 0 and the changed slot at 80, the others at 30 and 5 have
                // to lose 15. They become 22 and -2, the second is clamped to 0, and carry is -2.
                // The next pass takes these 2 from the first, ending at 80, 20, 0.
                if (n < MoWeightRow::kMin) carry += n - MoWeightRow::kMin;
                if (n > MoWeightRow::kMax) carry += n - MoWeightRow::kMax;
                s.weight = clampWeight(n);
                s.written = true;
                r -= sign;
                if (r == 0) sign = 0;
            }
        } else if (free.empty() && changed >= 0 && changed < static_cast<int>(slots.size()) &&
                   slots[static_cast<std::size_t>(changed)].present) {
            // With no other slot to adjust, the changed one gives way itself: typing 30 for the
            // only checked bone, with 0 on the others, ends at 100. With changed at -1 and no free
            // slot nothing moves, and the sum stays as it is.
            Slot& c = slots[static_cast<std::size_t>(changed)];
            c.weight = clampWeight(c.weight + diff);
            c.written = true;
        }
        if (carry == 0) return;
    }
}

void MoManualWeightCore::normalizeRows(int changedRow, const std::function<bool(const MoWeightRow&, int&)>& read,
                                       const std::function<void(MoWeightRow&, int)>& write) {
    // Slots run parallel to rows, so changedRow serves as the slot index too. The callbacks decide
    // which entry of a row is meant, and write runs only for slots the rule assigned, even if the
    // number came out the same.
    std::vector<Slot> slots(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Slot& s = slots[i];
        s.bone = rows[i].bone;
        s.checked = rows[i].checked;
        s.present = read(rows[i], s.weight);
    }
    normalize(slots, changedRow);
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (slots[i].written) write(rows[i], slots[i].weight);
}

void MoManualWeightCore::normalizeWeightNow(int changedRow) {
    normalizeRows(
        changedRow,
        [](const MoWeightRow& row, int& w) {
            w = row.weightNow();
            return true;
        },
        [this](MoWeightRow& row, int w) {
            row.setWeightNow(w);
            // Neighbouring rows are altered too, so they need their own mark; an entry missing
            // from editedParams would be left out of the undo step.
            pushEdit(row.current);
        });
}

void MoManualWeightCore::normalizeSubWeightNow(int changedRow) {
    // The loop below has no end condition of its own and stops only when some row runs out of sub
    // entries; without rows it would never return.
    if (rows.empty()) return;
    for (std::size_t j = 0;; ++j) {
        // Column j takes the j-th sub entry of each row, and the shortest row sets how many
        // columns are normalised.
        for (const MoWeightRow& row : rows)
            if (row.subs.size() <= j) return;
        normalizeRows(
            changedRow,
            [j](const MoWeightRow& row, int& w) {
                w = row.subWeight(j);
                return true;
            },
            [this, j](MoWeightRow& row, int w) {
                row.setSubWeight(j, w);
                pushEdit(row.subs[j]);
            });
    }
}

// Works on the entries of the map instead of the rows' own. A bone without an entry there counts
// as absent, so it takes no share.
void MoManualWeightCore::normalizeEntries(int changedRow, const std::map<int, MoWeightEntryRef>& entries) {
    auto entryOf = [&](const MoWeightRow& row) -> MoWeightParam* {
        const auto it = entries.find(row.bone);
        return it == entries.end() ? nullptr : it->second.get();
    };
    normalizeRows(
        changedRow,
        [&](const MoWeightRow& row, int& w) {
            const MoWeightParam* p = entryOf(row);
            w = p ? p->weight : 0;
            return p != nullptr;
        },
        [&](MoWeightRow& row, int w) {
            if (MoWeightParam* p = entryOf(row)) p->weight = w;
            // The lookup with at() relies on write being called only for slots that were read as
            // present, which means the bone is in the map.
            pushEdit(entries.at(row.bone));
        });
}

void MoManualWeightCore::addWeight(int bone, int delta, const std::map<int, MoWeightEntryRef>& entries) {
    const int r = rowOf(bone);
    if (r < 0 || !rows[static_cast<std::size_t>(r)].checked) return;
    const auto it = entries.find(bone);
    MoWeightParam* e = it == entries.end() ? nullptr : it->second.get();
    if (!e) return;
    // The delta counts from the weight at the last history step and does not add up over calls:
    // from 40, deltas of 10 and then 15 give 50 and then 55. No step is pushed here, so one stroke
    // of many calls becomes a single undo step once the caller pushes it.
    e->weight = clampWeight(e->strokeBaseWeight + delta);
    pushEdit(it->second);
    normalizeEntries(r, entries);
}

void MoManualWeightCore::typeWeight(int row, int weight) {
    if (row < 0 || row >= static_cast<int>(rows.size())) return;
    MoWeightRow& r = rows[static_cast<std::size_t>(row)];
    // The typed value is copied to the sub entries before either normalisation, so the row is held
    // at the same weight everywhere while the other checked rows adjust.
    r.setWeightNow(weight);
    pushEditRow(row);
    r.applySubs();
    pushEditSubs(row);
    normalizeWeightNow(row);
    normalizeSubWeightNow(row);
    pushHistory();
}

bool MoManualWeightCore::zeroAll() {
    // Without a checked row the later normalisation would have no slot to fill and the weights
    // would stay at 0, so nothing is touched and callers give up. Otherwise unchecked rows are
    // zeroed as well.
    if (std::none_of(rows.begin(), rows.end(), [](const MoWeightRow& r) { return r.checked; })) return false;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        rows[static_cast<std::size_t>(i)].setWeightNow(0);
        pushEditRow(i);
        rows[static_cast<std::size_t>(i)].applySubs();
        pushEditSubs(i);
    }
    return true;
}

bool MoManualWeightCore::smooth(const std::map<int, std::vector<std::pair<MoWeightEntryRef, float>>>& groups) {
    if (!zeroAll()) return false;
    for (const auto& [vertex, members] : groups) {
        double total = 0;
        for (const auto& member : members) total += member.second;
        // No automatic weight at all: the vertex stays at 0 and the
        // normalisation below shares 100 among its checked bones.
        if (!(total > 0) || !std::isfinite(total)) continue;
        int sum = 0;
        MoWeightParam* largest = nullptr;
        for (const auto& [ref, a] : members) {
            MoWeightParam* p = ref.get();
            if (!p) continue;
            // Adding 0.5 before the cast rounds to the nearest whole percent: automatic weights 1
            // and 7 are 12.5 and 87.5 percent and become 13 and 88.
            const double share = std::clamp(double(a) / total * 100.0 + 0.5, 0.0, 100.0);
            p->weight = static_cast<int>(share);
            sum += p->weight;
            if (!largest || p->weight > largest->weight) largest = p;
        }
        // Rounding can miss 100 by a few units, and the largest entry absorbs them because it
        // shows the least there. Here 13 and 88 make 101, so 88 becomes 87.
        if (largest && sum != 100) largest->weight = clampWeight(largest->weight + 100 - sum);
    }
    normalizeWeightNow(-1);
    normalizeSubWeightNow(-1);
    pushHistory();
    return true;
}

bool MoManualWeightCore::average() {
    if (!zeroAll()) return false;
    // All weights are 0 at this point, so the normalisation splits 100 evenly among the checked
    // rows, with any remainder going to the lowest bone indices.
    normalizeWeightNow(-1);
    normalizeSubWeightNow(-1);
    pushHistory();
    return true;
}

void MoManualWeightCore::resetAll() {
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        MoWeightRow& row = rows[static_cast<std::size_t>(i)];
        row.resetWeight();
        pushEditRow(i);
        row.resetSubs();
        pushEditSubs(i);
    }
    // Normalising leaves weights alone where they already add up to 100; where they do not, the
    // checked rows move away from their reset values.
    normalizeWeightNow(-1);
    normalizeSubWeightNow(-1);
    pushHistory();
}

std::vector<std::int32_t> MoManualWeightCore::copyWeights() const {
    std::vector<std::int32_t> weights;
    for (const MoWeightRow& row : rows)
        if (row.checked) weights.push_back(row.weightNow());
    // Only the order is kept, not the bones: paste gives the n-th value to the n-th checked row,
    // so sorting or checking rows in between changes which bone receives it.
    return weights;
}

void MoManualWeightCore::paste(const std::vector<std::int32_t>& values) {
    if (values.empty()) return;
    std::size_t next = 0;
    // Surplus values are ignored, and checked rows beyond the last value keep their weight until
    // the normalisation adjusts them.
    for (int i = 0; i < static_cast<int>(rows.size()) && next < values.size(); ++i) {
        MoWeightRow& row = rows[static_cast<std::size_t>(i)];
        if (!row.checked) continue;
        row.setWeightNow(values[next++]);
        pushEditRow(i);
        row.applySubs();
        pushEditSubs(i);
    }
    normalizeWeightNow(-1);
    normalizeSubWeightNow(-1);
    pushHistory();
}

// ---- the bone list

void MoManualWeightCore::markBind(MoMeshBind& bind) {
    // The flag keeps a bind from being listed twice. Vertex flags are cleared only on this first
    // marking, as later they record which vertices already have their starting weights.
    if (bind.isEdit) return;
    bind.isEdit = true;
    for (MoMeshBindInfo& info : bind.bindInfos) info.isEdit = false;
    editedBinds.push_back(&bind);
}

void MoManualWeightCore::markInfo(MoMeshBind& bind, int vertex) {
    MoMeshBindInfo& info = bind.bindInfos[static_cast<std::size_t>(vertex)];
    // A vertex met again in the same edit keeps its first orgWeight; taking it anew would make the
    // edited weight the original, and commit would see no change.
    if (info.isEdit) return;
    info.isEdit = true;
    for (MoWeightParam& p : info.params) {
        p.isEdit = false;
        p.orgWeight = p.strokeBaseWeight = p.weight;
    }
    editedInfos.emplace_back(&bind, vertex);
}

void MoManualWeightCore::buildRows(MoMeshBind& bind, const std::vector<int>& selected,
                                   const std::vector<MoWeightBone>& bones) {
    rows.clear();
    const int count = static_cast<int>(bind.bindInfos.size());
    markBind(bind);
    for (int v : selected) {
        if (v < 0 || v >= count) continue;
        // Has to come before the rows are built, since boneRow copies orgWeight into the row's
        // reset value.
        markInfo(bind, v);
        for (const MoWeightBone& b : bones) {
            const MoWeightEntryRef ref{&bind, v, b.bone};
            const MoWeightParam* e = ref.get();
            if (!e) continue;
            const int r = rowOf(b.bone);
            // The first selected vertex that has the bone supplies the row's own entry; the same
            // bone on later vertices is added as a sub entry.
            if (r < 0) {
                rows.push_back(boneRow(b, ref, *e));
            } else {
                rows[static_cast<std::size_t>(r)].subs.push_back(ref);
            }
        }
    }
    for (MoWeightRow& row : rows) {
        row.updateCircle();
        // Bones that weigh 0 on all their entries start unchecked and so receive no share in the
        // normalisation that follows.
        row.checked = row.circle != 0;
    }
    normalizeWeightNow(-1);
    normalizeSubWeightNow(-1);
}

void MoManualWeightCore::buildBoneOnlyRows(MoMeshBind& bind, int vertex, const std::vector<MoWeightBone>& bones) {
    rows.clear();
    // The bone index plays no part in info(), so -1 does for testing whether the bind and vertex
    // exist.
    const MoWeightEntryRef probe{&bind, vertex, -1};
    if (!probe.info()) return;
    for (const MoWeightBone& b : bones) {
        const MoWeightEntryRef ref{&bind, vertex, b.bone};
        const MoWeightParam* e = ref.get();
        if (!e || rowOf(b.bone) >= 0) continue;
        rows.push_back(boneRow(b, ref, *e));
    }
}

int MoManualWeightCore::rowOf(int bone) const {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].bone == bone) return static_cast<int>(i);
    return -1;
}

bool MoManualWeightCore::allChecked() const {
    return std::all_of(rows.begin(), rows.end(), [](const MoWeightRow& r) { return r.checked; });
}

void MoManualWeightCore::sortRows(Sort kind, bool boneOnly) {
    // Kinds from sortNowUp onwards are treated as unsorted when only bones are listed, so the
    // order of the Sort values matters here.
    if (boneOnly && kind >= sortNowUp) kind = sortNone;
    auto primary = [kind](const MoWeightRow& a, const MoWeightRow& b) -> int {
        switch (kind) {
        case sortNameUp: return AnsiCompareStr(a.name, b.name);
        case sortNameDown: return AnsiCompareStr(b.name, a.name);
        case sortNowUp: return a.weightNow() - b.weightNow();
        case sortNowDown: return b.weightNow() - a.weightNow();
        case sortResetUp: return a.reset - b.reset;
        case sortResetDown: return b.reset - a.reset;
        default: return 0;
        }
    };
    std::sort(rows.begin(), rows.end(), [&](const MoWeightRow& a, const MoWeightRow& b) {
        int r = primary(a, b);
        // Ties put checked rows first and then go by bone index. As each bone has one row, no two
        // rows compare equal, and the unstable std::sort still gives a repeatable order.
        if (r == 0) r = (a.checked ? -1 : 0) + (b.checked ? 1 : 0);
        if (r == 0) r = a.bone - b.bone;
        return r < 0;
    });
}

void MoManualWeightCore::updateBindData(MoMeshBind& bind, const std::vector<MoWeightBone>& bones,
                                        const std::function<MoVector3(int vertex, int bone)>& local) {
    for (int v = 0; v < static_cast<int>(bind.bindInfos.size()); ++v) {
        MoMeshBindInfo& info = bind.bindInfos[static_cast<std::size_t>(v)];
        for (const MoWeightBone& b : bones) {
            // Bones already on the vertex are skipped, so existing weights survive and a second
            // call adds nothing new.
            if (!b.bindable || findParam(info, b.bone)) continue;
            MoWeightParam p;
            p.boneName = b.name;
            p.boneIndex = b.bone;
            const MoVector3 l = local ? local(v, b.bone) : MoVector3();
            p.offset = MoVector3(l.x, l.y, 0.0f);
            info.params.push_back(p);
            // The count is stored apart from the list and has to follow each insertion.
            info.bindBoneNum = static_cast<std::int32_t>(info.params.size());
        }
    }
}

// ---- marks of the opening

void MoManualWeightCore::pushEdit(const MoWeightEntryRef& entry) {
    MoWeightParam* p = entry.get();
    // The mark on the entry keeps editedParams free of duplicates, however often an operation
    // touches the same weight.
    if (!p || p->isEdit) return;
    p->isEdit = true;
    editedParams.push_back(entry);
}

void MoManualWeightCore::pushEditRow(int row) { pushEdit(rows[static_cast<std::size_t>(row)].current); }

void MoManualWeightCore::pushEditSubs(int row) {
    for (const MoWeightEntryRef& sub : rows[static_cast<std::size_t>(row)].subs) pushEdit(sub);
}

void MoManualWeightCore::resetEditData(const std::function<bool(const MoMeshBind*)>& alive) {
    const std::vector<MoMeshBind*> binds = std::move(editedBinds);
    // A moved-from vector has no specified content, so it is cleared before being filled again.
    editedBinds.clear();
    editedInfos.clear();
    editedParams.clear();
    for (MoMeshBind* bind : binds) {
        // The alive test comes first because a listed bind may be gone, in which case its pointer
        // must not be followed. The lists are then rebuilt from the flags stored in the surviving
        // binds.
        if (!alive(bind) || !bind->isEdit) continue;
        editedBinds.push_back(bind);
        for (int v = 0; v < static_cast<int>(bind->bindInfos.size()); ++v) {
            MoMeshBindInfo& info = bind->bindInfos[static_cast<std::size_t>(v)];
            if (!info.isEdit) continue;
            editedInfos.emplace_back(bind, v);
            for (const MoWeightParam& p : info.params)
                if (p.isEdit) editedParams.push_back({bind, v, p.boneIndex});
        }
    }
}

int MoManualWeightCore::commit(const std::function<void(MoMeshBind* target, MoMeshBind* edited)>& setBind,
                               const std::function<bool(const MoMeshBind*)>& alive) {
    int written = 0;
    for (MoMeshBind* bind : editedBinds) {
        if (!alive(bind) || !bind->isEdit) continue;
        bind->isEdit = false;
        bool changed = false;
        // The copy keeps the new weights while the live bind is put back to its original ones, so
        // setBind receives the old state as target and the new one as edited. The copy lasts only
        // for this round of the loop.
        MoMeshBind edited(*bind);
        for (std::size_t i = 0; i < bind->bindInfos.size(); ++i) {
            MoMeshBindInfo& info = bind->bindInfos[i];
            if (!info.isEdit) continue;
            MoMeshBindInfo& copy = edited.bindInfos[i];
            info.isEdit = copy.isEdit = false;
            for (std::size_t j = 0; j < info.params.size(); ++j) {
                MoWeightParam& e = info.params[j];
                MoWeightParam& f = copy.params[j];
                e.isEdit = f.isEdit = false;
                if (e.orgWeight == e.weight) continue;
                // With an original weight of 40 and a live one of 55, the live entry returns to 40
                // and the copy holds 55 in all three weights.
                e.weight = e.strokeBaseWeight = e.orgWeight;
                f.orgWeight = f.strokeBaseWeight = f.weight;
                changed = true;
            }
        }
        if (changed) {
            setBind(bind, &edited);
            ++written;
        }
    }
    editedBinds.clear();
    editedInfos.clear();
    editedParams.clear();
    // The steps describe weights of the finished edit; undoing one afterwards would write them
    // into the committed data.
    resetHistory();
    return written;
}

// ---- history

bool MoManualWeightCore::pushHistory() {
    // An entry belongs to the step only if its weight moved since the last one, so an operation
    // without effect pushes nothing and leaves the redo steps intact.
    auto changed = [](const MoWeightParam* p) { return p && p->isEdit && p->weight != p->strokeBaseWeight; };
    if (std::none_of(editedParams.begin(), editedParams.end(),
                     [&](const MoWeightEntryRef& ref) { return changed(ref.get()); }))
        return false;
    std::vector<Action>& slot = history_[static_cast<std::size_t>(current_)];
    slot.clear();
    for (const MoWeightEntryRef& ref : editedParams) {
        MoWeightParam* p = ref.get();
        if (!changed(p)) continue;
        Action action{*p, *p, ref};
        // Both copies have weight and strokeBaseWeight equal, for example 40/40 before and 55/55
        // after, so the next stroke starts from the right base after an undo or redo too.
        action.before.weight = p->strokeBaseWeight;
        action.after.strokeBaseWeight = p->weight;
        *p = action.after;
        slot.push_back(std::move(action));
    }
    current_ = (current_ + 1) % kHistorySlots;
    // When the ring is full the oldest step is dropped. With 4 slots, the fourth push brings
    // current_ round to first_, which moves on to 1, so at most 3 steps are held.
    if (current_ == first_) first_ = (first_ + 1) % kHistorySlots;
    // Ending the history here discards the steps that could still have been redone.
    last_ = current_;
    return true;
}

bool MoManualWeightCore::undo() {
    if (!canUndo()) return false;
    // current_ names the slot for the next step, so undo moves back first and then applies that
    // slot; redo applies the slot and moves on. Adding kHistorySlots - 1 wraps from 0 to the last
    // slot without a negative index.
    current_ = (current_ + kHistorySlots - 1) % kHistorySlots;
    for (const Action& action : history_[static_cast<std::size_t>(current_)])
        if (MoWeightParam* p = action.target.get()) *p = action.before;
    return true;
}

bool MoManualWeightCore::redo() {
    if (!canRedo()) return false;
    const std::vector<Action>& slot = history_[static_cast<std::size_t>(current_)];
    current_ = (current_ + 1) % kHistorySlots;
    for (const Action& action : slot)
        if (MoWeightParam* p = action.target.get()) *p = action.after;
    return true;
}
