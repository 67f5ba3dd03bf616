#pragma once
// Rectangle packers: integer sizes in, integer sheet positions out; they
// know nothing of images. Call order: setBorderPadding, setShapePadding,
// Init once, SetRect for the indices 0, 1, 2, ... in ascending order, Calc,
// then GetRectPosisiton per index. Inside a packer positions are packing
// coordinates (origin at the top-left of the usable area, y downwards); a
// reported position adds the border padding. Neither packer reports a
// failure: callers read the positions (and, for BLF, isPlaced).

#include <cstdint>
#include <vector>

class MoRectPacker {
public:
    virtual ~MoRectPacker() = default;

    // Both before Init: Init reads the border padding, SetRect the shape padding.
    void setBorderPadding(int padding) { borderPadding = padding; }
    void setShapePadding(int padding) { shapePadding = padding; }

    // A sheet of width x height for rectangles 0 to count - 1; callers pass
    // at least twice the number of rectangles they give.
    virtual void Init(int width, int height, int count) {}
    virtual void SetRect(int index, int width, int height) {}
    virtual void Calc() {}
    // The packing position plus the border padding, truncated toward zero;
    // x and y are left as they are for an index never given.
    virtual void GetRectPosisiton(int index, int& x, int& y) {}
    // Whether the rectangle was given a position (MinMaxFill places every one).
    virtual bool isPlaced(int index) const { return true; }

    // Free space along the four sheet edges.
    double borderPadding = 0;
    // Added to every rectangle's width and height: space right of and below it.
    double shapePadding = 0;
};

struct MoPackRect {
    int width = 0, height = 0;   // padded, truncated toward zero
    int x = 0, y = 0;            // packing position, written by Calc
};

// Rows from left to right in SetRect order; a rectangle that would pass the
// usable width starts a new row (one that ends exactly at it stays). Nothing
// is sorted and rows are never checked against the sheet height.
class MinMaxFill : public MoRectPacker {
public:
    void Init(int width, int height, int count) override;
    void SetRect(int index, int width, int height) override;
    void Calc() override;
    void GetRectPosisiton(int index, int& x, int& y) override;

    int rectCount = 0;
    std::vector<MoPackRect> rects;
    std::vector<int> order;   // indices into rects, in SetRect order
    double usableWidth = 0, usableHeight = 0;   // the height is never used
};

// Bottom-left fill: each rectangle is placed as SetRect gives it, at the
// free candidate point with the smallest y, then the smallest x, within
// the usable width of a strip of unbounded height (callers compare with
// the sheet height). Candidate points are only ever appended; their store
// grows as they are, so thousands of rectangles fit in memory.
//
// Trial placement: read pointCount, write -1.0 into posX[i] and posY[i],
// SetRect(i, ...), read the slots (below 0: no point admitted it), then
// write the saved pointCount back, which discards the points appended since.
class BLF : public MoRectPacker {
public:
    static constexpr double EPS = 0.001;

    void Init(int width, int height, int count) override;
    void SetRect(int index, int width, int height) override;
    void GetRectPosisiton(int index, int& x, int& y) override;
    // False while the rectangle keeps a preset negative position.
    bool isPlaced(int index) const override;

    int rectCount = 0;
    double usableWidth = 0, usableHeight = 0;
    int pointCount = 0;
    std::vector<double> widths, heights;   // sizes plus the shape padding
    // Packing positions; Init presets them to -1.0 (not placed).
    std::vector<double> posX, posY;
    // Candidate point k admits only rectangles wider than pointMinWidth[k]
    // and taller than pointMinHeight[k], each by more than EPS. Entries at
    // pointCount and beyond are stale and overwritten as points are added.
    std::vector<double> pointX, pointY, pointMinWidth, pointMinHeight;

private:
    void placeRect(int a);
    void addPoint(double x, double y, double minWidth, double minHeight);
};
