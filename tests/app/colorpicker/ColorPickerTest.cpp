// The colour picker: who is told of changes, typed values, the rows shown
// and the Tab ring, the default buttons, and modal runs inside modal runs.

#include "app/colorpicker/MoPickColor.h"
#include "app/colorpicker/TMoColorPicker.h"
#include "app/widgets/MoNumberBox.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Keys.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "tests/app/shell/GxShellTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using MoUiTest::ShownAt;

// Within a few steps of each channel: the square's gradients round.
bool near(TAlphaColor shown, TAlphaColor wanted) {
    for (int shift : {0, 8, 16})
        if (std::abs(int(shown >> shift & 0xFF) - int(wanted >> shift & 0xFF)) > 4) return false;
    return true;
}

class ColorPicker : public GxShellTest {
public:
    void SetUp() override {
        GxShellTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        picker = new TMoColorPicker(nullptr);
    }
    void TearDown() override {
        delete picker;
        GxShellTest::TearDown();
    }
    // Init with a counting callback.
    void init(bool rateRow, bool alphaRow) {
        picker->Init(rateRow, alphaRow);
        picker->OnColorChange = [this](TObject*) { ++changes; };
    }
    MoNumberBox* edit(TMoColorPicker::Row row) { return picker->rows[row].valueEdit; }
    // Types into the row's value edit as the user does, the old text selected.
    void type(TMoColorPicker::Row row, const UnicodeString& text) {
        picker->Show();
        edit(row)->SetFocus();
        edit(row)->SelectAll();
        MoUiTest::Type(picker, text);
    }
    // A text that reaches the edit otherwise (pasted): the change event the
    // edit raises for it.
    void paste(TMoColorPicker::Row row, const UnicodeString& text) {
        edit(row)->SetText(text);
        picker->rows[row].ValueEditChange(edit(row));
    }
    // Runs the picker modally; `during` acts inside the run, then it closes.
    void run(const std::function<void()>& during) {
        MoUiTest::Later([&] {
            during();
            if (picker->Visible()) picker->Close();
        });
        picker->Open(nullptr, nullptr);
    }

    TMoColorPicker* picker = nullptr;
    int changes = 0;
};

TEST_F(ColorPicker, OnlyTheUsersChangesAreReported) {
    init(true, true);
    picker->SetColor(TAlphaColorRec(0x80102030u));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(edit(TMoColorPicker::RowG)->Value(), 0x20);
    EXPECT_EQ(picker->ColorButtons[15]->Color(), 0x80102030u) << "button 16 shows the opening colour";

    picker->rows[TMoColorPicker::RowR].trackBar->SetValue(200);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(picker->color.Color, 0x80C82030u);
    EXPECT_EQ(edit(TMoColorPicker::RowR)->Value(), 200);

    type(TMoColorPicker::RowB, u"64");
    EXPECT_GE(changes, 2);
    EXPECT_EQ(picker->color.B(), 64);

    const int before = changes;
    picker->ColorButtonClick(picker->ColorButtons[10]);   // 0xFF0000FF
    EXPECT_GT(changes, before);
    EXPECT_EQ(picker->color.Color, 0xFF0000FFu);
    EXPECT_EQ(picker->rate, 255);
}

TEST_F(ColorPicker, TypedValuesAreClampedWithoutAMessage) {
    init(true, true);
    picker->SetColor(TAlphaColorRec(0xFF000000u));
    struct Row {
        const char* what;
        const char16_t* typed;
        int value;
        const char16_t* shown;
    };
    const Row rows[] = {
        {"above the range", u"300", 255, u"255"},
        // Read as 0, which lies in the range: the text is left as it is.
        {"no digits", u"abc", 0, u"abc"},
        {"negative", u"-5", 0, u"0"},
        {"in range", u"77", 77, u"77"},
    };
    // Typed: only digits go in; "300" is clamped as it is typed.
    type(TMoColorPicker::RowR, u"300");
    EXPECT_EQ(picker->color.R(), 255);
    EXPECT_EQ(edit(TMoColorPicker::RowR)->Text(), u"255");
    EXPECT_EQ(edit(TMoColorPicker::RowR)->CaretPosition(), 3);
    picker->Hide();
    for (const Row& row : rows) {
        MoNumberBox* box = edit(TMoColorPicker::RowR);
        paste(TMoColorPicker::RowR, row.typed);
        EXPECT_EQ(picker->color.R(), row.value) << row.what;
        EXPECT_EQ(box->Text(), row.shown) << row.what;
        if (UnicodeString(row.typed) != row.shown) {
            EXPECT_EQ(box->CaretPosition(), box->Text().Length()) << row.what;
        }
    }
    EXPECT_TRUE(presenter.requests().empty());
}

