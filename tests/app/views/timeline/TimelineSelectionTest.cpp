// The row tree's walks, the key selection across rebuilds and the hit
// tests of the tree and the chart.

#include "tests/app/views/timeline/TimelineFixture.h"

#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/undo/MoUndoRecording.h"
#include "platform/ui/StdCtrls.h"

#include <gtest/gtest.h>

namespace {

using R = FrameControlRow;
using Kind = MoAttributeKind;

// A part's child list runs opposite to the screen: the last child is displayed first, so the first
// child ends up at the bottom. Under body that puts hand, with finger below it, above arm. Depth
// counts from root at 0, so finger is 3 by way of body and hand.
TEST(TimelineRows, ChildrenShowFromTheLastToTheFirst) {
    TimelineFixture f;
    std::vector<UnicodeString> titles;
    for (const FrameControlRow* row : f.panel->displayedRows_) titles.push_back(row->m_Title);
    const std::vector<UnicodeString> expected = {u"root", u"holder", u"shadow", u"legs", u"head",
                                                 u"body", u"hand", u"finger", u"arm"};
    EXPECT_EQ(titles, expected);
    EXPECT_EQ(f.row(f.finger).m_nDepth, 3);
    EXPECT_EQ(f.row(f.finger).m_pParent, &f.row(f.hand));
}

// The call edits the vector in place and keeps the order of the rows that stay. A row goes when
// any ancestor is in the list, not just its direct parent: finger is dropped for body although
// hand, between them, was not passed in.
TEST(TimelineRows, RemoveDescendantRowsKeepsTheTopMost) {
    TimelineFixture f;
    TFrameControlFloating& panel = *f.panel;
    struct Case {
        const char* what;
        std::vector<FrameControlRow*> rows, expected;
    } cases[] = {
        {"root, child, grandchild, other", {panel.rootRow_.get(), &f.row(f.body), &f.row(f.hand), &f.row(f.head)},
         {panel.rootRow_.get()}},
        {"a great-grandchild under its ancestor", {&f.row(f.body), &f.row(f.finger), &f.row(f.head)},
         {&f.row(f.body), &f.row(f.head)}},
        {"siblings stay", {&f.row(f.arm), &f.row(f.hand)}, {&f.row(f.arm), &f.row(f.hand)}},
    };
    for (Case& c : cases) {
        panel.RemoveDescendantRows(c.rows);
        EXPECT_EQ(c.rows, c.expected) << c.what;
    }
    // HasSelectedAncestor goes by the rows' m_bSelected flags, not by a list handed to it. The
    // search has to climb past hand, which is not selected, to find body above finger.
    f.row(f.body).m_bSelected = true;
    EXPECT_TRUE(panel.HasSelectedAncestor(&f.row(f.finger)));
    EXPECT_FALSE(panel.HasSelectedAncestor(&f.row(f.body))) << "a row is not its own ancestor";
    EXPECT_FALSE(panel.HasSelectedAncestor(&f.row(f.head)));
}

TEST(TimelineLines, AttributeLinesOfTheCurrentAndSetupAnimations) {
    TimelineFixture f;
    // Collects the kinds in the order in which the row holds its lines, so the comparisons below
    // check the order as well as the contents.
    auto kinds = [](const FrameControlRow& row) {
        std::vector<Kind> out;
        for (const auto& entry : row.m_AttrLines) out.push_back(entry.first);
        return out;
    };
    EXPECT_EQ(kinds(f.row(f.holder)), std::vector<Kind>{Kind::POSY}) << "a null part takes no CELL";
    EXPECT_EQ(kinds(f.row(f.legs)), (std::vector<Kind>{Kind::POSX, Kind::SCLX})) << "the setup-only track shows";
    EXPECT_EQ(kinds(f.row(f.body)), (std::vector<Kind>{Kind::POSX, Kind::HIDE}));
    // A row's height includes its attribute lines only while they are unfolded. Body has two, POSX
    // and HIDE, so it grows by two AttrItemHeight; legs also has two but is folded and keeps the
    // plain ItemHeight.
    EXPECT_EQ(f.row(f.body).GetHeight(), R::ItemHeight + 2 * R::AttrItemHeight) << "unfolded from the part";
    EXPECT_EQ(f.row(f.legs).GetHeight(), R::ItemHeight) << "folded from the part";
}

// Each shown line takes a stripe, not each row. Body is odd, its POSX line even and its HIDE line
// odd, so hand comes out even and finger odd again. Folded lines take no stripe.
TEST(TimelineLines, StripesAlternateAcrossAttributeLines) {
    TimelineFixture f;
    std::vector<bool> odd;
    for (const FrameControlRow* row : f.panel->displayedRows_) odd.push_back(row->m_bOddRow);
    // body's two lines take two stripes: hand continues after them.
    const std::vector<bool> expected = {false, true, false, true, false, true, false, true, false};
    EXPECT_EQ(odd, expected);
}

TEST(TimelineLines, CollapsingARowDropsItsChildrensSelection) {
    TimelineFixture f;
    TFrameControlFloating& panel = *f.panel;
    panel.SelectRow(true, &f.row(f.hand), Kind::invalid);
    // The flags are set directly so that three rows are selected at once while hand stays the
    // active one. Arm and hand lie under body and must lose their selection; head is outside that
    // branch and must keep it.
    f.row(f.arm).m_bSelected = true;
    f.row(f.head).m_bSelected = true;
    // The fold is changed on the part, and the rebuild has to bring it to the rows. Hiding hand,
    // finger and arm leaves 9 - 3 = 6 displayed rows.
    f.body->expandChildren = false;
    panel.RebuildRows(false, false, false);
    EXPECT_FALSE(f.row(f.hand).m_bSelected);
    EXPECT_FALSE(f.row(f.arm).m_bSelected);
    EXPECT_TRUE(f.row(f.head).m_bSelected);
    EXPECT_EQ(panel.activeRow_, nullptr) << "the active row was hidden";
    EXPECT_EQ(panel.displayedRows_.size(), 6u);
    // The chart's width depends on the frame count alone, so hiding rows must not change it.
    EXPECT_EQ(panel.chartExtent_.Right, TimelineFixture::kFrames * R::FrameWidth);
}

// A selected key is a row pointer with a frame, and those pointers go stale when the rows are made
// anew. The rebuild therefore has to find each key's row again through its part. Of the four keys
// here, the one on arm goes with its part and three stay.
TEST(TimelineSelection, ARebuildKeepsKeysByPartAndDropsADeletedPartsKeys) {
    TimelineFixture f;
    TFrameControlFloating& panel = *f.panel;
    panel.chartKeySelection_ = {{&f.row(f.body), 10}, {&f.row(f.body), 20}, {&f.row(f.head), 4},
                                {&f.row(f.arm), 5}};
    std::vector<std::pair<MoPart*, int>> notified;
    panel.onChartSelectionChanged_ = [&](const TFrameControlFloating::RowKeySet& keys,
                                         const TFrameControlFloating::AttrKeySet&) {
        // Clearing first leaves only the latest notification in the list, however often the
        // rebuild calls back.
        notified.clear();
        for (const auto& [row, frame] : keys) notified.emplace_back(row->m_pPart, frame);
    };
    {
        // The guard is scoped to the removal, so the deletion leaves no undo step and recording is
        // back on before the rows are rebuilt.
        MoUndoRecordingGuard recordingOff;
        f.pack->model->removePart(f.arm, true, nullptr, true);
    }
    panel.RebuildRows(true, true, true);
    // Keys are compared by part and frame in a set of their own, since the new rows' addresses say
    // nothing about the expected order.
    std::set<std::pair<MoPart*, int>> keys;
    for (const auto& [row, frame] : panel.chartKeySelection_) {
        EXPECT_EQ(row, panel.FindPartRow(row->m_pPart)) << "a row of the new tree";
        keys.insert({row->m_pPart, frame});
    }
    const std::set<std::pair<MoPart*, int>> expected = {{f.body, 10}, {f.body, 20}, {f.head, 4}};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(notified.size(), 3u);
    EXPECT_EQ(panel.InfoText->Text(), u"3 item(s) selected");

    // With the last two arguments false the key selection is not carried over: it empties, and the
    // info text is blanked along with it.
    panel.RebuildRows(true, false, false);
    EXPECT_TRUE(panel.chartKeySelection_.empty());
    EXPECT_EQ(panel.InfoText->Text(), u"");
}

TEST(TimelineSelection, KeysOfAKindThePartLostAreDropped) {
    TimelineFixture f;
    TFrameControlFloating& panel = *f.panel;
    // Attribute keys hold only a kind and a frame, so the row they belong to has to be set beside
    // them. Body has POSX and HIDE lines but no SCLX, which leaves two of the three keys after the
    // rebuild.
    panel.m_pChartAttrSelectingItem = &f.row(f.body);
    panel.chartAttrMode_ = true;
    panel.chartAttrKeySelection_ = {{Kind::POSX, 0}, {Kind::HIDE, 10}, {Kind::SCLX, 3}};
    panel.RebuildRows(false, true, true);
    const TFrameControlFloating::AttrKeySet expected = {{Kind::POSX, 0}, {Kind::HIDE, 10}};
    EXPECT_EQ(panel.chartAttrKeySelection_, expected);
    EXPECT_EQ(panel.InfoText->Text(), u"2 item(s) selected");
}

TEST(TimelineHits, ChartPointsGiveRowKindAndFrame) {
    TimelineFixture f;
    TFrameControlFloating& panel = *f.panel;
    const FrameControlRow& body = f.row(f.body);
    // The chart and the tree share their vertical layout, so a row's top in the tree also serves
    // for points in the chart.
    const int top = body.m_TreeRect.Top;
    // The frame is x divided by this width, rounded down: 3 * W + 1 falls in frame 3, and kFrames
    // * W - 1 is the last pixel of the last frame. One pixel further there is no hit. Downwards,
    // the part line comes first and then the attribute lines in their order.
    const int W = R::FrameWidth;
    struct Case {
        const char* what;
        int x, y;
        bool hit;
        const FrameControlRow* row;
        Kind kind;
        int frame;
    } cases[] = {
        {"part line", 3 * W + 1, top + 5, true, &body, Kind::invalid, 3},
        {"first attribute line", 0, top + R::ItemHeight + 1, true, &body, Kind::POSX, 0},
        {"second attribute line", 5 * W, top + R::ItemHeight + R::AttrItemHeight + 3, true, &body, Kind::HIDE, 5},
        {"last frame", TimelineFixture::kFrames * W - 1, top, true, &body, Kind::invalid, TimelineFixture::kFrames - 1},
        {"right of the last frame", TimelineFixture::kFrames * W, top, false, nullptr, Kind::invalid, 0},
        {"below the last row", 10, panel.treeExtent_.Bottom + 2, false, nullptr, Kind::invalid, 0},
        {"negative", -1, top, false, nullptr, Kind::invalid, 0},
    };
    for (const Case& c : cases) {
        TMOItemFromPointResult result;
        // A frame number no hit can give, so a miss that wrote to the record would show.
        result.frame = -7;
        EXPECT_EQ(panel.ChartItemFromPoint(c.x, c.y, result, false), c.hit) << c.what;
        if (!c.hit) {
            EXPECT_EQ(result.frame, -7) << c.what << ": the record is left alone";
            continue;
        }
        EXPECT_EQ(result.row, c.row) << c.what;
        EXPECT_EQ(result.kind, c.kind) << c.what;
        EXPECT_EQ(result.frame, c.frame) << c.what;
    }
}

// The show and lock boxes stay at the left edge at every depth, while the zones after them move
// right by 10 pixels per level. For depth 1 the children fold therefore starts at 38 + 10 = 48.
TEST(TimelineHits, TreeZonesOfAPartLine) {
    TimelineFixture f;
    TFrameControlFloating& panel = *f.panel;
    const FrameControlRow& body = f.row(f.body);   // depth 1, with children
    const FrameControlRow& head = f.row(f.head);   // depth 1, no children
    struct Case {
        const char* what;
        const FrameControlRow* row;
        int x;
        bool TMOItemFromPointResult::*zone;
    } cases[] = {
        {"show box from x 2", &body, 2, &TMOItemFromPointResult::hitShow},
        {"lock box from x 20", &body, 20, &TMOItemFromPointResult::hitLock},
        {"children fold at 38 + depth 10", &body, 48, &TMOItemFromPointResult::hitChildrenFold},
        {"attribute fold", &body, 66, &TMOItemFromPointResult::hitAttrFold},
        {"type icon", &body, 84, &TMOItemFromPointResult::hitTypeIcon},
        {"title", &body, 104, &TMOItemFromPointResult::hitTitle},
        {"no children fold without children", &head, 48, nullptr},
        {"between the boxes", &body, 19, nullptr},
    };
    for (const Case& c : cases) {
        TMOItemFromPointResult result;
        // A point in a gap between zones still belongs to its row: the call returns true with the
        // row filled in and no zone flag set.
        ASSERT_TRUE(panel.TreeItemFromPoint(c.x, c.row->m_TreeRect.Top + 10, result, false)) << c.what;
        EXPECT_EQ(result.row, c.row) << c.what;
        // All six flags are checked each time, so a point may set the expected zone and no other.
        // A case with a null zone equals none of them and thus requires every flag to be false.
        for (bool TMOItemFromPointResult::*zone :
             {&TMOItemFromPointResult::hitShow, &TMOItemFromPointResult::hitLock,
              &TMOItemFromPointResult::hitChildrenFold, &TMOItemFromPointResult::hitAttrFold,
              &TMOItemFromPointResult::hitTypeIcon, &TMOItemFromPointResult::hitTitle})
            EXPECT_EQ(result.*zone, zone == c.zone) << c.what;
    }
}

}  // namespace
