#pragma once
// The timeline selection: the part of the selection's focus and every
// selected part.

#include <vector>

class MoPart;

class MoFrameControlSelection {
public:
    virtual ~MoFrameControlSelection() = default;

    MoPart* part = nullptr;        // not owned
    std::vector<MoPart*> parts;    // not owned
};
