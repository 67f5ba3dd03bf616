// The vertex offset editor: what Open shows (and does not commit), typed
// offsets as integers or rounded decimals, the Enter ring, Clear, and one
// modal run as the attribute panel's launcher makes it: one undo step.

#include "tests/app/shell/HeroShellScene.h"

#include "app/dialogs/keyeditors/TMoVertexAnimeEditor.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoKeyEditRequest.h"
#include "app/model/MoVertexAnime.h"
#include "app/project/MoProject.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "tests/app/shell/GxShellTestSupport.h"
#include "tests/platform/rtl/MoUserLocale.h"

#include <optional>
#include <string>

namespace {

// Checks the vertex offset editor on a part "body" selected at frame 3, the frame where the tests
// look for the key. The editor works on the fixture's value through the pointer given to Open, so
// the tests compare three things: the text in the boxes, the offsets in value and the key in the
// project. Some tests open the window directly with Open and Show; others go through run, which
// wraps a modal Edit in an undo group. The number format comes from the project settings, so
// decimals is called before Open.
class VertexAnimeEditor : public HeroShellScene {
protected:
    void SetUp() override {
        HeroShellScene::SetUp();
        // A fatal failure inside the base SetUp returns from that function alone; this check stops
        // the rest of the setup from using a half-made scene.
        ASSERT_FALSE(HasFatalFailure());
        part = addPart(u"body");
        select({part}, part, 3);
        editor = std::make_unique<TMoVertexAnimeEditor>(nullptr);
        request = MoValueKeyRequest(MoAttributeKind::VERT, MoKeyEditValue());
    }
    void TearDown() override {
        editor.reset();
        HeroShellScene::TearDown();
    }
    void decimals(bool on, int digits = 2) {
        project->settings_.vertexAnimeFloat = on;
        project->settings_.useDecimalDigit = digits;
    }
    // Clicks into the box, erases its text, types and leaves it with Tab.
    void type(TEdit* box, const UnicodeString& text) {
        MoUiTest::Click(box);
        box->SelectAll();
        MoUiTest::KeyPress(editor.get(), vkBack);
        MoUiTest::Type(editor.get(), text);
        MoUiTest::KeyPress(editor.get(), vkTab);
    }
    // A run as the launcher makes it: a group around the window's run and
    // the request applied once more with the value left in the window.
    void run(const std::function<void()>& during) {
        // The group has to enclose both the window's own writes and the apply after it, or the
        // second apply could count as a step of its own.
        MoEditOperations::beginUndoGroup();
        // Queued before Edit, which does not return until the window closes. Capturing by
        // reference holds because the callback runs inside that call.
        MoUiTest::Later([&] {
            during();
            // Closes the window when the step has not done so itself; otherwise Edit would keep
            // waiting.
            if (editor->Visible()) MoUiTest::KeyPress(editor.get(), vkEscape);
        });
        editor->Edit(value, request);
        request.value = MoKeyEditValue(static_cast<const MoVertexAnime*>(&value));
        gEditOperations->applyKeyEditRequest(request, true);
        MoEditOperations::endUndoGroup();
    }

