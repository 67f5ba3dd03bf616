// The layout file the scripted user sessions read: the shown forms' named,
// labelled and tagged controls at their screen rectangles, what a control
// paints itself, the program's sections, and a new serial only when
// something listed changed.
#include "platform/ui/MoTestLayout.h"

#include "platform/ui/Edit.h"
#include "platform/ui/FormImpl.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMenuBar>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// The layer reads the variable once, before the first form paints: it is
// set as the test program starts, one file per process, removed as it ends
// (every test of the program paints forms and so writes it).
struct LayoutFile {
    std::string path = testing::TempDir() + "mo-test-layout-" + std::to_string(getpid()) + ".json";
    LayoutFile() { setenv("MOTILOOM_TEST_LAYOUT", path.c_str(), 1); }
    ~LayoutFile() {
        for (const char* suffix : {"", ".new", ".paints", ".paints.new"}) std::remove((path + suffix).c_str());
    }
};
const LayoutFile kLayout;
const std::string& kLayoutFile = kLayout.path;

QJsonObject readLayout(const std::string& suffix = "") {
    QFile file(QString::fromStdString(kLayoutFile + suffix));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The layout once the writes waiting now have been made.
QJsonObject settledLayout() {
    for (int i = 0; i < 10; ++i) MoUiTest::ProcessEvents(20);
    return readLayout();
}

QJsonObject control(const QJsonObject& layout, const QString& name) {
    for (const QJsonValue& c : layout["controls"].toArray())
        if (c["name"].toString() == name) return c.toObject();
    return {};
}

QJsonArray rectOf(TControl* c, TRectF local) {
    const TPointF a = c->LocalToScreen({local.Left, local.Top}), b = c->LocalToScreen({local.Right, local.Bottom});
    return {int(std::lround(a.X)), int(std::lround(a.Y)), int(std::lround(b.X - a.X)), int(std::lround(b.Y - a.Y))};
}

TEST(TestLayout, ListsShownControlsWhereTheyLie) {
    ASSERT_TRUE(MoTestLayoutOn());
    TForm form(nullptr);
    form.SetName(u"LayoutForm");
    form.SetClientWidth(300);
    form.SetClientHeight(200);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    edit->SetName(u"Field");
    edit->SetBounds(10, 20, 80, 22);
    edit->SetText(u"12 \"q\"");
    auto* button = new TSpeedButton(&form);
    button->SetParent(&form);
    button->SetBounds(100, 20, 24, 24);
    button->SetTagString(u"SomeCommand");
    button->SetEnabled(false);
    auto* plain = new TLayout(&form);  // neither named nor labelled: not listed
    plain->SetParent(&form);
    plain->SetBounds(0, 60, 300, 140);
    plain->SetClipChildren(true);
    auto* hidden = new TEdit(&form);
    hidden->SetParent(plain);
    hidden->SetName(u"Hidden");
    hidden->SetVisible(false);
    auto* clipped = new TRectangle(&form);
    clipped->SetParent(plain);
    clipped->SetName(u"Clipped");
    clipped->SetBounds(250, 100, 100, 100);  // past the layout's right and bottom
    auto* painted = new TPanel(&form);
    painted->SetParent(plain);
    painted->SetName(u"Painted");
    painted->SetBounds(0, 0, 200, 60);
    MoSetTestItems(painted, [] {
        return std::vector<MoTestItem>{{u"first", TRectF(0, 0, 200, 20), false},
                                       {u"second", TRectF(0, 20, 200, 40), true},
                                       {u"away", TRectF(0, 300, 200, 320), false}};
    });
    MoSetTestSection(u"panes", [&form] {
        const TPointF o = form.ClientToScreen({0, 0});
        return std::vector<MoTestItem>{{u"Whole", TRectF(o.X, o.Y, o.X + 300, o.Y + 200), false}};
    });
    form.Show();

    QJsonObject layout = settledLayout();
    ASSERT_FALSE(layout.isEmpty());
    bool formListed = false;
    for (const QJsonValue& f : layout["forms"].toArray())
        if (f["name"].toString() == "LayoutForm") {
            formListed = true;
            const TPointF o = form.ClientToScreen({0, 0});
            EXPECT_EQ(f["rect"].toArray(), (QJsonArray{int(o.X), int(o.Y), 300, 200}));
        }
    EXPECT_TRUE(formListed);

    const QJsonObject field = control(layout, "Field");
    EXPECT_EQ(field["class"].toString(), "TEdit");
    EXPECT_EQ(field["text"].toString(), "12 \"q\"");
    EXPECT_EQ(field["rect"].toArray(), rectOf(edit, edit->LocalRect()));
    EXPECT_FALSE(field.contains("shown"));

    QJsonObject tagged;
    for (const QJsonValue& c : layout["controls"].toArray())
        if (c["tag"].toString() == "SomeCommand") tagged = c.toObject();
    EXPECT_EQ(tagged["rect"].toArray(), rectOf(button, button->LocalRect()));
    EXPECT_TRUE(tagged["disabled"].toBool());

    EXPECT_TRUE(control(layout, "Hidden").isEmpty());
    const QJsonObject clip = control(layout, "Clipped");
    EXPECT_EQ(clip["rect"].toArray(), rectOf(clipped, clipped->LocalRect()));
    EXPECT_EQ(clip["shown"].toArray(), rectOf(clipped, TRectF(0, 0, 50, 40)));

    const int paintedId = control(layout, "Painted")["id"].toInt();
    QStringList items;
    for (const QJsonValue& c : layout["controls"].toArray())
        if (c["parent"].toInt() == paintedId && c["class"].toString() == "item") {
            items << c["name"].toString();
            if (c["name"].toString() == "second") {
                EXPECT_EQ(c["rect"].toArray(), rectOf(painted, TRectF(0, 20, 200, 40)));
                EXPECT_TRUE(c["selected"].toBool());
            }
        }
    EXPECT_EQ(items, (QStringList{"first", "second"}));  // what lies outside its control is not shown

    const QJsonArray panes = layout["sections"].toObject()["panes"].toArray();
    ASSERT_EQ(panes.size(), 1);
    EXPECT_EQ(panes[0]["name"].toString(), "Whole");

    // A repaint that changes nothing writes nothing; a new text does.
    const int serial = layout["serial"].toInt();
    form.Invalidate();
    EXPECT_EQ(settledLayout()["serial"].toInt(), serial);
    edit->SetText(u"13");
    layout = settledLayout();
    EXPECT_GT(layout["serial"].toInt(), serial);
    EXPECT_EQ(control(layout, "Field")["text"].toString(), "13");

    MoSetTestSection(u"panes", nullptr);
    form.Hide();
    EXPECT_TRUE(control(settledLayout(), "Field").isEmpty());
}

// A session clicks a menu title where the program placed it: a picture of
// the bar may still show a window that closed over it.
TEST(TestLayout, ListsTheMenuBarsTitlesInTheirWindow) {
    TForm form(nullptr);
    form.LoadResourceText(u"TForm MenuForm { ClientWidth = 300 ClientHeight = 200\n"
                          u" TMainMenu Menu { TMenuItem File { Text = \"File\" TMenuItem Open { Text = \"Open\" } }\n"
                          u"  TMenuItem Gone { Text = \"Gone\" Visible = false TMenuItem Quit { Text = \"Quit\" } }\n"
                          u"  TMenuItem Help { Text = \"Help\" TMenuItem About { Text = \"About\" } } } }",
                          u"Menu");
    form.Show();
    QJsonArray menus;
    for (const QJsonValue& f : settledLayout()["forms"].toArray())
        if (f["name"].toString() == "MenuForm") menus = f["menus"].toArray();
    QMenuBar* bar = form.impl().widget->menuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(menus.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QJsonObject title = menus[i].toObject();
        const QRect r = bar->actionGeometry(bar->actions()[i]);
        EXPECT_EQ(title["text"].toString(), bar->actions()[i]->text());
        EXPECT_EQ(title["rect"].toArray(), (QJsonArray{r.x(), r.y(), r.width(), r.height()}));
    }
    EXPECT_EQ(menus[1].toObject()["text"].toString(), "Help");
}

QJsonArray screenRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

}  // namespace

