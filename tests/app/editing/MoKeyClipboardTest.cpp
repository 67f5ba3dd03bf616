/*
 * Copies keys from the timeline selection to the clipboard, pastes them back and checks frames,
 * values, curve handles and undo. The copied data holds frames relative to the first selected one,
 * and a paste adds its target frame to them. The bytes of the clipboard are tested twice, by
 * encoding and decoding in this process and by copying in a child process. The clipboard is a
 * single instance shared by the tests, so the fixture empties it before and after each one.
 */
#include "MoAnotherEditor.h"
#include "MoKeyEditTestScene.h"

#include "app/foundation/MoClipboard.h"
#include "app/foundation/MoUnicode.h"
#include "app/clipboard/MoKeyClipboardData.h"
#include "app/model/MoUserData.h"
#include "tests/app/foundation/MoTestClipboardBlock.h"

#include <unistd.h>

#include <cstdint>
#include <vector>

using K = MoAttributeKind;

namespace {

class KeyClipboardTest : public MoKeyEditTest {
protected:
    KeyClipboardTest() { MoClipboard::instance().clear(); }
    ~KeyClipboardTest() override { MoClipboard::instance().clear(); }
    // Members are built before the constructor's body and destroyed after the destructor's, so
    // both clears run while this block is in place.
    MoTestClipboardBlock clipboardBlock_{"MoKeyClipboardTest"};
    // Null when the clipboard is empty or its first item is of another type, so tests can assert
    // on the pointer alone.
    const MoKeyClipboardData* copied() {
        const MoClipboard::Items& items = MoClipboard::instance().get();
        return items.empty() ? nullptr : dynamic_cast<const MoKeyClipboardData*>(items.front());
    }
};

// Selecting 5 and 8 gives relative frames 0 and 3 and a length of 4, both ends included. The key
// on 2 is not selected, but its end handle shapes the curve into the first copied key, so 2.5 and
// 40 travel along as savedPrevEnd values.
TEST_F(KeyClipboardTest, CopiedKeysAreRelativeToTheFirstSelectedFrame) {
    MoPart* body = add(u"body");
    key(body, K::POSX, 2, 1.0f)->curve.endT = 2.5f;
    find(body, K::POSX, 2)->curve.endV = 40.0f;
    key(body, K::POSX, 5, 5.0f);
    key(body, K::POSX, 8, 8.0f);
    selectPartKey(body, 5);
    selectPartKey(body, 8);
    gEditOperations->CopyKeyframe(false, true, nullptr);
    const MoKeyClipboardData* data = copied();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->frameLength, 4);
    ASSERT_EQ(data->keyGroups.size(), 1u);
    std::vector<int> frames;
    for (const MoKeyframeEntry& entry : data->keyGroups[0]) {
        frames.push_back(entry.frame);
        ASSERT_NE(entry.key, nullptr);
        // The copied key's own time must be relative too, not just the entry's frame.
        EXPECT_EQ(entry.key->time, entry.frame);
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 3}));
    const MoCurve& curve = data->keyGroups[0][0].key->curve;
    EXPECT_TRUE(curve.savedPrevEnd);
    EXPECT_EQ(curve.savedPrevEndT, 2.5f);
    EXPECT_EQ(curve.savedPrevEndV, 40.0f);

    // Cut takes the copied keys away.
    gEditOperations->CopyKeyframe(true, true, nullptr);
    EXPECT_EQ(floats(body, K::POSX), (std::map<int, float>{{2, 1.0f}}));
}

// The rows are selected in reverse, yet the steps count from the topmost one. The row in between
// holds no key but still counts, hence 2.
TEST_F(KeyClipboardTest, RowStepsFollowTheTimelineRowsAndAnEmptyKindFilterCopiesNothing) {
    MoPart* a = add(u"a");
    add(u"between");
    MoPart* c = add(u"c");
    key(a, K::POSX, 1, 1.0f);
    key(c, K::POSX, 1, 3.0f);
    selectPartKey(c, 1);
    selectPartKey(a, 1);
    gEditOperations->CopyKeyframe(false, true, nullptr);
    ASSERT_NE(copied(), nullptr);
    EXPECT_EQ(copied()->rowSteps, (std::vector<int>{0, 2}));

    // A null filter means no filtering, while an empty list matches no kind: that copy leaves the
    // earlier clipboard contents in place.
    const std::vector<K> none;
    gEditOperations->CopyKeyframe(false, true, &none);
    ASSERT_NE(copied(), nullptr);
    EXPECT_EQ(copied()->rowSteps, (std::vector<int>{0, 2}));
}

