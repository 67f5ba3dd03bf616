// The core behind the curve editor's graph on a fake view: binding a track,
// the plotted numbers, the value range, display units and fits, the value
// grid's step, and the key edits.
#include "tests/app/editors/curve/CurveEditorScene.h"

#include "app/editing/MoController.h"
#include "app/editing/MoEditOperations.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoColorAnime.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPart.h"
#include "app/model/MoVertexAnime.h"
#include "app/project/MoProject.h"
#include "app/foundation/MoPreferences.h"

#include <cmath>

namespace {

using K = MoAttributeKind;
using I = MoInterpolationType;

// Adds nothing of its own: it gives these tests a suite name, and each test starts from a fresh
// project, view and core built by the scene's SetUp.
class CurveCore : public CurveEditorScene {};

// The selection is a set of bare frame numbers, so it can be carried from one track to the next.
// Binding keeps the frames that have a key on the new track: of {0, 5, 9}, POSY has 5 and 9, even
// though 9 was never a key of POSX.
TEST_F(CurveCore, BindingKeepsSelectedKeyedFramesAndLeavesSetupTracksUnbound) {
    key(body, K::POSX, 0, 1.0f);
    key(body, K::POSX, 5, 2.0f);
    key(body, K::POSY, 5, 3.0f);
    key(body, K::POSY, 9, 4.0f);
    bind(body, K::POSX);
    EXPECT_EQ(core->m_AttributeKind, K::POSX);
    EXPECT_EQ(core->m_KeyList.size(), 2u);
    core->m_SelectedFrames = {0, 5, 9};
    bind(body, K::POSY);
    EXPECT_EQ(core->m_SelectedFrames, (std::set<int>{5, 9})) << "frame 0 has no POSY key";
    EXPECT_EQ(core->m_LastAttributeKind, K::POSY);

    key(body, K::POSX, 0, 1.0f, I::linear, setup);
    // bind() looks tracks up in walk, so the setup track is fetched and bound by hand here. The
    // setup animation has to be current as well. Although the track holds a key, the core ends up
    // with no attribute, no keys and no selection.
    project->currentAnime_ = setup;
    core->BindAttribute(track(body, K::POSX, setup));
    EXPECT_EQ(core->m_Attribute, nullptr);
    EXPECT_EQ(core->m_AttributeKind, K::invalid);
    EXPECT_TRUE(core->m_KeyList.empty());
    EXPECT_TRUE(core->m_SelectedFrames.empty());
    EXPECT_EQ(core->m_LastAttributeKind, K::POSY) << "the last kind survives an unbind";
}

TEST_F(CurveCore, PlottedNumbersAndTheirWayBack) {
    MoVertexAnime offsets;
    offsets.offsets[0] = MoVector2(0.1f, 0.2f);
    offsets.offsets[1] = MoVector2(0.3f, 0.4f);
    // The offsets add up to 1.0 and the plotted number is an eighth of that, 0.125.
    key(body, K::VERT, 0, offsets);
    project->settings_.interpolateVertexOffsetAsVer4 = false;
    bind(body, K::VERT);
    EXPECT_FALSE(core->m_RatioMode);
    EXPECT_FLOAT_EQ(core->GetKeyPlotValue(core->GetKeyAtCurrent()), 0.125f);
    offsets.offsets[2] = MoVector2(4, 4);
    // key() finds the key already at frame 0 and only replaces its value, so the bound track stays
    // valid without another bind. The sum is now 9, an eighth of it 1.125, which is cut to 1.
    key(body, K::VERT, 0, offsets);
    EXPECT_FLOAT_EQ(core->GetKeyPlotValue(core->GetKeyAtCurrent()), 1) << "clamped into the kind's 0..1";

    // The literal's type selects the instantiation of key(): 0 stores an int, while the POSX key
    // below needs 0.0f. A double such as 0.0 would compile but not link.
    MoKeyframe* priority = key(body, K::PRIO, 0, 0);
    bind(body, K::PRIO);
    const struct {
        float plotted;
        int stored;
    } ints[] = {{2.9f, 2}, {-2.9f, -2}, {0.5f, 0}};
    // Whole-number kinds drop the fraction towards zero. The negative case tells this apart from
    // rounding down, which would turn -2.9 into -3, and from rounding to nearest, which would turn
    // 2.9 into 3.
    for (const auto& c : ints) {
        core->SetKeyPlotValue(priority, c.plotted);
        EXPECT_EQ(priority->value->get<int>(), c.stored) << c.plotted;
    }
    MoKeyframe* x = key(body, K::POSX, 0, 0.0f);
    bind(body, K::POSX);
    // 0.125 is exact in binary, so this is a true tie between 0.12 and 0.13 and not an accident of
    // float representation.
    core->SetKeyPlotValue(x, 0.125f);
    EXPECT_FLOAT_EQ(x->value->get<float>(), 0.12f) << "two decimals, the tie to even";
    EXPECT_FLOAT_EQ(core->GetKeyPlotValue(x), 0.12f);
    EXPECT_EQ(core->GetKeyPlotValue(nullptr), 0);
}

// A colour key has no single number to plot, so the axis is a fixed 0 to 1 with texts at its ends,
// and each key sits at 0 whatever its frame.
TEST_F(CurveCore, RatioModeShowsZeroToOneWithTheEndPointTexts) {
    key(body, K::PCOL, 0, MoPartsColorAnime());
    key(body, K::PCOL, 10, MoPartsColorAnime());
    bind(body, K::PCOL);
    EXPECT_TRUE(core->m_RatioMode);
    EXPECT_EQ(core->m_MinValue, 0);
    EXPECT_EQ(core->m_MaxValue, 1);
    EXPECT_EQ(core->m_UpperLabel, u"End");
    EXPECT_EQ(core->m_LowerLabel, u"Start");
    for (const auto& [frame, k] : core->m_KeyList) EXPECT_EQ(core->GetKeyPlotValue(k), 0);
}

// The zooms are pixels per frame and per unit on a graph of 800 x 400. In the first case the keys
// at 10 and 20 are fitted as frames 9 to 21, so 800 / 12 gives about 66.7 pixels a frame, and the
// values 0 to 100 get 120 units of height, so 400 / 120. In the last case the right end is 30, one
// past the last frame, 29.
TEST_F(CurveCore, FitsTheKeysIntoTheGraph) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, float>> keys;
        float valueZoom;   // 0: not checked
        int firstFrame, lastFrame;
    };
    const Case cases[] = {
        {"two keys: the big step around the values, a frame around the keys", {{10, 0}, {20, 100}}, 400.0f / 120, 9, 21},
        {"two close keys: at least five frames and one more", {{3, 0}, {4, 50}}, 0, 2, 10},
        {"one key: fitted with the last frame", {{12, 5}}, 0, 11, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new part for each case, so the keys of the case before are not part of the fit.
        MoPart* part = addPart(u"fitted");
        for (const auto& [frame, value] : c.keys) key(part, K::POSX, frame, value);
        bind(part, K::POSX);
        // The fit moves the viewport, so it is put back to the origin before each case.
        view.viewport = TPointF();
        core->ZoomAllKeys();
        if (c.valueZoom > 0) {
            EXPECT_FLOAT_EQ(core->m_ValueZoom, c.valueZoom);
        }
        EXPECT_FLOAT_EQ(core->m_FrameZoom, 800.0f / float(c.lastFrame - c.firstFrame));
        // The first fitted frame sits at the left edge of the plotting area.
        EXPECT_FLOAT_EQ(50 + c.firstFrame * core->m_FrameZoom - view.viewport.X, 50);
        EXPECT_TRUE(view.barsShown);
    }
    // A track without keys leaves the view as it was.
    core->m_FrameZoom = 7;
    // The last part's track is still bound here; it is the empty list of keys that makes this call
    // do nothing.
    core->ZoomKeysIn({});
    EXPECT_EQ(core->m_FrameZoom, 7);
}

