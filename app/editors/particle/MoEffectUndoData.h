#pragma once
// The particle editor's undo snapshots: the effect's seed and layout
// settings, its whole node tree, and the tree view's state to put back.

#include "app/editors/particle/MoEffectCopyData.h"
#include "app/model/MoRgba.h"

#include <cstdint>
#include <vector>

struct EFFECTUNDODATA {
    EFFECTUNDODATA() = default;
    EFFECTUNDODATA(const EFFECTUNDODATA&) = delete;
    EFFECTUNDODATA& operator=(const EFFECTUNDODATA&) = delete;

    // Every field to its default; the node snapshot emptied.
    void reset();
    // What decides whether an edit is recorded: seeds, layout scales, nodes.
    bool sameForRecording(const EFFECTUNDODATA& other) const;
    // What decides whether the document changed since it was opened: the
    // same, each node's visibility, the frames per second and the
    // background colour.
    bool sameDocument(const EFFECTUNDODATA& other) const;

    bool isLockRandSeed = false;
    std::int32_t lockRandSeed = 0;
    std::int32_t layoutScaleX = 100;
    std::int32_t layoutScaleY = 100;
    COPYDATA nodeData;
    std::vector<bool> expandFlags;
    std::vector<UnicodeString> itemTexts;
    std::int32_t attributeIndex = -1;
    UnicodeString selectedText;
    float fps = 30.0f;
    MoRgba<unsigned char> bgcolor{0, 0, 0, 255};
};

// One undo record: Undo applies before, Redo after.
struct EFUNDODATA {
    EFFECTUNDODATA before;
    EFFECTUNDODATA after;
};
