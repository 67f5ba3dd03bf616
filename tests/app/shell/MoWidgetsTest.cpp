// The weight brush and the tag list combo box; and a gallery of the
// program's own widgets for a reviewer.
#include "app/backup/MoProgressBar.h"
#include "app/foundation/MoRecordingShellHost.h"
#include "app/widgets/MoNumberBox.h"
#include "app/widgets/MoNumberEdit.h"
#include "app/widgets/MoTagListComboBox.h"
#include "app/widgets/MoTextSlider.h"
#include "app/shell/TMoBrushImageBrush.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Platform.h"
#include "platform/ui/QtInput.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "tests/app/shell/GxShellTestSupport.h"

#include <algorithm>

namespace {

using MoUiTest::ShownAt;

// An offset of 1 is the centre and 0 the rim. The expected values follow the power times the
// lesser of 1 and offset / (1 - hardness): hardness 0.25 at offset 0.375 gives 0.375 / 0.75 = 0.5.
TEST(MoWeightBrush, StrengthFallsOffFromTheCentreToTheRim) {
    // One level of an 8-bit channel, also the tolerance of the comparisons below: half power may
    // come out as 0.5 or as 127 / 255 = 0.498.
    constexpr float step = 1.0f / 255;
    struct Case {
        const char* what;
        float hardness, power, offset, strength;
    } cases[] = {
        {"hardness 0, power 1: full at the centre", 0, 1, 1, 1},
        {"hardness 0, power 1: half way", 0, 1, 0.5f, 0.5f},
        {"hardness 0, power 1: nothing at the rim", 0, 1, 0, 0},
        {"hardness 1, power 0.5: 127 everywhere", 1, 0.5f, 0, 127 * step},
        {"hardness 1, power 0.5: the centre too", 1, 0.5f, 1, 127 * step},
        {"hardness 0.25: full out to 0.75", 0.25f, 1, 0.75f, 1},
        {"hardness 0.25: half of that at 0.375", 0.25f, 1, 0.375f, 0.5f},
        {"power 0: nothing anywhere", 0.5f, 0, 0.9f, 0},
    };
    // A brush of its own for each case keeps the settings of one from reaching the next.
    for (const Case& c : cases) {
        TMoBrushImageBrush brush;
        brush.SetHardness(c.hardness);
        brush.SetPower(c.power);
        EXPECT_NEAR(brush.GetInterpolatePower(c.offset), c.strength, step) << c.what;
    }
    // An unset brush has to act like hardness 0.5 and power 1: full from offset 0.5 inwards, and
    // 0.25 / 0.5 = 0.5 half way down the slope.
    TMoBrushImageBrush fresh;
    EXPECT_EQ(fresh.GetInterpolatePower(0.5f), 1.0f);
    EXPECT_EQ(fresh.GetInterpolatePower(0.8f), 1.0f);
    EXPECT_NEAR(fresh.GetInterpolatePower(0.25f), 0.5f, step);
    // The order of the two settings does not matter at the rim.
    TMoBrushImageBrush hard;
    // The loop above sets the hardness first; here the power comes first. Offset 0 with hardness 1
    // is the edge case, as the slope then has no width at all.
    hard.SetPower(0.5f);
    hard.SetHardness(1);
    EXPECT_NEAR(hard.GetInterpolatePower(0), 127 * step, step);
}

// With hardness 0 the alpha falls evenly from the centre. The pixel at (32, 1) is about 31 of 32
// radii out, which leaves some 8 of 255, well below the limit of 40. The corner is about 45 pixels
// out, beyond the radius, and has to be exactly 0.
TEST(MoWeightBrush, ThePreviewIsOpaqueInTheMiddleAndClearAtTheRim) {
    Application->Initialize();
    TForm form(nullptr);
    TImage image(&form);
    // The bitmap gets its size before the brush paints into it, as in the gallery below.
    image.Bitmap()->SetSize(64, 64);
    TMoBrushImageBrush brush;
    brush.SetHardness(0);
    brush.PaintTo(&image);
    EXPECT_GT(image.Bitmap()->Pixel(32, 32) >> 24, 200u);
    EXPECT_LT(image.Bitmap()->Pixel(32, 1) >> 24, 40u);
    EXPECT_EQ(image.Bitmap()->Pixel(0, 0) >> 24, 0u) << "outside the circle";
}

// The colour is written as 0xAARRGGBB.
MoTag tag(const char16_t* name, std::uint32_t argb) {
    MoTag t;
    t.name = name;
    t.color.fromARGB(argb);
    return t;
}

// The form's picture with its drop-down, a window of its own, drawn where
// it shows, written to the path for review.
void saveWithDropDown(TCommonCustomForm* form, const TBitmap& formPicture, TCommonCustomForm* dropDown,
                      const TBitmap& dropDownPicture, const UnicodeString& path) {
    // The result keeps the size of the form's picture, so whatever part of the drop-down hangs
    // over its edge is cut off.
    TBitmap composed(formPicture.Width(), formPicture.Height());
    composed.Assign(&formPicture);
    // Both client origins are taken to screen coordinates, and their difference is the place
    // inside the form's picture. A drop-down at (340, 380) over a form at (200, 100) is drawn at
    // (140, 280).
    const TPointF at = dropDown->ClientToScreen({0, 0}) - form->ClientToScreen({0, 0});
    TCanvas* canvas = MoBitmapCanvas(composed);
    canvas->BeginScene();
    canvas->DrawBitmap(&dropDownPicture, dropDownPicture.BoundsF(),
                       TRectF(at.X, at.Y, at.X + dropDownPicture.Width(), at.Y + dropDownPicture.Height()), 1, false);
    canvas->EndScene();
    MoBitmapFiles::SaveToFile(composed, path);
}

// The picture is for the eye; the checks after it read texts and single pixels back from the same
// two grabs, so what is checked is what was saved.
TEST(MoWidgetsGallery, PictureOfTheProgramsOwnWidgets) {
    Application->Initialize();
    GxTestTexts texts;
    MoRecordingShellHost host;
    TForm form(nullptr);
    form.SetBounds(0, 0, 560, 420);
    auto place = [&form](TControl* control, float x, float y, float w, float h) {
        control->SetBounds(x, y, w, h);
        form.AddObject(control);
    };
    // The label is returned because the text slider below works on one; the other rows ignore it.
    auto label = [&](const char16_t* text, float y) {
        auto* t = new TText(&form);
        t->SetText(text);
        t->SetColor(0xFFE0E0E0);
        t->SetHorzTextAlign(TTextAlign::Leading);
        place(t, 10, y, 120, 24);
        return t;
    };
    label(u"Number input", 10);
    auto* edit = new TEdit(&form);
    place(edit, 140, 10, 120, 24);
    float interval = 12.5f;
    // The edit is tied to the local interval by its address. The text expected later, "12.50", is
    // that value with two decimals.
    MoSetTEditAsNumberInput(edit, MoNumberEditInfo(true, 0, 999, 0, 2, 0.5), &interval);
    label(u"Number box", 44);
    auto* designed = new TNumberBox(&form);
    place(designed, 140, 44, 120, 24);
    designed->SetValueType(TNumValueType::Float);
    designed->SetDecimalDigits(2);
    // The value type and digits are set on the designed box before it is replaced. From here on
    // the test works with the returned box and no longer with the designed one.
    MoNumberBox* box = MoReplaceTNumberBoxToMoNumberBox(designed, true, nullptr, 0.1f);
    box->SetValue(3.25);
    label(u"Spin box", 78);
    auto* designedSpin = new TSpinBox(&form);
    place(designedSpin, 140, 78, 120, 24);
    MoReplaceTSpinBoxToMoSpinBox(designedSpin, true, nullptr)->SetValue(42);
    TText* sliderLabel = label(u"\u2194 Brush size", 112);
    auto* sizeBox = new TNumberBox(&form);
    place(sizeBox, 140, 112, 120, 24);
    // Declared after the form, the slider is destroyed before it, while the label and the number
    // box still exist.
    MoTextSlider slider(sliderLabel, sizeBox);
    slider.SetEnable(true);
    sizeBox->SetValue(24);
    label(u"Weight brushes", 150);
    // Pairs of hardness and power. The brush numbers in brushPoints further down are indices into
    // this table, so the two have to change together.
    const float brushes[][2] = {{0, 1}, {0.5f, 1}, {1, 1}, {0, 0.5f}, {1, 0.5f}};
    TImage* brushImages[5];
    for (int i = 0; i < 5; ++i) {
        // The dark back has the same bounds as the image and is added first, so it lies underneath
        // and a weaker brush shows as a darker grey.
        auto* back = new TRectangle(&form);
        back->Fill()->SetColor(0xFF202020);
        back->Stroke()->SetKind(TBrushKind::None);
        place(back, 140 + i * 56, 146, 48, 48);
        auto* image = new TImage(&form);
        image->Bitmap()->SetSize(48, 48);
        place(image, 140 + i * 56, 146, 48, 48);
        brushImages[i] = image;
        TMoBrushImageBrush brush;
        brush.SetHardness(brushes[i][0]);
        brush.SetPower(brushes[i][1]);
        brush.PaintTo(image);
    }
    label(u"Progress", 210);
    auto* layout = new TLayout(&form);
    place(layout, 140, 206, 260, 36);
    auto* progress = new TProgressBar(&form);
    progress->SetAlign(TAlignLayout::Bottom);
    progress->SetHeight(8);
    layout->AddObject(progress);
    auto* progressText = new TText(&form);
    progressText->SetAlign(TAlignLayout::Client);
    progressText->SetColor(0xFFFFFFFF);
    progressText->SetHorzTextAlign(TTextAlign::Leading);
    layout->AddObject(progressText);
    // The shared progress bar works on the controls given here, so this comes before the range,
    // position and text are set. It is destroyed at the end of the test, before the form goes.
    MoProgressBar::instance()->init(layout, progress, progressText);
    MoProgressBar::instance()->setRange(0, 4);
    MoProgressBar::instance()->update(3);
    MoProgressBar::instance()->setText(u"Automatic backup: hero.moae");
    label(u"Tags", 256);
    auto* combo = new TComboBox(&form);
    place(combo, 140, 256, 160, 24);
    MoTagListInterface* tags = MoApplyComboBoxAsTagList(combo, nullptr);
    tags->setTagList({tag(u"Body", 0xFFFF756E), tag(u"Face", 0xFFE3DB5E), tag(u"Arms", 0xFF95DE7D),
                      tag(u"Effects", 0xFF89BDF8)},
                     true);
    // Indices start at 0, so this chooses "Arms"; the loop over the list expects the mark on that
    // row alone.
    tags->selectIndex(2);
    form.Show();
    // Events are handled once after the form is shown and again after the popup, so that both
    // windows are laid out and painted before they are grabbed.
    MoUiTest::ProcessEvents();
    tags->popup();
    MoUiTest::ProcessEvents();
    // The list's root is the drop-down's own window, which a grab of the form does not contain.
    TCommonCustomForm* dropDown = combo->ListBox()->Root();
    ASSERT_NE(dropDown, nullptr);
    const std::unique_ptr<TBitmap> shown = MoUiTest::Grab(&form), listed = MoUiTest::Grab(dropDown);
    // Saved ahead of the expectations, so the picture is there to look at even when one of them
    // fails.
    saveWithDropDown(&form, *shown, dropDown, *listed, gxArtifactPath(u"forms/WidgetsGallery.png"));
    EXPECT_EQ(edit->Text(), u"12.50");
    EXPECT_EQ(box->Text(), u"3.25");
    EXPECT_EQ(sizeBox->Text(), u"24");
    EXPECT_EQ(progressText->Text(), u"Automatic backup: hero.moae");
    // Three steps of four: the bar filled to three quarters.
    const auto accent = [](TAlphaColorRec c) { return c.B() > c.R() + 0x60; };
    // A pixel counts as accent when its blue exceeds its red by more than 0x60. The fill should
    // end at 0.75 of the width, and the probes at 0.7 and 0.8 lie on either side of that.
    const float bar = progress->Width(), middle = progress->Height() / 2;
    EXPECT_TRUE(accent(ShownAt(*shown, progress, TPointF(bar * 0.7f, middle))));
    EXPECT_FALSE(accent(ShownAt(*shown, progress, TPointF(bar * 0.8f, middle))));
    // The brushes' strength, white over their dark backs: full, about half
    // or little, at a distance from the centre (a share of the radius).
    enum Shade { full, half, little };
    const struct {
        int brush;
        float distance;
        Shade shade;
    } brushPoints[] = {
        {0, 0, full},   {0, 0.8f, little}, {1, 0.3f, full}, {1, 0.95f, little}, {2, 0, full},
        {2, 0.8f, full}, {3, 0, half},     {3, 0.8f, little}, {4, 0, half},     {4, 0.8f, half},
    };
    for (const auto& p : brushPoints) {
        const TControl* image = brushImages[p.brush];
        const float radius = image->Width() / 2;
        // White over a neutral back has equal channels, so blue alone gives the grey. Half
        // strength over 0x20 is about 32 + 0.5 * 223 = 143 or 0x8F, inside the half band. Brush 1
        // at 0.8 has strength 0.2, which gives about 77 or 0x4D and counts as little.
        const int grey = TAlphaColorRec(ShownAt(*shown, image, TPointF(radius + p.distance * radius, radius))).B();
        const bool ok = p.shade == full ? grey > 0xE0 : p.shade == half ? grey > 0x70 && grey < 0xA0 : grey < 0x60;
        EXPECT_TRUE(ok) << "brush " << p.brush + 1 << " at " << p.distance << ": " << grey;
    }
    // The drop-down lists the tags on their colours, the chosen one marked.
    const struct {
        const char16_t* text;
        TAlphaColor colour;
    } listedTags[] = {{u"Body", 0xFFFF756E}, {u"Face", 0xFFE3DB5E}, {u"Arms", 0xFF95DE7D}, {u"Effects", 0xFF89BDF8}};
    TCustomListBox* list = combo->ListBox();
    EXPECT_EQ(list->Count(), 5) << "the tags and no tag";
    // A wrong count above does not end the test, so the loop is held to the rows that exist.
    for (int i = 0; i < std::min(4, list->Count()); ++i) {
        TListBoxItem* item = list->ListItems(i);
        EXPECT_EQ(item->Text(), listedTags[i].text);
        const TControl* chip = dynamic_cast<TControl*>(item->FindChild(u"bg"));
        EXPECT_EQ(ShownAt(*listed, chip, TPointF(6, 3)), listedTags[i].colour) << item->Text().ToUtf8();
        // The probe sits near the row's right end, away from the tag's colour. "Effects" would
        // itself pass as accent, since 0xF8 - 0x89 is 0x6F, and its row is expected not to.
        EXPECT_EQ(accent(ShownAt(*listed, item, TPointF(item->Width() - 10, item->Height() / 2))), i == 2)
            << item->Text().ToUtf8();
    }
    if (list->Count() == 5) {
        EXPECT_EQ(list->ListItems(4)->Text(), u"(No Tags)");
    }
    // The drop-down, the progress bar and the number input are released while the form and its
    // controls are still alive.
    combo->CloseDropDown();
    MoProgressBar::destroy();
    MoResetTEditAsNumberInput(edit);
}

}  // namespace