TEST_F(ColorPicker, HiddenRowsShrinkTheWindowAndTheTabRing) {
    struct Row {
        const char* what;
        bool rate, alpha;
        int height;
        float groupY;
    };
    const Row rows[] = {
        {"both shown", true, true, 406, 320},
        {"rate hidden", false, true, 386, 300},
        {"both hidden", false, false, 366, 280},
    };
    for (const Row& row : rows) {
        init(row.rate, row.alpha);
        EXPECT_EQ(picker->ClientHeight(), row.height) << row.what;
        EXPECT_FLOAT_EQ(picker->ColorGroupBox->Position()->Y(), row.groupY) << row.what;
    }
    init(false, false);
    picker->SetColor(TAlphaColorRec(0xFF808080u));
    // A default button sets the rate even with its row hidden.
    picker->ColorButtonClick(picker->ColorButtons[0]);
    EXPECT_EQ(picker->rate, 255);
    std::vector<UnicodeString> visited;
    run([&] {
        edit(TMoColorPicker::RowR)->SetFocus();
        for (int i = 0; i < 3; ++i) {
            MoUiTest::KeyPress(picker, vkTab);
            for (auto row : {TMoColorPicker::RowR, TMoColorPicker::RowG, TMoColorPicker::RowB})
                if (edit(row)->IsFocused()) visited.push_back(picker->rows[row].channel);
        }
        MoUiTest::KeyPress(picker, vkTab, TShiftState() << ssShift);
        for (auto row : {TMoColorPicker::RowR, TMoColorPicker::RowG, TMoColorPicker::RowB})
            if (edit(row)->IsFocused()) visited.push_back(picker->rows[row].channel);
    });
    EXPECT_EQ(visited, (std::vector<UnicodeString>{u"G", u"B", u"R", u"B"}));
}

TEST_F(ColorPicker, EscapeClosesAndAModalRunNestsInAnother) {
    init(false, true);
    picker->SetColor(TAlphaColorRec(0xFF112233u));
    TForm outer(nullptr);
    outer.SetBounds(100, 100, 300, 200);
    bool pickerReturned = false;
    TCommonCustomForm* modalAfter = nullptr;
    MoUiTest::Later([&] {
        MoUiTest::Later([&] {
            picker->rows[TMoColorPicker::RowG].trackBar->SetValue(99);
            MoUiTest::KeyPress(picker, vkEscape);
        });
        picker->Open(&outer, nullptr);
        pickerReturned = true;
        modalAfter = MoGetTopModalForm();
        outer.Close();
    });
    MoShowModal(&outer);
    EXPECT_TRUE(pickerReturned);
    EXPECT_EQ(modalAfter, &outer) << "back in the window it was opened from";
    EXPECT_EQ(picker->color.G(), 99) << "closing keeps the last colour";
    // A caller's caption lasts for its own run; null parameters bring back the plain one.
    MoColorPickerOpenParams params;
    params.alphaCaption = u"Opacity";
    UnicodeString during;
    MoUiTest::Later([&] {
        during = picker->rows[TMoColorPicker::RowA].caption->Text();
        picker->Close();
    });
    picker->Open(nullptr, &params);
    EXPECT_EQ(during, u"Opacity");
    run([] {});
    EXPECT_EQ(picker->rows[TMoColorPicker::RowA].caption->Text(), u"A");
}

// What the program's dialog host forwards to: a colour picked modally, and
// a colour followed live.
TEST_F(ColorPicker, PickColorAnswersWhetherTheColourChanged) {
    MoRgba<unsigned char> colour(10, 20, 30, 255);
    bool alphaShown = true;
    MoUiTest::Later([&] {
        alphaShown = picker->rows[TMoColorPicker::RowA].bar->Visible();
        picker->rows[TMoColorPicker::RowR].trackBar->SetValue(200);
        MoUiTest::KeyPress(picker, vkEscape);
    });
    EXPECT_TRUE(MoPickColor(colour));
    EXPECT_FALSE(alphaShown) << "no A row unless asked for";
    EXPECT_TRUE(colour == MoRgba<unsigned char>(200, 20, 30, 255));

    // Closed as opened (or brought back to the start): nothing to apply.
    MoUiTest::Later([&] {
        picker->rows[TMoColorPicker::RowG].trackBar->SetValue(90);
        picker->rows[TMoColorPicker::RowG].trackBar->SetValue(20);
        picker->Close();
    });
    EXPECT_FALSE(MoPickColor(colour));
    EXPECT_TRUE(colour == MoRgba<unsigned char>(200, 20, 30, 255));

    MoUiTest::Later([&] {
        alphaShown = picker->rows[TMoColorPicker::RowA].bar->Visible();
        picker->rows[TMoColorPicker::RowA].trackBar->SetValue(64);
        picker->Close();
    });
    EXPECT_TRUE(MoPickColor(colour, true));
    EXPECT_TRUE(alphaShown);
    EXPECT_EQ(colour.a, 64);
}