    MoPart* part = nullptr;
    std::unique_ptr<TMoVertexAnimeEditor> editor;
    MoKeyEditRequest request;
    // Kept across the cases of a test, so a table that needs fresh offsets resets it itself.
    MoVertexAnime value;
};

TEST_F(VertexAnimeEditor, OpenShowsTheOffsetsAndCommitsNothing) {
    value.offsets[0] = {1.7f, -1.7f};
    value.offsets[3] = {-0.4f, 12.0f};
    // The integer row cuts and does not round: 1.7 shows 1, -1.7 shows -1, and -0.4 shows 0
    // without a minus sign.
    struct Case {
        const char* what;
        bool decimal;
        const char16_t* shown[4];   // num1X, num1Y, num4X, num4Y
        const char* accepted;
    } cases[] = {
        {"integers: cut toward zero", false, {u"1", u"-1", u"0", u"12"}, "0123456789-"},
        {"two decimals", true, {u"1.70", u"-1.70", u"-0.40", u"12.00"}, "0123456789.-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        decimals(c.decimal);
        editor->Open(&value, &request);
        EXPECT_EQ(editor->num1X->Text(), c.shown[0]);
        EXPECT_EQ(editor->num1Y->Text(), c.shown[1]);
        EXPECT_EQ(editor->num4X->Text(), c.shown[2]);
        EXPECT_EQ(editor->num4Y->Text(), c.shown[3]);
        const UnicodeString filter = editor->num1X->FilterChar();
        // Pos counts from 1, so above 0 means found. Together with the equal length below, this
        // proves the filter holds exactly these characters, since none of them repeats in the
        // list.
        for (const char* ch = c.accepted; *ch; ++ch) EXPECT_GT(filter.Pos(UnicodeString(std::string(1, *ch).c_str())), 0) << *ch;
        EXPECT_EQ(filter.Length(), static_cast<int>(std::string(c.accepted).size()));
        // Matters most after the integer case: had Open written the shown 1 back, the decimal case
        // could not show 1.70.
        EXPECT_FLOAT_EQ(value.offsets[0].x, 1.7f) << "the value keeps its fraction";
        EXPECT_EQ(undoSteps(), 0);
        EXPECT_FALSE(keyAt<MoVertexAnime>(part, MoAttributeKind::VERT, 3));
    }
}

TEST_F(VertexAnimeEditor, TypedOffsetsAreIntegersOrRoundedDecimals) {
    struct Case {
        const char* what;
        bool decimal;
        const char16_t* typed;
        float stored;
        const char16_t* shown;
    } cases[] = {
        {"integer", false, u"-42", -42.0f, u"-42"},
        {"two decimals round the third", true, u"1.234", 1.23f, u"1.23"},
        {"two decimals keep a whole number", true, u"7", 7.0f, u"7.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        decimals(c.decimal);
        editor->Open(&value, &request);
        editor->Show();
        type(editor->num2Y, c.typed);
        EXPECT_FLOAT_EQ(value.offsets[1].y, c.stored);
        EXPECT_EQ(editor->num2Y->Text(), c.shown);
        // The key from an earlier case is still there, so the later cases check that typing
        // overwrites it.
        const std::optional<MoVertexAnime> key = keyAt<MoVertexAnime>(part, MoAttributeKind::VERT, 3);
        ASSERT_TRUE(key);
        EXPECT_FLOAT_EQ(key->offsets[1].y, c.stored);
        editor->Hide();
    }
}

// Typed as a user does, Return after each: an offset past the limits is
// held to them as it is typed, and the key holds what the box shows.
TEST_F(VertexAnimeEditor, AnOffsetTypedPastItsLimitsIsStoredAsTheBoxShowsIt) {
    // The comma row comes out at the lower limit however the comma is read: as a decimal separator
    // it gives -99999.999, and dropped it gives -99999999, both below -99999.
    struct Case {
        const char* what;
        bool decimal;
        const char16_t* typed;
        const char16_t* shown;
        float stored;
    } cases[] = {
        {"integer, past the top", false, u"999999999999", u"99999", 99999},
        {"integer, past the bottom", false, u"-999999999999", u"-99999", -99999},
        {"decimal, past the top", true, u"999999999999", u"99999.00", 99999},
        {"decimal, past the bottom with a comma", true, u"-99999,999", u"-99999.00", -99999},
    };
    // The locale argument is just a label for the trace; the locale itself is switched between the
    // two calls.
    const auto table = [&](const char* locale) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", " + locale);
            decimals(c.decimal);
            // Without the reset, the limit stored by one case would be the starting offset of the
            // next.
            value = MoVertexAnime();
            editor->Open(&value, &request);
            editor->Show();
            MoUiTest::Click(editor->num1Y);
            editor->num1Y->SelectAll();
            MoUiTest::Type(editor.get(), c.typed);
            // Checked before Return, so the limit must already hold while typing and not first
            // when the box is left. A float holds 99999 exactly, which allows the plain
            // comparison.
            EXPECT_EQ(value.offsets[0].y, c.stored) << "taken as typed";
            MoUiTest::KeyPress(editor.get(), vkReturn);
            EXPECT_TRUE(editor->num2X->IsFocused());
            EXPECT_EQ(editor->num1Y->Text(), c.shown);
            const std::optional<MoVertexAnime> key = keyAt<MoVertexAnime>(part, MoAttributeKind::VERT, 3);
            ASSERT_TRUE(key);
            EXPECT_EQ(key->offsets[0].y, c.stored);
            EXPECT_EQ(key->offsets[0].x, 0.0f);
            editor->Hide();
        }
    };
    table("C");
    // German writes the decimal separator as a comma, yet the second pass expects the same texts
    // with a point.
    MoUserLocale comma("de_DE.UTF-8");
    ASSERT_TRUE(comma.ok());
    table("de_DE.UTF-8");
}