// Rectangles in failure messages.
void PrintTo(const QJsonArray& a, std::ostream* os) { *os << QJsonDocument(a).toJson(QJsonDocument::Compact).toStdString(); }

namespace {

QJsonArray shownPopups() { return settledLayout()["popups"].toArray(); }

// A session chooses a menu's item by its text where the program shows it:
// a count of Down presses or an offset from the menu's corner breaks when
// an item is added. A submenu follows the menu it opened from; separators
// and hidden items are no items to choose.
TEST(TestLayout, ListsTheShownMenusItemsWhereTheyLie) {
    TForm form(nullptr);
    form.LoadResourceText(u"TForm PopupForm { ClientWidth = 300 ClientHeight = 200\n"
                          u" TMainMenu Menu { TMenuItem File { Text = \"File\"\n"
                          u"  TMenuItem Open { Text = \"&Open\" ShortCut = 4175 }\n"  // Ctrl+O
                          u"  TMenuItem Line { Text = \"-\" }\n"
                          u"  TMenuItem Recent { Text = \"Recent\" TMenuItem First { Text = \"First\" }\n"
                          u"   TMenuItem Second { Text = \"Second\" } }\n"
                          u"  TMenuItem Locked { Text = \"Locked\" Enabled = false }\n"
                          u"  TMenuItem Grid { Text = \"Grid && Guides\" IsChecked = true }\n"
                          u"  TMenuItem Gone { Text = \"Gone\" Visible = false } } } }",
                          u"Menu");
    form.Show();
    settledLayout();
    MoFormWidget* window = form.impl().widget.get();
    QMenuBar* bar = window->menuBar();
    ASSERT_NE(bar, nullptr);
    QMenu* file = bar->actions()[0]->menu();
    file->popup(window->mapToGlobal(bar->actionGeometry(bar->actions()[0]).bottomLeft()));

    QJsonArray popups = shownPopups();
    ASSERT_EQ(popups.size(), 1);
    QJsonObject menu = popups[0].toObject();
    EXPECT_EQ(menu["title"].toString(), "File");
    EXPECT_EQ(menu["rect"].toArray(), screenRect(QRect(file->mapToGlobal(QPoint(0, 0)), file->size())));
    struct Case {
        const char* what;
        QString text, shortcut;
        bool submenu, disabled, checked;
    };
    const Case cases[] = {
        {"with its shortcut apart, its key's mark gone", "Open", "Ctrl+O", false, false, false},
        {"a submenu's item", "Recent", "", true, false, false},
        {"disabled", "Locked", "", false, true, false},
        {"checked, a doubled ampersand shown as one", "Grid & Guides", "", false, false, true},
    };
    QJsonArray items = menu["items"].toArray();
    ASSERT_EQ(items.size(), std::size(cases)) << "no separator, no hidden item";
    QList<QAction*> actions;
    for (QAction* a : file->actions())
        if (!a->isSeparator() && a->isVisible()) actions << a;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const QJsonObject item = items[int(i)].toObject();
        EXPECT_EQ(item["text"].toString(), c.text) << c.what;
        EXPECT_EQ(item["shortcut"].toString(), c.shortcut) << c.what;
        EXPECT_EQ(item["rect"].toArray(),
                  screenRect(file->actionGeometry(actions[int(i)]).translated(file->mapToGlobal(QPoint(0, 0)))))
            << c.what;
        EXPECT_EQ(item["submenu"].toBool(), c.submenu) << c.what;
        EXPECT_EQ(item["disabled"].toBool(), c.disabled) << c.what;
        EXPECT_EQ(item["checked"].toBool(), c.checked) << c.what;
        EXPECT_FALSE(item["selected"].toBool()) << c.what << ": nothing is marked yet";
    }

