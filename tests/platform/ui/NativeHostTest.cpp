// A native widget hosted over a control (a grid's table uses this) follows
// the control's place and visibility, a grab of the form includes it, and
// one that takes keys has the keyboard while its control has the focus.
#include "platform/ui/FormImpl.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMenu>
#include <QImage>
#include <QMouseEvent>
#include <QMenuBar>
#include <QPainter>
#include <QWidget>

#include <functional>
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

// A grid between two buttons: its table has the keyboard while the grid
// has the focus, however it came (Tab, Shift+Tab, a click in the table, by
// code), and Tab and Shift+Tab leave it to the next and the previous
// control, also from a cell whose drop-down is open.
class GridKeyboard : public testing::Test {
protected:
    void SetUp() override {
        form.SetClientWidth(300);
        form.SetClientHeight(220);
        before = button(10, u"Before");
        grid = new TGrid(&form);
        grid->SetParent(&form);
        grid->SetBounds(10, 40, 280, 120);
        auto* name = new TStringColumn(&form);
        name->SetParent(grid);
        auto* choice = new TPopupColumn(&form);
        choice->SetParent(grid);
        choice->Items()->SetText(u"arm\nbody\nface");
        grid->OnGetValue = [this](TObject*, int column, int row, TValue& value) {
            value = column == 0 ? TValue(UnicodeString(u"row ") + UnicodeString(char16_t(u'1' + row)))
                                : TValue(UnicodeString(u"arm"));
        };
        grid->OnSetValue = [this](TObject*, int, int row, const TValue& value) { set.push_back({row, value.AsInteger()}); };
        grid->SetRowCount(3);
        grid->SetSelected(0);
        after = button(180, u"After");
        after->SetDefault(true);
        after->OnClick = [this](TObject*) { ++afterClicks; };
        form.Show();
        ASSERT_TRUE(MoUiTest::ActivateWindow(&form));
        for (const MoNativeChild& n : form.impl().natives)
            if (n.control == grid) table = qobject_cast<QAbstractScrollArea*>(n.widget.data());
        ASSERT_NE(table, nullptr);
    }
    TButton* button(float top, const char16_t* text) {
        auto* b = new TButton(&form);
        b->SetParent(&form);
        b->SetBounds(10, top, 80, 22);
        b->SetText(text);
        return b;
    }
    // A click in the table, on a row's first cell: the table takes the keyboard.
    void clickRow(int row) {
        const QPoint at = QPoint(int(grid->CellRect(0, row).CenterPoint().X), int(grid->CellRect(0, row).CenterPoint().Y)) -
                          table->viewport()->mapTo(table, QPoint(0, 0));
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, at, table->viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(table->viewport(), &e);
        }
        // What Qt does for a press that the window system sends (one sent
        // from here is not taken for the user's).
        table->setFocus(Qt::MouseFocusReason);
    }
    // Whether the table has the keyboard: a Down moves its row.
    bool tableTakesKeys() {
        const int row = grid->Selected();
        MoUiTest::KeyPress(&form, vkDown);
        const bool moved = grid->Selected() != row;
        if (moved) grid->SetSelected(row);
        return moved;
    }

    TForm form{nullptr};
    TButton* before = nullptr;
    TButton* after = nullptr;
    TGrid* grid = nullptr;
    QAbstractScrollArea* table = nullptr;
    std::vector<std::pair<int, int>> set;
    int afterClicks = 0;
};

TEST_F(GridKeyboard, TheTableHasTheKeysWhileTheGridIsFocusedAndTabLeavesIt) {
    const struct {
        const char* what;
        std::function<void()> enter;
    } ways[] = {
        {"Tab from the control before", [this] {
             before->SetFocus();
             MoUiTest::KeyPress(&form, vkTab);
         }},
        {"Shift+Tab from the control after", [this] {
             after->SetFocus();
             MoUiTest::KeyPress(&form, vkTab, {ssShift});
         }},
        {"a click in the table", [this] {
             before->SetFocus();
             clickRow(0);
         }},
        {"focus given by code", [this] { grid->SetFocus(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        before->SetFocus();
        ASSERT_FALSE(tableTakesKeys()) << "the table has no keys while a button has the focus";
        way.enter();
        EXPECT_EQ(form.Focused(), grid);
        EXPECT_TRUE(tableTakesKeys());
        MoUiTest::KeyPress(&form, vkTab);
        EXPECT_EQ(form.Focused(), after) << "Tab leaves the grid";
        EXPECT_FALSE(tableTakesKeys()) << "the keys went with the focus";
        MoUiTest::KeyPress(&form, vkTab, {ssShift});
        EXPECT_EQ(form.Focused(), grid);
        MoUiTest::KeyPress(&form, vkTab, {ssShift});
        EXPECT_EQ(form.Focused(), before) << "Shift+Tab leaves it the other way";
    }
    // The form's own keys reach it from the table: Return presses the default button.
    grid->SetFocus();
    MoUiTest::KeyPress(&form, vkReturn);
    EXPECT_EQ(afterClicks, 1);
}

// The cell's editor is its drop-down: Escape closes the list and the editor
// with it, choosing nothing, so the keys after it are the table's and the
// form's again: Tab leaves the grid, and the next Escape is the form's (a
// dialog's cancel), not swallowed by an editor left open.
TEST_F(GridKeyboard, AfterACellsDropDownClosedTabAndEscapeAreTheForms) {
    int escapes = 0;
    form.OnKeyDown = [&](TObject*, Word& key, char16_t&, TShiftState) { escapes += key == vkEscape; };
    const struct {
        const char* what;
        Word key;
        TControl* focused;
        int escapes;
    } cases[] = {
        {"Tab leaves the grid", vkTab, after, 0},
        {"Escape reaches the form", vkEscape, grid, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        escapes = 0;
        grid->SetFocus();
        ASSERT_TRUE(grid->EditCell(1, 1));
        MoUiTest::ProcessEvents(10);
        MoUiTest::KeyPress(&form, vkEscape);  // the drop-down's list closes, and the cell's editing
        MoUiTest::ProcessEvents(10);
        EXPECT_EQ(escapes, 0) << "the first Escape is the list's";
        MoUiTest::KeyPress(&form, c.key);
        EXPECT_EQ(form.Focused(), c.focused);
        EXPECT_EQ(escapes, c.escapes);
        EXPECT_EQ(tableTakesKeys(), c.focused == grid);
        EXPECT_TRUE(set.empty()) << "Escape chose nothing: the cell keeps its value";
        EXPECT_FALSE(grid->ChooseInEditor(0)) << "the cell's editing ended";
    }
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
