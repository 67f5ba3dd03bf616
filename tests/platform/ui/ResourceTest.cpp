// Form resources: the parser's grammar, binding of fields and handlers,
// and the errors a broken resource gives; the style book; the native
// dialog host form and the system font service built on them.
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MoSystemFontService.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StyleBook.h"
#include "platform/ui/TOSXFolderDlgBase.h"
#include "platform/ui/UiTest.h"
#include "tests/platform/rtl/MoTestFolder.h"
#include "tests/platform/rtl/MoTestHostileFiles.h"
#include "tests/platform/rtl/MoUserLocale.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Loads form resources and style books from short texts, checks what they build or which error
// they raise, then runs the folder dialog's host form and the system font service. The form's
// constructor registers names for two fields and two handlers, and LoadResourceText resolves the
// text's names against them, so a click or a key press ends in a counter. The broken texts are
// loaded into the same form. The folder dialog tests hand the host a routine and let ShowModal
// drive it, the last with this form as the window behind. The font tests change a choice that
// static calls set and read.
class TSmallForm : public TForm {
public:
    // Both pointers stay null until a text that names them is loaded, so a test asserts them
    // before use.
    TButton* OkButton = nullptr;
    TLabel* Caption1 = nullptr;
    int clicks = 0, keys = 0;
    explicit TSmallForm(TComponent* owner) : TForm(owner) {
        // The bindings must stand before any text is loaded. The pointer's type counts as well: a
        // TLabel named OkButton is an error, as the FieldOfOtherClass case shows.
        BindField(u"OkButton", OkButton);
        BindField(u"Caption1", Caption1);
        BindHandler(u"OkButtonClick", &TSmallForm::OkButtonClick);
        BindHandler(u"FormKeyDown", &TSmallForm::FormKeyDown);
    }
    void OkButtonClick(TObject*) { ++clicks; }
    void FormKeyDown(TObject*, Word&, char16_t&, TShiftState) { ++keys; }
};

const char16_t* kSmall = uR"(// comment
TForm Small {
    Caption = "Small \"form\"\n"
    ClientWidth = 200  ClientHeight = 100
    Fill.Color = #FF202020
    OnKeyDown = FormKeyDown
    TLabel Caption1 { Position = (4 4)  Text = "\u3042"  FontColor = White }
    TButton OkButton {
        Align = Bottom
        Margins = (5 0 5 5)
        Height = 24
        Text = "OK"
        ModalResult = mrOk
        OnClick = OkButtonClick
    }
})";

TEST(FormResource, BindsFieldsHandlersAndProperties) {
    TSmallForm form(nullptr);
    form.LoadResourceText(kSmall, u"Small");
    EXPECT_EQ(form.Name(), u"Small");
    EXPECT_EQ(form.Caption(), u"Small \"form\"\n");
    EXPECT_EQ(form.Fill()->Color(), 0xFF202020u);
    ASSERT_NE(form.OkButton, nullptr);
    ASSERT_NE(form.Caption1, nullptr);
    EXPECT_EQ(form.Caption1->Text(), u"\u3042");
    EXPECT_EQ(form.Caption1->EffectiveFontColor(), TAlphaColors::White);
    // The button lies at the bottom of a client area of 200 by 100: left 0 + 5, right 200 - 5 =
    // 195, bottom 100 - 5 = 95, and top 95 - 24 = 71.
    EXPECT_EQ(form.OkButton->BoundsRect(), TRectF(5, 71, 195, 95));
    EXPECT_EQ(form.OkButton->ModalResult(), mrOk);
    MoUiTest::Click(form.OkButton);
    EXPECT_EQ(form.clicks, 1);
    MoUiTest::KeyPress(&form, vkA);
    EXPECT_EQ(form.keys, 1);
}

// One faulty text and a piece of the error it must raise. Only a piece is compared, so a case
// includes the line number just where it matters.
struct BrokenCase {
    const char* name;
    const char16_t* text;
    const char* message;  // part of the error text
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BrokenCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenResource : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenResource, RaisesAParserErrorNamingTheLine) {
    TSmallForm form(nullptr);
    try {
        form.LoadResourceText(GetParam().text, u"Broken");
        // FAIL records the failure and returns from the test; it is not caught below. An exception
        // of another type passes the handler too and fails the test.
        FAIL() << "no error";
    } catch (const EParserError& e) {
        EXPECT_NE(e.Message().ToUtf8().find(GetParam().message), std::string::npos) << e.Message();
        // The message starts its place with the name given to LoadResourceText and the line in
        // brackets: for UnknownClass, TGizmo follows one line break, which gives "Broken(2):
        // unknown class TGizmo".
        EXPECT_NE(e.Message().ToUtf8().find("Broken("), std::string::npos) << e.Message();
    }
}

