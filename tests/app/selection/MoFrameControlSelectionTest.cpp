/*
 * Checks a selection record that holds parts, attribute lines and their keys together with the
 * frame range they span. Each container is reached through a pointer with an ownership flag beside
 * it, so it can be borrowed from outside or allocated by the record. The tests follow this
 * difference through selecting, shifting, duplicating and clearing. They also check how keys are
 * ordered by displayed row and how frames are listed for an attribute or a play range.
 */
#include "app/selection/MoFrameControlSelection.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using Sel = MoFrameControlSelection;
using Frames = std::vector<std::int32_t>;

// The selection keeps parts by address and never looks inside one: a stand-in
// is an address of its own.
MoPart* part(int n) { return reinterpret_cast<MoPart*>(std::uintptr_t(0x1000 + 16 * n)); }

TEST(MoFrameControlSelectionTest, NewRecordIsEmpty) {
    Sel sel;
    // The empty range is stored reversed, so any first frame lies below the start and above the
    // end and sets both.
    EXPECT_EQ(sel.firstFrame, INT32_MAX);
    EXPECT_EQ(sel.lastFrame, INT32_MIN);
    EXPECT_EQ(sel.frameCount, 0);
    EXPECT_EQ(sel.activePart, nullptr);
    EXPECT_EQ(sel.parts, nullptr);
    EXPECT_EQ(sel.attributeKinds, nullptr);
    EXPECT_EQ(sel.partKeys, nullptr);
    EXPECT_EQ(sel.attributeKeys, nullptr);
    EXPECT_FALSE(sel.ownsParts || sel.ownsAttributeKinds || sel.ownsPartKeys || sel.ownsAttributeKeys);
}

TEST(MoFrameControlSelectionTest, SelectingKeysWidensTheRangeAndKeepsPairsSingle) {
    MoPart* const p = part(1);
    Sel sel;
    sel.selectPartKey(p, 10);
    sel.selectPartKey(p, 4);
    EXPECT_EQ(sel.firstFrame, 4);
    EXPECT_EQ(sel.lastFrame, 10);
    // Both ends count: 10 - 4 + 1 = 7.
    EXPECT_EQ(sel.frameCount, 7);
    EXPECT_TRUE(sel.ownsPartKeys);

    sel.selectPartKey(p, 4);
    EXPECT_EQ(sel.partKeys->size(), 2u);

    sel.selectAttributeKey(MoAttributeKind::POSX, 12);
    // Part keys and attribute keys share one range, so it now runs from 4 to 12, which is 9
    // frames.
    EXPECT_EQ(sel.lastFrame, 12);
    EXPECT_EQ(sel.frameCount, 9);
    EXPECT_TRUE(sel.keyAttributeKinds.empty());   // only the controller fills it
}

TEST(MoFrameControlSelectionTest, SelectPartDropsBorrowedAttributeLinesWithoutDeletingThem) {
    MoPart* const p = part(1);
    Sel::AttributeKindSet lent = {MoAttributeKind::ROTZ};
    Sel sel;
    // Set directly, so the ownership flag stays false and the record must not delete the set.
    sel.attributeKinds = &lent;
    sel.selectPart(p);
    sel.selectPart(p);
    EXPECT_EQ(sel.attributeKinds, nullptr);
    EXPECT_FALSE(sel.ownsAttributeKinds);
    ASSERT_NE(sel.parts, nullptr);
    EXPECT_EQ(*sel.parts, (Sel::PartList{p, p}));   // duplicates are not filtered
    EXPECT_EQ(lent.size(), 1u);
}

TEST(MoFrameControlSelectionTest, ShiftFramesMovesKeysAndDropsThoseLeavingTheAnimation) {
    MoPart* const p = part(1);
    struct Case {
        Frames keys;
        std::int32_t delta;
        Frames expected;
        std::int32_t first, last, count;
    };
    // Frames 0 to 100 are allowed, both included. In the first case 3 - 5 = -2 falls out, while 7
    // and 100 become 2 and 95, a span of 94 frames. In the second the only key leaves, and the
    // range returns to its empty state.
    const Case cases[] = {
        {{3, 7, 100}, -5, {2, 95}, 2, 95, 94},
        {{100}, +1, {}, INT32_MAX, INT32_MIN, 0},
        {{99, 100}, +1, {100}, 100, 100, 1},
        {{0, 5}, 0, {0, 5}, 0, 5, 6},
    };
    for (const Case& c : cases) {
        Sel sel;
        for (std::int32_t f : c.keys) sel.selectPartKey(p, f);
        sel.shiftFrames(c.delta, 100);
        Frames frames;
        // The keys all belong to one part, so the ordered set yields their frames in ascending
        // order.
        for (const auto& key : *sel.partKeys) frames.push_back(key.second);
        EXPECT_EQ(frames, c.expected) << "delta " << c.delta;
        EXPECT_EQ(sel.firstFrame, c.first);
        EXPECT_EQ(sel.lastFrame, c.last);
        EXPECT_EQ(sel.frameCount, c.count);
    }
}

