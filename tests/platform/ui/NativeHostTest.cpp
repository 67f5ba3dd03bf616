// A native widget hosted over a control (the GL views use this) follows the
// control's place and visibility, and a grab of the form includes it.
#include "platform/ui/FormImpl.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QWidget>

#include <memory>

namespace {

class SolidWidget : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0, 200, 0)); }
};

TEST(NativeHost, FollowsItsControlAndShowsInGrabs) {
    TForm form(nullptr);
    form.SetClientWidth(200);
    form.SetClientHeight(100);
    auto* host = new TImage(&form);
    host->SetParent(&form);
    host->SetBounds(20, 10, 60, 40);
    QWidget* native = new SolidWidget;
    MoHostNativeWidget(host, native);
    form.Show();
    MoUiTest::ProcessEvents();
    EXPECT_EQ(native->geometry(), QRect(20, 10, 60, 40));
    EXPECT_TRUE(native->isVisible());

    host->SetAlign(TAlignLayout::Right);  // realign moves it
    EXPECT_EQ(native->geometry(), QRect(140, 0, 60, 100));
    EXPECT_EQ(MoUiTest::ShownAt(*MoUiTest::Grab(&form), host), 0xFF00C800u) << "the widget's own pixels";

    host->SetVisible(false);
    form.Realign();
    EXPECT_FALSE(native->isVisible());
    delete host;  // the widget belongs to the form's window and stays harmless
    form.Realign();
}

TEST(MainMenu, AResourceMenuBecomesTheWindowsMenuBar) {
    TForm form(nullptr);
    form.LoadResourceText(u"TForm F { ClientWidth = 300 ClientHeight = 200\n"
                          u" TMainMenu Menu { TMenuItem File { Text = \"File\"\n"
                          u"   TMenuItem Open { Text = \"Open\" ShortCut = 4175 } } } }",
                          u"Menu");
    form.Show();
    MoUiTest::ProcessEvents();
    QMenuBar* bar = form.impl().widget->menuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 1);
    EXPECT_EQ(bar->actions()[0]->text(), QString("File"));
    QMenu* file = bar->actions()[0]->menu();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->actions()[0]->text(), QString("Open\tCtrl+O"));
    EXPECT_EQ(form.ClientHeight(), 200) << "the bar sits above the client area";
    int opened = 0;
    auto* open = dynamic_cast<TMenuItem*>(form.FindComponent(u"Open"));
    ASSERT_NE(open, nullptr);
    open->OnClick = [&](TObject*) { ++opened; };
    file->actions()[0]->trigger();
    MoUiTest::ProcessEvents();
    EXPECT_EQ(opened, 1) << "the item runs once the menu has closed";
    // Changes of items in one turn of the event loop rebuild the bar once.
    open->SetEnabled(false);
    open->SetText(u"Open File");
    EXPECT_EQ(form.impl().widget->menuBar(), bar) << "not yet rebuilt";
    MoUiTest::ProcessEvents();
    QMenuBar* rebuilt = form.impl().widget->menuBar();
    ASSERT_NE(rebuilt, bar);
    EXPECT_FALSE(rebuilt->actions()[0]->menu()->actions()[0]->isEnabled());
    EXPECT_EQ(rebuilt->actions()[0]->menu()->actions()[0]->text(), QString("Open File\tCtrl+O"));

    // Bar and menu are drawn dark, as the panes are, with light text.
    const auto darkWithLightText = [](QWidget* widget) {
        const QImage image = widget->grab().toImage();
        const QColor back = image.pixelColor(image.width() - 2, image.height() / 2);
        return back.lightness() < 80 && widget->palette().color(widget->foregroundRole()).lightness() > 180;
    };
    rebuilt->resize(300, 24);
    EXPECT_TRUE(darkWithLightText(rebuilt)) << "the menu bar";
    QMenu* menu = rebuilt->actions()[0]->menu();
    menu->ensurePolished();
    menu->resize(menu->sizeHint());
    EXPECT_TRUE(darkWithLightText(menu)) << "its menu";
}

}  // namespace
