#pragma once
// The timeline selection: the part of the selection's focus, every
// selected part row and the selected keys as (part, frame) pairs.

#include <set>
#include <utility>
#include <vector>

class MoPart;

class MoFrameControlSelection {
public:
    virtual ~MoFrameControlSelection() = default;

    MoPart* part = nullptr;        // not owned
    std::vector<MoPart*> parts;    // not owned
    std::set<std::pair<MoPart*, int>> keys;
};
