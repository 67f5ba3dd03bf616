#pragma once
// A function object applied to one part: the part-property edits of the
// attribute panel are such functors, applied to every selected unlocked
// part. Deleting one through the base frees what the derived one holds.

class MoPart;

class MoPartPredicate {
public:
    virtual ~MoPartPredicate() = default;
    virtual void operator()(MoPart* part) = 0;
};
