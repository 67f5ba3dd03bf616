// The graph as painted, by pixel probes of an offscreen paint: what an
// inactive window leaves out, the frame label spacing, ratio mode's two
// lines.
#include "tests/app/editors/curve/CurveEditorScene.h"

#include "app/model/MoAttributeTraits.h"
#include "app/model/MoColorAnime.h"
#include "app/model/MoKeyframe.h"
#include "app/shell/GxGuiShell.h"
#include "platform/ui/Bitmap.h"

namespace {

using K = MoAttributeKind;
using I = MoInterpolationType;

// Paints the graph into a bitmap without a window and tests the colours found at computed places.
// A test binds a track to the core, sets zoom, frame and view state, calls paint, and then probes
// rectangles with hasColor and hasText. The fixture's xOf and yOf turn frames and values into
// pixels by the same zoom, margin and viewport that the core holds, so they must be called after
// the last zoom change. Style colours are compared without their top byte.
std::uint32_t style(const char16_t* name) { return gGxGuiShell->ColorTable(name) & 0xFFFFFF; }

// Light pixels: text on the dark graph.
bool hasText(const TBitmap& image, int left, int top, int right, int bottom) {
    // The rectangle is cut to the image, so a probe may reach over an edge; right and bottom are
    // exclusive, and an empty rectangle finds nothing.
    for (int y = std::max(0, top); y < std::min(bottom, image.Height()); ++y)
        for (int x = std::max(0, left); x < std::min(right, image.Width()); ++x) {
            const std::uint32_t p = image.Pixel(x, y);
            // All three channels must be light: a grey of 0x808080 counts as text, a pure green of
            // 0x00FF00 or the dark 0x353535 does not.
            if (((p >> 16) & 0xFF) > 0x70 && ((p >> 8) & 0xFF) > 0x70 && (p & 0xFF) > 0x70) return true;
        }
    return false;
}

class CurvePaint : public CurveEditorScene {
protected:
    void SetUp() override {
        CurveEditorScene::SetUp();
        view.bars = TSizeF(12, 12);
    }
    // Graph x of a frame and y of a value in the painted view.
    float xOf(float frame) const { return 50 + frame * core->m_FrameZoom - view.viewport.X; }
    // The top edge stands for the highest value plus the margin. With a maximum of 100, a margin
    // of 10 and a zoom of 2, the value 50 lies at 220 - 100 = 120 and the value 100 at 20, before
    // the scroll position is taken off.
    float yOf(float value) const {
        return float((core->m_MaxValue + core->m_ValueMargin) * core->m_ValueZoom - value * core->m_ValueZoom) -
               view.viewport.Y;
    }
};

TEST_F(CurvePaint, AnInactiveWindowShowsLabelsCurvesAndKeysOnly) {
    key(body, K::POSX, 0, 0.0f, I::bezier);
    key(body, K::POSX, 20, 50.0f);
    bind(body, K::POSX);
    core->m_CurrentFrame = 5;
    core->ZoomAllKeys();
    view.mouse = TPointF(402, 150);   // the cross-hair's row: 147
    const std::uint32_t curve = MoAttributeTraitsTable::get(K::POSX).curveColor & 0xFFFFFF;
    for (bool active : {true, false}) {
        SCOPED_TRACE(active ? "active" : "inactive");
        view.active = active;
        const auto image = paint();
        EXPECT_TRUE(hasText(*image, 0, 20, 48, 380)) << "value labels";
        EXPECT_TRUE(hasText(*image, 40, 390, 800, 408)) << "frame labels";
        // The probe takes the full height of the graph around frame 10, so the curve's value there
        // needn't be known.
        EXPECT_TRUE(hasColor(*image, int(xOf(10)) - 3, 0, int(xOf(10)) + 3, 388, curve)) << "the curve";
        const int kx = int(xOf(20)), ky = int(yOf(50));
        EXPECT_TRUE(hasColor(*image, kx - 3, ky - 3, kx + 4, ky + 4, style(u"CurveEditorMark"), 40)) << "a key";
        // Comparing with active tests both ways at once: the colour must be there in the active
        // window and must be missing in the inactive one.
        EXPECT_EQ(hasColor(*image, 100, 10, 800, 380, style(u"CurveEditorGrid"), 4), active) << "grid lines";
        const int hx = int(xOf(0 + core->m_KeyList.begin()->second->curve.startT));
        EXPECT_EQ(hasColor(*image, hx - 4, 0, hx + 5, 388, style(u"CurveEditorHandle"), 40), active) << "handles";
        // Half the cross-hair's colour over the background.
        EXPECT_EQ(hasColor(*image, 600, 146, 800, 150, 0x8E8138, 12), active) << "cross-hair";
    }
}

// Labels thin out as frames get narrower. At half a pixel per frame they come every 50 frames, 25
// pixels apart, and frame 25 stays bare; at 10 pixels every fifth frame has one, and at 45 each
// frame does.
TEST_F(CurvePaint, FrameLabelSpacingFollowsTheZoom) {
    key(body, K::POSX, 0, 0.0f);
    bind(body, K::POSX);
    view.image = TSizeF(20000, 1000);
    const struct {
        float zoom;
        std::vector<int> labelled, bare;
    } cases[] = {
        {0.5f, {0, 50, 100, 150}, {25, 75}},
        {45, {0, 1, 2, 3, 7}, {}},
        {10, {0, 5, 10}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        core->m_FrameZoom = c.zoom;
        const auto image = paint();
        for (int f : c.labelled) EXPECT_TRUE(hasText(*image, int(xOf(f)) - 2, 388, int(xOf(f)) + 3, 408)) << f;
        // The probe for a bare frame is three pixels wide, narrower than the other one, so that
        // the neighbouring labels 12.5 pixels away are less likely to reach into it.
        for (int f : c.bare) EXPECT_FALSE(hasText(*image, int(xOf(f)) - 1, 388, int(xOf(f)) + 2, 408)) << f;
    }
}

TEST_F(CurvePaint, RatioModeDrawsOnlyTheStartAndEndLines) {
    key(body, K::PCOL, 0, MoPartsColorAnime());
    key(body, K::PCOL, 20, MoPartsColorAnime());
    bind(body, K::PCOL);
    core->ZoomAllKeys();
    const auto image = paint();
    // Between two vertical grid lines, the rows of horizontal ones.
    const int between = int(xOf(2.5f));
    // The scan is one pixel wide and adds a row for each match, so exactly two rows means two thin
    // lines and nothing between them. They are collected from the top, which makes the first the
    // line of 1 and the second that of 0.
    std::vector<int> rows;
    for (int y = 0; y < 388; ++y)
        if (hasColor(*image, between, y, between + 1, y + 1, style(u"CurveEditorGrid"), 4)) rows.push_back(y);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NEAR(rows[0], yOf(1), 2);
    EXPECT_NEAR(rows[1], yOf(0), 2);
    EXPECT_TRUE(hasText(*image, 0, rows[0] - 5, 48, rows[0] + 5)) << "the end point's text";
    EXPECT_TRUE(hasText(*image, 0, rows[1] - 5, 48, rows[1] + 5)) << "the start point's text";
}

}  // namespace
