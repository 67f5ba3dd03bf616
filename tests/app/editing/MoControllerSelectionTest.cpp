/*
 * Checks how the global controller reads the timeline's selection into a selection record, filters
 * it by part hierarchy or by existing keys, and hands the result back. The fixture builds a small
 * part tree, an animation and a project, and points the controller at them; the timeline fake
 * supplies rows, lines and keys, and keeps the last record applied to it in "applied" and the
 * number of applications in applyCount. Tests set the fake's fields, call the controller, then
 * inspect the record or the fake. Where a test expects no application, it relies on a fresh count
 * or sets applyCount to zero first. The player fake stands in for the preview player where frames
 * or a play range matter.
 */
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoPreviewPlayerHost.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"

#include "MoTimelineSelectionFake.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Sel = MoFrameControlSelection;
using Parts = std::vector<MoPart*>;
using K = MoAttributeKind;

// Takes the controller's player slot for its own lifetime and returns the former occupant on
// destruction. A test therefore only has to declare one as a local; setFrame calls collect in
// frames.
class PlayerFake : public MoPreviewPlayerHost {
public:
    PlayerFake() : previous_(std::exchange(MoGetControllerHosts().player, this)) {}
    ~PlayerFake() override { MoGetControllerHosts().player = previous_; }

    bool playRangeSet() const override { return rangeSet; }
    int playRangeFirst() const override { return first; }
    int playRangeLast() const override { return last; }
    MoAnime* anime() const override { return played; }
    void setFrame(int frame) override { frames.push_back(frame); }

    bool rangeSet = false;
    int first = 0;
    int last = 0;
    MoAnime* played = nullptr;
    std::vector<int> frames;

private:
    MoPreviewPlayerHost* previous_;
};

// root ─ A ─ B ─ D
//        │   └ (end)
//        └ C
//      ─ E
class MoControllerSelectionTest : public ::testing::Test {
protected:
    // Parts are created in the order A, B, D, C, E, but the hierarchy is what counts: depth first
    // the tree reads A, B, D, C, E under the root. A is the current part unless a test changes it,
    // and the animation has frames 0 to 19.
    MoControllerSelectionTest() {
        A = add(u"A", nullptr);
        B = add(u"B", A);
        D = add(u"D", B);
        C = add(u"C", A);
        E = add(u"E", nullptr);
        anime.model = &model;
        anime.settings.frameCount = 20;
        project.currentAnime_ = &anime;
        project.currentPart_ = A;
        gController.project = &project;
    }
    // The controller is global while the project is a member of the fixture, so the pointer must
    // be cleared before the members are destroyed.
    ~MoControllerSelectionTest() override { gController.project = nullptr; }

    MoPart* add(const char16_t* name, MoPart* parent) {
        auto* part = new MoPart();
        part->name = name;
        part->type = MoPartType::normal;
        model.addPart(parent, part, 3);
        return part;
    }
    // Adds one key and creates the part animation and the track on first use. Both local names are
    // references to the map slots, so assigning to them stores the new object in the map; plain
    // pointer copies would lose it.
    void key(MoPart* part, K kind, int frame) {
        MoPartAnime*& partAnime = anime.animes[part];
        if (!partAnime) partAnime = new MoPartAnime(&anime, part);
        MoAttribute*& track = partAnime->attrKeyListDic_[kind];
        if (!track) track = new MoAttribute(kind, partAnime);
        auto* keyframe = new MoKeyframe();
        keyframe->time = frame;
        keyframe->value = MoKeyValue::create(kind);
        track->addKeyframe(keyframe);
    }
    // Dereferences both the last applied record and its part keys, so it may only be called after
    // an operation that applied a selection of part keys.
    Sel::PartKeySet appliedKeys() const { return *timeline.applied->partKeys; }

    MoModel model;
    MoAnime anime;
    MoProject project;
    MoTimelineSelectionFake timeline;
    MoPart *A = nullptr, *B = nullptr, *C = nullptr, *D = nullptr, *E = nullptr;
};

