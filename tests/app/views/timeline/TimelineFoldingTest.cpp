// Folding by part type, the visibility toggles and the jump into an
// instance part's animation and back.

#include "tests/app/views/timeline/TimelineFixture.h"

#include "app/editing/MoController.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoPart.h"

#include <gtest/gtest.h>

namespace {

// Drives the panel's folding, visibility and jump commands on a fresh fixture per test, then
// checks both the rows and the model parts behind them. Tests that edit a part directly call
// RebuildRows before the command, so the rows carry the new state. Commands that work on the
// current row need SelectRow first. The jump test also follows the controller's current animation
// and part there and back.
TEST(TimelineFolding, FoldAndExpandByPartType) {
    TimelineFixture f;
    TFrameControlFloating& panel = *f.panel;
    f.body->type = MoPartType::armature;
    f.root->expandChildren = false;
    panel.RebuildRows(false, false, false);
    panel.FoldOrAllExpandPartType(true, MoPartType::armature);
    EXPECT_TRUE(f.row(f.body).m_bCollapsed);
    EXPECT_TRUE(f.row(f.root).m_bCollapsed) << "folding leaves the root as it was";
    panel.FoldOrAllExpandPartType(false, MoPartType::armature);
    EXPECT_FALSE(f.row(f.body).m_bCollapsed);
    EXPECT_FALSE(f.row(f.root).m_bCollapsed) << "expanding opens the root";
    EXPECT_TRUE(f.root->expandChildren);
}

TEST(TimelineFolding, ToggleFoldOpensTheWholeSubtree) {
    TimelineFixture f;
    TFrameControlFloating& panel = *f.panel;
    // Both levels start folded, so opening only body would leave hand collapsed and fail the
    // second check.
    f.hand->expandChildren = false;
    f.body->expandChildren = false;
    panel.RebuildRows(false, false, false);
    panel.SelectRow(true, &f.row(f.body), MoAttributeKind::invalid);
    panel.ToggleFoldCurrentRow();
    EXPECT_FALSE(f.row(f.body).m_bCollapsed);
    EXPECT_FALSE(f.row(f.hand).m_bCollapsed);
    EXPECT_FALSE(panel.IsPartRowFolded(f.body)) << "although its attribute lines are folded or not";
    EXPECT_TRUE(panel.IsPartRowFolded(nullptr));
}

TEST(TimelineVisibility, ToggleAllWithHalfShownShowsAll) {
    TimelineFixture f;
    TFrameControlFloating& panel = *f.panel;
    // Nine rows, arm hidden: hide three more so that four of nine show.
    for (MoPart* part : {f.head, f.legs, f.shadow, f.holder}) part->show = false;
    panel.RebuildRows(false, false, false);
    // Arm and the four parts just cleared are hidden, so 4 of 9 show and the toggle shows all. The
    // next call finds all shown and hides them.
    panel.PartToggleAllVisibility();
    for (MoPart* part : {f.root, f.body, f.arm, f.head, f.holder}) EXPECT_TRUE(part->show) << part->name.ToUtf8();
    panel.PartToggleAllVisibility();
    for (MoPart* part : {f.root, f.body, f.arm, f.head}) EXPECT_FALSE(part->show) << part->name.ToUtf8();

    // All parts are hidden at this point, so head is the active part that the exclude toggle must
    // leave hidden while the others change.
    panel.SelectRow(true, &f.row(f.head), MoAttributeKind::invalid);
    panel.PartToggleExcludeVisibility();
    EXPECT_TRUE(f.body->show) << "every other part was hidden: all shown";
    EXPECT_FALSE(f.head->show) << "the active part keeps its state";
    panel.PartToggleExcludeVisibility();
    EXPECT_FALSE(f.body->show);
}

TEST(TimelineJump, ReturningMakesTheInstanceCurrent) {
    TimelineFixture f;
    TFrameControlFloating& panel = *f.panel;
    MoAnime* source = f.pack->createAnime(u"blink", true, false);
    // The fixture's instance refers to a missing animation, so it needs a real source before the
    // jump can lead anywhere.
    f.shadow->setRefAnime_(source);
    panel.SelectRow(true, &f.row(f.shadow), MoAttributeKind::invalid);
    panel.JumpToSourceAnime();
    EXPECT_EQ(gController.getAnimation_(), source);
    EXPECT_EQ(panel.jumpSourceAnime_, f.anime);
    EXPECT_TRUE(f.anime->jumpOrigin);
    EXPECT_TRUE(f.shadow->jumpPart);
    EXPECT_TRUE(panel.jumpOpen());
    // The return command answers to the origin's mark.
    f.anime->jumpOrigin = false;
    EXPECT_FALSE(panel.jumpOpen());
    f.anime->jumpOrigin = true;
    panel.ReturnTopParentAnime();
    EXPECT_EQ(gController.getAnimation_(), f.anime);
    EXPECT_EQ(gController.getPart_(), f.shadow);
    EXPECT_EQ(panel.jumpSourceAnime_, nullptr);
    EXPECT_FALSE(f.anime->jumpOrigin) << "the marks go with the jump";
    EXPECT_FALSE(f.shadow->jumpPart);
    EXPECT_FALSE(panel.jumpOpen());
}

}  // namespace
