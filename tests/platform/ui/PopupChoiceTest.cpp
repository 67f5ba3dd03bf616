// A menu or a pop-up list chooses only by a press and a release made while
// it is open: the release of a button held when it opened (a drag's left
// button, the right press that opened a context menu) chooses nothing and
// leaves it open. Through the X server's own pointer, as a user's hand.
#include "platform/ui/Grid.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Menus.h"
#include "platform/ui/UiTest.h"
#include "tests/platform/ui/FrameTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

void xdo(const std::string& args) { ASSERT_EQ(std::system(("xdotool " + args).c_str()), 0) << args; }

std::string at(QPoint p) { return "mousemove " + std::to_string(p.x()) + " " + std::to_string(p.y()); }

QWidget* openPopup() {
    QWidget* popup = QApplication::activePopupWidget();
    return popup && popup->isVisible() ? popup : nullptr;
}

// The centre of the row of a shown menu or Qt's drop-down list, on the screen.
QPoint rowCentre(QWidget* popup, int row) {
    if (auto* menu = qobject_cast<QMenu*>(popup))
        return menu->mapToGlobal(menu->actionGeometry(menu->actions().at(row)).center());
    auto* view = popup->findChild<QAbstractItemView*>();
    const QRect r = view->visualRect(view->model()->index(row, 0));
    return view->viewport()->mapToGlobal(r.center());
}

QPoint screenCentre(const TControl* control) {
    const TPointF p = control->LocalToScreen({control->Width() / 2, control->Height() / 2});
    return {int(p.X), int(p.Y)};
}

// Steps run one after another from inside the pop-up's own event loop, each
// once the one before has been handled and the condition of the next holds.
class Script {
public:
    void step(std::function<bool()> ready, std::function<void()> act) { steps_.push_back({ready, act}); }
    void start() {
        timer_.setInterval(50);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (next_ >= steps_.size()) return timer_.stop();
            if (!steps_[next_].ready()) return;
            steps_[next_++].act();
        });
        timer_.start();
    }
    bool done() const { return next_ >= steps_.size(); }

private:
    struct Step {
        std::function<bool()> ready;
        std::function<void()> act;
    };
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    QTimer timer_;
};

class PopupChoice : public testing::Test {
protected:
    void SetUp() override {
        form.SetBounds(200, 200, 500, 400);
        form.Show();
        ASSERT_TRUE(settled(form));
        form.Activate();
        MoUiTest::ProcessEvents(200);
    }
    void TearDown() override {
        std::system("xdotool mouseup 1 mouseup 3 key Escape");
        MoUiTest::ProcessEvents(200);
        form.Hide();
    }
    QPoint screen(TPointF client) {
        const TPointF p = form.ClientToScreen(client);
        return {int(p.X), int(p.Y)};
    }
    TForm form{nullptr};
};

TEST_F(PopupChoice, AReleaseOfAButtonHeldWhenTheMenuOpenedChoosesNothing) {
    struct Case {
        const char* what;
        // The pointer's steps until the menu opens, at the form's (100, 100).
        const char* opening;
        // What lets go over the second item, the menu open.
        const char* release;
        bool chooses;
    };
    const Case cases[] = {
        {"a drag's left button, the menu opened by a right press while it is held",
         "mousedown 1 mousemove_relative 48 0 mousedown 3", "mouseup 1", false},
        {"the right press that opened the menu", "mousedown 3", "mouseup 3", false},
        {"the right press that opened it, let go after the drag's left", "mousedown 1 mousedown 3",
         "mouseup 1 mouseup 3", false},
        {"a click made in the open menu", "mousedown 3 mouseup 3", "mousedown 1 mouseup 1", true},
        {"a right click made in the open menu", "mousedown 3 mouseup 3", "mousedown 3 mouseup 3", true},
    };
    TMenuItem first(nullptr), second(nullptr), third(nullptr);
    first.SetText(u"First");
    second.SetText(u"Second");
    third.SetText(u"Third");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool opened = false, closed = false;
        TMenuItem* chosen = nullptr;
        form.OnMouseDown = [&](TObject*, TMouseButton button, TShiftState, float x, float y) {
            if (button != mbRight || opened) return;
            opened = true;
            chosen = MoPopupItems({&first, &second, &third}, form.ClientToScreen({x, y}));
            closed = true;
        };
        bool openAfterRelease = false;
        Script script;
        // Held past the double-click time, as a drag is.
        script.step([] { return openPopup() != nullptr; }, [&] {
            MoUiTest::ProcessEvents(600);
            xdo(at(rowCentre(openPopup(), 1)) + " " + c.release);
        });
        // The release handled: the menu is open still, and a click chooses
        // from it; or it closed by its choice.
        script.step([] { return true; }, [&] {
            MoUiTest::ProcessEvents(300);
            openAfterRelease = openPopup() != nullptr;
            if (openAfterRelease) xdo(at(rowCentre(openPopup(), 2)) + " click 1");
        });
        script.start();
        xdo(at(screen({100, 100})) + " " + c.opening);
        ASSERT_TRUE(waitFor([&] { return closed; }, std::chrono::seconds(20)));
        xdo("mouseup 1 mouseup 3");
        MoUiTest::ProcessEvents(200);
        form.OnMouseDown = nullptr;
        EXPECT_EQ(chosen, c.chooses ? &second : &third);
        EXPECT_EQ(openAfterRelease, !c.chooses) << "a release that chooses nothing leaves the menu open";
    }
}