// The copied span is 4 frames long, so inserting at 5 raises the count from 20 to 24 and moves 5,
// 8 and 12 to 9, 12 and 16 before the copies land on 5 and 8.
TEST_F(KeyClipboardTest, InsertPasteOpensFramesAndOverwriteDropsFramesPastTheEnd) {
    MoPart* body = add(u"body");
    key(body, K::POSX, 5, 5.0f);
    key(body, K::POSX, 8, 8.0f);
    key(body, K::POSX, 12, 12.0f);
    selectPartKey(body, 5);
    selectPartKey(body, 8);
    gEditOperations->CopyKeyframe(false, true, nullptr);
    timeline.partKeys.clear();

    gEditOperations->PasteKeyframe(true, body, 5);
    EXPECT_EQ(walk->settings.frameCount, 24);
    EXPECT_EQ(floats(body, K::POSX),
              (std::map<int, float>{{5, 5.0f}, {8, 8.0f}, {9, 5.0f}, {12, 8.0f}, {16, 12.0f}}));
    undo();
    EXPECT_EQ(walk->settings.frameCount, 20);
    EXPECT_EQ(floats(body, K::POSX), (std::map<int, float>{{5, 5.0f}, {8, 8.0f}, {12, 12.0f}}));

    // The copies would land on 17 and 20. The last frame is 19, so the second is dropped and the
    // animation does not grow.
    gEditOperations->PasteKeyframe(false, body, 17);
    EXPECT_EQ(floats(body, K::POSX), (std::map<int, float>{{5, 5.0f}, {8, 8.0f}, {12, 12.0f}, {17, 5.0f}}));
}

// Pasting over 12 replaces its value but keeps its own end handle, 7. The key before the target,
// 10, receives the 1.5 saved from the copied key's predecessor, so the curve into the pasted key
// keeps its shape.
TEST_F(KeyClipboardTest, OverwriteKeepsTheFrameAndTakesOverTheHandles) {
    MoPart* body = add(u"body");
    key(body, K::POSX, 0, 0.0f);
    key(body, K::POSX, 3, 3.0f)->curve.endT = 1.5f;   // the copied key's predecessor
    key(body, K::POSX, 4, 4.0f);
    key(body, K::POSX, 10, 10.0f);
    key(body, K::POSX, 12, 12.0f)->curve.endT = 7.0f;
    key(body, K::POSX, 20 - 1, 19.0f);
    selectPartKey(body, 4);
    gEditOperations->CopyKeyframe(false, true, nullptr);

    gEditOperations->PasteKeyframe(false, body, 12);
    EXPECT_EQ(floatAt(body, K::POSX, 12), 4.0f);
    EXPECT_EQ(find(body, K::POSX, 12)->curve.endT, 7.0f);
    EXPECT_EQ(find(body, K::POSX, 10)->curve.endT, 1.5f);
    // Undo has to restore two keys, the overwritten one and its neighbour.
    undo();
    EXPECT_EQ(floatAt(body, K::POSX, 12), 12.0f);
    EXPECT_EQ(find(body, K::POSX, 10)->curve.endT, 0.0f);
}

TEST_F(KeyClipboardTest, BytesFromAnotherEditorPasteTheSameKeys) {
    MoPart* body = add(u"body");
    key(body, K::ROTZ, 3, 33.0f)->ipType = MoInterpolationType::bezier;
    key(body, K::PRIO, 3, 7);
    selectPartKey(body, 3);
    gEditOperations->CopyKeyframe(false, false, nullptr);
    std::vector<std::uint8_t> stream;
    ASSERT_TRUE(MoClipboard::instance().Encode(stream));
    // Emptied so that the paste below can draw only on the decoded bytes.
    MoClipboard::instance().clear();
    ASSERT_TRUE(MoClipboard::instance().Decode(stream.data(), stream.size()));

    MoPart* other = add(u"other");
    gEditOperations->PasteKeyframe(false, other, 6);
    EXPECT_EQ(floatAt(other, K::ROTZ, 6), 33.0f);
    EXPECT_EQ(find(other, K::ROTZ, 6)->ipType, MoInterpolationType::bezier);
    EXPECT_EQ(find(other, K::PRIO, 6)->value->get<int>(), 7);

    // Broken bytes leave what was there.
    stream.resize(stream.size() - 3);
    // Three bytes short, the stream is refused as a whole and the previously decoded keys remain.
    EXPECT_FALSE(MoClipboard::instance().Decode(stream.data(), stream.size()));
    EXPECT_NE(copied(), nullptr);
}

