/*
 * Records which timeline rows and keys are selected and answers which frames they cover. The
 * select methods create containers on demand, and the key ones also widen a common frame range,
 * which Clear resets and shiftFrames rebuilds. An ownership flag beside each container decides
 * whether letting go of it also deletes it. Part keys are listed in the row order of one installed
 * row source, so without a source those lists come out empty.
 */
#include "app/selection/MoFrameControlSelection.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

// Shared by all records and asked anew at each query, so installing another source changes the
// answers of existing records too.
MoTimelineRowSource* gRowSource = nullptr;

template <typename Container>
void release(Container*& container, bool& owned) {
    if (owned) delete container;
    container = nullptr;
    owned = false;
}

// A container already present is used as it is, even a borrowed one, so later selections are added
// to the lender's container.
template <typename Container>
Container* ensure(Container*& container, bool& owned) {
    if (!container) {
        container = new Container();
        owned = true;
    }
    return container;
}

// Overwrites the target pointer without freeing it, so it must be null beforehand, as in the fresh
// record of Duplicate. A null source stays null, while an empty one gives an empty copy.
template <typename Container>
void copyOwned(const Container* from, Container*& to, bool& owned) {
    if (!from) return;
    to = new Container(*from);
    owned = true;
}

// Shifts every key of the set in place (the set keeps its identity, so a
// borrowed set changes for its lender too) and widens the range by the
// keys that stay inside 0..last.
template <typename KeySet>
void shiftKeys(KeySet& keys, std::int32_t delta, std::int32_t last, std::int32_t& first, std::int32_t& lastKept) {
    // Walks a copy, because a shifted key inserted into the set being walked could be met and
    // shifted again.
    const KeySet copy = keys;
    keys.clear();
    for (const auto& [owner, frame] : copy) {
        // Added in 64 bits so that a large delta cannot overflow. With delta -3 and last 10,
        // frames 2, 5 and 12 become -1, 2 and 9; the first is dropped and the range is 2..9.
        const std::int64_t shifted = static_cast<std::int64_t>(frame) + delta;
        if (shifted < 0 || shifted > last) continue;
        const auto n = static_cast<std::int32_t>(shifted);
        keys.emplace(owner, n);
        first = std::min(first, n);
        lastKept = std::max(lastKept, n);
    }
}

} // namespace

MoTimelineRowSource* MoSetTimelineRowSource(MoTimelineRowSource* source) { return std::exchange(gRowSource, source); }

MoTimelineRowSource* MoGetTimelineRowSource() { return gRowSource; }

MoFrameControlSelection::MoFrameControlSelection() { Clear(true, true); }

MoFrameControlSelection::~MoFrameControlSelection() { Clear(true, true); }

// The containers are copied, but the parts they point to are shared with the original.
MoFrameControlSelection* MoFrameControlSelection::Duplicate() const {
    auto* copy = new MoFrameControlSelection();
    copy->activePart = activePart;
    copyOwned(parts, copy->parts, copy->ownsParts);
    copyOwned(attributeKinds, copy->attributeKinds, copy->ownsAttributeKinds);
    copyOwned(partKeys, copy->partKeys, copy->ownsPartKeys);
    copyOwned(attributeKeys, copy->attributeKeys, copy->ownsAttributeKeys);
    copy->firstFrame = firstFrame;
    copy->lastFrame = lastFrame;
    copy->frameCount = frameCount;
    copy->keyParts = keyParts;
    copy->keyAttributeKinds = keyAttributeKinds;
    copy->orderedPartKeys = orderedPartKeys;
    return copy;
}

// Neither flag touches activePart.
void MoFrameControlSelection::Clear(bool clearRows, bool clearKeys) {
    if (clearRows) {
        release(parts, ownsParts);
        release(attributeKinds, ownsAttributeKinds);
    }
    if (clearKeys) {
        release(partKeys, ownsPartKeys);
        release(attributeKeys, ownsAttributeKeys);
        // The empty range is inverted, so the first extendFrameRange sets both ends: frame 7 gives
        // 7..7 and a count of 1.
        firstFrame = kEmptyFirstFrame;
        lastFrame = kEmptyLastFrame;
        frameCount = 0;
        keyParts.clear();
        keyAttributeKinds.clear();
        orderedPartKeys.clear();
    }
}

// The list is not checked for duplicates, so selecting a part twice lists it twice.
void MoFrameControlSelection::selectPart(MoPart* part) {
    ensure(parts, ownsParts);
    release(attributeKinds, ownsAttributeKinds);
    parts->push_back(part);
}

void MoFrameControlSelection::selectPartKey(MoPart* part, std::int32_t frame) {
    ensure(partKeys, ownsPartKeys)->emplace(part, frame);
    extendFrameRange(frame);
}

void MoFrameControlSelection::selectAttributeKey(MoAttributeKind kind, std::int32_t frame) {
    ensure(attributeKeys, ownsAttributeKeys)->emplace(kind, frame);
    extendFrameRange(frame);
}

// The count spans the whole range, gaps included: keys at 3 and 10 give 8.
void MoFrameControlSelection::extendFrameRange(std::int32_t frame) {
    firstFrame = std::min(firstFrame, frame);
    lastFrame = std::max(lastFrame, frame);
    frameCount = lastFrame - firstFrame + 1;
}