TEST_F(MoControllerSelectionTest, ReadsAttributeKeysOnlyWhileTheKeySelectionIsOnAttributeLines) {
    // Both kinds of keys are filled at once, with different active parts, so the result shows
    // which source was read. The attribute keys span frames 2 to 9, which gives a count of 9 - 2 +
    // 1 = 8, and POSX is listed once among the kinds although it has two keys.
    timeline.attributeKeys = {{K::ROTZ, 9}, {K::POSX, 4}, {K::POSX, 2}};
    timeline.linePart = B;
    timeline.keysOnLines = true;
    timeline.partKeys = {{C, 5}};
    timeline.active = C;
    Sel sel;
    EXPECT_TRUE(gController.GetFrameControlSelection(&sel));
    // Compares addresses, not contents: the record points at the timeline's own set and must not
    // free it, which is what ownsAttributeKeys being false stands for.
    EXPECT_EQ(sel.attributeKeys, &timeline.attributeKeys);   // borrowed
    EXPECT_FALSE(sel.ownsAttributeKeys);
    EXPECT_EQ(sel.activePart, B);
    EXPECT_EQ(sel.partKeys, nullptr);
    EXPECT_EQ(sel.parts, nullptr);
    EXPECT_EQ(sel.keyAttributeKinds, (std::vector<K>{K::POSX, K::ROTZ}));
    EXPECT_EQ(sel.firstFrame, 2);
    EXPECT_EQ(sel.lastFrame, 9);
    EXPECT_EQ(sel.frameCount, 8);

    // Only the flag changes; the attribute keys are still there. The record now has to drop its
    // borrowed pointer and take the single part key at frame 5, so the count is 5 - 5 + 1 = 1.
    timeline.keysOnLines = false;
    EXPECT_TRUE(gController.GetFrameControlSelection(&sel));
    EXPECT_EQ(sel.attributeKeys, nullptr);
    ASSERT_NE(sel.partKeys, nullptr);
    EXPECT_EQ(*sel.partKeys, (Sel::PartKeySet{{C, 5}}));
    EXPECT_EQ(sel.activePart, C);
    EXPECT_EQ(sel.frameCount, 1);
    EXPECT_TRUE(sel.keyAttributeKinds.empty());
}

TEST_F(MoControllerSelectionTest, ReadsRowsOrAttributeLinesWithAnEmptyFrameRange) {
    Sel sel;
    sel.selectPartKey(A, 3);   // owned containers are let go on refill
    gController.GetFrameControlSelection(&sel);
    ASSERT_NE(sel.parts, nullptr);
    EXPECT_TRUE(sel.parts->empty());
    EXPECT_EQ(sel.partKeys, nullptr);
    EXPECT_EQ(sel.frameCount, 0);
    // The empty range is held inverted, with first at the largest and last at the smallest value,
    // so the first frame taken into it would become both ends. The count has to be 0 on its own
    // account, as last - first + 1 would overflow here.
    EXPECT_EQ(sel.firstFrame, INT32_MAX);
    EXPECT_EQ(sel.lastFrame, INT32_MIN);

    timeline.rows = {A, C};
    timeline.active = C;
    gController.GetFrameControlSelection(&sel);
    EXPECT_EQ(*sel.parts, (Parts{A, C}));
    EXPECT_EQ(sel.attributeKinds, nullptr);
    EXPECT_EQ(sel.activePart, C);

    // The rows are still selected, yet a selected attribute line wins: parts becomes null and the
    // kinds are borrowed from the timeline.
    timeline.lines = {K::ALPH};
    gController.GetFrameControlSelection(&sel);
    EXPECT_EQ(sel.parts, nullptr);
    EXPECT_EQ(sel.attributeKinds, &timeline.lines);
}

TEST_F(MoControllerSelectionTest, SelectedPartsComeFromRowsOrOnRequestFromKeys) {
    timeline.displayed = {E, A, B, C, D};
    timeline.partKeys = {{C, 1}, {E, 2}, {C, 4}};
    // Starts with a part that is not selected, to prove that the function empties the list before
    // filling it.
    Parts out = {D};
    gController.GetSelectedParts(out, false);
    EXPECT_TRUE(out.empty());
    gController.GetSelectedParts(out, true);
    // The keys name C twice and E once. Each part comes out once, in the displayed order, where E
    // stands above C.
    EXPECT_EQ(out, (Parts{E, C}));

    timeline.partKeys.clear();
    // Rows are returned as the timeline gives them: B stays ahead of A although A is displayed
    // first.
    timeline.rows = {B, A};
    gController.GetSelectedParts(out, true);
    EXPECT_EQ(out, (Parts{B, A}));
}

