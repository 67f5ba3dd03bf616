#pragma once
// The keys of a track by frame: pairs of frame and key (not owned here) in a
// vector kept sorted by frame, with the part of std::map's interface the
// model uses. Evaluation looks up the keys around a frame for every track of
// every part on every frame; a binary search over adjacent memory does that
// far quicker than a walk of tree nodes. Inserting and erasing move the
// later pairs and invalidate iterators to them.

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

class MoKeyframe;

class MoKeyframeMap {
public:
    using value_type = std::pair<int, MoKeyframe*>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;
    using const_reverse_iterator = std::vector<value_type>::const_reverse_iterator;

    bool empty() const { return items_.empty(); }
    std::size_t size() const { return items_.size(); }
    std::size_t count(int time) const { return find(time) != end() ? 1 : 0; }

    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    const_reverse_iterator rbegin() const { return items_.rbegin(); }
    const_reverse_iterator rend() const { return items_.rend(); }

    iterator lower_bound(int time) { return std::lower_bound(begin(), end(), time, before); }
    const_iterator lower_bound(int time) const { return std::lower_bound(begin(), end(), time, before); }
    iterator upper_bound(int time) { return std::upper_bound(begin(), end(), time, after); }
    const_iterator upper_bound(int time) const { return std::upper_bound(begin(), end(), time, after); }

    iterator find(int time) {
        const iterator it = lower_bound(time);
        return it != end() && it->first == time ? it : end();
    }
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
        const iterator it = lower_bound(time);
        if (it != end() && it->first == time) return {it, false};
        return {items_.insert(it, value_type(time, key)), true};
    }
    // The key at the frame, a null one inserted first when there is none.
    MoKeyframe*& operator[](int time) { return emplace(time, nullptr).first->second; }

    iterator erase(const_iterator it) { return items_.erase(it); }
    iterator erase(const_iterator first, const_iterator last) { return items_.erase(first, last); }
    std::size_t erase(int time) {
        const iterator it = find(time);
        if (it == end()) return 0;
        items_.erase(it);
        return 1;
    }
    void clear() { items_.clear(); }
    void reserve(std::size_t n) { items_.reserve(n); }

private:
    static bool before(const value_type& item, int time) { return item.first < time; }
    static bool after(int time, const value_type& item) { return time < item.first; }

    std::vector<value_type> items_;
};
