// Every control that takes the focus shows it in the looks of the program's
// style books, checked or not and under the pointer or not.
#include "platform/ui/Bitmap.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StyleBook.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// Checks by pixel comparison that taking the focus changes how a control is drawn. Each row of a
// case table builds one control on a fresh form; the parameterised test grabs the form with the
// focus on a helper button, moves the focus to the control, grabs again and requires a difference.
// It does so with the pointer away and then over the control, and where a row names a point, that
// pixel must also be exactly the focus blue. A separate test needs no form: it asks a small style
// directly which state's colour wins.
constexpr TAlphaColor kFocusBlue = 0xFF4A8FD8;

// The name serves as the test's suffix and the picture's file name, so it must be unique and hold
// only letters, digits and underscores.
struct FocusCase {
    const char* name;
    // The style book of the form ("" for the theme alone).
    const char16_t* book;
    // Runs inside the test, once its form exists; the table itself is built without any form.
    std::function<TControl*(TForm&)> make;
    // A point of the control's local area that the focus paints blue, for
    // the controls whose whole look is the style's.
    std::optional<TPointF> blue;
};

// GoogleTest finds this by overload and prints the name for a case instead of its raw bytes.
void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.name; }

// The form is the control's owner as well as its parent, so callers don't delete the pointer they
// get. The corner is fixed at (20, 20), which the test relies on to keep the control clear of its
// helper button.
template <class T>
T* placed(TForm& form, float w, float h) {
    auto* control = new T(&form);
    control->SetParent(&form);
    control->SetBounds(20, 20, w, h);
    return control;
}

template <class T>
std::function<TControl*(TForm&)> box(bool checked, const char16_t* style = u"") {
    // Captures by value because the call comes long after box has returned. Of the style only the
    // pointer is copied, so it must point to text that lasts, such as a literal.
    return [=](TForm& form) {
        auto* control = placed<T>(form, 300, 19);
        control->SetText(u"Send usage statistics");
        control->SetIsChecked(checked);
        control->SetStyleLookup(style);
        return control;
    };
}

// What the form shows of the control and a few pixels round it.
std::vector<TAlphaColor> shown(TForm& form, TControl* control) {
    const std::unique_ptr<TBitmap> picture = MoUiTest::Grab(&form);
    const TRectF r = control->AbsoluteRect();
    std::vector<TAlphaColor> pixels;
    // The edges are rounded outwards, widened by two pixels and cut to the picture. A 300 x 19 box
    // at (20, 20) gives rows 18 to 40 and columns 18 to 321.
    for (int y = std::max(0, int(r.Top) - 2); y < std::min(picture->Height(), int(std::ceil(r.Bottom)) + 2); ++y)
        for (int x = std::max(0, int(r.Left) - 2); x < std::min(picture->Width(), int(std::ceil(r.Right)) + 2); ++x)
            pixels.push_back(picture->Pixel(x, y));
    return pixels;
}

class FocusLook : public testing::TestWithParam<FocusCase> {};

TEST_P(FocusLook, TheFocusedControlLooksOtherThanTheUnfocused) {
    const FocusCase& c = GetParam();
    TForm form(nullptr);
    form.SetClientWidth(400);
    form.SetClientHeight(260);
    // Declared after the form, so it is destroyed first, while its owner still exists.
    TStyleBook book(&form);
    if (*c.book) {
        book.SetResourceName(c.book);
        form.SetStyleBook(&book);
    }
    auto* other = placed<TButton>(form, 80, 22);
    // Moved to x 300..380, y 220..242, below the area compared for any case (the tallest control
    // ends at 170), so this button's own loss of focus cannot pass for a change in the control.
    other->SetBounds(300, 220, 80, 22);
    TControl* control = c.make(form);
    form.Show();
    for (const bool pointerOver : {false, true}) {
        SCOPED_TRACE(pointerOver ? "under the pointer" : "away from the pointer");
        // Needed in the second pass too, as the first one leaves the control focused.
        other->SetFocus();
        if (pointerOver)
            MoUiTest::MouseMove(control, {4, 4});
        else
            MoUiTest::MouseMoveTo(&form, {395, 5});
        MoUiTest::ProcessEvents(10);
        // Hover has to be settled before the first grab, or a change of hover could be taken for
        // the focus.
        ASSERT_EQ(control->IsMouseOver(), pointerOver);
        const std::vector<TAlphaColor> unfocused = shown(form, control);
        control->SetFocus();
        MoUiTest::ProcessEvents(10);
        // Without this a control that refused the focus would be reported as one that fails to
        // show it.
        ASSERT_TRUE(control->IsFocused());
        const std::vector<TAlphaColor> focused = shown(form, control);
        // Compared outside the macro, so a failure doesn't list pixel values.
        EXPECT_TRUE(focused != unfocused) << "the focus shows";
        // Rows without a point rest on the difference alone. The match is exact, so a point must
        // lie where the blue is not blended.
        if (c.blue) {
            const std::unique_ptr<TBitmap> picture = MoUiTest::Grab(&form);
            EXPECT_EQ(MoUiTest::ShownAt(*picture, control, *c.blue), kFocusBlue) << "in the focus blue";
        }
    }
    // The loop ends with the control focused and under the pointer, and that is the state the
    // picture keeps.
    const std::string name = c.name;
    MoUiTest::GrabToPng(&form, UnicodeString(MO_ARTIFACT_DIR) + u"/forms/focus/" + UnicodeString(name.c_str()) +
                                   u".png");
}

// The top edge of a check or radio box's frame, over its mark.
constexpr TPointF kOverTheMark{8, 0.5f};

