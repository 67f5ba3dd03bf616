// What the panel shows for a part: which rows and choices apply to its
// type, project settings, mode and frame; values in the display units.

#include "tests/app/views/attribute/AttributeScene.h"

#include "app/model/MoAnime.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoPart.h"
#include "app/project/MoProject.h"
#include "app/widgets/MoNumberBox.h"
#include "app/views/attribute/AttributeRow.h"
#include "app/views/attribute/NumberSpin.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/StdCtrls.h"

#include <set>

namespace {

using AttributeDisplay = AttributeScene;

// The supported kinds end with an entry of -1. Each kind before it must have a row in the panel,
// because the result of FindAttributeRow is used without a test for null.
std::set<MoAttributeKind> enabledKinds(const AttributeScene& scene, const MoProject* project) {
    std::set<MoAttributeKind> kinds;
    for (int i = 0; static_cast<int>(project->supportedAttributes[i]) != -1; ++i) {
        const MoAttributeKind kind = project->supportedAttributes[i];
        if (scene.panel->FindAttributeRow(kind)->item->Enabled()) kinds.insert(kind);
    }
    return kinds;
}

bool rowEnabled(const AttributeScene& scene, MoAttributeKind kind) {
    return scene.panel->FindAttributeRow(kind)->item->Enabled();
}

TEST_F(AttributeDisplay, StrictVer4RootEnablesItsFiveRows) {
    project->settings_.strictVer4 = true;
    panel->Rebuild(project);
    show(root);
    const std::set<MoAttributeKind> expected = {MoAttributeKind::POSX, MoAttributeKind::POSY, MoAttributeKind::ALPH,
                                                MoAttributeKind::HIDE, MoAttributeKind::USER};
    // Kinds for which the panel has no row are taken out of the expectation, since enabledKinds
    // can report only kinds with a row.
    std::set<MoAttributeKind> supportedExpected;
    for (MoAttributeKind kind : expected)
        if (panel->FindAttributeRow(kind)) supportedExpected.insert(kind);
    EXPECT_EQ(enabledKinds(*this, project), supportedExpected);
    EXPECT_FALSE(panel->PartTypePopupBox->Enabled());
    EXPECT_FALSE(panel->AlphaBlendTypePopupBox->Enabled());
}

TEST_F(AttributeDisplay, SizeRowsFollowTheBoundsUnderStrictVer4) {
    project->settings_.strictVer4 = true;
    panel->Rebuild(project);
    MoPart* body = addPart(u"body", MoPartType::normal);
    // The same part goes from aabb, which disables the size rows, to quad, which enables them, so
    // the second pass also shows that disabled rows come back.
    for (auto [bounds, enabled] : {std::pair{MoBoundsType::aabb, false}, std::pair{MoBoundsType::quad, true}}) {
        body->boundsType = bounds;
        show(body);
        EXPECT_EQ(rowEnabled(*this, MoAttributeKind::SIZX), enabled) << static_cast<int>(bounds);
        EXPECT_EQ(rowEnabled(*this, MoAttributeKind::SIZY), enabled) << static_cast<int>(bounds);
    }
}

// Setup mode and frame 0 are both required: each of the other two cases breaks just one of the
// conditions.
TEST_F(AttributeDisplay, MeshCellRowOnlyAtFrameZeroInSetupMode) {
    MoPart* mesh = addPart(u"mesh", MoPartType::mesh);
    struct Case {
        const char* what;
        bool setup;
        int frame;
        bool enabled;
    } cases[] = {
        {"setup mode, frame 0", true, 0, true},
        {"setup mode, frame 3", true, 3, false},
        {"animation mode, frame 0", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        project->setupMode_ = c.setup;
        show(mesh, c.frame);
        EXPECT_EQ(rowEnabled(*this, MoAttributeKind::CELL), c.enabled);
    }
    project->setupMode_ = false;
}

// One of the two rows is enabled and the other disabled in either mode. After the sort mode
// changes, showing the part again is enough to switch them, without a Rebuild.
TEST_F(AttributeDisplay, SortModeChoosesPriorityOrDepth) {
    MoPart* body = addPart(u"body", MoPartType::normal);
    walk->settings.sortMode = MoSortMode::z;
    show(body);
    EXPECT_TRUE(rowEnabled(*this, MoAttributeKind::POSZ));
    EXPECT_FALSE(rowEnabled(*this, MoAttributeKind::PRIO));
    walk->settings.sortMode = MoSortMode::prio;
    show(body);
    EXPECT_FALSE(rowEnabled(*this, MoAttributeKind::POSZ));
    EXPECT_TRUE(rowEnabled(*this, MoAttributeKind::PRIO));
}

// A locked part's values are shown, but the panel does not report it as its part, and ChangeTime
// leaves the box alone: at frame 5 an unlocked part with these keys would read 9, halfway between
// 4 and 14, while this one stays at 4.
TEST_F(AttributeDisplay, LockedPartIsReadOnly) {
    MoPart* body = addPart(u"body", MoPartType::normal);
    key(body, MoAttributeKind::POSX, 0, 4.0f);
    key(body, MoAttributeKind::POSX, 10, 14.0f);
    body->locked = true;
    show(body, 0);
    EXPECT_FALSE(panel->EntireScrollBox->Enabled());
    EXPECT_EQ(valueBox(MoAttributeKind::POSX)->Text(), u"4");
    EXPECT_EQ(panel->part(), nullptr);
    panel->ChangeTime(5);
    EXPECT_EQ(valueBox(MoAttributeKind::POSX)->Text(), u"4");
}

// Without a part (or without an animation) nothing in the panel can be
// edited; without a part the rows show the kinds' defaults.
TEST_F(AttributeDisplay, NoPartOrNoAnimationDisablesTheWholePanel) {
    MoPart* body = addPart(u"body", MoPartType::normal);
    // The key of 3 differs from the default of 1, so the later text "1" shows that the part's
    // value has gone.
    key(body, MoAttributeKind::SCLX, 0, 3.0f);
    show(body, 0);
    ASSERT_TRUE(panel->EntireScrollBox->Enabled());
    show(nullptr, 0);
    EXPECT_FALSE(panel->EntireScrollBox->Enabled());
    EXPECT_FALSE(valueBox(MoAttributeKind::SCLX)->AbsoluteEnabled());
    EXPECT_EQ(valueBox(MoAttributeKind::SCLX)->Text(), u"1");
    show(body, 0);
    project->currentAnime_ = nullptr;
    panel->ChangePart(nullptr);
    EXPECT_FALSE(panel->EntireScrollBox->Enabled());
}

TEST_F(AttributeDisplay, ValuesAndKeyMarksFollowTheFrame) {
    MoPart* body = addPart(u"body", MoPartType::normal);
    key(body, MoAttributeKind::POSX, 0, 4.0f);
    key(body, MoAttributeKind::POSX, 10, 14.0f);
    key(body, MoAttributeKind::HIDE, 0, true);
    show(body, 0);
    EXPECT_TRUE(row(MoAttributeKind::POSX)->keyCheckBox->IsChecked());
    EXPECT_TRUE(row(MoAttributeKind::HIDE)->valueCheckBox->IsChecked());
    EXPECT_TRUE(row(MoAttributeKind::POSX)->ipButton->Enabled());
    panel->ChangeTime(5);
    // Between keys the value is interpolated: 4 + (14 - 4) * 5 / 10 = 9. The key mark stands for a
    // key at exactly this frame, so it is off here although the attribute has keys.
    EXPECT_EQ(valueBox(MoAttributeKind::POSX)->Text(), u"9");
    EXPECT_FALSE(row(MoAttributeKind::POSX)->keyCheckBox->IsChecked());
    EXPECT_FALSE(row(MoAttributeKind::SCLX)->keyCheckBox->IsChecked());
    EXPECT_EQ(valueBox(MoAttributeKind::SCLX)->Text(), u"1");
}

// Translation is stored as a fraction and shown in pixels only when the project's unit is pixels
// and the part has a cell. On the 512 by 256 cell map a stored 0.5 becomes 256 in x and 128 in y;
// the unequal sides would reveal mixed-up axes. Typing goes the other way: 128 / 512 stores 0.25.
TEST_F(AttributeDisplay, UvTranslationInPixels) {
    MoCell* cell = addCell(addCellMap(u"cellmaps/wide.moce", 512, 256), u"wide");
    MoPart* body = addPart(u"body", MoPartType::normal);
    key(body, MoAttributeKind::UVTX, 0, 0.5f);
    key(body, MoAttributeKind::UVTY, 0, 0.5f);

    show(body);
    EXPECT_FLOAT_EQ(valueBox(MoAttributeKind::UVTX)->Value(), 0.5f);

    project->settings_.coordUnit = MoCoordUnit::pix;
    panel->Rebuild(project);
    show(body);
    EXPECT_FLOAT_EQ(valueBox(MoAttributeKind::UVTX)->Value(), 0.5f) << "no cell: no conversion";

    key(body, MoAttributeKind::CELL, 0, MoCellRef(cell));
    show(body);
    EXPECT_FLOAT_EQ(valueBox(MoAttributeKind::UVTX)->Value(), 256);
    EXPECT_FLOAT_EQ(valueBox(MoAttributeKind::UVTY)->Value(), 128);
    typeValue(MoAttributeKind::UVTX, u"128");
    EXPECT_FLOAT_EQ(floatAt(body, MoAttributeKind::UVTX, 0), 0.25f);
}

TEST_F(AttributeDisplay, BoundsChoicesByPartType) {
    MoPart* mask = addPart(u"mask", MoPartType::mask);
    MoPart* instance = addPart(u"instance", MoPartType::instance);
    // Counts the entries before the closing -1; a mask has to offer that many choices.
    int supported = 0;
    while (static_cast<int>(project->supportedBoundsTypes[supported]) != -1) ++supported;
    show(mask);
    EXPECT_EQ(panel->BoundsTypePopupBox->Items()->Count(), supported);
    show(instance);
    // An instance gets its second choice only in a project that supports more than three bounds
    // types.
    const bool circle = supported > 3;
    EXPECT_EQ(panel->BoundsTypePopupBox->Items()->Count(), circle ? 2 : 1);
    EXPECT_FALSE(rowEnabled(*this, MoAttributeKind::SIZX));
}

// A case passes only if its own section is visible and the other four are hidden. No case names
// MeshSettingExpander, so it must stay hidden throughout.
TEST_F(AttributeDisplay, SectionsByTypeAndMode) {
    MoPart* bone = addPart(u"bone", MoPartType::armature);
    MoPart* ik = addPart(u"ik", MoPartType::constraint);
    MoPart* instance = addPart(u"instance", MoPartType::instance);
    MoPart* effect = addPart(u"effect", MoPartType::effect);
    struct Case {
        const char* what;
        MoPart* part;
        bool setup;
        TExpander* shown;
    } cases[] = {
        {"a bone in setup mode", bone, true, panel->BoneExpander},
        {"a constraint", ik, false, panel->ConstraintExpander},
        {"an instance", instance, false, panel->InstanceExpander},
        {"an effect", effect, false, panel->ParticleExpander},
    };
    TExpander* const sections[] = {panel->BoneExpander, panel->ConstraintExpander, panel->InstanceExpander,
                                   panel->ParticleExpander, panel->MeshSettingExpander};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        project->setupMode_ = c.setup;
        show(c.part);
        for (TExpander* section : sections) EXPECT_EQ(section->Visible(), section == c.shown) << toUtf8String(section->Name());
    }
    project->setupMode_ = false;
    // This bone had its section visible in the first case, so the mode is what makes the
    // difference here.
    show(bone);
    EXPECT_FALSE(panel->BoneExpander->Visible()) << "bones are edited in setup mode only";
}

TEST_F(AttributeDisplay, SeveralSelectedPartsShowThePartNameGreyedPink) {
    MoPart* body = addPart(u"body", MoPartType::normal);
    MoPart* arm = addPart(u"arm", MoPartType::normal);
    // These rows act as the selection. With two of them the box keeps the shown part's name, adds
    // three dots and cannot be edited.
    timeline.rows = {body, arm};
    show(body);
    EXPECT_EQ(panel->PartNameEdit->Text(), u"body...");
    EXPECT_FALSE(panel->PartNameEdit->Enabled());
    EXPECT_EQ(panel->PartNameEdit->FontColor(), 0xFFFF69B4u);
    timeline.rows = {body};
    // The selection shrinks while the shown part stays the same, so UpdateSelectionDisplay alone
    // must restore the name box, without another show().
    panel->UpdateSelectionDisplay();
    EXPECT_EQ(panel->PartNameEdit->Text(), u"body");
    EXPECT_TRUE(panel->PartNameEdit->Enabled());
}

}  // namespace
