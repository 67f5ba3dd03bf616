// The small tool windows: the easing catalogue (25 graphs of 256 × 256
// stacked in the table's order), the guideline settings written into the
// options at once, and the layout tool pop-up sized from its copies.

#include "app/colorpicker/TMoColorPicker.h"
#include "app/dialogs/TEasingCatalog.h"
#include "app/dialogs/TLayoutToolPopup.h"
#include "app/dialogs/TMoGuidelineSettingEditor.h"
#include "app/model/MoViewSettings.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Platform.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "tests/app/dialogs/MoDialogTestScene.h"

#include <memory>

namespace {

// Whether a graph drawn alone is the sheet's band at the top.
bool sameBand(const TBitmap& sheet, const TBitmap& graph, int top) {
    // Compares every third pixel each way, 0 to 255 in steps of 3, which is 86 x 86 samples for a
    // 256 x 256 graph.
    for (int y = 0; y < graph.Height(); y += 3)
        for (int x = 0; x < graph.Width(); x += 3) {
            // An opaque pixel must be equal in both pictures and a fully transparent one must be
            // white in the sheet. A partly transparent one is not compared, as over white it has a
            // blended colour.
            const TAlphaColor g = graph.Pixel(x, y);
            const TAlphaColor s = sheet.Pixel(x, top + y);
            // The sheet is white under the transparent parts of a graph.
            if ((g >> 24) == 0xFF ? s != g : (g >> 24) == 0 && s != 0xFFFFFFFFu) return false;
        }
    return true;
}

TEST(EasingCatalog, TwentyFiveGraphsInTheTablesOrder) {
    if (!Application->Initialized()) Application->Initialize();
    const std::unique_ptr<TBitmap> linear = drawEasingGraph(Easing::Linear, 256, 256);
    const TAlphaColor corner = linear->Pixel(0, 0);
    // The mask drops the alpha byte: the outline must be pure red, while its opacity has only to
    // be above zero, as the next check says.
    EXPECT_EQ(corner & 0x00FFFFFFu, 0x00FF0000u) << "the red outline";
    EXPECT_NE(corner >> 24, 0u);
    EXPECT_EQ(linear->Pixel(200, 200), 0x00000000u) << "below the axis only the axes and the outline";
    EXPECT_NE(linear->Pixel(16, 100), 0x00000000u) << "the vertical axis";

    TEasingCatalog catalog(nullptr);
    catalog.Open();
    TBitmap* sheet = catalog.GraphDrawer->Bitmap();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->Width(), 256);
    // 25 graphs of 256 rows make 6400, so graph n starts at row n * 256 and the last one at 24 *
    // 256 = 6144.
    EXPECT_EQ(sheet->Height(), 6400);
    EXPECT_EQ(catalog.GraphDrawerBase->Height(), 6400.0f);
    EXPECT_TRUE(sameBand(*sheet, *drawEasingGraph(Easing::InQuad, 256, 256), 0)) << "InQuad on top";
    EXPECT_TRUE(sameBand(*sheet, *linear, 24 * 256)) << "Linear last";
    // Guards the helper: if sameBand accepted any two pictures, the positive checks around it
    // would prove nothing.
    EXPECT_FALSE(sameBand(*sheet, *linear, 0));
    EXPECT_TRUE(sameBand(*sheet, *drawEasingGraph(Easing::OutBounce, 256, 256), 21 * 256)) << "OutBounce before InBounce";
    catalog.Show();
    const UnicodeString folder = UnicodeString(MO_ARTIFACT_DIR) + u"/forms";
    std::filesystem::create_directories(folder.ToUtf8());
    MoUiTest::ProcessEvents(20);
    EXPECT_TRUE(MoUiTest::GrabToPng(&catalog, folder + u"/EasingCatalog.png"));
}

class GuidelineSettingEditor : public MoDialogScene {};