// A y of 0.5 is the middle of the control's topmost pixel row, where the frame runs.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, FocusLook,
    testing::Values(
        FocusCase{"check_box", u"", box<TCheckBox>(false), kOverTheMark},
        FocusCase{"checked_check_box", u"", box<TCheckBox>(true), kOverTheMark},
        FocusCase{"dialog_check_box", u"Dialogs", box<TCheckBox>(false, u"MoCheckBoxStyle"), kOverTheMark},
        FocusCase{"checked_dialog_check_box", u"Dialogs", box<TCheckBox>(true, u"MoCheckBoxStyle"), kOverTheMark},
        FocusCase{"radio_button", u"", box<TRadioButton>(false), kOverTheMark},
        FocusCase{"checked_radio_button", u"", box<TRadioButton>(true), kOverTheMark},
        FocusCase{"dialog_radio_button", u"Dialogs", box<TRadioButton>(false, u"MoRadioButtonStyle"), kOverTheMark},
        FocusCase{"checked_dialog_radio_button", u"Dialogs", box<TRadioButton>(true, u"MoRadioButtonStyle"),
                  kOverTheMark},
        FocusCase{"edit", u"", [](TForm& f) { return placed<TEdit>(f, 120, 22); }, TPointF{60, 0.5f}},
        FocusCase{"dialog_edit", u"Dialogs",
                  [](TForm& f) {
                      auto* e = placed<TEdit>(f, 120, 22);
                      e->SetStyleLookup(u"MoEditStyle");
                      return e;
                  },
                  TPointF{60, 0.5f}},
        FocusCase{"spin_box", u"", [](TForm& f) { return placed<TSpinBox>(f, 80, 22); }, TPointF{20, 0.5f}},
        FocusCase{"memo", u"", [](TForm& f) { return placed<TMemo>(f, 160, 60); }, TPointF{60, 0.5f}},
        FocusCase{"button", u"", [](TForm& f) { return placed<TButton>(f, 80, 22); }, TPointF{40, 0.5f}},
        FocusCase{"popup_box", u"",
                  [](TForm& f) {
                      auto* p = placed<TPopupBox>(f, 120, 22);
                      p->Items()->Add(u"Next to active part");
                      // Index 0 is the item just added, so the order matters.
                      p->SetItemIndex(0);
                      return p;
                  },
                  TPointF{40, 0.5f}},
        FocusCase{"combo_box", u"", [](TForm& f) { return placed<TComboBox>(f, 120, 22); }, TPointF{40, 0.5f}},
        FocusCase{"color_button", u"", [](TForm& f) { return placed<TColorButton>(f, 40, 22); }, TPointF{20, 0.5f}},
        FocusCase{"list_box", u"",
                  [](TForm& f) {
                      auto* l = placed<TListBox>(f, 160, 80);
                      l->Items()->Add(u"walk");
                      return l;
                  },
                  std::nullopt},
        FocusCase{"tree_view", u"", [](TForm& f) { return placed<TTreeView>(f, 160, 80); }, std::nullopt},
        FocusCase{"grid", u"",
                  [](TForm& f) {
                      auto* g = placed<TGrid>(f, 160, 80);
                      auto* column = new TStringColumn(&f);
                      column->SetParent(g);
                      // Answers the same text for any column and row, and is in place before the
                      // rows are added.
                      g->OnGetValue = [](TObject*, int, int, TValue& value) { value = TValue(u"cellmaps/arm.moce"); };
                      g->SetRowCount(2);
                      return g;
                  },
                  TPointF{60, 0.5f}},
        FocusCase{"track_bar", u"", [](TForm& f) { return placed<TTrackBar>(f, 160, 20); }, TPointF{4, 0.5f}},
        FocusCase{"color_panel", u"", [](TForm& f) { return placed<TColorPanel>(f, 180, 150); }, std::nullopt},
        FocusCase{"expander", u"",
                  [](TForm& f) {
                      auto* e = placed<TExpander>(f, 200, 120);
                      e->SetText(u"Common");
                      // Allowed explicitly, since the test asserts that the control really takes
                      // the focus.
                      e->SetCanFocus(true);
                      return e;
                  },
                  std::nullopt},
        FocusCase{"tab_control", u"",
                  [](TForm& f) {
                      auto* t = placed<TTabControl>(f, 200, 120);
                      t->Add(u"Update");
                      t->Add(u"News");
                      t->SetCanFocus(true);
                      return t;
                  },
                  std::nullopt}),
    [](const testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

// A state's value above the others: a press before the focus, the focus
// before a check mark and the pointer.
TEST(FocusLookStyles, TheFocusRanksAboveTheCheckAndThePointer) {
    TStyleBook book(nullptr);
    // The colours differ only in the last digit, which tells whose value was picked: 4 is Focused,
    // 5 is Pressed.
    book.LoadFromText(u"Style s { Stroke = #FF000001  Hover.Stroke = #FF000002  Checked.Stroke = #FF000003\n"
                      u"          Focused.Stroke = #FF000004  Pressed.Stroke = #FF000005 }",
                      u"test");
    // A reference into the book, so the book must outlive it.
    const TStyleEntry& s = *book.Find(u"s");
    const struct {
        int states;
        TAlphaColor stroke;
    } rows[] = {
        {msHover | msFocused, 0xFF000004},
        {msChecked | msFocused, 0xFF000004},
        {msChecked | msHover, 0xFF000003},
        {msPressed | msFocused, 0xFF000005},
        {msNormal, 0xFF000001},
    };
    // No expected colour is 0, so the 0 passed last can't satisfy a row.
    for (const auto& row : rows)
        EXPECT_EQ(MoStyleColor(s, u"Stroke", row.states, 0), row.stroke) << row.states;
}

}  // namespace