// The lists a click opens, opened while the right button is held (pressed on
// the control, which keeps the pointer until every button is up): its
// release over a row chooses nothing.
TEST_F(PopupChoice, AReleaseOfAButtonHeldWhenAListOpenedChoosesNothing) {
    auto* box = new TPopupBox(&form);
    box->SetParent(&form);
    box->SetBounds(20, 20, 120, 22);
    box->Items()->SetText(u"arm\nbody\nface");
    box->SetItemIndex(0);
    auto* combo = new TComboBox(&form);
    combo->SetParent(&form);
    combo->SetBounds(20, 60, 120, 22);
    combo->Items()->SetText(u"arm\nbody\nface");
    combo->SetItemIndex(0);
    auto* grid = new TGrid(&form);
    grid->SetParent(&form);
    grid->SetBounds(20, 100, 280, 100);
    auto* column = new TPopupColumn(&form);
    column->SetParent(grid);
    column->Items()->SetText(u"arm\nbody\nface");
    column->SetWidth(200);
    int gridChoice = 0;
    grid->OnGetValue = [&](TObject*, int, int, TValue& value) { value = TValue(UnicodeString(u"arm")); };
    grid->OnSetValue = [&](TObject*, int, int, const TValue& value) { gridChoice = value.AsInteger(); };
    grid->SetRowCount(1);
    MoUiTest::ProcessEvents(200);
    struct Case {
        const char* what;
        TControl* control;
        TPointF click;  // in the control
        std::function<int()> choice;
        std::function<QPoint(int row)> row;
    };
    const Case cases[] = {
        {"a pop-up box's list", box, {60, 11}, [&] { return box->ItemIndex(); },
         [](int row) { return rowCentre(openPopup(), row); }},
        {"a combo box's drop-down", combo, {60, 11}, [&] { return combo->ItemIndex(); },
         [&](int row) { return screenCentre(combo->ListItems(row)); }},
        {"a grid cell's drop-down", grid, grid->CellRect(0, 0).CenterPoint(), [&] { return gridChoice; },
         [](int row) { return rowCentre(openPopup(), row); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool openAfterRelease = false;
        Script script;
        // Held past the double-click time, as a drag is.
        script.step([] { return openPopup() != nullptr; }, [&] {
            MoUiTest::ProcessEvents(600);
            xdo(at(c.row(1)) + " mouseup 3");
        });
        int choiceAfterRelease = -1;
        script.step([] { return true; }, [&] {
            MoUiTest::ProcessEvents(300);
            choiceAfterRelease = c.choice();
            openAfterRelease = openPopup() != nullptr;
            if (openAfterRelease) xdo(at(c.row(2)) + " click 1");
        });
        script.start();
        xdo(at(screen(c.control->LocalToAbsolute(c.click))) + " mousedown 3 click 1");
        ASSERT_TRUE(waitFor([&] { return script.done() && !openPopup(); }, std::chrono::seconds(20)));
        MoUiTest::ProcessEvents(200);
        EXPECT_EQ(choiceAfterRelease, 0) << "the row under the release is not chosen";
        EXPECT_TRUE(openAfterRelease) << "a release that chooses nothing leaves the list open";
        EXPECT_EQ(c.choice(), 2) << "a click chooses from it";
    }
}

}  // namespace