TEST_F(GuidelineSettingEditor, TheTypeAndColourGoIntoTheOptionsAtOnce) {
    TMoColorPicker picker(nullptr);
    TMoGuidelineSettingEditor editor(nullptr);
    MoLayoutViewSettings& settings = options.layoutViewSettings;
    settings.guidelineSolid = false;
    editor.Open(&settings);
    EXPECT_EQ(editor.Caption(), u"Guideline Setting");
    EXPECT_EQ(editor.GuidelineSettingDispTypeComboBox->ItemIndex(), 0) << "Dot";
    // Registered before MoShowModal, because that call returns only after the window has closed.
    // The steps run while the editor is shown and must close it themselves, here with Escape.
    whileShown<TMoGuidelineSettingEditor>([&](TMoGuidelineSettingEditor& shown) {
        shown.GuidelineSettingDispTypeComboBox->SetItemIndex(1);
        EXPECT_TRUE(settings.guidelineSolid) << "at once";
        // Queued before the click, because the check right after the click already expects the new
        // colour. These steps run while the click is being handled, and they close the picker.
        MoUiTest::Later([&] {
            picker.color = TAlphaColorRec(0xFF20C040u);
            // The colour was assigned straight to the member, so the change event is raised by
            // hand; it is what carries the colour into the settings.
            picker.OnColorChange(&picker);
            EXPECT_FALSE(picker.rateRowShown);
            EXPECT_TRUE(picker.alphaRowShown);
            picker.Close();
        });
        MoUiTest::Click(shown.GuidelineSettingColorLineColorButton);
        EXPECT_EQ(settings.guidelineColor.toAlphaColor(), 0xFF20C040u);
        EXPECT_TRUE(grab(&shown, u"MoGuidelineSettingEditor"));
        MoUiTest::KeyPress(&shown, vkEscape);
    });
    MoShowModal(&editor);
    EXPECT_TRUE(settings.guidelineSolid) << "Escape takes nothing back";
    EXPECT_EQ(editor.GuidelineSettingDispTypeComboBox->Items()->Strings(1), u"Solid");
}

// A tool bar of clickable 28 × 28 buttons, as the layout pane's.
class ToolBar {
public:
    explicit ToolBar(int count) : form(new TForm(nullptr)) {
        bar = new TLayout(form.get());
        bar->SetParent(form.get());
        for (int i = 0; i < count; ++i) {
            auto* button = new TSpeedButton(form.get());
            button->SetSize(28, 28);
            button->SetText(UnicodeString(char16_t(u'A' + i)));
            button->SetHint(UnicodeString(u"tool ") + UnicodeString(char16_t(u'A' + i)));
            button->SetTag(i + 1);
            // i is copied, so each button reports its own index. this is captured as a pointer, so
            // a ToolBar must not be moved while its buttons can be clicked.
            button->OnClick = [this, i](TObject*) { clicked = i; };
            button->SetParent(bar);
        }
        // A child without a click handler is not copied.
        (new TSpeedButton(form.get()))->SetParent(bar);
    }
    // Owner of the bar and the buttons; bar is a plain pointer that is valid as long as the form
    // lives.
    std::unique_ptr<TForm> form;
    TLayout* bar = nullptr;
    int clicked = -1;
};

TEST(LayoutToolPopup, ASquareOfWholeCellsWithTheStripAbove) {
    if (!Application->Initialized()) Application->Initialize();
    struct Case {
        const char* what;
        int buttons;
        int width, height;
    };
    // Ten cells of 32 x 32 cover 10240, whose root rounded up is 102. Whole cells make that 4 * 32
    // = 128 wide, and the strip adds 24 to the height: 152. Without buttons, 16 wide and 16 + 24 =
    // 40 high remain.
    const Case cases[] = {{"10 buttons of 28 x 28: cells of 32, side 102", 10, 128, 152},
                          {"none: the least area", 0, 16, 40}};
    for (const Case& c : cases) {
        ToolBar tools(c.buttons);
        TLayoutToolPopup popup(nullptr);
        popup.Open(tools.bar);
        // The bar has one child more than this, the button without a click handler.
        EXPECT_EQ(popup.CloneCount(), c.buttons) << c.what;
        EXPECT_EQ(popup.ClientWidth(), c.width) << c.what;
        EXPECT_EQ(popup.ClientHeight(), c.height) << c.what;
        // Without copies there is no third control for the steps below to use.
        if (c.buttons == 0) continue;
        popup.Show();
        MoUiTest::ProcessEvents(20);
        EXPECT_EQ(popup.ClientWidth(), c.width) << c.what << ": as shown";
        TControl* third = popup.FlowLayout1->Controls(2);
        MoUiTest::Click(third);
        EXPECT_EQ(tools.clicked, 2) << "a copy clicks its button";
        EXPECT_TRUE(popup.Visible()) << "the click leaves the pop-up open";
        third->OnMouseEnter(third);
        EXPECT_EQ(popup.Label1->Text(), u"tool C");
        third->OnMouseLeave(third);
        EXPECT_EQ(popup.Label1->Text(), u"");
        // Entered once more so that the picture shows a hint in the strip.
        third->OnMouseEnter(third);
        const UnicodeString folder = UnicodeString(MO_ARTIFACT_DIR) + u"/forms";
        std::filesystem::create_directories(folder.ToUtf8());
        EXPECT_TRUE(MoUiTest::GrabToPng(&popup, folder + u"/LayoutToolPopup.png"));
    }
}

}  // namespace
