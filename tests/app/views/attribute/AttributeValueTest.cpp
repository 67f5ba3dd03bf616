// Value commits: typed values become key edits of the row's kind on the
// targets of the timeline selection, one undo step each, keys created only
// with the create-key option.

#include "tests/app/views/attribute/AttributeScene.h"

#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoCurveEditorHost.h"
#include "app/model/MoAnime.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/widgets/MoNumberBox.h"
#include "app/views/attribute/AttributePanelState.h"
#include "app/views/attribute/AttributeRow.h"
#include "app/views/attribute/NumberSpin.h"
#include "platform/ui/Keys.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"

#include <clocale>
#include <cmath>
#include <string>

namespace {

// Adds two plain parts to the scene. Walk has no keys for them until a test makes some, so each
// test states its own starting values.
class AttributeValue : public AttributeScene {
protected:
    void SetUp() override {
        AttributeScene::SetUp();
        body = addPart(u"body", MoPartType::normal);
        arm = addPart(u"arm", MoPartType::normal);
        // With a row already selected, show leaves the selection alone, and edits go to body
        // unless a test selects something else.
        timeline.rows = {body};
    }
    // Tests that count on new keys do not call this: they rely on the option being on when the
    // panel is made.
    void createKeys(bool on) { panel->CheckBox_CreateKey->SetIsChecked(on); }

public:

    MoPart* body = nullptr;
    MoPart* arm = nullptr;
};

// The box must show the stored 12 after the commit, not the 12.5 that was typed.
TEST_F(AttributeValue, IntRowTruncates) {
    key(body, MoAttributeKind::PRIO, 0, 0);
    show(body);
    typeValue(MoAttributeKind::PRIO, u"12.5");
    EXPECT_EQ(intAt(body, MoAttributeKind::PRIO, 0), 12);
    EXPECT_EQ(valueBox(MoAttributeKind::PRIO)->Text(), u"12");
}

// 3.7 becomes 3, so the fraction is cut off and not rounded. The same text in the scale row keeps
// its fraction, which shows that the setting reaches positions only.
TEST_F(AttributeValue, RestrictXYAsIntegerTruncatesPositionsOnly) {
    project->settings_.restrictXYAsInteger = true;
    key(body, MoAttributeKind::POSX, 0, 0.0f);
    key(body, MoAttributeKind::SCLX, 0, 1.0f);
    show(body);
    typeValue(MoAttributeKind::POSX, u"3.7");
    EXPECT_FLOAT_EQ(floatAt(body, MoAttributeKind::POSX, 0), 3);
    EXPECT_EQ(valueBox(MoAttributeKind::POSX)->Text(), u"3");
    typeValue(MoAttributeKind::SCLX, u"3.7");
    EXPECT_FLOAT_EQ(floatAt(body, MoAttributeKind::SCLX, 0), 3.7f);
}

// Frame 5 lies between keys of 10 and 20, so the row shows the interpolated 15. With no key there
// and none to be made, the typed 99 is dropped: the box goes back to 15 and no undo step is left
// behind.
TEST_F(AttributeValue, WithoutCreateKeyOnlyExistingKeysChange) {
    key(body, MoAttributeKind::POSX, 0, 10.0f);
    key(body, MoAttributeKind::POSX, 10, 20.0f);
    show(body, 5);
    createKeys(false);
    typeValue(MoAttributeKind::POSX, u"99");
    EXPECT_FALSE(hasKey(body, MoAttributeKind::POSX, 5));
    EXPECT_FLOAT_EQ(floatAt(body, MoAttributeKind::POSX, 5), 15);
    EXPECT_EQ(valueBox(MoAttributeKind::POSX)->Text(), u"15");
    EXPECT_EQ(undoSteps(), 0);
}

// Making the key and setting its value are two changes to the model, but a user sees one edit. One
// undo must therefore remove the key as well, not just restore a value in it.
TEST_F(AttributeValue, CreateKeyMakesKeyAndValueOneStep) {
    show(body, 4);
    ASSERT_FALSE(hasKey(body, MoAttributeKind::POSY, 4));
    typeValue(MoAttributeKind::POSY, u"42");
    EXPECT_TRUE(hasKey(body, MoAttributeKind::POSY, 4));
    EXPECT_FLOAT_EQ(floatAt(body, MoAttributeKind::POSY, 4), 42);
    EXPECT_TRUE(row(MoAttributeKind::POSY)->keyCheckBox->IsChecked());
    EXPECT_EQ(undoSteps(), 1);
    undo();
    EXPECT_FALSE(hasKey(body, MoAttributeKind::POSY, 4));
}

// Each case types 7 and then compares POSX values, even when the typing goes into another row. Key
// creation is off, so only keys that already exist can change.
TEST_F(AttributeValue, TargetsFollowTheTimelineSelection) {
    struct Case {
        const char* what;
        MoAttributeKind typedInto;
        std::function<void(AttributeValue&)> select;
        std::vector<std::tuple<MoPart*, int, float>> expected;  // part, frame, POSX
    };
    key(body, MoAttributeKind::POSX, 0, 1.0f);
    key(body, MoAttributeKind::POSX, 10, 2.0f);
    key(arm, MoAttributeKind::POSX, 3, 3.0f);
    createKeys(false);
    show(body, 3);
    const Case cases[] = {
        {"cells at 0 and 10 of one row: both frames, whatever the current frame", MoAttributeKind::POSX,
         [](AttributeValue& t) { t.timeline.partKeys = {{t.body, 0}, {t.body, 10}}; },
         {{body, 0, 7}, {body, 10, 7}, {arm, 3, 3}}},
        {"POSX keys on attribute lines, a value in SCLX: nothing", MoAttributeKind::SCLX,
         [](AttributeValue& t) {
             // The selected keys belong to POSX while the value goes into SCLX, so no selected key
             // matches the edited kind and nothing may change in either.
             t.timeline.keysOnLines = true;
             t.timeline.linePart = t.body;
             t.timeline.attributeKeys = {{MoAttributeKind::POSX, 0}};
         },
         {{body, 0, 1}, {body, 10, 2}}},
        {"two rows, no keys: both parts at the current frame", MoAttributeKind::POSX,
         [](AttributeValue& t) { t.timeline.rows = {t.body, t.arm}; },
         {{arm, 3, 7}, {body, 0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier cases leave sevens behind, so the starting values are put back before each one.
        key(body, MoAttributeKind::POSX, 0, 1.0f);
        key(body, MoAttributeKind::POSX, 10, 2.0f);
        key(arm, MoAttributeKind::POSX, 3, 3.0f);
        // Gives the SCLX edit an existing key at the current frame. Without it the edit would fail
        // for lack of a key, and the case would say nothing about the selection.
        if (c.typedInto == MoAttributeKind::SCLX) key(body, MoAttributeKind::SCLX, 3, 1.0f);
        timeline.partKeys.clear();
        timeline.attributeKeys.clear();
        timeline.keysOnLines = false;
        timeline.rows = {body};
        // Runs after the reset, which would otherwise wipe the case's selection, and before show,
        // which refreshes the panel from it.
        c.select(*this);
        show(body, 3);
        typeValue(c.typedInto, u"7");
        for (const auto& [part, frame, value] : c.expected)
            EXPECT_FLOAT_EQ(floatAt(part, MoAttributeKind::POSX, frame), value) << frame;
        if (c.typedInto == MoAttributeKind::SCLX) {
            EXPECT_FLOAT_EQ(floatAt(body, MoAttributeKind::SCLX, 3), 1);
        }
    }
}

// One step of the scale row is 0.1: up takes 1 to 1.1, and two steps down lead to 0.9. The
// comparison allows a small error because 0.1 has no exact binary form and the steps add up.
TEST_F(AttributeValue, SpinButtonsStepWhereAKeyMayChange) {
    key(body, MoAttributeKind::SCLX, 0, 1.0f);
    show(body);
    AttributeRow* sclx = row(MoAttributeKind::SCLX);
    reveal(sclx->background);
    MoUiTest::Click(sclx->valueSpin->upButton);
    EXPECT_NEAR(floatAt(body, MoAttributeKind::SCLX, 0), 1.1f, 1e-5);
    MoUiTest::Click(sclx->valueSpin->downButton);
    MoUiTest::Click(sclx->valueSpin->downButton);
    EXPECT_NEAR(floatAt(body, MoAttributeKind::SCLX, 0), 0.9f, 1e-5);

    createKeys(false);
    // SCLY has no key, and with creation off the button has nothing it may change, so the box must
    // stay at 1 rather than show a value the model lacks.
    AttributeRow* scly = row(MoAttributeKind::SCLY);
    MoUiTest::Click(scly->valueSpin->upButton);
    EXPECT_EQ(scly->valueSpin->box->Value(), 1) << "no key and no key to be made: no step";
    EXPECT_FALSE(hasKey(body, MoAttributeKind::SCLY, 0));
}

// The first switch to floating finds no saved bounds, so it takes the current ones, widens 150 to
// the minimum of 200 and saves the result. The next switch brings those back in place of the 300
// by 400 set in between. After ResetWindowSettings the current bounds count again.
TEST_F(AttributeValue, FloatingKeepsItsOwnBounds) {
    panel->SetBounds(10, 20, 150, 250);
    panel->onFloatingChanged(true);
    EXPECT_EQ(panel->Width(), 200) << "at least 200 wide";
    EXPECT_EQ(panel->Height(), 250);
    panel->SetBounds(40, 50, 300, 400);
    panel->onFloatingChanged(true);
    EXPECT_EQ(panel->Left(), 10) << "the bounds saved the first time come back";
    EXPECT_EQ(panel->Width(), 200);
    panel->ResetWindowSettings();
    panel->SetBounds(40, 50, 300, 400);
    panel->onFloatingChanged(true);
    EXPECT_EQ(panel->Left(), 40) << "nothing saved: the current bounds are kept and saved";
}

// Setting the check state from code takes the same path as a user's change: the key appears at the
// current frame and goes again when the box is cleared.
TEST_F(AttributeValue, KeyCheckBoxAddsAndDeletes) {
    show(body, 2);
    row(MoAttributeKind::ROTZ)->keyCheckBox->SetIsChecked(true);
    EXPECT_TRUE(hasKey(body, MoAttributeKind::ROTZ, 2));
    row(MoAttributeKind::ROTZ)->keyCheckBox->SetIsChecked(false);
    EXPECT_FALSE(hasKey(body, MoAttributeKind::ROTZ, 2));
}

// Keys of another kind selected on the attribute lines (as the curve
// editor's selection is mirrored into the timeline): a click on a row's
// key box, value check box or value box edits nothing, and the row shows
// what the model holds (the setup animation's value where the animation
// has none), not what the click made of the control.
TEST_F(AttributeValue, AnEditThatChangesNothingShowsTheModelAgain) {
    // The edits and checks are plain function pointers, so they cannot capture; the fixture and
    // the row are handed in as arguments.
    struct Case {
        const char* what;
        MoAttributeKind kind;
        void (*edit)(AttributeValue&, AttributeRow*);
        bool (*showsTheModel)(AttributeRow*);
    } cases[] = {
        {"the key box clicked", MoAttributeKind::USER,
         [](AttributeValue&, AttributeRow* r) { MoUiTest::Click(r->keyCheckBox); },
         [](AttributeRow* r) { return !r->keyCheckBox->IsChecked(); }},
        {"the value check box clicked", MoAttributeKind::HIDE,
         [](AttributeValue&, AttributeRow* r) { MoUiTest::Click(r->valueCheckBox); },
         [](AttributeRow* r) { return !r->valueCheckBox->IsChecked(); }},
        {"the value box's up button clicked", MoAttributeKind::POSX,
         [](AttributeValue&, AttributeRow* r) { MoUiTest::Click(r->valueSpin->upButton); },
         [](AttributeRow* r) { return r->valueSpin->box->Text() == u"3"; }},
        {"the value box entered and left unchanged", MoAttributeKind::POSY,
         [](AttributeValue& t, AttributeRow* r) {
             MoUiTest::Click(r->valueSpin->box);
             MoUiTest::KeyPress(t.panel.get(), vkTab);
         },
         [](AttributeRow* r) { return r->valueSpin->box->Text() == u"8"; }},
    };
    key(body, MoAttributeKind::ROTZ, 0, 0.0f);
    key(body, MoAttributeKind::ROTZ, 10, 30.0f);
    key(body, MoAttributeKind::POSX, 0, 3.0f);
    // This key goes into the setup animation, so walk has no POSY of its own and the row has to
    // show 8 from there.
    key(body, MoAttributeKind::POSY, 0, 8.0f, setup);
    timeline.keysOnLines = true;
    timeline.linePart = body;
    // Only a ROTZ key is selected, and none of the cases edits ROTZ, so every edit below is left
    // without a target.
    timeline.attributeKeys = {{MoAttributeKind::ROTZ, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Shown again for each case, so that a control changed by the one before starts from the
        // model's state.
        show(body, 5);
        AttributeRow* edited = row(c.kind);
        ASSERT_NE(edited, nullptr);
        reveal(edited->background);
        c.edit(*this, edited);
        EXPECT_TRUE(c.showsTheModel(edited));
        EXPECT_FALSE(hasKey(body, c.kind, 5));
        EXPECT_EQ(undoSteps(), 0);
    }
}

// Text that is no number gives 0, and so does 1e999, which is too large for a double and must not
// come through as infinity. A comma counts as the decimal point, so 1,5 reads as 1.5.
TEST_F(AttributeValue, NumbersParseWithAPointWhateverTheLocale) {
    struct Case {
        const char* what;
        const char16_t* text;
        double value;
    } cases[] = {
        {"a point", u"1.5", 1.5},
        {"a sign", u"-2.25", -2.25},
        {"a comma as the point", u"1,5", 1.5},
        {"no number", u"abc", 0},
        {"out of range", u"1e999", 0},
        {"empty", u"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(attribute_panel::parseNumber(c.text), c.value);
    }
    // Pads with zeros up to the digits asked for: 1.5 with two digits becomes 1.50.
    EXPECT_EQ(attribute_panel::fixedText(1.5, 2), u"1.50");
}

// Qt sets the process locale to the user's; a decimal comma there must not
// change what a typed "1.5" means.
TEST_F(AttributeValue, TypedPointUnderADecimalCommaLocale) {
    // Copied into a string because a later setlocale call may overwrite the buffer the returned
    // pointer refers to.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale (package locales-all)";
    key(body, MoAttributeKind::SCLX, 0, 1.0f);
    show(body);
    typeValue(MoAttributeKind::SCLX, u"1.5");
    const float stored = floatAt(body, MoAttributeKind::SCLX, 0);
    const UnicodeString shown = valueBox(MoAttributeKind::SCLX)->Text();
    // The locale belongs to the whole process, so it is put back as soon as both results are read
    // and before they are checked.
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_FLOAT_EQ(stored, 1.5f);
    EXPECT_EQ(shown, u"1.50");
}

TEST_F(AttributeValue, UnreadableTextCommitsZero) {
    key(body, MoAttributeKind::POSX, 0, 5.0f);
    show(body);
    for (const char16_t* text : {u"abc", u"1e999"}) {
        SCOPED_TRACE(toUtf8String(text));
        // The round before stored 0, so the key is set to 5 again; otherwise the second text would
        // pass even if it committed nothing.
        key(body, MoAttributeKind::POSX, 0, 5.0f);
        show(body);
        MoNumberBox* box = valueBox(MoAttributeKind::POSX);
        // Calls the focus handlers directly, in the order a real visit would, so the text reaches
        // the commit exactly as written, whatever the box does with typed characters.
        panel->onValueBoxEnter(box);
        box->SetTextInternal(text);
        panel->onValueBoxExit(box);
        EXPECT_FLOAT_EQ(floatAt(body, MoAttributeKind::POSX, 0), 0);
    }
}

TEST_F(AttributeValue, InterpolationButtonOpensTheCurveOfTheRow) {
    MoFakeCurveEditor curves(&log);
    // The global host points at a local object, so it is set back to null at the end of the test.
    MoGetControllerHosts().curveEditor = &curves;
    key(body, MoAttributeKind::ROTZ, 0, 10.0f);
    show(body, 0);
    AttributeRow* rotz = row(MoAttributeKind::ROTZ);
    reveal(rotz->background);
    MoUiTest::MouseDown(rotz->ipButton, TPointF(12, 12));
    MoUiTest::MouseUp(rotz->ipButton, TPointF(12, 12));
    EXPECT_EQ(curves.shownTrack, walk->anime(body)->getAttribute(MoAttributeKind::ROTZ));
    EXPECT_EQ(log.starting("curve.open").size(), 1u) << "shown, not only bound";

    show(body, 4);
    AttributeRow* posy = row(MoAttributeKind::POSY);
    // POSY has no track in walk yet. The press has to make one, with a key at frame 4, before
    // there is a curve to show.
    panel->InterpolationButtonMouseDown(posy->ipButton, mbLeft, {}, 0, 0);
    EXPECT_TRUE(hasKey(body, MoAttributeKind::POSY, 4)) << "a track is made first";
    EXPECT_EQ(curves.shownTrack, walk->anime(body)->getAttribute(MoAttributeKind::POSY));

    // The right button offers the interpolation menu (the shell's), not the curve.
    curves.shownTrack = nullptr;
    // shownTrack was cleared just above, so it can only be non-null here if the right button
    // opened the curve too.
    panel->InterpolationButtonMouseDown(rotz->ipButton, mbRight, {}, 0, 0);
    EXPECT_EQ(curves.shownTrack, nullptr);
    MoGetControllerHosts().curveEditor = nullptr;
}

// A segment's curve belongs to the key it starts from. At frame 6 that is the key at 0, so the key
// at 10 must stay linear.
TEST_F(AttributeValue, CurveMenuTypeSetsTheKeyAtOrBeforeTheFrame) {
    key(body, MoAttributeKind::ROTZ, 0, 10.0f);
    key(body, MoAttributeKind::ROTZ, 10, 20.0f);
    show(body, 6);
    AttributeRow* rotz = row(MoAttributeKind::ROTZ);
    panel->InterpolationButtonMouseDown(rotz->ipButton, mbRight, {}, 0, 0);   // the row becomes current
    // Counted after the press, so that only the change of type is measured.
    const int before = undoSteps();
    panel->setCurveInterpolationType(MoInterpolationType::bezier);
    const MoAttribute* track = walk->anime(body)->getAttribute(MoAttributeKind::ROTZ);
    EXPECT_EQ(track->findKeyframe(0)->ipType, MoInterpolationType::bezier);
    EXPECT_EQ(track->findKeyframe(10)->ipType, MoInterpolationType::linear);
    EXPECT_GT(track->findKeyframe(0)->curve.startT, 0) << "the handles of the new type";
    EXPECT_EQ(undoSteps(), before + 1);
    undo();
    // Read through the pointer fetched before the undo, so undoing the type must leave the track
    // object itself in place.
    EXPECT_EQ(track->findKeyframe(0)->ipType, MoInterpolationType::linear);
}

TEST_F(AttributeValue, TabMovesToTheNextEnabledRow) {
    show(body);
    MoNumberBox* posx = valueBox(MoAttributeKind::POSX);
    reveal(posx);
    MoUiTest::Click(posx);
    MoUiTest::KeyPress(panel.get(), vkTab);
    EXPECT_TRUE(valueBox(MoAttributeKind::POSY)->IsFocused());
    // POSZ is disabled in priority sort mode: Tab passes over it.
    MoUiTest::KeyPress(panel.get(), vkTab);
    EXPECT_TRUE(valueBox(MoAttributeKind::ROTX)->IsFocused());
    // Going backwards has to pass over the disabled POSZ as well, so it leads from ROTX straight
    // to POSY.
    MoUiTest::KeyPress(panel.get(), vkTab, {ssShift});
    EXPECT_TRUE(valueBox(MoAttributeKind::POSY)->IsFocused());
}

}  // namespace