// The numbers cover each way to miss an int: 3e9 lies above 2147483647, -1e300 far below the
// range, and 2.5 has a fraction. The case names become test names, so they must be unique and hold
// no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenResource,
    testing::Values(
        BrokenCase{"UnknownClass", u"TForm F {\n TGizmo G { }\n}", "(2): unknown class TGizmo"},
        BrokenCase{"UnknownProperty", u"TForm F {\n TButton B {\n Colour = #FF000000 }\n}", "(3): unknown property Colour"},
        BrokenCase{"WrongValueKind", u"TForm F { ClientWidth = \"wide\" }", "expected a whole number"},
        BrokenCase{"WholeNumberPastTheIntRange", u"TForm F { ClientWidth = 3e9 }", "expected a whole number"},
        BrokenCase{"WholeNumberBelowTheIntRange", u"TForm F { ClientWidth = -1e300 }", "expected a whole number"},
        BrokenCase{"FractionForAWholeNumber", u"TForm F { ClientWidth = 2.5 }", "expected a whole number"},
        BrokenCase{"BadEnum", u"TForm F { TButton B { Align = Middle } }", "expected one of None"},
        BrokenCase{"UnknownHandler", u"TForm F { OnShow = Missing }", "no handler Missing"},
        BrokenCase{"HandlerOfOtherKind", u"TForm F { OnShow = FormKeyDown }", "does not fit OnShow"},
        BrokenCase{"FieldOfOtherClass", u"TForm F { TLabel OkButton { } }", "field OkButton is not a TLabel"},
        BrokenCase{"DuplicateName", u"TForm F { TLabel A { } TLabel A { } }", "named A exists already"},
        BrokenCase{"MissingBrace", u"TForm F {\n TLabel A {\n", "missing '}'"},
        BrokenCase{"BadColour", u"TForm F { Fill.Color = #12345 }", "6 or 8 hexadecimal digits"},
        BrokenCase{"TwoForms", u"TForm F { } TForm G { }", "exactly one form"}),
    [](const auto& info) { return std::string(info.param.name); });

// The user-interface library takes the user's locale: a resource's "0.1"
// is still one tenth where the locale writes a decimal comma.
TEST(FormResource, NumbersReadWithAPointUnderACommaLocale) {
    for (const char* name : kMoCommaLocales) {
        MoUserLocale locale(name);
        ASSERT_TRUE(locale.ok());
        TSmallForm form(nullptr);
        form.LoadResourceText(u"TForm F { TLabel Caption1 { Opacity = 0.1  Position = (-2.25 1e1)  Width = 7.5 } }",
                              u"Decimals");
        ASSERT_NE(form.Caption1, nullptr);
        // Exact comparison works here: 0.1 must give the float nearest to it, while -2.25, 10 and
        // 7.5 have exact float values. A reader that stopped at the point would give 0, -2 and 7.
        EXPECT_EQ(form.Caption1->Opacity(), 0.1f) << name;
        EXPECT_EQ(form.Caption1->Position()->X(), -2.25f) << name;
        EXPECT_EQ(form.Caption1->Position()->Y(), 10.0f) << name;
        EXPECT_EQ(form.Caption1->Width(), 7.5f) << name;
    }
}

TEST(FormResource, MissingResourceRaisesResNotFound) {
    TForm form(nullptr);
    EXPECT_THROW(form.LoadResource(u"NoSuchForm"), EResNotFound);
}

