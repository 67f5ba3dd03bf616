// "res:" references, escaped line breaks and hints in a label.
#include "app/shell/MoFormTexts.h"

#include "platform/ui/Forms.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "tests/app/foundation/MoTestTexts.h"

#include <gtest/gtest.h>

namespace {

// Checks the shell's text helpers on forms built from inline resource text: string ids resolved to
// their texts, typed line break escapes turned into real ones, and a hint shown while the mouse is
// over a control. The fixture's string texts are constructed before SetUp initialises the
// application, and they last until the test ends. The escape test builds no form, so it runs
// without the fixture.
struct FormTexts : testing::Test {
    void SetUp() override { Application->Initialize(); }
    MoTestTexts texts;  // English
};

}  // namespace

TEST_F(FormTexts, ReferencesResolveThroughTheStringTable) {
    gTextResourceManager->addText(UnicodeString(u"Foo_Add"), u"Add a foo");
    TForm form(nullptr);
    form.LoadResourceText(u"TForm F { Caption = \"res:/ButtonCancel\"\n"
                          u" TLayout Box { TButton Ok { Text = \"res:/ButtonOk\" }\n"
                          u"  TLabel Add { Text = \"res:Add\" } }\n"
                          u" TText Bare { Text = \"res:\" }\n"
                          u" TText Plain { Text = \"Plain text\" } }",
                          u"F");
    // The prefix goes only before ids without a slash: res:Add is looked up as Foo_Add, the entry
    // added above, while res:/ButtonOk is looked up as ButtonOk.
    MoLocalizeTexts(&form, u"Foo_");
    EXPECT_EQ(form.Caption(), u"Cancel");
    struct Case { const char* what; const char16_t* name; const char16_t* want; };
    const Case cases[] = {
        {"absolute id, nested in a layout", u"Ok", u"OK"},
        {"id after the section", u"Add", u"Add a foo"},
        {"res: alone", u"Bare", u"res:"},
        {"no reference", u"Plain", u"Plain text"},
    };
    for (const Case& c : cases) {
        TControl* control = MoUiTest::Find(&form, c.name);
        // A control that is no TTextControl is read as a TText, so a new case has to name a
        // control of one of these two types.
        const UnicodeString text = dynamic_cast<TTextControl*>(control) ? dynamic_cast<TTextControl*>(control)->Text()
                                                                        : dynamic_cast<TText*>(control)->Text();
        EXPECT_EQ(text, UnicodeString(c.want)) << c.what;
    }
}

TEST(MoConvertYenNToNewLine, ReplacesBackslashN) {
    EXPECT_EQ(MoConvertYenNToNewLine(u"a\\nb\\n"), u"a\nb\n");
    // Backslashes do not escape each other: of the two before the n, the first stays and the
    // second joins the n as a line break. One before an x or at the end of the text is kept.
    EXPECT_EQ(MoConvertYenNToNewLine(u"\\\\n\\x\\"), u"\\\n\\x\\");
}

TEST_F(FormTexts, HintFollowsTheMouseIntoAndOutOfEachControl) {
    TForm form(nullptr);
    form.LoadResourceText(u"TForm F { ClientWidth = 300 ClientHeight = 100\n"
                          u" TButton A { Position.X = 10 Position.Y = 10 Width = 80 Height = 30 }\n"
                          u" TButton B { Position.X = 110 Position.Y = 10 Width = 80 Height = 30 }\n"
                          u" TText Hint { Position.X = 10 Position.Y = 60 Width = 280 Height = 20 } }",
                          u"F");
    form.Show();
    auto* hint = MoUiTest::Find<TText>(&form, u"Hint");
    auto* a = MoUiTest::Find(&form, u"A");
    auto* b = MoUiTest::Find(&form, u"B");
    MoSetShowHintOnMouseEnter_(u"Runs the thing", hint, {a, b});
    MoUiTest::MouseMoveTo(&form, TPointF(50, 25));
    EXPECT_EQ(hint->Text(), u"Runs the thing");
    // A covers x 10 to 90 and B 110 to 190, both at y 10 to 40, so this point lies outside both.
    MoUiTest::MouseMoveTo(&form, TPointF(250, 90));
    EXPECT_EQ(hint->Text(), u"");
    MoUiTest::MouseMoveTo(&form, TPointF(150, 25));
    EXPECT_EQ(hint->Text(), u"Runs the thing");
}
