#pragma once
// PSD documents of the tests' own making: the header, a merged image (raw or
// PackBits) and a layer section with layer records, masks and channel data.

#include "tests/app/imaging/QdiTestSupport.h"

#include <utility>
#include <vector>

namespace qditest {

enum PsdMode { PsdBitmap = 0, PsdGrey = 1, PsdIndexed = 2, PsdRGB = 3, PsdCMYK = 4, PsdLab = 9 };

struct PsdSpec {
    PsdSpec(int m, int d, int w, int h, std::vector<Bytes> p, int comp = 0)
        : mode(m), depth(d), width(w), height(h), planes(std::move(p)), compression(comp) {}
    int mode = PsdRGB, depth = 8, width = 2, height = 2;
    std::vector<Bytes> planes;   // raw samples of each channel, rows from the top
    Bytes colourData;
    Bytes layerSection;          // without its length
    int compression = 0;         // 0 raw, 1 PackBits (of the stored bytes)
    int channelsOverride = 0;
};

struct LayerSpec {
    LayerSpec(std::int32_t t, std::int32_t l, std::int32_t b, std::int32_t r, std::vector<std::pair<int, Bytes>> ch)
        : top(t), left(l), bottom(b), right(r), channels(std::move(ch)) {}
    std::int32_t top, left, bottom, right;
    std::vector<std::pair<int, Bytes>> channels; // id, stored data (raw samples unless compressed)
    int compression = 0;                         // of every channel
    std::uint8_t flags = 0;
    bool mask = false;
    std::int32_t maskTop = 0, maskLeft = 0, maskBottom = 0, maskRight = 0;
    std::uint8_t maskDefault = 0;
    // The real user mask's rectangle: the mask data then takes 36 bytes.
    bool realMask = false;
    std::int32_t realTop = 0, realLeft = 0, realBottom = 0, realRight = 0;
    std::uint8_t realDefault = 0;
};

enum class LayerPlace { Info, Lr16Block };

// PackBits: runs of three or more equal bytes repeated, the rest literal.
Bytes packBitsRow(const Bytes& row);
// The row-length table of the planes' rows, plane after plane, then the
// packed rows: a merged image's data, or one layer channel's.
Bytes packBitsPlanes(const std::vector<Bytes>& planes, int height);
Bytes makePsd(const PsdSpec& s);
Bytes layerSection(const std::vector<LayerSpec>& layers, LayerPlace place = LayerPlace::Info);

} // namespace qditest