    // The submenu's item marked: the submenu opens, listed after the menu.
    file->setActiveAction(actions[1]);
    QMenu* recent = actions[1]->menu();
    ASSERT_TRUE(recent->isVisible());
    popups = shownPopups();
    ASSERT_EQ(popups.size(), 2);
    EXPECT_TRUE(popups[0].toObject()["items"].toArray()[1].toObject()["selected"].toBool());
    menu = popups[1].toObject();
    EXPECT_EQ(menu["title"].toString(), "Recent");
    items = menu["items"].toArray();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[1].toObject()["text"].toString(), "Second");
    EXPECT_EQ(items[1].toObject()["rect"].toArray(), screenRect(recent->actionGeometry(recent->actions()[1])
                                                         .translated(recent->mapToGlobal(QPoint(0, 0)))));

    recent->hide();
    file->hide();
    EXPECT_TRUE(shownPopups().isEmpty());
}

// A drop-down list Qt shows itself (a grid cell's): the part of each row
// it shows, the current one marked. Ours shows in a form marked a pop-up.
TEST(TestLayout, ListsAShownDropDownsRows) {
    TForm form(nullptr);
    form.SetName(u"DropDownForm");
    form.Show();
    QComboBox combo(form.impl().widget.get());
    combo.addItems({"Linear", "Bezier", "Step"});
    combo.setCurrentIndex(1);
    combo.show();
    combo.showPopup();
    const QJsonArray popups = shownPopups();
    ASSERT_EQ(popups.size(), 1);
    const QJsonArray rows = popups[0].toObject()["items"].toArray();
    ASSERT_EQ(rows.size(), 3);
    QAbstractItemView* view = combo.view();
    for (int i = 0; i < 3; ++i) {
        const QJsonObject row = rows[i].toObject();
        const QModelIndex index = view->model()->index(i, 0);
        EXPECT_EQ(row["text"].toString(), combo.itemText(i));
        const QRect shown = view->visualRect(index).intersected(view->viewport()->rect());
        EXPECT_EQ(row["rect"].toArray(), screenRect(shown.translated(view->viewport()->mapToGlobal(QPoint(0, 0)))));
        EXPECT_EQ(row["selected"].toBool(), i == 1) << i;
    }
    combo.hidePopup();
    EXPECT_TRUE(shownPopups().isEmpty());

    // A combo box of ours drops its rows down in a form of its own.
    auto* ours = new TComboBox(&form);
    ours->SetParent(&form);
    ours->SetBounds(10, 10, 120, 22);
    ours->Items()->Add(u"Solid");
    ours->Items()->Add(u"Dot");
    ours->DropDown();
    const QJsonObject layout = settledLayout();
    int popupForm = -1;
    const QJsonArray forms = layout["forms"].toArray();
    for (int i = 0; i < forms.size(); ++i)
        if (forms[i].toObject()["popup"].toBool()) popupForm = i;
    ASSERT_GE(popupForm, 0);
    QStringList texts;
    for (const QJsonValue& c : layout["controls"].toArray())
        if (c["form"].toInt() == popupForm && c["class"].toString() == "TListBoxItem") texts << c["text"].toString();
    EXPECT_EQ(texts, (QStringList{"Solid", "Dot"}));
    ours->CloseDropDown();
}

