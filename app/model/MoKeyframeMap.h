#pragma once
// The keys of a track by frame: pairs of frame and key (not owned here) in an
// array kept sorted by frame, with the part of std::map's interface the model
// uses. Evaluation looks up the keys around a frame for every track of every
// part on every frame; a binary search over adjacent memory does that far
// quicker than a walk of tree nodes. A track of one or two keys (a held
// value, a single move) keeps its pairs inside the map, so its look-up reads
// the track's own memory and no separate block. Inserting and erasing move
// the later pairs and invalidate iterators to them; growing past the inner
// pairs invalidates them all. The pairs are given out for reading only;
// every change goes through the map and notes itself (MoKeyEdits).

#include "app/model/MoKeyEdits.h"
#include "app/model/MoModelMemory.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <utility>

class MoKeyframe;

class MoKeyframeMap {
public:
    using value_type = std::pair<int, MoKeyframe*>;
    using iterator = const value_type*;
    using const_iterator = const value_type*;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    // Pairs held inside the map before it takes a block of its own.
    static constexpr std::uint32_t kInnerPairs = 2;

    MoKeyframeMap() = default;
    MoKeyframeMap(const MoKeyframeMap& other) { assignFrom(other); }
    MoKeyframeMap(MoKeyframeMap&& other) noexcept { takeFrom(other); }
    MoKeyframeMap& operator=(const MoKeyframeMap& other) {
        MoKeyEdits::note();
        if (this != &other) {
            release();
            assignFrom(other);
        }
        return *this;
    }
    MoKeyframeMap& operator=(MoKeyframeMap&& other) noexcept {
        MoKeyEdits::note();
        if (this != &other) {
            release();
            takeFrom(other);
        }
        return *this;
    }
    ~MoKeyframeMap() { release(); }

    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    std::size_t count(int time) const { return find(time) != end() ? 1 : 0; }

    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size_; }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    const_iterator lower_bound(int time) const { return std::lower_bound(begin(), end(), time, before); }
    const_iterator upper_bound(int time) const { return data() + upperIndex(time); }

    const_iterator find(int time) const {
        const const_iterator it = lower_bound(time);
        return it != end() && it->first == time ? it : end();
    }

    // The key at the frame; throws when there is none, as std::map does.
    MoKeyframe* at(int time) const {
        const const_iterator it = find(time);
        if (it == end()) throw std::out_of_range("MoKeyframeMap::at");
        return it->second;
    }

    // Inserts unless the frame is taken, as std::map does.
    std::pair<iterator, bool> emplace(int time, MoKeyframe* key) {
        MoKeyEdits::note();
        // Keys come in frame order when a track is read or built: appending
        // needs no search.
        const std::size_t at = size_ == 0 || data()[size_ - 1].first < time
                                   ? size_
                                   : static_cast<std::size_t>(lower_bound(time) - begin());
        if (at < size_ && data()[at].first == time) return {data() + at, false};
        if (size_ == capacity_) grow(std::max<std::size_t>(2 * capacity_, 4));
        value_type* d = data();
        std::move_backward(d + at, d + size_, d + size_ + 1);
        d[at] = value_type(time, key);
        ++size_;
        return {d + at, true};
    }
    // The key at the frame, a null one inserted first when there is none.
    MoKeyframe*& operator[](int time) {
        const std::size_t at = static_cast<std::size_t>(emplace(time, nullptr).first - begin());
        return data()[at].second;
    }

    iterator erase(const_iterator it) { return erase(it, it + 1); }
    iterator erase(const_iterator first, const_iterator last) {
        MoKeyEdits::note();
        value_type* d = data();
        value_type* from = d + (first - d);
        value_type* to = d + (last - d);
        std::move(to, d + size_, from);
        size_ -= static_cast<std::uint32_t>(to - from);
        return from;
    }
    std::size_t erase(int time) {
        const const_iterator it = find(time);
        if (it == end()) return 0;
        erase(it);
        return 1;
    }
    void clear() {
        MoKeyEdits::note();
        size_ = 0;
    }
    void reserve(std::size_t n) {
        if (n > capacity_) grow(n);
    }

private:
    static bool before(const value_type& item, int time) { return item.first < time; }
    static bool after(int time, const value_type& item) { return time < item.first; }

    // The pairs held inside are scanned: cheaper than a search for so few.
    std::size_t upperIndex(int time) const {
        const value_type* d = data();
        if (size_ > kInnerPairs) return static_cast<std::size_t>(std::upper_bound(d, d + size_, time, after) - d);
        std::size_t i = 0;
        while (i < size_ && d[i].first <= time) ++i;
        return i;
    }
    bool isInner() const { return outer_ == nullptr; }
    value_type* data() { return outer_ ? outer_ : inner_; }
    const value_type* data() const { return outer_ ? outer_ : inner_; }

    // Outer pairs come from the model's memory, beside the keys.
    void grow(std::size_t capacity) {
        auto* block = static_cast<value_type*>(MoModelMemory::allocate(capacity * sizeof(value_type)));
        std::uninitialized_copy(begin(), end(), block);
        release();
        outer_ = block;
        capacity_ = static_cast<std::uint32_t>(capacity);
    }
    // Frees the block, keeping the pairs' count (the caller refills it).
    void release() {
        if (outer_) MoModelMemory::deallocate(outer_, capacity_ * sizeof(value_type));
        outer_ = nullptr;
        capacity_ = kInnerPairs;
    }
    void assignFrom(const MoKeyframeMap& other) {
        size_ = 0;
        if (other.size_ > kInnerPairs) grow(other.size_);
        std::copy(other.begin(), other.end(), data());
        size_ = other.size_;
    }
    void takeFrom(MoKeyframeMap& other) {
        size_ = other.size_;
        capacity_ = other.capacity_;
        outer_ = other.outer_;
        if (!outer_) std::copy(other.inner_, other.inner_ + other.size_, inner_);
        other.outer_ = nullptr;
        other.capacity_ = kInnerPairs;
        other.size_ = 0;
    }

    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = kInnerPairs;
    value_type* outer_ = nullptr;   // owned; null while the pairs are inner
    value_type inner_[kInnerPairs];
};