TEST(StyleBook, EntriesInheritFromTheirBaseAndStatesOverride) {
    TStyleBook book(nullptr);
    book.LoadFromText(u"Style base { Fill = #FF111111  Radius = 3 }\n"
                      u"Style derived : base { Fill = #FF222222  Hover.Fill = #FF333333 }",
                      u"test");
    // The entry is declared as "derived", so finding it by this spelling shows that case does not
    // matter in style names.
    const TStyleEntry* d = book.Find(u"DERIVED");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Color(u"Fill", 0), 0xFF222222u);
    // Radius is written only in the base entry; the 0 is the fallback that would come back if
    // inheritance failed.
    EXPECT_EQ(d->Float(u"Radius", 0), 3);
    EXPECT_EQ(MoStyleColor(*d, u"Fill", msHover, 0), 0xFF333333u);
    // No Pressed.Fill is given, so the state falls back to the entry's own Fill, not to the base's
    // 0xFF111111.
    EXPECT_EQ(MoStyleColor(*d, u"Fill", msPressed, 0), 0xFF222222u);
    EXPECT_THROW(book.LoadFromText(u"Style a : missing { }", u"test"), EParserError);
    // Two entries that name each other as base must end in an error, not in an endless walk up the
    // chain.
    EXPECT_THROW(book.LoadFromText(u"Style a : b { } Style b : a { }", u"test"), EParserError);
}

// A pipe, a folder, a device or a socket named as a style file is refused
// at once, as a file that cannot be opened; a link to one loads it.
TEST(StyleBook, AFileThatIsNoRegularFileIsRefusedAtOnce) {
    MoTestFolder folder;
    const MoHostileFiles files(folder.folder(), ".style", "Style linked { Radius = 4 }");
    for (const MoHostileEntry& entry : files.entries()) {
        TStyleBook book(nullptr);
        // Stays empty unless the load raises EFOpenError, so an entry that should be refused but
        // loads fails the comparison below.
        std::string refusal;
        EXPECT_TRUE(files.returnsWithoutWaiting([&] {
            try {
                book.LoadFromFile(UnicodeString(entry.path));
            } catch (const EFOpenError& e) {
                refusal = e.Message().ToUtf8();
            }
        })) << entry.what << " held the reader";
        // Zero marks an entry that must load, and its style is then in the book. Any other value
        // asks for the exact message with the entry's path.
        if (entry.refusal == 0) {
            EXPECT_NE(book.Find(u"linked"), nullptr) << entry.what;
        } else {
            EXPECT_EQ(refusal, "Cannot open the style file " + entry.path) << entry.what;
        }
    }
}

TEST(StyleBook, TheThemeHasTheWindowFillAndTheNamedStyles) {
    TStyleBook* theme = MoThemeStyleBook();
    ASSERT_NE(theme->Find(u"backgroundstyle"), nullptr);
    EXPECT_EQ(theme->Find(u"backgroundstyle")->Color(u"Fill", 0), 0xFF353535u);
    for (const char16_t* name : {u"MoEditStyle", u"MoNormalButtonStyle", u"MoMainToolBarButtonStyle",
                                 u"MainWndBackPanelStyle", u"tagfilter_combopopupstyle"})
        EXPECT_NE(theme->Find(name), nullptr) << UnicodeString(name);
}

bool chooseFolder(TOSXFolderDlgBase*, const UnicodeString& title, const UnicodeString& folder, UnicodeString& result) {
    // Joins both arguments, so "/start/Pick" comes out only if the host passes its start folder
    // and its title in the right places.
    result = folder + u"/" + title;
    return true;
}

bool refuse(TOSXFolderDlgBase*, const UnicodeString&, const UnicodeString&, UnicodeString& result) {
    // Writes a result although it reports failure; the test expects the host to hand on this text
    // with m_succeeded false.
    result = u"ignored";
    return false;
}

TEST(OSXFolderDlgBase, RunsItsRoutineWhenShownAndClosesItself) {
    struct Case {
        TOSXFolderDlgBase::FolderRoutine routine;
        bool succeeded;
        const char16_t* result;
    };
    // With no routine set, the modal run must still end by itself, without success and with an
    // empty result.
    for (Case c : {Case{chooseFolder, true, u"/start/Pick"}, Case{refuse, false, u"ignored"}, Case{nullptr, false, u""}}) {
        TOSXFolderDlgBase form(nullptr);
        EXPECT_EQ(form.Caption(), u"Form1");
        EXPECT_EQ(form.ClientWidth(), 320);
        ASSERT_NE(form.Timer1, nullptr);
        // The timer must be off in a form that has not been shown yet.
        EXPECT_FALSE(form.Timer1->Enabled());
        EXPECT_EQ(form.Timer1->Interval(), 10u);
        form.m_folderRoutine = c.routine;
        form.m_text1 = u"/start";  // the start folder
        form.m_text2 = u"Pick";    // the title
        form.ShowModal();
        EXPECT_EQ(form.m_succeeded, c.succeeded);
        EXPECT_EQ(form.m_resultText, UnicodeString(c.result));
        EXPECT_FALSE(form.Visible());
    }
}

