#pragma once
// The tracks of a part animation by attribute kind: one slot per kind and a
// mark of the kinds present, with the part of std::map's interface the model
// uses (a kind may be present with a null track, as operator[] leaves it).
// Iteration goes in kind order, as the map's did; finding a kind is an index
// instead of a walk of tree nodes, which evaluation does for every part on
// every frame. Entries are pairs of kind and the slot's track, for reading;
// every change goes through the table and notes itself (MoKeyEdits).

#include "app/foundation/MoAttributeKind.h"
#include "app/model/MoKeyEdits.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

class MoAttribute;

class MoTrackTable {
public:
    static constexpr int kKinds = static_cast<int>(MoAttributeKind::num);
    static_assert(kKinds <= 64, "one mark bit per kind");

    struct Entry {
        const MoAttributeKind first;
        MoAttribute* const& second;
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
        Entry operator*() const { return {MoAttributeKind(index_), table_->tracks_[index_]}; }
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
        iterator(const MoTrackTable* table, int index) : table_(const_cast<MoTrackTable*>(table)), index_(index) {}
        MoTrackTable* table_ = nullptr;
        int index_ = kKinds;
    };
    using const_iterator = iterator;

    MoTrackTable() = default;
    MoTrackTable(const MoTrackTable&) = default;
    MoTrackTable& operator=(const MoTrackTable& other) {
        MoKeyEdits::note();
        std::copy(std::begin(other.tracks_), std::end(other.tracks_), tracks_);
        present_ = other.present_;
        return *this;
    }

    bool empty() const { return present_ == 0; }
    std::size_t size() const { return std::size_t(__builtin_popcountll(present_)); }
    std::size_t count(MoAttributeKind kind) const { return isPresent(kind) ? 1 : 0; }

    iterator begin() const { return iterator(this, nextPresent(0)); }
    iterator end() const { return iterator(this, kKinds); }
    iterator find(MoAttributeKind kind) const { return isPresent(kind) ? iterator(this, int(kind)) : end(); }

    // The track of the kind, or null when it has none (the quick lookup).
    MoAttribute* track(MoAttributeKind kind) const { return isPresent(kind) ? tracks_[int(kind)] : nullptr; }

    // Calls visit(track) for every non-null track in kind order, as a walk
    // of the iterators does, on the marks as they are at the call: visit
    // must not add or remove kinds. The quick walk evaluation makes for
    // every part on every frame.
    template <typename Visit>
    void forEachTrack(Visit&& visit) const {
        for (std::uint64_t rest = present_; rest != 0; rest &= rest - 1)
            if (MoAttribute* track = tracks_[__builtin_ctzll(rest)]) visit(track);
    }

    // The slot of a valid kind, marked present (null when it was not).
    MoAttribute*& operator[](MoAttributeKind kind) {
        MoKeyEdits::note();
        const int i = int(kind);
        if (!(present_ >> i & 1)) {
            present_ |= std::uint64_t(1) << i;
            tracks_[i] = nullptr;
        }
        return tracks_[i];
    }

    std::size_t erase(MoAttributeKind kind) {
        if (!isPresent(kind)) return 0;
        MoKeyEdits::note();
        present_ &= ~(std::uint64_t(1) << int(kind));
        tracks_[int(kind)] = nullptr;
        return 1;
    }
    iterator erase(iterator it) {
        const iterator next = std::next(it);
        erase(MoAttributeKind(it.index_));
        return next;
    }
    void clear() {
        MoKeyEdits::note();
        for (MoAttribute*& track : tracks_) track = nullptr;
        present_ = 0;
    }

private:
    bool isPresent(MoAttributeKind kind) const {
        const int i = int(kind);
        return i >= 0 && i < kKinds && (present_ >> i & 1);
    }
    int nextPresent(int from) const {
        const std::uint64_t rest = from >= 64 ? 0 : present_ >> from;
        return rest == 0 ? kKinds : from + __builtin_ctzll(rest);
    }

    MoAttribute* tracks_[kKinds] = {};
    std::uint64_t present_ = 0;
};
