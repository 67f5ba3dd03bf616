// GL widgets: anchored layout, mouse dispatch to every node, drawing of
// frames and textured quads, and text labels.

#include "GLTestSupport.h"

#include "app/gl/MoGLWidgets.h"
#include "app/gl/MoOffscreenCapture.h"
#include "app/gl/MoTextLabel.h"
#include "platform/ui/Bitmap.h"

#include <GL/glew.h>

namespace {

using namespace MoGLWidgets;

// Stands in for an application panel and keeps each notification in arrival order, so a test can
// check both which widgets claimed an event and in what sequence.
class RecordingPanel : public Panel {
public:
    void Notify(Node* node, Event event) override { notified.push_back({node, event}); }
    std::vector<std::pair<Node*, Event>> notified;
};

// The expected numbers follow from the sizes set here. The corner frame lands at x = 400 - 30 - 1
// = 369 and y = 300 - 20 = 280, so the right edge keeps one pixel free and the bottom edge none.
// The child adds its own position and margin to its parent's: 100 + 5 + 1 = 106 and 10 + 5 + 2 =
// 17.
TEST(GLWidgetsTest, LayoutPlacesByAnchorRelativeToTheParent) {
    RecordingPanel panel;
    auto* corner = new Frame;
    corner->anchor = 8;
    corner->setSize(30, 20);
    auto* parent = new Frame;
    parent->setPosition(100, 10);
    auto* child = new Frame;
    child->setPosition(5, 5);
    child->setMargin(1, 2);
    parent->AddChild(child);
    auto* hidden = new Frame;
    hidden->visible = false;
    hidden->anchor = 3;
    hidden->setSize(50, 50);
    corner->AddSibling(parent);
    corner->AddSibling(hidden);
    panel.SetRoot(corner);
    // Setting the size runs the layout, so the tree has to be complete by now; the positions are
    // read below without a further call.
    panel.SetSize(400, 300);

    EXPECT_EQ(corner->layoutPosition.x, 369);
    EXPECT_EQ(corner->layoutPosition.y, 280);
    EXPECT_EQ(child->layoutPosition.x, 106);
    EXPECT_EQ(child->layoutPosition.y, 17);
    EXPECT_EQ(hidden->layoutPosition.y, 300);   // counts as 0 x 0
    // A child comes before its parent, a sibling after; every node is listed.
    const std::vector<Node*> order(panel.Items().begin(), panel.Items().end());
    EXPECT_EQ(order, (std::vector<Node*>{corner, child, parent, hidden}));
}

// The buttons cover 0 to 50 and 20 to 70 on both axes, so (30, 30) lies in both. A press does not
// stop at the first widget that claims it: both are notified, and MouseDown returns true if the
// press was claimed.
TEST(GLWidgetsTest, EveryNodeIsOfferedTheMouse) {
    RecordingPanel panel;
    auto* a = new Button;
    a->setSize(50, 50);
    auto* b = new Button;
    b->setPosition(20, 20);
    b->setSize(50, 50);
    a->AddSibling(b);
    panel.SetRoot(a);
    panel.SetSize(200, 200);
    EXPECT_TRUE(panel.MouseDown(30, 30));
    ASSERT_EQ(panel.notified.size(), 2u);
    EXPECT_EQ(panel.notified[1].second, MouseDownEvent);
    panel.notified.clear();
    // (150, 150) is outside both buttons, so nothing is notified and the result is false.
    EXPECT_FALSE(panel.MouseDown(150, 150));
    EXPECT_TRUE(panel.notified.empty());
}

TEST(GLWidgetsTest, ButtonsAndFramesAreHitStrictlyInside) {
    RecordingPanel panel;
    auto* button = new Button;
    button->setPosition(10, 20);
    button->setSize(30, 16);
    // The panel supplies a root of its own when SetRoot was not called. That root claims no
    // presses, which is why a hit below counts one notification and not two.
    panel.Root()->AddChild(button);
    panel.SetSize(200, 200);
    struct Case {
        const char* what;
        int x, y;
        bool hit;
    } cases[] = {
        {"left edge", 10, 28, false},  {"one in from the left", 11, 28, true},
        {"right edge", 40, 28, false}, {"one in from the right", 39, 28, true},
        {"top edge", 25, 20, false},   {"one below the top", 25, 21, true},
        {"bottom edge", 25, 36, false}, {"one above the bottom", 25, 35, true},
    };
    // The button spans x 10 to 40 and y 20 to 36, with the edges themselves outside: x hits from
    // 11 to 39 and y from 21 to 35. Each row moves along one axis and keeps the other near the
    // middle, so a failure points to a single edge.
    for (const Case& c : cases) {
        panel.notified.clear();
        EXPECT_EQ(panel.MouseDown(c.x, c.y), c.hit) << c.what;
        EXPECT_EQ(panel.notified.size(), c.hit ? 1u : 0u) << c.what;
    }

    // A checkable button flips on every press inside; the hover follows
    // the pointer and reports the button under it.
    button->checkable = true;
    panel.MouseDown(20, 28);
    EXPECT_EQ(button->checked, 1);
    // The second press flips the state back to 0, and the press at (5, 5) misses the button and
    // must leave it there.
    panel.MouseDown(20, 28);
    panel.MouseDown(5, 5);
    EXPECT_EQ(button->checked, 0);
    // Check sets the state directly, without a press.
    button->Check(true);
    EXPECT_EQ(button->checked, 1);
    panel.notified.clear();
    panel.MouseMove(20, 28);
    EXPECT_EQ(button->hover, 1);
    ASSERT_EQ(panel.notified.size(), 1u);
    EXPECT_EQ(panel.notified[0].second, MouseMoveEvent);
    // x = 50 is past the right edge at 40, so the hover is dropped. Neither leaving the button nor
    // the release after it adds a notification, and the count stays at the one from the first
    // move.
    panel.MouseMove(50, 28);
    EXPECT_EQ(button->hover, 0);
    panel.MouseUp(20, 28);
    EXPECT_EQ(panel.notified.size(), 1u) << "no widget claims a release";
}

// While hidden, the frame is placed as if it were 0 x 0: x = 400 - 0 - 1 = 399 and y = 300. Its
// child is still laid out from that point, 399 + 4 = 403, which puts it outside the panel's width.
TEST(GLWidgetsTest, AHiddenFrameClaimsNothingAndLaysItsChildrenOutAtZeroSize) {
    RecordingPanel panel;
    auto* frame = new Frame;
    frame->anchor = BottomRight;
    frame->setSize(100, 40);
    frame->visible = false;
    auto* inner = new Button;
    inner->setPosition(4, 4);
    inner->setSize(10, 10);
    frame->AddChild(inner);
    panel.Root()->AddChild(frame);
    panel.SetSize(400, 300);
    EXPECT_EQ(frame->layoutPosition.x, 399);
    EXPECT_EQ(frame->layoutPosition.y, 300);
    EXPECT_EQ(inner->layoutPosition.x, 403);
    EXPECT_FALSE(panel.MouseDown(350, 280));
    frame->visible = true;
    // Positions are worked out only at layout, so a change of visibility needs a new one. The
    // frame then starts at (299, 260) and covers (350, 280), while the inner button, from (303,
    // 264) to (313, 274), does not.
    panel.Relayout();
    EXPECT_TRUE(panel.MouseDown(350, 280)) << "shown, it takes presses on its area";
}

// Notifications follow the order of the laid-out items, in which a child stands before its parent.
// The point (20, 20) is inside the button and the frame, so the button reports first.
TEST(GLWidgetsTest, OverlappingWidgetsAreBothReportedChildrenFirst) {
    RecordingPanel panel;
    auto* frame = new Frame;
    frame->setSize(100, 50);
    auto* button = new Button;
    button->setPosition(10, 10);
    button->setSize(20, 20);
    frame->AddChild(button);
    panel.Root()->AddChild(frame);
    panel.SetSize(200, 200);
    EXPECT_TRUE(panel.MouseDown(20, 20));
    ASSERT_EQ(panel.notified.size(), 2u);
    EXPECT_EQ(panel.notified[0].first, button);
    EXPECT_EQ(panel.notified[1].first, frame);
}

// Counts the destructions of its nodes.
struct Counted : Frame {
    explicit Counted(int& count) : count(count) {}
    ~Counted() override { ++count; }
    // A reference, so the counter must outlive the nodes; the test declares it outside the panel's
    // scope for that reason.
    int& count;
};

// The running count shows that no node is destroyed twice: b with two children makes 3, a with one
// child makes 5, and the panel's end adds c for 6. The node marked as not deletable is added only
// when the test deletes it, for 7.
TEST(GLWidgetsTest, NodesLeaveTheTreeAndThePanelDestroysEachOnce) {
    int destroyed = 0;
    Counted* kept = nullptr;
    {
        Panel panel;
        Node* a = panel.Root()->AddChild(new Counted(destroyed));
        Node* b = panel.Root()->AddChild(new Counted(destroyed));
        Node* c = panel.Root()->AddChild(new Counted(destroyed));
        b->AddChild(new Counted(destroyed));
        b->AddChild(new Counted(destroyed));
        a->AddChild(new Counted(destroyed));
        // A node destroyed on its own takes its children and leaves its
        // siblings linked.
        delete b;
        EXPECT_EQ(destroyed, 3);
        EXPECT_EQ(a->next, c);
        EXPECT_EQ(c->prev, a);
        delete a;
        EXPECT_EQ(panel.Root()->firstChild, c);
        EXPECT_EQ(c->prev, nullptr);
        EXPECT_EQ(destroyed, 5);
        // One that may not be deleted stays, for its owner to delete.
        kept = new Counted(destroyed);
        kept->deletable = false;
        c->AddChild(kept);
    }
    EXPECT_EQ(destroyed, 6);
    // The surviving node must not keep a pointer to c, which was destroyed with the panel.
    EXPECT_EQ(kept->parent, nullptr);
    delete kept;
    EXPECT_EQ(destroyed, 7);
}

class GLWidgetsDrawTest : public GLViewFixture {};

// AddTexture only registers the image; the GL texture exists after CreateTextures. Until then the
// quad falls back to its background colour even with texturing enabled, so blue turns to red
// between the two captures.
TEST_F(GLWidgetsDrawTest, QuadWithoutItsTextureShowsOnlyTheBackground) {
    TBitmap image(16, 16);
    image.Clear(TAlphaColors::Red);
    Panel panel;
    TexturedQuad quad;
    quad.image = panel.AddTexture(&image);
    quad.sourceWidth = quad.sourceHeight = 16;
    quad.backgroundColor = MoRgba<float>(0, 0, 1, 1);
    // The colour at the centre of the quad drawn over a black capture.
    auto centre = [&](bool texturing) {
        std::array<int, 3> rgb{};
        inPass([&] {
            // The capture lives and ends inside the pass, so its pixel is copied to rgb, declared
            // outside, before the buffer goes away.
            MoOffscreenCapture capture;
            capture.backgroundColor = MoRgba<float>(0, 0, 0, 1);
            capture.Create(-32, -32, 64, 64, 0, 0);
            capture.Begin();
            if (texturing)
                glEnable(GL_TEXTURE_2D);   // as the panel's Draw does
            else
                glDisable(GL_TEXTURE_2D);
            quad.draw(MoVector2(0, 0), MoVector2(64, 64));
            glDisable(GL_TEXTURE_2D);
            capture.End();
            // Row 32, column 32 of a 64-pixel-wide capture at four bytes a pixel: (32 * 64 + 32) *
            // 4 = byte 8320.
            const std::uint8_t* p = capture.getPixels() + (32 * 64 + 32) * 4;
            rgb = {p[0], p[1], p[2]};
        });
        return rgb;
    };
    EXPECT_EQ(centre(true), (std::array<int, 3>{0, 0, 255}));
    inPass([&] { panel.CreateTextures(); });
    EXPECT_TRUE(quad.image->created);
    // The capture's texture mode is replace: the image's red shows.
    EXPECT_EQ(centre(true), (std::array<int, 3>{255, 0, 0}));
    inPass([&] { panel.DeleteTexture(); });
}

// 64 characters are kept whole; the 65th makes the label keep the first 60 and add three dots, 63
// in all. The shortened text is within the limit, so setting it again changes nothing and leaves
// the label clean after drawing.
TEST_F(GLWidgetsDrawTest, TextLabelsShortenLongTextsAndRenderOnlyWhenChanged) {
    MoTextLabel label;
    label.SetText(UnicodeString(std::u16string(64, u'x')));
    EXPECT_EQ(label.GetText().Length(), 64);
    label.SetText(UnicodeString(std::u16string(65, u'y')));
    EXPECT_EQ(label.GetText(), UnicodeString(std::u16string(60, u'y')) + u"...");
    EXPECT_TRUE(label.IsDirty());
    inPass([&] { label.Draw(MoVector2(320, 240), MoVector2(0, 0), 1); });
    EXPECT_FALSE(label.IsDirty());
    label.SetText(label.GetText());
    EXPECT_FALSE(label.IsDirty());
    EXPECT_EQ(GetBitmapWidth("any", 13), 1024);
    EXPECT_EQ(GetBitmapHeight("any", 13), 16);

    TBitmap bitmap(2, 1);
    bitmap.Clear(TAlphaColorRec::Make(255, 255, 255, 0));
    TBitmapData data;
    ASSERT_TRUE(bitmap.Map(TMapAccess::Write, data));
    data.SetPixel(1, 0, TAlphaColorRec::Make(30, 30, 31, 10));
    bitmap.Unmap(data);
    // The new alpha comes from the colour and the old alpha is discarded, while the colour itself
    // becomes white. White with alpha 0 turns opaque, and (30, 30, 31) with alpha 10 ends as white
    // with alpha 30.
    ApplyWhite(&bitmap);
    EXPECT_EQ(bitmap.Pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(bitmap.Pixel(1, 0), TAlphaColorRec::Make(255, 255, 255, 30));
}

}  // namespace