TEST(MoFrameControlSelectionTest, ShiftFramesMovesOnlyPartKeysWhenBothArePresentAndKeepsABorrowedSet) {
    MoPart* const p = part(1);
    Sel::PartKeySet lent = {{p, 3}};
    Sel sel;
    sel.partKeys = &lent;
    sel.selectAttributeKey(MoAttributeKind::POSX, 3);
    sel.shiftFrames(2, 100);
    // The borrowed set itself is changed, so its owner sees the shifted key.
    EXPECT_EQ(lent, (Sel::PartKeySet{{p, 5}}));
    // The attribute key stays at 3, because part keys take precedence when both kinds are present.
    EXPECT_EQ(*sel.attributeKeys, (Sel::AttributeKeySet{{MoAttributeKind::POSX, 3}}));

    Sel attributesOnly;
    attributesOnly.selectAttributeKey(MoAttributeKind::ROTZ, 3);
    attributesOnly.shiftFrames(-4, 100);
    // 3 - 4 = -1 lies before the animation, so the key goes. The emptied set stays allocated and
    // can still be dereferenced.
    EXPECT_TRUE(attributesOnly.attributeKeys->empty());
    EXPECT_EQ(attributesOnly.frameCount, 0);

    Sel none;
    none.extendFrameRange(8);
    none.shiftFrames(1, 100);   // no keys: the range stays as it was
    EXPECT_EQ(none.firstFrame, 8);
}

TEST(MoFrameControlSelectionTest, KeyPartRowsFollowTheDisplayedRowOrder) {
    MoPart* const a = part(1);
    MoPart* const b = part(2);
    MoPart* const c = part(3);
    MoPart* const hidden = part(4);
    Sel sel;
    sel.selectPartKey(c, 5);
    sel.selectPartKey(c, 1);
    sel.selectPartKey(a, 9);
    sel.selectPartKey(hidden, 2);
    std::vector<std::int32_t> rows = {7};   // appended to, not emptied
    sel.getKeyPartRows({a, b, c}, &rows);
    // Sorted by displayed row first and by frame second, whatever the order of selection. The part
    // that has no row is left out.
    EXPECT_EQ(sel.orderedPartKeys, (std::vector<Sel::PartKey>{{a, 9}, {c, 1}, {c, 5}}));
    EXPECT_EQ(sel.keyParts, (Sel::PartList{a, c}));
    // The new entries are positions in the given list: a is 0 and c is 2, while b has no keys and
    // adds nothing.
    EXPECT_EQ(rows, (std::vector<std::int32_t>{7, 0, 2}));

    // The row output is optional. The two member lists are rebuilt on each call, so no rows means
    // both end up empty.
    sel.getKeyPartRows({}, nullptr);
    EXPECT_TRUE(sel.keyParts.empty());
    EXPECT_TRUE(sel.orderedPartKeys.empty());
}

TEST(MoFrameControlSelectionTest, SelectedFramesOfAnAttribute) {
    Sel sel;
    // Filled beforehand to show that the output is emptied first, unlike the row list of
    // getKeyPartRows.
    Frames out = {42};
    sel.getSelectedFramesOfAttribute(out, MoAttributeKind::POSX);
    EXPECT_TRUE(out.empty());
    sel.selectAttributeKey(MoAttributeKind::POSY, 1);
    sel.selectAttributeKey(MoAttributeKind::POSX, 8);
    sel.selectAttributeKey(MoAttributeKind::POSX, 2);
    sel.getSelectedFramesOfAttribute(out, MoAttributeKind::POSX);
    EXPECT_EQ(out, (Frames{2, 8}));
}

