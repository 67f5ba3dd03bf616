/*
 * Resets a snapshot and compares two of them at two levels of strictness. Both comparisons leave
 * out the expand flags, item texts, attribute index and selected text, so a change of selection
 * alone makes no difference to either.
 */
#include "app/editors/particle/MoEffectUndoData.h"

void EFFECTUNDODATA::reset() {
    isLockRandSeed = false;
    lockRandSeed = 0;
    layoutScaleX = 100;
    layoutScaleY = 100;
    nodeData.clearData();
    expandFlags.clear();
    itemTexts.clear();
    attributeIndex = -1;
    selectedText = UnicodeString();
    fps = 30.0f;
    bgcolor = MoRgba<unsigned char>(0, 0, 0, 255);
}

// Toggling a node's visibility, or changing fps or bgcolor, still gives true here but false in
// sameDocument().
bool EFFECTUNDODATA::sameForRecording(const EFFECTUNDODATA& other) const {
    return isLockRandSeed == other.isLockRandSeed && lockRandSeed == other.lockRandSeed &&
           layoutScaleX == other.layoutScaleX && layoutScaleY == other.layoutScaleY && nodeData == other.nodeData;
}

bool EFFECTUNDODATA::sameDocument(const EFFECTUNDODATA& other) const {
    // An unordered comparison (NaN) counts as different.
    return isLockRandSeed == other.isLockRandSeed && lockRandSeed == other.lockRandSeed &&
           layoutScaleX == other.layoutScaleX && layoutScaleY == other.layoutScaleY &&
           nodeData.sameWithVisibility(other.nodeData) && fps == other.fps &&
           bgcolor.toARGB() == other.bgcolor.toARGB();
}
