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

class Button : public Node {
public:
    bool MouseDown(std::int32_t x, std::int32_t y) override {
        return x >= layoutPosition.x && x < layoutPosition.x + size.x && y >= layoutPosition.y &&
               y < layoutPosition.y + size.y;
    }
};

class RecordingPanel : public Panel {
public:
    void Notify(Node* node, Event event) override { notified.push_back({node, event}); }
    std::vector<std::pair<Node*, Event>> notified;
};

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
    EXPECT_FALSE(panel.MouseDown(150, 150));
    EXPECT_TRUE(panel.notified.empty());
}

class GLWidgetsDrawTest : public GLViewFixture {};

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
    ApplyWhite(&bitmap);
    EXPECT_EQ(bitmap.Pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(bitmap.Pixel(1, 0), TAlphaColorRec::Make(255, 255, 255, 30));
}

}  // namespace
