// The panel's pictures, each a step that asserts what it shows: a normal
// part with values, key marks and interpolation pictures; a bone in setup
// mode.

#include "tests/app/views/attribute/AttributeScene.h"

#include "app/model/MoKeyframe.h"
#include "app/model/MoPart.h"
#include "app/project/MoProject.h"
#include "app/widgets/MoNumberBox.h"
#include "app/views/attribute/AttributeRow.h"
#include "app/views/attribute/NumberSpin.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "tests/app/shell/GxShellTestSupport.h"

#include <algorithm>

namespace {

using AttributeForms = AttributeScene;
using K = MoAttributeKind;
using MoUiTest::ShownAt;

int brightness(TAlphaColorRec c) { return std::max({c.R(), c.G(), c.B()}); }
bool blue(TAlphaColorRec c) { return c.B() > c.R() + 60; }
// The brightest pixel the picture shows along the middle of the control.
int brightestAcross(const TBitmap& picture, const TControl* control) {
    int most = 0;
    for (float x = 0; x < control->Width(); ++x)
        most = std::max(most, brightness(ShownAt(picture, control, TPointF(x, control->Height() / 2))));
    return most;
}
// Inside the key box, clear of its tick.
TPointF inKeyBox(const AttributeRow* row) { return TPointF(4, row->keyCheckBox->Height() / 2 - 4); }
UnicodeString shownChoice(TPopupBox* box) { return box->Items()->Get(box->ItemIndex()); }

TEST_F(AttributeForms, NormalPart) {
    MoPart* body = addPart(u"body", MoPartType::normal);
    key(body, K::POSX, 0, 12.5f);
    key(body, K::POSX, 10, 40.0f);
    key(body, K::POSY, 0, -8.0f);
    key(body, K::ROTZ, 0, 30.0f);
    key(body, K::SCLX, 0, 1.5f);
    key(body, K::ALPH, 0, 0.75f);
    key(body, K::PRIO, 0, 3);
    key(body, K::HIDE, 0, false);
    show(body, 0);
    MoUiTest::ProcessEvents();
    const std::unique_ptr<TBitmap> shown = MoUiTest::Grab(panel.get(), gxArtifactPath(u"forms/AttributeFloating.png"));

    EXPECT_EQ(panel->PartNameEdit->Text(), u"body");
    EXPECT_EQ(shownChoice(panel->PartTypePopupBox), u"Normal");
    // A keyed row: its key box filled blue, its value, and the linear
    // picture (a diagonal through the middle); a row without a key: an empty
    // box and the picture of no interpolation (a step along the bottom).
    const struct {
        K kind;
        bool keyed;
        const char16_t* value;
    } rows[] = {
        {K::POSX, true, u"12.5"}, {K::POSY, true, u"-8"}, {K::ROTX, false, u"0"}, {K::ROTZ, true, u"30"},
        {K::SCLX, true, u"1.5"},  {K::SCLY, false, u"1"}, {K::ALPH, true, u"0.75"}, {K::PRIO, true, u"3"},
    };
    for (const auto& r : rows) {
        AttributeRow* shownRow = row(r.kind);
        SCOPED_TRACE(shownRow->label->Text().ToUtf8());
        EXPECT_EQ(shownRow->keyCheckBox->IsChecked(), r.keyed);
        EXPECT_EQ(valueBox(r.kind)->Text(), r.value);
        EXPECT_EQ(blue(ShownAt(*shown, shownRow->keyCheckBox, inKeyBox(shownRow))), r.keyed);
        const TImage* picture = shownRow->ipImage;
        const float w = picture->Width(), h = picture->Height();
        EXPECT_EQ(brightness(ShownAt(*shown, picture, TPointF(w / 2, h / 2))) > 0x80, r.keyed) << "middle";
        EXPECT_EQ(brightness(ShownAt(*shown, picture, TPointF(w / 2, h - 4))) > 0x80, !r.keyed) << "bottom";
    }
    // Hide keyed false: its key box filled, its value box empty.
    const AttributeRow* hide = row(K::HIDE);
    EXPECT_TRUE(hide->keyCheckBox->IsChecked());
    EXPECT_FALSE(hide->valueCheckBox->IsChecked());
    EXPECT_TRUE(blue(ShownAt(*shown, hide->keyCheckBox, inKeyBox(hide))));
    EXPECT_FALSE(blue(ShownAt(*shown, hide->valueCheckBox, TPointF(4, hide->valueCheckBox->Height() / 2))));
    // Depth does not apply under priority sorting: its row is dimmed.
    EXPECT_FALSE(row(K::POSZ)->item->Enabled());
    EXPECT_LT(brightestAcross(*shown, row(K::POSZ)->label), 0xC0);
    EXPECT_GT(brightestAcross(*shown, row(K::POSX)->label), 0xE0);
}

TEST_F(AttributeForms, BoneInSetupMode) {
    MoPart* bone = addPart(u"upper_arm", MoPartType::armature);
    bone->boneLength = 80;
    bone->bonePosition = MoVector2(12, -4);
    bone->boneRotation = 45;
    project->setupMode_ = true;
    show(bone, 0);
    MoUiTest::ProcessEvents();
    const std::unique_ptr<TBitmap> shown =
        MoUiTest::Grab(panel.get(), gxArtifactPath(u"forms/AttributeFloating-bone.png"));
    project->setupMode_ = false;

    EXPECT_EQ(panel->PartNameEdit->Text(), u"upper_arm");
    EXPECT_EQ(shownChoice(panel->PartTypePopupBox), u"Bone");
    EXPECT_FALSE(panel->PartTypePopupBox->Enabled());
    // The bone's own values, in the boxes of its section: length, position
    // and rotation.
    const char16_t* bones[] = {u"80", u"12", u"-4", u"45"};
    for (int i = 0; i < 4; ++i) {
        const MoNumberBox* box = panel->numberBoxes()[i];
        EXPECT_TRUE(box->IsVisibleOnScreen()) << i;
        EXPECT_EQ(box->Text(), bones[i]) << i;
    }
    // In setup mode a bone keys only its opacity, priority and visibility:
    // those rows are bright, the others dimmed.
    const struct {
        K kind;
        bool enabled;
    } rows[] = {{K::POSX, false}, {K::ROTZ, false}, {K::SCLX, false},
                {K::ALPH, true},  {K::PRIO, true},  {K::HIDE, true}};
    for (const auto& r : rows) {
        AttributeRow* shownRow = row(r.kind);
        SCOPED_TRACE(shownRow->label->Text().ToUtf8());
        EXPECT_EQ(shownRow->item->Enabled(), r.enabled);
        EXPECT_EQ(brightestAcross(*shown, shownRow->label) > 0xE0, r.enabled);
    }
}

}  // namespace