TEST(MoFrameControlSelectionTest, PlayRangeFramesListTheCurrentFrameOnce) {
    struct Case {
        bool includeCurrent;
        std::int32_t current;
        bool rangeSet;
        std::int32_t start, end, frameCount;
        Frames expected;
    };
    // The result is ascending, so the current frame goes before or after the range, and inside it
    // is not repeated. A frame count of 5 ends the animation at frame 4, which cuts 3..10 down to
    // 3 and 4.
    const Case cases[] = {
        {true, 1, true, 3, 6, 20, {1, 3, 4, 5, 6}},
        {true, 9, true, 3, 6, 20, {3, 4, 5, 6, 9}},
        {true, 4, true, 3, 6, 20, {3, 4, 5, 6}},
        {false, 4, true, 3, 10, 5, {3, 4}},
        {true, 7, false, 3, 6, 20, {7}},
        {false, 7, false, 3, 6, 20, {}},
        {true, 2, true, 6, 3, 20, {2}},          // an empty range counts as none
        {false, 0, true, 3, 10, -1, {3, 4, 5, 6, 7, 8, 9, 10}},   // no animation: no bound
    };
    for (const Case& c : cases) {
        Frames out;
        Sel::playRangeFrames(out, c.includeCurrent, c.current, c.rangeSet, c.start, c.end, c.frameCount);
        EXPECT_EQ(out, c.expected) << "current " << c.current << " range " << c.start << ".." << c.end;
    }
}

TEST(MoFrameControlSelectionTest, DuplicateOwnsCopiesOfBorrowedContainers) {
    MoPart* const p = part(1);
    MoPart* const q = part(2);
    Sel::PartList parts = {p};
    Sel::AttributeKindSet kinds = {MoAttributeKind::ALPH};
    Sel::PartKeySet partKeys = {{q, 3}};
    Sel::AttributeKeySet attributeKeys = {{MoAttributeKind::ALPH, 4}};
    Sel source;
    source.activePart = q;
    // Setting the pointers directly neither takes ownership nor widens the range, so the range is
    // extended by hand below.
    source.parts = &parts;
    source.attributeKinds = &kinds;
    source.partKeys = &partKeys;
    source.attributeKeys = &attributeKeys;
    source.extendFrameRange(3);
    source.extendFrameRange(4);
    source.keyAttributeKinds = {MoAttributeKind::ALPH};

    std::unique_ptr<Sel> copy(source.Duplicate());
    EXPECT_EQ(copy->activePart, q);
    EXPECT_TRUE(copy->ownsParts && copy->ownsAttributeKinds && copy->ownsPartKeys && copy->ownsAttributeKeys);
    EXPECT_NE(copy->parts, &parts);
    EXPECT_EQ(*copy->parts, parts);
    EXPECT_EQ(*copy->attributeKinds, kinds);
    EXPECT_EQ(*copy->partKeys, partKeys);
    EXPECT_EQ(*copy->attributeKeys, attributeKeys);
    EXPECT_EQ(copy->frameCount, 2);
    EXPECT_EQ(copy->keyAttributeKinds, source.keyAttributeKinds);
    // Deletes the copy's own containers. The lent ones are local variables and must come through
    // unchanged.
    copy.reset();
    EXPECT_EQ(parts.size(), 1u);
    EXPECT_EQ(partKeys.size(), 1u);
    EXPECT_EQ(source.parts, &parts);

    Sel empty;
    std::unique_ptr<Sel> emptyCopy(empty.Duplicate());
    // A null container stays null in the copy and isn't turned into an empty list.
    EXPECT_EQ(emptyCopy->parts, nullptr);
    EXPECT_FALSE(emptyCopy->ownsParts);
}

TEST(MoFrameControlSelectionTest, ClearDropsRowsOrKeysOnly) {
    MoPart* const p = part(1);
    Sel sel;
    sel.activePart = p;
    sel.selectPart(p);
    sel.selectPartKey(p, 6);
    // The first flag drops the selected rows and the second the keys. The range belongs to the
    // keys, so frame 6 still counts as one frame.
    sel.Clear(true, false);
    EXPECT_EQ(sel.parts, nullptr);
    EXPECT_NE(sel.partKeys, nullptr);
    EXPECT_EQ(sel.frameCount, 1);

    sel.selectPart(p);
    sel.Clear(false, true);
    EXPECT_NE(sel.parts, nullptr);
    EXPECT_EQ(sel.partKeys, nullptr);
    EXPECT_EQ(sel.firstFrame, INT32_MAX);
    EXPECT_EQ(sel.frameCount, 0);
    // The active part survives both kinds of clearing.
    EXPECT_EQ(sel.activePart, p);
}

} // namespace