// The copy is made in a child process that stays alive (a block whose writer
// has gone counts as stale) until the parent has pasted; the keys exist only
// in the child, so the paste can only have come through the shared block.
TEST_F(KeyClipboardTest, KeysCopiedInAnotherProcessPasteTheSame) {
    MoPart* body = add(u"body");
    MoPart* other = add(u"other");
    // The first function runs in the child and the second in the parent while the child still
    // lives. This local hides the fixture's copied() for the rest of the test.
    const bool copied = MoWithAnotherEditor(
        [&] {
            MoKeyframe* rot = key(body, K::ROTZ, 5, 33.0f);
            rot->ipType = MoInterpolationType::bezier;
            rot->curve.startT = 1.5f;
            rot->curve.endV = -4.0f;
            key(body, K::ROTZ, 8, -12.5f);
            key(body, K::PRIO, 8, 7);
            MoUserData note;
            note.useString = true;
            note.string = u"hand ✋";
            key(body, K::USER, 5, note);
            selectPartKey(body, 5);
            selectPartKey(body, 8);
            gEditOperations->CopyKeyframe(false, false, nullptr);
        },
        [&] {
            EXPECT_EQ(MoClipboard::instance().type(), static_cast<int>(MoClassId::keyAndTimeList));
            gEditOperations->PasteKeyframe(false, other, 10);
        });
    ASSERT_TRUE(copied);

    EXPECT_EQ(floats(body, K::ROTZ).size(), 0u);   // the copied keys never existed here
    // The first selected frame, 5, lands on 10, so 8 lands on 13 with the distance kept.
    EXPECT_EQ(floats(other, K::ROTZ), (std::map<int, float>{{10, 33.0f}, {13, -12.5f}}));
    const MoKeyframe* rot = find(other, K::ROTZ, 10);
    ASSERT_NE(rot, nullptr);
    EXPECT_EQ(rot->ipType, MoInterpolationType::bezier);
    EXPECT_EQ(rot->curve.startT, 1.5f);
    EXPECT_EQ(rot->curve.endV, -4.0f);
    ASSERT_NE(find(other, K::PRIO, 13), nullptr);
    EXPECT_EQ(find(other, K::PRIO, 13)->value->get<int>(), 7);
    ASSERT_NE(find(other, K::USER, 10), nullptr);
    EXPECT_EQ(find(other, K::USER, 10)->value->get<MoUserData>().string, UnicodeString(u"hand ✋"));
    undo();
    EXPECT_EQ(floats(other, K::ROTZ).size(), 0u);
}

// The key in effect is the last one before the given frame. At 0 there is none, so nothing is
// added; at 10 the key on 6 is copied with its interpolation.
TEST_F(KeyClipboardTest, DuplicatePreviousKeyCopiesTheKeyInEffect) {
    MoPart* body = add(u"body");
    key(body, K::POSX, 2, 2.0f);
    key(body, K::POSX, 6, 6.0f)->ipType = MoInterpolationType::bezier;
    key(body, K::ROTZ, 4, 4.0f);
    gEditOperations->DuplicatePreviousKeyframe(0, K::POSX, body);
    EXPECT_EQ(floats(body, K::POSX).size(), 2u);

    gEditOperations->DuplicatePreviousKeyframe(10, K::POSX, body);
    EXPECT_EQ(floatAt(body, K::POSX, 10), 6.0f);
    EXPECT_EQ(find(body, K::POSX, 10)->ipType, MoInterpolationType::bezier);

    gEditOperations->DuplicatePreviousKeyframe(12, K::invalid, body);   // no current kind: all kinds
    EXPECT_EQ(floatAt(body, K::POSX, 12), 6.0f);
    EXPECT_EQ(find(body, K::ROTZ, 12), nullptr);

    project.currentAnime_ = setup;
    key(body, K::POSX, 1, 1.0f, setup);
    gEditOperations->DuplicatePreviousKeyframe(5, K::POSX, body);
    // In the setup animation the duplicate carries no interpolation.
    EXPECT_EQ(find(body, K::POSX, 5, setup)->ipType, MoInterpolationType::none);
}

} // namespace
