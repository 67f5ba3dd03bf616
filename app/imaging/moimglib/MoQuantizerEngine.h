#pragma once
// The quantiser engine: a colour histogram in a luma-weighted YIQ space, a
// binary tree of principal-axis splits that divides it into clusters, the
// palette numbered by a luma-first key, and the error-diffusing mapping of
// pixels onto that palette.

#include "app/imaging/moimglib/MoColorQuantizer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace MoColorQuantizer {

// A view of a BITMAPINFO block; frees the block when it owns it.
struct MoDibImage {
    explicit MoDibImage(const BITMAPINFO* block, bool owns = false);
    ~MoDibImage();
    MoDibImage(const MoDibImage&) = delete;
    MoDibImage& operator=(const MoDibImage&) = delete;

    const BITMAPINFO* Block;
    bool Owns;
    int Width;
    int Height;
    int ColorCount;
    int PaletteSize;
    const std::uint8_t* Bits; // first stored row
};

// A histogram colour copied out of its chain for the splits: the splits
// read and reorder every colour many times, which is cheaper on one block.
struct MoHistogramItem {
    double weight;
    double projection;
    std::int32_t Y, U, V;
};

// Colours counted with their weights: chains of entries hashed by colour,
// the colour met last at the head of its chain. Entries are indexes into
// one block, so that counting a picture allocates little and stays close.
struct MoColorHistogram {
    static constexpr int kBuckets = 131072;
    struct Entry {
        std::int32_t key; // Y, U + 320, V + 270 in 9, 10 and 10 bits
        std::int32_t next; // -1 ends the chain
        double weight;
    };
    std::vector<std::int32_t> buckets = std::vector<std::int32_t>(kBuckets, -1);
    std::vector<Entry> entries;
    int count = 0;

    static std::int32_t keyOf(int y, int u, int v) { return y << 20 | (u + 320) << 10 | (v + 270); }
    static YUV colorOf(std::int32_t key) { return {key >> 20, (key >> 10 & 1023) - 320, (key & 1023) - 270}; }
    void Insert(int y, int u, int v, int weight);
};

struct MoSplitNode {
    int splittable = 1;
    double weight = 0;
    double gain = 0;
    YUV color{};
    int split = 0;
    int first = 0;
    int end = 0;
    std::unique_ptr<MoSplitNode> left;
    std::unique_ptr<MoSplitNode> right;

    bool isLeaf() const { return !left && !right; }
};

class MoQuantizerEngine {
public:
    static constexpr int kMaxColors = 256;
    static constexpr int kMaxLeaves = 8192;

    MoQuantizerEngine();
    ~MoQuantizerEngine();
    MoQuantizerEngine(const MoQuantizerEngine&) = delete;
    MoQuantizerEngine& operator=(const MoQuantizerEngine&) = delete;

    void SetProgressProc(ProgressProc proc);
    void SetGamma(double gamma);
    void SetLevel(unsigned char level);
    void SetWeightY(int w);
    void SetWeightU(int w);
    void SetWeightV(int w);
    void ClearHistogram();
    void AddImage(const MoDibImage& image);
    void BuildTree(int colors);
    void MakePalette();
    void SortPalette(int low, int high, ColorCompare compare);

    static YUV ToYuv(const PixelBgr& pixel);
    static PixelBgr ToBgr(const YUV& color);

    // An 8-bit block holding the image mapped onto the palette (free it
    // with FreeDib), or null when cancelled, without palette or out of memory.
    BITMAPINFO* MapImage(const MoDibImage& image, int divisor);
    int FindNearest(const YUV& color);
    void ClearLookupCache();
    int Distance(const YUV& a, const YUV& b) const;

    // The palette as built: sorted by ascending Y, with the colour-table
    // index each entry receives in the output.
    int PaletteCount() const { return paletteCount_; }
    const YUV& PaletteEntry(int position) const { return palette_[std::size_t(position)]; }
    const PixelBgr& PaletteColor(int position) const { return paletteColors_[std::size_t(position)]; }
    int OutputNumber(int position) const { return outputNumbers_[std::size_t(position)]; }
    int HistogramCount() const { return histogram_ ? histogram_->count : 0; }
    int LeafCount() const;
    bool Cancelled() const { return cancelled_ != 0; }

private:
    struct Bin {
        double w, sy, su, sv, q;
    };

    double coordY(int y) const { return double(wY_) * lin_[std::size_t(y)]; }
    void report(int kind, int percent, bool takeAnswer);
    void analyse(MoSplitNode& node);
    void setMeanColor(MoSplitNode& node, double w, double sy, double su, double sv) const;
    MoSplitNode* bestLeaf(MoSplitNode* node) const;
    void collectLeaves(MoSplitNode* node);
    int mergeClusters(int n);
    bool identical(const YUV& a, const YUV& b) const;
    YUV clusterColor(double w, double sy, double su, double sv) const;
    int clampedTable(const std::vector<int>& table, int index) const;

    ProgressProc progress_ = nullptr;
    int lastPercent_ = 0;
    int wY_ = 20, wU_ = 10, wV_ = 10;
    int wY2_ = 400, wU2_ = 100, wV2_ = 100;
    double gamma_ = 1.3;
    int level_ = 11;
    int exactSortLimit_ = 65536;
    int binCount_ = 32768;
    std::unique_ptr<MoColorHistogram> histogram_;
    std::vector<MoHistogramItem> items_;
    std::vector<Bin> bins_; // reused by every split
    struct SortKey {
        std::uint64_t bits; // the projection, ordered as an unsigned number
        std::uint32_t position;
    };
    std::vector<SortKey> sortKeys_, sortSpare_;
    std::vector<MoHistogramItem> sorted_;
    void sortByProjection(MoHistogramItem* items, int count);
    std::unique_ptr<MoSplitNode> root_;
    std::vector<MoSplitNode*> leaves_;
    std::array<YUV, kMaxColors> palette_{};
    // The palette's luma on the gamma scale (lin_ of its clamped Y), which
    // every nearest-colour search compares against.
    std::array<double, kMaxColors> paletteLin_{};
    void updatePaletteLin();
    void checkLumaBound();
    bool hasColorWithin(const YUV& color, int limit) const;
    // Per query luma: no palette entry's luma gap, as FindNearest's walk
    // compares it, exceeds its distance; there the walk's answer is the
    // nearest entry of all (checked by checkLumaBound for a mapping).
    std::array<bool, 512> lumaBoundHolds_{};
    std::array<PixelBgr, kMaxColors> paletteColors_{};
    std::array<std::uint16_t, kMaxColors> outputNumbers_{};
    std::array<int, 512> start_{};
    std::array<double, 512> lin_{};
    struct CacheEntry {
        int position;
        int U;
        int V;
    };
    std::array<CacheEntry, 512> cache_{};
    std::vector<int> limitY_, limitU_, limitV_; // indexed by error + 1024
    int cancelled_ = 0;
    int requested_ = 0;
    int paletteCount_ = 0;
};

} // namespace MoColorQuantizer