// The user's click, made as the panel goes and before the host has closed
// itself: the host's own timer comes 10 ms later.
struct ClickSoon : TTimer {
    TControl* target = nullptr;
    explicit ClickSoon(TControl* target) : TTimer(nullptr), target(target) {
        SetEnabled(false);
        SetInterval(1);
    }
    void DoOnTimer() override {
        // Switched off before the click, so one arming gives one click and the counter can be
        // compared with 1.
        SetEnabled(false);
        MoUiTest::Click(target);
    }
};
// The routine's parameters have no place for a test's own object, so it reaches the timer through
// this pointer, which is set only around the modal run.
ClickSoon* gClickSoon = nullptr;

bool closeThePanelAndClick(TOSXFolderDlgBase*, const UnicodeString&, const UnicodeString&, UnicodeString&) {
    // Arms the timer from inside the modal run, so its millisecond counts from here.
    gClickSoon->SetEnabled(true);
    return false;
}

TEST(OSXFolderDlgBase, AClickMadeBeforeItHasClosedItselfReachesTheWindowBehind) {
    TSmallForm behind(nullptr);
    behind.LoadResourceText(kSmall, u"Small");
    behind.Show();
    // Declared after the form it clicks on, so it is destroyed first and its target outlives it.
    ClickSoon click(behind.OkButton);
    gClickSoon = &click;
    TOSXFolderDlgBase host(nullptr);
    host.m_folderRoutine = closeThePanelAndClick;
    host.ShowModal();
    gClickSoon = nullptr;
    EXPECT_EQ(behind.clicks, 1);
}

TEST(SystemFontService, ChoosesTheServiceByExactLanguageCode) {
    struct Case {
        const char16_t* code;
        const char* expectedClass;
    };
    // Only the exact codes "ja", "zh" and "ko" have a service of their own; "JA" and "zh-Hans" get
    // the plain one.
    for (Case c : {Case{u"ja", "SystemFontServiceJA"}, Case{u"zh", "SystemFontServiceZH"}, Case{u"ko", "SystemFontServiceKO"},
                   Case{u"en", "SystemFontService"}, Case{u"fr", "SystemFontService"}, Case{u"JA", "SystemFontService"},
                   Case{u"zh-Hans", "SystemFontService"}}) {
        MoSystemFontService::SetInternationalFont(c.code);
        IFMXSystemFontService* s = TPlatformServices::SystemFontService();
        ASSERT_NE(s, nullptr);
        std::string name = typeid(*s).name();
        // Compares the end of the name, since compilers may put a length or other prefix before
        // the class. The plain name does not match a longer one: the last 17 characters of
        // "SystemFontServiceJA" are "stemFontServiceJA".
        EXPECT_EQ(name.substr(name.size() - std::string(c.expectedClass).size()), c.expectedClass)
            << UnicodeString(c.code);
        EXPECT_EQ(s->GetDefaultFontFamilyName(), u"Helvetica");
        EXPECT_EQ(s->GetDefaultFontSize(), 12.0f);
    }
    MoSystemFontService::SetPreferredLanguageSource([] { return UnicodeString(u"ja"); });
    // An empty code asks the preferred language source, which must therefore be set first.
    MoSystemFontService::SetInternationalFont(u"");
    EXPECT_NE(std::string(typeid(*TPlatformServices::SystemFontService()).name()).find("JA"), std::string::npos);
    MoSystemFontService::SetPreferredLanguageSource(nullptr);
    // Controls without a font of their own use the service's family and size.
    TFont font;
    // The loop found this family and size in every service it chose, so the check does not depend
    // on which one is current.
    EXPECT_EQ(font.Family(), u"Helvetica");
    EXPECT_EQ(font.Size(), 12.0f);
}

}  // namespace
