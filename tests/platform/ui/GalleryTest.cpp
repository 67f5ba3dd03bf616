// The gallery form: one of every control, loaded from its form resource,
// laid out, shown and grabbed to a PNG kept with the build's artifacts.
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

UnicodeString dataDir() {
    const char* d = std::getenv("MOTILOOM_TEST_DATA");
    return UnicodeString(d ? d : "tests/data") + u"/ui";
}

UnicodeString galleryText() {
    std::ifstream in((dataDir() + u"/Gallery.form").ToUtf8());
    std::stringstream s;
    s << in.rdbuf();
    return StringReplace(UnicodeString(s.str()), u"${DATA}", dataDir(), TReplaceFlag::ReplaceAll);
}

class TGalleryForm : public TForm {
public:
    TTabControl* Tabs = nullptr;
    TEdit* NameEdit = nullptr;
    TTreeView* Tree = nullptr;
    int created = 0;

    explicit TGalleryForm(TComponent* owner) : TForm(owner) {
        BindField(u"Tabs", Tabs);
        BindField(u"NameEdit", NameEdit);
        BindField(u"Tree", Tree);
        BindHandler(u"FormCreate", &TGalleryForm::FormCreate);
        LoadResourceText(galleryText(), u"Gallery");
    }
    void FormCreate(TObject*) {
        ++created;
        EXPECT_NE(NameEdit, nullptr) << "fields are bound before OnCreate runs";
    }
};

std::string galleryRectText(const TRectF& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%g,%g,%g,%g", r.Left, r.Top, r.Right, r.Bottom);
    return buf;
}

TEST(Gallery, LoadsLaysOutAndGrabsToPng) {
    TGalleryForm form(nullptr);
    EXPECT_EQ(form.created, 1);
    EXPECT_EQ(form.Caption(), u"Control gallery");
    ASSERT_NE(form.Tabs, nullptr);
    // Between the panes and their splitters, inside its margins.
    EXPECT_EQ(galleryRectText(form.Tabs->BoundsRect()), galleryRectText({230, 46, 1100 - 254 - 6, 640 - 24 - 6}));
    EXPECT_EQ(form.NameEdit->Text(), u"arm_upper_left");
    ASSERT_NE(form.Tree->Selected(), nullptr);
    EXPECT_EQ(form.Tree->Selected()->Text(), u"walk");

    form.Show();
    form.NameEdit->SetFocus();
    MoUiTest::ProcessEvents(20);
    const UnicodeString path = UnicodeString(MO_ARTIFACT_DIR) + u"/gallery.png";
    const std::unique_ptr<TBitmap> shown = MoUiTest::Grab(&form, path);
    EXPECT_EQ(shown->Width(), 1100);
    EXPECT_EQ(shown->Height(), 640);
    // Probes: the tool bar and the status bar carry the theme's fills.
    TControl* toolBar = MoUiTest::Find(&form, u"ToolBar");
    TControl* statusBar = MoUiTest::Find(&form, u"StatusBar");
    EXPECT_EQ(MoUiTest::ShownAt(*shown, toolBar, TPointF(600, 20)), 0xFF2D2D2Du) << "tool bar";
    EXPECT_EQ(MoUiTest::ShownAt(*shown, statusBar, TPointF(120, statusBar->Height() - 10)), 0xFF2A2A2Au)
        << "status bar";
    // The file holds the same picture.
    TBitmap written;
    MoBitmapFiles::LoadFromFile(written, path);
    ASSERT_EQ(written.Width(), shown->Width());
    EXPECT_EQ(written.Pixel(600, 20), shown->Pixel(600, 20));
}

TEST(Gallery, HundredsOfControlsLoadQuickly) {
    // Timing is measured by the benchmark; this checks that a large form
    // loads at all and every control lands in the tree.
    UnicodeString text = u"TForm Big { ClientWidth = 800 ClientHeight = 600\n";
    for (int i = 0; i < 300; ++i)
        text += u"TButton B" + IntToStr(i) + u" { Position = (" + IntToStr(i % 20 * 40) + u" " +
                IntToStr(i / 20 * 30) + u") Width = 38 Text = \"" + IntToStr(i) + u"\" }\n";
    text += u"}";
    TForm form(nullptr);
    form.LoadResourceText(text, u"Big");
    EXPECT_EQ(form.ChildrenCount(), 300);
    EXPECT_EQ(MoUiTest::Find<TButton>(&form, u"B299")->Text(), u"299");
}

}  // namespace