// An offset past the boxes' range (as a file may hold) shows their end of
// its sign; the integer boxes cut it toward zero without an int between.
TEST_F(VertexAnimeEditor, OpenShowsAnOffsetPastTheRangeAtItsEnd) {
    // 2147483648 is one more than a 32-bit int can hold, so converting it to int on the way to the
    // text would be undefined. The -0.5 lies within the range and must not be pulled to an end.
    value.offsets[0] = {2147483648.0f, -1e12f};
    value.offsets[1] = {3e38f, -0.5f};
    struct Case {
        const char* what;
        bool decimal;
        const char16_t* shown[4];  // num1X, num1Y, num2X, num2Y
    } cases[] = {
        {"integers", false, {u"99999", u"-99999", u"99999", u"0"}},
        {"two decimals", true, {u"99999.00", u"-99999.00", u"99999.00", u"-0.50"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        decimals(c.decimal);
        editor->Open(&value, &request);
        const TEdit* boxes[] = {editor->num1X, editor->num1Y, editor->num2X, editor->num2Y};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(boxes[i]->Text(), c.shown[i]) << boxes[i]->Name().ToUtf8();
        EXPECT_EQ(value.offsets[0].x, 2147483648.0f) << "Open commits nothing";
        EXPECT_FALSE(keyAt<MoVertexAnime>(part, MoAttributeKind::VERT, 3));
    }
}

TEST_F(VertexAnimeEditor, EnterMovesRoundTheBoxesAndClearZeroesAll) {
    // The x offsets are 0.7, 1.7, 2.7 and 3.7. The first already reads 0 in its integer box, so a
    // Clear that relied on the text changing would leave 0.7 in the key.
    for (int i = 0; i < 4; ++i) value.offsets[i] = {0.7f + i, -3.0f};
    std::vector<UnicodeString> visited;
    run([&] {
        editor->num3Y->SetFocus();
        for (int i = 0; i < 3; ++i) {
            MoUiTest::KeyPress(editor.get(), vkReturn);
            // If no box has the focus nothing is added, and the list comes out too short to match.
            for (TEdit* box : editor->boxes())
                if (box->IsFocused()) visited.push_back(box->Name());
        }
        MoUiTest::Click(editor->ClearButton);
    });
    EXPECT_EQ(visited, (std::vector<UnicodeString>{u"num4X", u"num4Y", u"num1X"})) << "num4Y wraps to num1X";
    const std::optional<MoVertexAnime> key = keyAt<MoVertexAnime>(part, MoAttributeKind::VERT, 3);
    ASSERT_TRUE(key);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(key->offsets[i].x, 0.0f) << i << ": an integer box showed 0 over 0.7";
        EXPECT_EQ(key->offsets[i].y, 0.0f) << i;
    }
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_TRUE(MoEditOperations::isUndoRecording());
}

TEST_F(VertexAnimeEditor, ARunIsOneUndoStepAndItsFirstCommitIsTheUsers) {
    // Starts as true so that the expectation below fails if the step did not run.
    bool recordingDuring = true;
    run([&] {
        type(editor->num1X, u"5");
        // Read between the two commits: the 5 has been recorded, and the 6 is about to be written
        // without a record of its own.
        recordingDuring = MoEditOperations::isUndoRecording();
        type(editor->num1Y, u"6");
    });
    EXPECT_FALSE(recordingDuring) << "off after the run's first commit";
    EXPECT_TRUE(MoEditOperations::isUndoRecording());
    const std::optional<MoVertexAnime> key = keyAt<MoVertexAnime>(part, MoAttributeKind::VERT, 3);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->offsets[0].x, 5.0f);
    EXPECT_EQ(key->offsets[0].y, 6.0f);
    EXPECT_EQ(undoSteps(), 1);
    undo();
    EXPECT_FALSE(keyAt<MoVertexAnime>(part, MoAttributeKind::VERT, 3)) << "the key the run made goes too";
}

TEST_F(VertexAnimeEditor, EachCornersBoxesShowItsOffsets) {
    decimals(true);
    value.offsets[0] = {12.5f, -3.25f};
    value.offsets[3] = {-100, 40};
    editor->Open(&value, &request);
    editor->Show();
    MoUiTest::ProcessEvents();
    // Index i of offsets belongs to the boxes numbered i + 1, so index 3 fills num4X and num4Y.
    // The corners left at zero would reveal a box wired to the wrong corner.
    const struct {
        TEdit* box;
        const char16_t* shown;
    } boxes[] = {{editor->num1X, u"12.50"}, {editor->num1Y, u"-3.25"}, {editor->num2X, u"0.00"},
                 {editor->num2Y, u"0.00"},  {editor->num3X, u"0.00"},  {editor->num3Y, u"0.00"},
                 {editor->num4X, u"-100.00"}, {editor->num4Y, u"40.00"}};
    for (const auto& b : boxes) EXPECT_EQ(b.box->Text(), b.shown) << b.box->Name().ToUtf8();
    MoUiTest::Grab(editor.get(), gxArtifactPath(u"forms/MoVertexAnimeEditor.png"));
}

}  // namespace