void MoFrameControlSelection::shiftFrames(std::int32_t delta, std::int32_t last) {
    if (!partKeys && !attributeKeys) return;
    // The range starts over because a dropped key may have been one of its ends.
    firstFrame = kEmptyFirstFrame;
    lastFrame = kEmptyLastFrame;
    if (partKeys)
        shiftKeys(*partKeys, delta, last, firstFrame, lastFrame);
    else
        shiftKeys(*attributeKeys, delta, last, firstFrame, lastFrame);
    // If no key is left the range is still inverted, so the count is set to 0 instead of being
    // calculated.
    frameCount = firstFrame <= lastFrame ? lastFrame - firstFrame + 1 : 0;
}

void MoFrameControlSelection::getKeyPartRows(const PartList& displayedParts, std::vector<std::int32_t>* rows) const {
    keyParts.clear();
    orderedPartKeys.clear();
    if (!partKeys || partKeys->empty() || displayedParts.empty()) return;
    std::map<MoPart*, std::vector<std::int32_t>> framesByPart;
    // The set is sorted by part and then frame, so each part's frames arrive in ascending order.
    for (const auto& [part, frame] : *partKeys) framesByPart[part].push_back(frame);
    std::int32_t row = 0;
    for (MoPart* part : displayedParts) {
        const auto group = framesByPart.find(part);
        if (group != framesByPart.end()) {
            for (std::int32_t frame : group->second) orderedPartKeys.emplace_back(part, frame);
            // A part displayed in two rows gets one entry here but two row indexes.
            if (std::find(keyParts.begin(), keyParts.end(), part) == keyParts.end()) keyParts.push_back(part);
            if (rows) rows->push_back(row);
        }
        // Rows without keys count as well: with A, B and C displayed and keys on A and C, the rows
        // are 0 and 2.
        ++row;
    }
}

// The returned reference is to a member that the next getKeyPartRows call rebuilds, so copy the
// list to keep it.
const MoFrameControlSelection::PartList& MoFrameControlSelection::getKeyParts() const {
    getKeyPartRows(nullptr);
    return keyParts;
}

// Goes through the displayed rows, so a part that is not displayed yields no frames even if its
// keys are selected.
void MoFrameControlSelection::getSelectedFramesOfPart(std::vector<std::int32_t>& out, MoPart* part) const {
    out.clear();
    if (!partKeys) return;
    getKeyPartRows(nullptr);
    for (const auto& [keyPart, frame] : orderedPartKeys)
        if (keyPart == part) out.push_back(frame);
}

// Needs no row source; the set's order already gives ascending frames within a kind.
void MoFrameControlSelection::getSelectedFramesOfAttribute(std::vector<std::int32_t>& out,
                                                            MoAttributeKind kind) const {
    out.clear();
    if (!attributeKeys) return;
    for (const auto& [keyKind, frame] : *attributeKeys)
        if (keyKind == kind) out.push_back(frame);
}

void MoFrameControlSelection::playRangeFrames(std::vector<std::int32_t>& out, bool includeCurrent,
                                              std::int32_t current, bool rangeSet, std::int32_t start,
                                              std::int32_t end, std::int32_t animeFrameCount) {
    const bool active = rangeSet && static_cast<std::int64_t>(end) - start + 1 >= 1;
    if (!active) {
        out.clear();
        if (includeCurrent) out.push_back(current);
        return;
    }
    // Cuts the range to the animation: 10..20 with 15 frames becomes 10..14. A count of -1 leaves
    // the end alone.
    if (animeFrameCount >= 0 && end >= animeFrameCount) end = animeFrameCount - 1;
    bool currentListed = false;
    // The current frame is listed once, keeping the order ascending: for 10..14, frame 3 goes in
    // front, 12 is met in the loop and 30 is added at the end.
    if (includeCurrent && current < start) {
        out.push_back(current);
        currentListed = true;
    }
    // A 64-bit counter lets the loop end even when the end is the largest 32-bit value.
    for (std::int64_t f = start; f <= end; ++f) {
        const auto frame = static_cast<std::int32_t>(f);
        out.push_back(frame);
        if (frame == current) currentListed = true;
    }
    if (includeCurrent && !currentListed) out.push_back(current);
}

void MoFrameControlSelection::getKeyPartRows(std::vector<std::int32_t>* rows) const {
    PartList displayed;
    if (gRowSource) gRowSource->getDisplayedParts(displayed);
    getKeyPartRows(displayed, rows);
}

void MoFrameControlSelection::getPlayRangeFrames(std::vector<std::int32_t>& out, bool includeCurrent) const {
    const MoTimelineRowSource* source = gRowSource;
    // Without a source no range is set, so the result is frame 0 alone, or nothing when
    // includeCurrent is unset.
    playRangeFrames(out, includeCurrent, source ? source->currentFrame() : 0, source && source->playRangeSet(),
                    source ? source->playRangeFirst() : 0, source ? source->playRangeLast() : 0,
                    source ? source->playedFrameCount() : -1);
}