// A curved key's handle dragged away from it: the fit and the data extent
// hold the key's own value as well as the handle's.
TEST_F(CurveCore, TheFitHoldsACurvedKeyAndItsHandle) {
    // The handle's height is relative to its key: 30 with a handle of 40 reaches 70, and 60 with a
    // handle of -40 reaches 20. In both cases the key itself is one end of the extent. If only
    // handles and the last key counted, the first case would start at 60 instead of 30 and the
    // second would end at 30 instead of 60.
    struct Case {
        const char* what;
        float first, handle, last;   // key 0 (bezier), its start handle's height, key 10 (linear)
        float low, high;             // the extent in display units
    };
    const Case cases[] = {
        {"the handle dragged up", 30, 40, 60, 30, 70},
        {"the handle dragged down", 60, -40, 30, 20, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MoPart* part = addPart(u"curved");
        MoKeyframe* first = key(part, K::ROTZ, 0, c.first, I::bezier);
        first->SetDefaultCurveParameter();
        first->curve.startT = 3;
        first->curve.startV = c.handle;
        key(part, K::ROTZ, 10, c.last);
        bind(part, K::ROTZ);
        core->UpdateDataExtent();
        EXPECT_FLOAT_EQ(core->m_DataLow, c.low);
        EXPECT_FLOAT_EQ(core->m_DataHigh, c.high);
        float low = 0, high = 0;
        // The same extent, asked for directly from a list of keys. The two null pointers stand for
        // results this caller does not want.
        core->GetMinMaxValue({first, track(part, K::ROTZ)->findKeyframe(10)}, &low, &high, nullptr, nullptr, true);
        EXPECT_FLOAT_EQ(low, c.low);
        EXPECT_FLOAT_EQ(high, c.high);

        view.viewport = TPointF();
        core->ZoomAllKeys();
        // Image coordinates grow downwards, so a larger value has a smaller y, measured up from
        // the zero line. The value counts as shown when that y lies within the height of the graph
        // below the viewport's top.
        const auto shown = [&](float value) {
            const double y = core->m_ZeroY - double(value) * core->m_ValueZoom;
            return y >= view.viewport.Y && y <= view.viewport.Y + core->graphHeight();
        };
        for (float value : {c.first, c.first + c.handle, c.last}) EXPECT_TRUE(shown(value)) << value;
    }
}

TEST_F(CurveCore, UvTranslationInPixelsOfTheCellMap) {
    auto* map = new MoCellMap();
    map->path = u"cellmaps/map.moce";
    map->pixelSize = {256, 128};
    project->addCellMap(map);
    auto* cell = new MoCell();
    cell->name = u"cell";
    map->addCell(cell, nullptr);
    // The CELL key puts a cell of the 256 pixel wide map on the part, and that width is the factor
    // both ways: 0.5 * 256 plots as 128, and 64 / 256 is stored as 0.25. The unit is set before
    // bind(), and the bound range is then that of pixels.
    key(body, K::CELL, 0, MoCellRef(cell));
    MoKeyframe* uv = key(body, K::UVTX, 0, 0.5f);
    project->settings_.coordUnit = MoCoordUnit::pix;
    bind(body, K::UVTX);
    EXPECT_FLOAT_EQ(core->GetKeyPlotValue(uv), 128);
    core->SetKeyPlotValue(uv, 64);
    EXPECT_FLOAT_EQ(uv->value->get<float>(), 0.25f);
    EXPECT_EQ(core->m_MaxValue, 9999) << "the pixel traits' range";

    // With a width of 0 the conversion would plot everything at 0 and could not be undone, so the
    // stored rate is expected instead. The size and the unit are changed without binding again:
    // the plotted number follows them at once.
    map->pixelSize = {0, 0};   // its image failed to load
    EXPECT_FLOAT_EQ(core->GetKeyPlotValue(uv), 0.25f) << "shown unconverted";
    project->settings_.coordUnit = MoCoordUnit::rate;
    map->pixelSize = {256, 128};
    EXPECT_FLOAT_EQ(core->GetKeyPlotValue(uv), 0.25f);
}

// The step is in display units and the zoom in pixels per unit, so their product is the distance
// between grid lines: 30, 50, 36, 50 and 50 pixels for these cases. At the same zoom of 1, ROTZ
// steps by 30 and POSX by 50, so the kind matters too.
TEST_F(CurveCore, ValueGridStep) {
    const struct {
        K kind;
        float zoom;
        double step;
    } cases[] = {
        {K::ROTZ, 1, 30}, {K::ROTZ, 10, 5}, {K::ROTZ, 0.1f, 360}, {K::POSX, 10, 5}, {K::POSX, 1, 50},
    };
    for (const auto& c : cases) {
        key(body, c.kind, 0, 0.0f);
        bind(body, c.kind);
        // Set after the binding, so the zoom that bind() leaves has no influence on the step.
        core->m_ValueZoom = c.zoom;
        EXPECT_DOUBLE_EQ(core->GetValueGridStep(), c.step) << int(c.kind) << " at " << c.zoom;
    }
    core->BindAttribute(nullptr);
    EXPECT_EQ(core->GetValueGridStep(), 10);
}

TEST_F(CurveCore, ZoomStepsAndTheirLimits) {
    key(body, K::ALPH, 0, 0.5f);
    bind(body, K::ALPH);
    const struct {
        float from;
        int direction;
        float to;
    } ladder[] = {{4, 1, 7}, {50, 1, 60}, {60, 1, 60}, {4, -1, 4}, {7, -1, 4}, {12, 1, 30}, {12, -1, 15}, {100, 1, 30}};
    // 4, 7 and 50 move to a neighbouring step, and 4 and 60 are the ends. 12 and 100 are not steps
    // themselves: both go to 30 on the way up, and 12 goes to 15 on the way down, so a step from
    // such a zoom does not follow from its size.
    for (const auto& c : ladder) {
        core->m_FrameZoom = c.from;
        core->ZoomFrameAxisStep(c.direction, false);
        EXPECT_EQ(core->m_FrameZoom, c.to) << c.from << " " << c.direction;
    }
    // Out on the value axis stops once the range fits, or would at half the zoom.
    core->m_ValueZoom = 1000;
    // Far more steps than the limit needs, so the zoom left over is the limit itself.
    for (int i = 0; i < 200; ++i) core->ZoomValueAxis(-1, false);
    EXPECT_LE(core->ContentHeightForZoom(core->m_ValueZoom * 0.5f), core->graphHeight());
    EXPECT_GT(core->m_ValueZoom, 50) << "0 to 1 at a good height, far above the smallest zoom";
    // Both axes by the wheel: no growth past 800, no frame zoom out below 1.
    core->m_FrameZoom = 790;
    core->m_ValueZoom = 10;
    // The limit is looked at before the step, not after it: the first call takes 790 to about 864,
    // past 800, and the second then changes nothing.
    core->ZoomChangeHV(1, true);
    core->ZoomChangeHV(1, true);
    EXPECT_FLOAT_EQ(core->m_FrameZoom, 790 * core->wheelFactor());
    core->m_FrameZoom = 0.9f;
    core->ZoomChangeHV(-1, true);
    EXPECT_FLOAT_EQ(core->m_FrameZoom, 0.9f);
    EXPECT_FLOAT_EQ(core->wheelFactor(), 1.09375f);
}

TEST_F(CurveCore, InsertingAKeyTakesThePreviousKeysShape) {
    key(body, K::POSX, 0, 10.0f, I::bezier);
    key(body, K::POSX, 20, 30.0f);
    bind(body, K::POSX);
    // The core's current frame and the frame passed to the insert are kept the same.
    core->m_CurrentFrame = 8;
    MoEditOperations::beginUndoGroup();
    // The new key copies the earlier key's value, 10, and not a point on the way to 30. The
    // earlier key's end handle is set to -1 and 0.
    core->InsertKeyAt(8);
    MoEditOperations::endUndoGroup();
    const MoKeyframe* earlier = track(body, K::POSX)->findKeyframe(0);
    const MoKeyframe* inserted = track(body, K::POSX)->findKeyframe(8);
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(earlier->curve.endT, -1);
    EXPECT_EQ(earlier->curve.endV, 0);
    EXPECT_EQ(inserted->ipType, I::bezier);
    EXPECT_TRUE(inserted->curve.syncStartEnd);
    EXPECT_EQ(inserted->curve.startT, float(MoPreferredCurveHandleFrames()));
    EXPECT_FLOAT_EQ(inserted->value->get<float>(), 10) << "the earlier key's value";
    EXPECT_EQ(undoSteps(), 1);

    // Without a key before the current frame: a plain key.
    MoPart* arm = addPart(u"arm");
    key(arm, K::POSX, 10, 4.0f);
    bind(arm, K::POSX);
    core->m_CurrentFrame = 3;
    // The track's only key lies after frame 3, and its value, 4, is the one the new key gets.
    core->InsertKeyAt(3);
    ASSERT_NE(track(arm, K::POSX)->findKeyframe(3), nullptr);
    EXPECT_FLOAT_EQ(track(arm, K::POSX)->findKeyframe(3)->value->get<float>(), 4);
}

// Each editor keeps its own last move: the place one core saw last is a
// move on another, and only a repeat on the same core is none.
TEST_F(CurveCore, EachCoreKeepsItsOwnLastMove) {
    // Declared before the core that draws for it, so it is destroyed after that core. The second
    // core gets no project and no track: mouse moves have to work unbound.
    CurveFakeView otherView;
    MoCurveEditorCore other(otherView);
    core->graphMouseMove({}, 300, 200);
    other.m_RedrawRequested = false;
    other.graphMouseMove({}, 300, 200);
    EXPECT_TRUE(other.m_RedrawRequested) << "a move on the other core";
    other.m_RedrawRequested = false;
    other.graphMouseMove({}, 300, 200);
    EXPECT_FALSE(other.m_RedrawRequested) << "the same place again";
}

TEST_F(CurveCore, RectangleSelectionAndTheDragCursor) {
    for (int frame : {0, 1, 2, 10}) key(body, K::POSX, frame, float(frame));
    bind(body, K::POSX);
    // Nothing has laid out the graph yet, so the zero line is placed by hand: the top of the image
    // stands for the largest value plus the margin.
    core->m_ZeroY = (core->m_MaxValue + core->m_ValueMargin) * core->m_ValueZoom;
    core->m_SelectedFrames = {10};
    const float y0 = float(core->m_ZeroY);
    core->m_RectStart = TPointF(40, y0 - 40);
    core->m_RectEnd = TPointF(80, y0 + 10);   // frames 0 to 2
    core->SelectKeysInRect();
    EXPECT_EQ(core->m_SelectedFrames, (std::set<int>{0, 1, 2})) << "the key outside is deselected";
    // One refresh for the whole selection, not one for each key, and none from the binding before
    // it.
    EXPECT_EQ(view.refreshes, 1);

    // Frame 1 has keys on both sides, at 0 and 2, so it cannot move in time. Three keys are
    // selected, and the two besides the dragged one are copied. The key at 10 has free frames on
    // both sides and may move both ways.
    core->StartKeyDrag(core->m_KeyList.at(1));
    EXPECT_EQ(view.cursor, crVSplit) << "both neighbours keyed: the value only";
    EXPECT_EQ(core->m_EditingKeys.size(), 2u) << "copies of the other selected keys";
    core->CancelDrags();
    core->StartKeyDrag(core->m_KeyList.at(10));
    EXPECT_EQ(view.cursor, crSizeAll);
    core->CancelDrags();

    // Parts-colour keys are never selected by the rectangle.
    key(body, K::PCOL, 0, MoPartsColorAnime());
    bind(body, K::PCOL);
    core->m_SelectedFrames = {0};
    core->m_RectStart = TPointF(0, 0);
    core->m_RectEnd = TPointF(800, 400);
    // The rectangle covers the whole graph, yet the existing selection is kept and not cleared
    // either.
    core->SelectKeysInRect();
    EXPECT_EQ(core->m_SelectedFrames, (std::set<int>{0}));
}

TEST_F(CurveCore, TheRightPopupSetsTheTypeOfTheKeyAtOrAfterTheFrame) {
    key(body, K::POSX, 4, 1.0f);
    key(body, K::POSX, 9, 2.0f);
    bind(body, K::POSX);
    core->m_CurrentFrame = 6;
    // The popup works with positions in its list, not with enum values, so the type is translated
    // first.
    const int bezier = core->InterpolationTypeIndex(I::bezier);
    ASSERT_GE(bezier, 0);
    core->applyRightInterpolation(bezier);
    EXPECT_EQ(track(body, K::POSX)->findKeyframe(9)->ipType, I::bezier) << "the key after the frame";
    EXPECT_EQ(undoSteps(), 1);
    core->applyRightInterpolation(bezier);
    EXPECT_EQ(undoSteps(), 1) << "the type it has already changes nothing";
}

}  // namespace