TEST_F(ColorPicker, OpenColorPickerReportsEveryChangeAsItHappens) {
    std::vector<std::uint32_t> seen;
    MoUiTest::Later([&] {
        EXPECT_TRUE(seen.empty()) << "the opening colour is not a change";
        picker->rows[TMoColorPicker::RowB].trackBar->SetValue(100);
        picker->ColorButtonClick(picker->ColorButtons[8]);   // 0xFFFF0000
        picker->Close();
    });
    MoOpenColorPicker(MoRgba<unsigned char>(1, 2, 3, 40), true,
                      [&](const MoRgba<unsigned char>& colour) { seen.push_back(colour.toARGB()); });
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.front(), 0x28010264u);
    EXPECT_EQ(seen.back(), 0xFFFF0000u);
    // Closed: a later colour change of the picker's own is not reported.
    const std::size_t count = seen.size();
    picker->SetColor(TAlphaColorRec(0xFF123456u));
    EXPECT_EQ(seen.size(), count);
}

TEST_F(ColorPicker, WithoutThePickerNothingOpens) {
    delete picker;
    picker = nullptr;
    ASSERT_EQ(gColorPicker, nullptr);
    MoRgba<unsigned char> colour(1, 2, 3, 4);
    EXPECT_FALSE(MoPickColor(colour));
    bool called = false;
    MoOpenColorPicker(colour, true, [&](const MoRgba<unsigned char>&) { called = true; });
    EXPECT_FALSE(called);
}

// What the window shows of a colour: its channels in the rows, the colour
// itself under the square's marker and the hue's bar, the default colours
// in their buttons.
TEST_F(ColorPicker, ReviewPicture) {
    init(true, true);
    picker->rate = 128;
    const TAlphaColor opening = 0xC04C8FD0u;
    picker->SetColor(TAlphaColorRec(opening));
    picker->Show();
    MoUiTest::ProcessEvents(10);
    const std::unique_ptr<TBitmap> shown = MoUiTest::Grab(picker, gxArtifactPath(u"forms/MoColorPicker.png"));

    const struct {
        TMoColorPicker::Row row;
        const char16_t* text;
    } rows[] = {{TMoColorPicker::RowR, u"76"},
                {TMoColorPicker::RowG, u"143"},
                {TMoColorPicker::RowB, u"208"},
                {TMoColorPicker::RowRate, u"128"},
                {TMoColorPicker::RowA, u"192"}};
    for (const auto& r : rows) {
        EXPECT_EQ(edit(r.row)->Text(), r.text) << r.row;
        EXPECT_EQ(picker->rows[r.row].trackBar->Value(), edit(r.row)->Value()) << r.row;
    }
    // The square: white to the hue across, black down; its marker sits at
    // the colour's saturation and value, so the colour shows inside it.
    float hue, saturation, value;
    MoColorToHsv(opening, hue, saturation, value);
    const TColorPanel* panel = picker->colorPanel;
    const float square = panel->Width() - 24;
    const TAlphaColor marked = ShownAt(*shown, panel, TPointF(saturation * square, (1 - value) * panel->Height()));
    EXPECT_TRUE(near(marked, opening)) << std::hex << marked;
    EXPECT_TRUE(near(ShownAt(*shown, panel, TPointF(square - 1, 1)), MoHsvToColor(hue, 1, 1))) << "the pure hue";
    // The hue's bar right of it, marked white at the colour's hue.
    const float bar = square + 12;
    EXPECT_EQ(ShownAt(*shown, panel, TPointF(bar, hue * panel->Height() - 2)) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_NE(ShownAt(*shown, panel, TPointF(bar, hue * panel->Height() + 10)) & 0xFFFFFF, 0xFFFFFFu);
    // The default colours fill their buttons; the last shows the opening colour.
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(ShownAt(*shown, picker->ColorButtons[i]), TMoColorPicker::DefaultColors[i]) << "button " << i + 1;
    EXPECT_EQ(picker->ColorButtons[15]->Color(), opening);
    picker->Hide();
}

} // namespace