TEST_F(MoControllerSelectionTest, ExcludingChildrenOfRowsKeepsTheTopPartsAndMovesTheCurrentPart) {
    // B and C lie below A, so only A and E remain. The active part B is among those dropped, and
    // the current part moves to A, the selected part above it.
    timeline.rows = {A, B, C, E};
    timeline.active = B;
    gController.ExcludeChildSelection(nullptr);
    ASSERT_NE(timeline.applied, nullptr);
    EXPECT_EQ(*timeline.applied->parts, (Parts{A, E}));
    EXPECT_EQ(gController.getPart_(), A);

    // On a caller's record the list is replaced and nothing is applied.
    timeline.applyCount = 0;
    timeline.active = E;
    project.currentPart_ = E;
    // The record goes in empty and comes back holding the filtered rows, so the caller need not
    // fill it first.
    Sel sel;
    gController.ExcludeChildSelection(&sel);
    EXPECT_EQ(*sel.parts, (Parts{A, E}));
    EXPECT_EQ(timeline.applyCount, 0);
    EXPECT_EQ(gController.getPart_(), E);   // the active part was kept
}

TEST_F(MoControllerSelectionTest, IncludingChildrenOfRowsAddsDescendantsDepthFirst) {
    timeline.rows = {A, B, E};
    timeline.active = A;
    gController.IncludeChildSelection(nullptr);
    // The topmost parts come first, then the descendants of A in tree order. B was selected too,
    // but appears once and in its place among the descendants, after E.
    EXPECT_EQ(*timeline.applied->parts, (Parts{A, E, B, D, C}));
}

TEST_F(MoControllerSelectionTest, ChildFiltersOnKeysLookAtAncestorsAtAnyOrTheSameFrame) {
    // A is the active part for all the cases, including the one whose keys are only on E and D.
    timeline.active = A;
    struct Case {
        Sel::PartKeySet keys;
        bool include;
        Sel::PartKeySet expected;
    };
    // Excluding ignores the frame: B at 3 goes because its ancestor A has a key at 8. Including
    // works per frame: A at 8 brings B, D and C at 8, while B at 3 has no selected ancestor at 3,
    // so it stays and brings D at 3. When A and B are both at 3, A alone accounts for the whole
    // subtree. E and D are unrelated, so both stay.
    const Case cases[] = {
        {{{A, 8}, {B, 3}}, false, {{A, 8}}},
        {{{A, 8}, {B, 3}}, true, {{A, 8}, {B, 8}, {D, 8}, {C, 8}, {B, 3}, {D, 3}}},
        {{{A, 3}, {B, 3}}, true, {{A, 3}, {B, 3}, {D, 3}, {C, 3}}},
        {{{A, 5}}, true, {{A, 5}, {B, 5}, {C, 5}, {D, 5}}},
        {{{E, 1}, {D, 1}}, false, {{E, 1}, {D, 1}}},
    };
    for (const Case& c : cases) {
        timeline.partKeys = c.keys;
        timeline.displayed = {A, B, D, C, E};
        if (c.include)
            gController.IncludeChildSelection(nullptr);
        else
            gController.ExcludeChildSelection(nullptr);
        EXPECT_EQ(appliedKeys(), c.expected) << (c.include ? "include" : "exclude");
    }
}

TEST_F(MoControllerSelectionTest, FiltersLeaveAttributeSelectionsAlone) {
    timeline.attributeKeys = {{K::POSX, 2}};
    timeline.keysOnLines = true;
    gController.ExcludeChildSelection(nullptr);
    gController.IncludeChildSelection(nullptr);
    EXPECT_EQ(timeline.applyCount, 0);
    EXPECT_EQ(timeline.attributeKeys.size(), 1u);
}

// A has a key only at frame 2 and B only at frame 4, so {A, 3} falls out, and so does {E, 4},
// since E has no track at all.
TEST_F(MoControllerSelectionTest, ExcludeBlankSelectionDropsKeysOnEmptyFrames) {
    key(A, K::POSX, 2);
    key(B, K::ROTZ, 4);
    timeline.partKeys = {{A, 2}, {A, 3}, {B, 4}, {E, 4}};
    gController.ExcludeBlankSelection();
    EXPECT_EQ(appliedKeys(), (Sel::PartKeySet{{A, 2}, {B, 4}}));

    timeline.partKeys.clear();
    // Attribute keys carry no part, so they are checked against the current part A. It has POSX at
    // 2 but nothing at 4, and the ROTZ track belongs to B, so one of the three survives.
    timeline.attributeKeys = {{K::POSX, 2}, {K::POSX, 4}, {K::ROTZ, 2}};
    timeline.keysOnLines = true;
    gController.ExcludeBlankSelection();   // the current part is A
    EXPECT_EQ(timeline.attributeKeys, (Sel::AttributeKeySet{{K::POSX, 2}}));
    EXPECT_EQ(timeline.applied->attributeKeys->size(), 1u);

    timeline.applyCount = 0;
    // Without a current part there is nothing to check attribute keys against, and the selection
    // is not applied again.
    project.currentPart_ = nullptr;
    gController.ExcludeBlankSelection();
    EXPECT_EQ(timeline.applyCount, 0);
}

