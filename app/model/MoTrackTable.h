#pragma once
// The tracks of a part animation by attribute kind: a mark of the kinds
// present and their slots side by side in kind order, with the part of
// std::map's interface the model uses (a kind may be present with a null
// track, as operator[] leaves it). Iteration goes in kind order, as the
// map's did; finding a kind counts the marks below it instead of walking
// tree nodes, which evaluation does for every part on every frame. A part
// animation of a few tracks keeps their slots inside the table; more take a
// block of the model's memory. A slot for every kind would make each part
// animation 400 bytes, most of them empty, and opening a project writes
// one per part of every animation. Entries are pairs of kind and the slot's
// track, read when the entry is taken; adding or removing a kind moves the
// slots after it, so a reference from operator[] holds until the next such
// change. Every change goes through the table and notes itself
// (MoKeyEdits).

#include "app/foundation/MoAttributeKind.h"
#include "app/model/MoKeyEdits.h"
#include "app/model/MoModelMemory.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

class MoAttribute;

class MoTrackTable {
public:
    static constexpr int kKinds = static_cast<int>(MoAttributeKind::num);
    static_assert(kKinds <= 64, "one mark bit per kind");
    // Slots held inside the table before it takes a block of its own.
    static constexpr std::uint32_t kInnerSlots = 3;

    struct Entry {
        const MoAttributeKind first;
        MoAttribute* const second;
    };

    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using reference = Entry;
        struct pointer {
            Entry entry;
            Entry* operator->() { return &entry; }
        };

        iterator() = default;
        Entry operator*() const { return {MoAttributeKind(index_), table_->slots()[table_->rank(index_)]}; }
        pointer operator->() const { return {**this}; }
        iterator& operator++() {
            index_ = table_->nextPresent(index_ + 1);
            return *this;
        }
        iterator operator++(int) {
            iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const iterator& other) const { return index_ == other.index_; }

    private:
        friend class MoTrackTable;
        iterator(const MoTrackTable* table, int index) : table_(table), index_(index) {}
        const MoTrackTable* table_ = nullptr;
        int index_ = kKinds;
    };
    using const_iterator = iterator;

    MoTrackTable() = default;
    MoTrackTable(const MoTrackTable& other) { assignFrom(other); }
    MoTrackTable& operator=(const MoTrackTable& other) {
        MoKeyEdits::note();
        if (this != &other) {
            release();
            assignFrom(other);
        }
        return *this;
    }
    ~MoTrackTable() { release(); }

    bool empty() const { return present_ == 0; }
    std::size_t size() const { return std::size_t(countMarks(present_)); }
    std::size_t count(MoAttributeKind kind) const { return isPresent(kind) ? 1 : 0; }

    iterator begin() const { return iterator(this, nextPresent(0)); }
    iterator end() const { return iterator(this, kKinds); }
    iterator find(MoAttributeKind kind) const { return isPresent(kind) ? iterator(this, int(kind)) : end(); }

    // The track of the kind, or null when it has none (the quick lookup).
    MoAttribute* track(MoAttributeKind kind) const {
        return isPresent(kind) ? slots()[rank(int(kind))] : nullptr;
    }

    // Calls visit(track) for every non-null track in kind order, as a walk
    // of the iterators does, on the marks as they are at the call: visit
    // must not add or remove kinds. The quick walk evaluation makes for
    // every part on every frame.
    template <typename Visit>
    void forEachTrack(Visit&& visit) const {
        MoAttribute* const* slot = slots();
        for (MoAttribute* const* end = slot + size(); slot != end; ++slot)
            if (MoAttribute* track = *slot) visit(track);
    }

    // The slot of a valid kind, marked present (null when it was not).
    MoAttribute*& operator[](MoAttributeKind kind) {
        MoKeyEdits::note();
        const int i = int(kind);
        const std::uint32_t at = rank(i);
        if (present_ >> i & 1) return slots()[at];
        const std::uint32_t n = static_cast<std::uint32_t>(size());
        if (n == capacity_) grow(std::min<std::uint32_t>(2 * capacity_ + 2, kKinds));
        MoAttribute** s = slots();
        std::move_backward(s + at, s + n, s + n + 1);
        s[at] = nullptr;
        present_ |= std::uint64_t(1) << i;
        return s[at];
    }

    std::size_t erase(MoAttributeKind kind) {
        if (!isPresent(kind)) return 0;
        MoKeyEdits::note();
        const std::uint32_t at = rank(int(kind));
        MoAttribute** s = slots();
        std::move(s + at + 1, s + size(), s + at);
        present_ &= ~(std::uint64_t(1) << int(kind));
        return 1;
    }
    iterator erase(iterator it) {
        const iterator next = std::next(it);
        erase(MoAttributeKind(it.index_));
        return next;
    }
    void clear() {
        MoKeyEdits::note();
        present_ = 0;
    }

private:
    // The marks set in a word; a plain count, as the build targets no
    // particular processor and the builtin would be a call.
    static int countMarks(std::uint64_t x) {
        x = x - ((x >> 1) & 0x5555555555555555ull);
        x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
        x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0full;
        return static_cast<int>((x * 0x0101010101010101ull) >> 56);
    }
    // The position of a kind's slot: the number of kinds present below it.
    std::uint32_t rank(int i) const {
        return static_cast<std::uint32_t>(countMarks(present_ & ((std::uint64_t(1) << i) - 1)));
    }
    bool isPresent(MoAttributeKind kind) const {
        const int i = int(kind);
        return i >= 0 && i < kKinds && (present_ >> i & 1);
    }
    int nextPresent(int from) const {
        const std::uint64_t rest = from >= 64 ? 0 : present_ >> from;
        return rest == 0 ? kKinds : from + __builtin_ctzll(rest);
    }
    MoAttribute** slots() { return outer_ ? outer_ : inner_; }
    MoAttribute* const* slots() const { return outer_ ? outer_ : inner_; }

    void grow(std::uint32_t capacity) {
        auto* block = static_cast<MoAttribute**>(MoModelMemory::allocate(capacity * sizeof(MoAttribute*)));
        std::copy(slots(), slots() + size(), block);
        if (outer_) MoModelMemory::deallocate(outer_, capacity_ * sizeof(MoAttribute*));
        outer_ = block;
        capacity_ = capacity;
    }
    // Frees the block; the marks are the caller's to refill.
    void release() {
        if (outer_) MoModelMemory::deallocate(outer_, capacity_ * sizeof(MoAttribute*));
        outer_ = nullptr;
        capacity_ = kInnerSlots;
    }
    void assignFrom(const MoTrackTable& other) {
        const std::uint32_t n = static_cast<std::uint32_t>(other.size());
        present_ = 0;
        if (n > kInnerSlots) grow(n);
        std::copy(other.slots(), other.slots() + n, slots());
        present_ = other.present_;
    }

    std::uint64_t present_ = 0;
    MoAttribute** outer_ = nullptr;   // owned; null while the slots are inner
    std::uint32_t capacity_ = kInnerSlots;
    MoAttribute* inner_[kInnerSlots];
};
