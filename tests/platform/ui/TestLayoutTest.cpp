// The layout file the scripted user sessions read: the shown forms' named,
// labelled and tagged controls at their screen rectangles, what a control
// paints itself, the program's sections, and a new serial only when
// something listed changed.
#include "platform/ui/MoTestLayout.h"

#include "platform/ui/Edit.h"
#include "platform/ui/FormImpl.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"

#include <gtest/gtest.h>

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
        std::remove(path.c_str());
        std::remove((path + ".new").c_str());
    }
};
const LayoutFile kLayout;
const std::string& kLayoutFile = kLayout.path;

QJsonObject readLayout() {
    QFile file(QString::fromStdString(kLayoutFile));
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

// A session reads an opened menu's rows as a user does: where each lies,
// its text and whether it is offered; a closed menu is gone from the file.
TEST(TestLayout, ListsTheRowsOfAShownMenu) {
    TForm form(nullptr);
    form.LoadResourceText(u"TForm PopupForm { ClientWidth = 300 ClientHeight = 200\n"
                          u" TMainMenu Menu { TMenuItem Edit { Text = \"Edit\"\n"
                          u"  TMenuItem Undo { Text = \"Undo\" Enabled = false } TMenuItem Line { Text = \"-\" }\n"
                          u"  TMenuItem Redo { Text = \"Redo\" } } } }",
                          u"Menu");
    form.Show();
    settledLayout();
    QMenuBar* bar = form.impl().widget->menuBar();
    ASSERT_NE(bar, nullptr);
    QMenu* menu = bar->actions()[0]->menu();
    ASSERT_NE(menu, nullptr);
    menu->popup(bar->mapToGlobal(bar->actionGeometry(bar->actions()[0]).bottomLeft()));
    const QJsonArray shown = settledLayout()["popupMenus"].toArray();
    ASSERT_EQ(shown.size(), 1);
    const QJsonArray rows = shown[0]["items"].toArray();
    ASSERT_EQ(rows.size(), 2);   // the separator is no row
    const QList<QAction*> actions = menu->actions();
    for (int i : {0, 1}) {
        QAction* action = actions[i == 0 ? 0 : 2];
        const QRect r(menu->mapToGlobal(menu->actionGeometry(action).topLeft()), menu->actionGeometry(action).size());
        EXPECT_EQ(rows[i]["text"].toString(), action->text());
        EXPECT_EQ(rows[i]["rect"].toArray(), (QJsonArray{r.x(), r.y(), r.width(), r.height()}));
        EXPECT_EQ(rows[i]["disabled"].toBool(), i == 0);
    }
    menu->hide();
    EXPECT_TRUE(settledLayout()["popupMenus"].toArray().isEmpty());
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

}  // namespace