TEST_F(MoControllerSelectionTest, SelectAttributeLine) {
    // A null part means the current part, here A.
    EXPECT_TRUE(gController.SelectAttributeLine(nullptr, K::SCLX, 7));
    EXPECT_EQ(timeline.applied->activePart, A);
    EXPECT_EQ(*timeline.applied->attributeKeys, (Sel::AttributeKeySet{{K::SCLX, 7}}));

    // An invalid kind still succeeds and makes C active, but with an empty key set rather than a
    // null one, so the selection stays an attribute selection.
    EXPECT_TRUE(gController.SelectAttributeLine(C, K::invalid, 7));
    EXPECT_EQ(timeline.applied->activePart, C);
    ASSERT_NE(timeline.applied->attributeKeys, nullptr);
    EXPECT_TRUE(timeline.applied->attributeKeys->empty());

    project.currentPart_ = nullptr;
    EXPECT_FALSE(gController.SelectAttributeLine(nullptr, K::SCLX, 7));
    // Even an explicitly named part is refused when no project is open.
    gController.project = nullptr;
    EXPECT_FALSE(gController.SelectAttributeLine(C, K::SCLX, 7));
}

TEST_F(MoControllerSelectionTest, MoveCurrentTimeWrapsAtBothEnds) {
    PlayerFake player;
    timeline.count = 20;
    // Each case reads {start, step}, then the expected frame. Overshoot is not carried over: 18 +
    // 3 = 21 lands on 0, not on 1, and 2 - 5 = -3 lands on 19, not on 17.
    const std::pair<int, int> cases[][2] = {
        {{5, +1}, {6, 0}}, {{19, +1}, {0, 0}}, {{0, -1}, {19, 0}}, {{18, +3}, {0, 0}}, {{2, -5}, {19, 0}},
    };
    for (const auto& c : cases) {
        timeline.frame = c[0].first;
        gController.MoveCurrentTime(c[0].second);
        ASSERT_FALSE(player.frames.empty());
        EXPECT_EQ(player.frames.back(), c[1].first) << "from " << c[0].first << " by " << c[0].second;
    }
}

TEST_F(MoControllerSelectionTest, LowestLayerIsTheLastInTreeOrder) {
    EXPECT_EQ(gController.GetPartAtLowestLayer({}), nullptr);
    EXPECT_EQ(gController.GetPartAtLowestLayer({A, C, E}), E);
    EXPECT_EQ(gController.GetPartAtLowestLayer({E, C, A}), E);   // reverse order: its first part
    // Claims the model as its owner but was never added to the tree, so it has no position there
    // and cannot be chosen.
    MoPart stray;
    stray.ownerModel = &model;
    EXPECT_EQ(gController.GetPartAtLowestLayer({&stray}), nullptr);
}

TEST_F(MoControllerSelectionTest, RecordQueriesReadTheTimelineAndThePlayer) {
    PlayerFake player;
    player.played = &anime;   // 20 frames
    player.rangeSet = true;
    player.first = 17;
    player.last = 30;
    timeline.frame = 3;
    std::vector<std::int32_t> frames;
    Sel().getPlayRangeFrames(frames, true);
    // The range 17 to 30 is cut at 19, the last of the animation's 20 frames. The timeline's
    // current frame 3 lies outside the range and is still included, ahead of it.
    EXPECT_EQ(frames, (std::vector<std::int32_t>{3, 17, 18, 19}));

    timeline.displayed = {C, A};
    Sel sel;
    sel.selectPartKey(A, 1);
    sel.selectPartKey(C, 2);
    std::vector<std::int32_t> rows;
    sel.getKeyPartRows(&rows);
    // Parts follow the displayed rows, not the order of selection: C is row 0 and A is row 1,
    // although A was selected first.
    EXPECT_EQ(sel.keyParts, (Parts{C, A}));
    EXPECT_EQ(rows, (std::vector<std::int32_t>{0, 1}));
    std::vector<std::int32_t> ofA;
    sel.getSelectedFramesOfPart(ofA, A);
    EXPECT_EQ(ofA, (std::vector<std::int32_t>{1}));
}

} // namespace
