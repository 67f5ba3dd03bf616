/*
 * Tests setKeyValue, which writes one key value for a given part and frame. The cases cover how
 * values are merged and clamped, when a missing key is created, when an edit is recorded or causes
 * a redraw, and what a locked part permits. Keys are planted outside the undo history, then each
 * call is checked through the stored value, the undo steps and the redraw flags.
 */
#include "MoFakePreviewWindow.h"
#include "MoKeyEditTestScene.h"

#include "app/editing/MoKeyEditRequest.h"
#include "app/model/MoInstanceAttr.h"
#include "app/playback/MoAnimePlayer.h"

#include <cmath>
#include <limits>
#include <utility>

using K = MoAttributeKind;

namespace {

class SetKeyValueTest : public MoKeyEditTest {};

TEST_F(SetKeyValueTest, PlainValuesAreStoredAsGivenMergedOnesClampedToTheRange) {
    MoPart* body = add(u"body");
    key(body, K::ALPH, 0, 0.8f);
    key(body, K::ALPH, 1, 0.8f);
    key(body, K::MASK, 0, 200);
    key(body, K::PRIO, 0, 5);
    key(body, K::POSX, 0, 1.0f);
    // Without a merge function 1.5 is stored although it is above the alpha range. The merged
    // calls are clamped: 0.8 + 0.7 stops at 1, and 200 + 100 stops at 255. 5 * 2 = 10 passes
    // unchanged, and so does NaN on POSX.
    gEditOperations->setKeyValue(K::ALPH, 1.5f, false, body, 0, nullptr, nullptr);
    gEditOperations->setKeyValue(K::ALPH, 0.7f, false, body, 1, &addKeyValue, nullptr);
    gEditOperations->setKeyValue(K::MASK, 100, false, body, 0, &addKeyValue, nullptr);
    gEditOperations->setKeyValue(K::PRIO, 2, false, body, 0, &multiplyKeyValue, nullptr);
    gEditOperations->setKeyValue(K::POSX, std::numeric_limits<float>::quiet_NaN(), false, body, 0, &assignKeyValue,
                                 nullptr);
    EXPECT_EQ(floatAt(body, K::ALPH, 0), 1.5f);
    EXPECT_EQ(floatAt(body, K::ALPH, 1), 1.0f);
    EXPECT_EQ(find(body, K::MASK, 0)->value->get<int>(), 255);
    EXPECT_EQ(find(body, K::PRIO, 0)->value->get<int>(), 10);
    EXPECT_TRUE(std::isnan(floatAt(body, K::POSX, 0)));

    // Each call is a step of its own, so one undo takes back the NaN alone.
    undo();
    EXPECT_EQ(floatAt(body, K::POSX, 0), 1.0f);
}

TEST_F(SetKeyValueTest, MissingKeyIsAddedWithCreateKeyInOneUndoStep) {
    MoPart* body = add(u"body");
    setFrame(7);
    // A null part and frame -1 stand for the current part and the current frame, here body and 7.
    // Creating the key and giving it its value form one step, so a single undo removes the key.
    gEditOperations->setKeyValue(K::ROTZ, 45.0f, true, nullptr, -1, nullptr, nullptr);
    EXPECT_EQ(floatAt(body, K::ROTZ, 7), 45.0f);
    EXPECT_EQ(undoSteps(), 1u);
    undo();
    EXPECT_EQ(find(body, K::ROTZ, 7), nullptr);

    // Without createKey: a merge quietly does nothing, a plain set neither.
    gEditOperations->setKeyValue(K::ROTZ, 1.0f, false, body, 7, &addKeyValue, nullptr);
    gEditOperations->setKeyValue(K::ROTZ, 1.0f, false, body, 7, nullptr, nullptr);
    EXPECT_EQ(find(body, K::ROTZ, 7), nullptr);
}

TEST_F(SetKeyValueTest, SameValueWithRecordingOffMakesNoCommandAndNoRedraw) {
    MoPart* body = add(u"body");
    key(body, K::POSX, 0, 3.0f);
    key(body, K::IPRM, 0, MoInstanceAttr());
    MoAnimePlayer* player = MoAnimePlayer::instance();
    MoFakePreviewWindow preview;
    auto redrawFlags = [&] { return std::pair<bool, bool>(player->redrawRequested, preview.needsRedraw); };
    auto clearFlags = [&] {
        player->redrawRequested = false;
        preview.needsRedraw = false;
    };
    preview.show();
    // Flags raised while the preview was being shown must not count towards the checks below.
    clearFlags();
    {
        MoUndoRecordingGuard off;
        gEditOperations->setKeyValue(K::POSX, 3.0f, false, body, 0, nullptr, nullptr);
        MoInstanceAttr other;
        // The new value differs from the stored one, yet with recording off it is not written to
        // an IPRM key and no redraw is asked for.
        other.loopNum = 9;
        gEditOperations->setKeyValue(K::IPRM, other, false, body, 0, nullptr, nullptr);
        EXPECT_EQ(find(body, K::IPRM, 0)->value->get<MoInstanceAttr>().loopNum, MoInstanceAttr().loopNum);
        EXPECT_EQ(redrawFlags(), std::pair(false, false));

        // A real change is not recorded, so the views learn of it only
        // through the redraw flags.
        gEditOperations->setKeyValue(K::POSX, 4.0f, false, body, 0, nullptr, nullptr);
        EXPECT_EQ(floatAt(body, K::POSX, 0), 4.0f);
        EXPECT_EQ(redrawFlags(), std::pair(true, true));
        clearFlags();
        // A hidden preview is not flagged, while the player still is.
        preview.hide();
        gEditOperations->setKeyValue(K::POSX, 3.0f, false, body, 0, nullptr, nullptr);
        EXPECT_EQ(redrawFlags(), std::pair(true, false));
    }
    EXPECT_EQ(undoSteps(), 0u);
    clearFlags();
    // The key already holds 3, but with recording on again even an equal value makes an undo step.
    gEditOperations->setKeyValue(K::POSX, 3.0f, false, body, 0, nullptr, nullptr);
    EXPECT_EQ(undoSteps(), 1u);
    EXPECT_EQ(redrawFlags(), std::pair(false, false));   // a recorded step updates the views itself
}

TEST_F(SetKeyValueTest, LockedPartKeepsExistingKeysEditableButGetsNoNewOnes) {
    MoPart* body = add(u"body");
    key(body, K::POSX, 0, 3.0f);
    body->locked = true;
    // createKey is on in both calls, so the key that already exists decides the outcome: frame 0
    // takes the 4 and frame 5 stays empty. This differs from applyKeyEditRequest, which skips
    // locked parts altogether.
    gEditOperations->setKeyValue(K::POSX, 4.0f, true, body, 0, nullptr, nullptr);
    gEditOperations->setKeyValue(K::POSX, 4.0f, true, body, 5, nullptr, nullptr);
    EXPECT_EQ(floatAt(body, K::POSX, 0), 4.0f);
    EXPECT_EQ(find(body, K::POSX, 5), nullptr);
}

} // namespace