// A window up for a moment only (a quick save's progress) is still seen to
// have come: each showing is counted by the form's name.
TEST(TestLayout, CountsEveryShowingOfAFormHoweverShort) {
    TForm form(nullptr);
    form.SetName(u"BriefForm");
    const auto showings = [] { return readLayout()["showings"].toObject()["BriefForm"].toInt(); };
    const int before = settledLayout()["showings"].toObject()["BriefForm"].toInt();
    for (int i = 0; i < 2; ++i) {
        form.Show();
        form.Hide();
    }
    settledLayout();
    EXPECT_EQ(showings(), before + 2);
}

// Each paint of a form's window is counted with the rectangle it redrew
// (beside the layout): a control's own repaint redraws the control (and a
// pixel round it) and leaves the layout as it was, a repaint of the form
// its whole client area.
TEST(TestLayout, CountsThePaintsOfAFormAndWhereTheyWent) {
    TForm form(nullptr);
    form.SetName(u"PaintedForm");
    form.SetClientWidth(300);
    form.SetClientHeight(200);
    auto* box = new TPaintBox(&form);
    box->SetParent(&form);
    box->SetBounds(40, 30, 50, 20);
    form.Show();
    // Written at most once a second: the paints so far once they are.
    const auto paints = [] {
        MoUiTest::ProcessEvents(1200);
        return readLayout(".paints")["PaintedForm"].toObject();
    };
    const int before = paints()["count"].toInt();
    ASSERT_GT(before, 0) << "the showing painted";
    const int serial = readLayout()["serial"].toInt();
    box->InvalidateRect(box->LocalRect());
    QJsonObject after = paints();
    EXPECT_EQ(after["count"].toInt(), before + 1);
    EXPECT_EQ(readLayout()["serial"].toInt(), serial);
    TRectF around = box->LocalRect();
    around.Inflate(1, 1);
    EXPECT_EQ(after["last"].toArray().last(), rectOf(box, around));
    box->Repaint();
    after = paints();
    EXPECT_EQ(after["count"].toInt(), before + 2);
    const TPointF client = form.ClientToScreen({0, 0});
    EXPECT_EQ(after["last"].toArray().last(), (QJsonArray{int(std::lround(client.X)), int(std::lround(client.Y)), 300, 200}));
}

}  // namespace
