// The main window's close as the quit path, the application-menu commands,
// scale, tooltips of hidden buttons and the desktop's recently-used list.
#include "app/shell/GxImpl.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/Platform.h"
#include "platform/ui/QtInput.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/UiTest.h"
#include "tests/app/shell/GxShellTestSupport.h"
#include "tests/platform/rtl/MoTestHostileFiles.h"

#include <pugixml.hpp>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs the shell with a visible main window whose close query goes to the shell, so that closing
// the window and the exit command meet in the same place.
class GxAppWindowTest : public GxShellTest {
public:
    void SetUp() override {
        // The base comes first, because the form used below is set up by it.
        GxShellTest::SetUp();
        // As the main window's close query does.
        form->OnCloseQuery = [](TObject*, bool& canClose) { gGxGuiShell->HandleCloseQuery(canClose); };
        form->Show();
    }
    // Tests here end the application; the tests after them in this process
    // run a modal loop of their own.
    void TearDown() override {
        GxShellTest::TearDown();
        Application->ResumeAfterTerminateForTest();
    }
    // The window system's close button.
    void closeButton() {
        // The event is delivered directly, and the queue is then worked off, so whatever the close
        // has posted is done before the test looks.
        QCloseEvent close;
        QCoreApplication::sendEvent(MoWidgetOfForm(form), &close);
        MoUiTest::ProcessEvents();
    }
};

TEST_F(GxAppWindowTest, ClosingTheMainWindowQuitsWhenTheMainWindowAgrees) {
    int asked = 0;
    bool answer = false;
    // Both variables are captured by reference, so changing answer later changes the reply without
    // installing a new handler.
    GxImpl::instance().onQuitRequest = [&] {
        ++asked;
        return answer;
    };
    closeButton();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(form->Visible()) << "refused: the window stays";
    EXPECT_FALSE(GxImpl::instance().quitting);
    EXPECT_FALSE(Application->Terminated());
    answer = true;
    closeButton();
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(GxImpl::instance().quitting);
    EXPECT_TRUE(Application->Terminated()) << "accepted: the program quits";
    EXPECT_FALSE(form->Visible());
    // Starts as false, so a true afterwards must come from the shell, which lets the window close
    // once quitting is set.
    bool canClose = false;
    gGxGuiShell->HandleCloseQuery(canClose);
    EXPECT_TRUE(canClose) << "once quitting, nothing is asked again";
    EXPECT_EQ(asked, 2);
}

TEST_F(GxAppWindowTest, ExitAsksOnceAndClosesTheMainWindow) {
    int asked = 0;
    GxImpl::instance().onQuitRequest = [&] {
        ++asked;
        return false;
    };
    // A refusal must leave everything as it was, so that the second attempt below asks again and
    // can succeed.
    gGxGuiShell->TerminateApplication();
    EXPECT_TRUE(form->Visible());
    GxImpl::instance().onQuitRequest = [&] {
        ++asked;
        return true;
    };
    // The command asks first and then closes the window, which runs the close query again. Because
    // quitting is set by then, that query does not ask, and the count is 2 and not 3.
    gGxGuiShell->TerminateApplication();
    EXPECT_EQ(asked, 2) << "the main window's close query did not ask again";
    EXPECT_FALSE(form->Visible());
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(GxAppWindowTest, WindowCommandsAndTheProgramsMenu) {
    // Zooming is a toggle: the first call maximises, the second goes back to normal.
    gGxGuiShell->ZoomMainWindow();
    EXPECT_EQ(form->WindowState(), TWindowState::wsMaximized);
    gGxGuiShell->ZoomMainWindow();
    EXPECT_EQ(form->WindowState(), TWindowState::wsNormal);
    gGxGuiShell->MiniaturizeMainWindow();
    EXPECT_EQ(form->WindowState(), TWindowState::wsMinimized);
    // With false a minimised window stays minimised; with true it is brought back. The same call
    // with true also shows a window that was hidden.
    gGxGuiShell->RestoreMainWindow(false);
    EXPECT_EQ(form->WindowState(), TWindowState::wsMinimized);
    gGxGuiShell->RestoreMainWindow(true);
    EXPECT_EQ(form->WindowState(), TWindowState::wsNormal);
    form->Hide();
    gGxGuiShell->RestoreMainWindow(true);
    EXPECT_TRUE(form->Visible());
    gGxGuiShell->EnableOSMenu();
    EXPECT_EQ(mainMenu->Items(0)->Text(), u"Motiloom");
    // Commands that concern other programs are reported as disabled, while hiding this program is
    // enabled.
    EXPECT_FALSE(gGxGuiShell->IsCommandEnabled(u"HideOthers"));
    EXPECT_FALSE(gGxGuiShell->IsCommandEnabled(u"ShowAll"));
    EXPECT_TRUE(gGxGuiShell->IsCommandEnabled(u"HideMotiloom"));
}

TEST_F(GxAppWindowTest, ADragKeepsItsPictureWhereItWasTaken) {
    // The point is rounded with halves going away from zero: 2.5 gives 3, -2.5 gives -3 and -0.5
    // gives -1. The picture then lies at the pointer minus that offset, so the first row gives 300
    // - 3 = 297 and 200 + 3 = 203. In the second row the -1 on one axis drops the offset on both,
    // and the picture starts at the pointer itself.
    struct Case {
        TPointF point;
        int x, y;
        float left, top;  // of the picture, the pointer at (300, 200)
    } cases[] = {
        {{2.5f, -2.5f}, 3, -3, 297, 203},
        {{2.49f, -0.5f}, 2, -1, 300, 200},  // a -1 takes no offset
        {{5, 6}, 5, 6, 295, 194},
    };
    auto* source = new TRectangle(form);
    source->SetBounds(10, 10, 40, 40);
    form->AddObject(source);
    TBitmap picture(20, 20);
    picture.Clear(0xFF3A78C2);
    for (const Case& c : cases) {
        // The pointer is placed before each drag, because the expected corners are worked out from
        // (300, 200).
        MoSetMousePos({300, 200});
        gGxGuiShell->BeginDrag(source, &picture, c.point);
        EXPECT_EQ(GxImpl::instance().dragStartX, c.x);
        EXPECT_EQ(GxImpl::instance().dragStartY, c.y);
        EXPECT_TRUE(MoDragActive());
        const TRectF shown = MoDragImageRect();
        EXPECT_EQ(shown.Left, c.left);
        EXPECT_EQ(shown.Top, c.top);
        EXPECT_EQ(shown.Width(), 20);
        // Ends the drag before the next row begins its own; the picture's rectangle must be empty
        // from then on.
        MoDragCancel();
        EXPECT_TRUE(MoDragImageRect().IsEmpty()) << "the picture goes with the drag";
    }
}

TEST_F(GxAppWindowTest, ScaledLengths) {
    // 7 times 1.5 is 10.5 and gives 10, so the fraction is cut off and not rounded. For -7 the
    // same cut gives -10, where rounding down would give -11.
    EXPECT_EQ(GxImpl::scaled(7, 1.5f), 10);
    EXPECT_EQ(GxImpl::scaled(7, 2.0f), 14);
    EXPECT_EQ(GxImpl::scaled(-7, 1.5f), -10) << "truncated toward zero";
    EXPECT_EQ(gGxGuiShell->GetScale(), MoGetWindowScale(form));
    // With scaling off the factor is 1 whatever the display uses, so lengths and rectangles come
    // back unchanged.
    gGxGuiShell->DisableScaling();
    EXPECT_EQ(gGxGuiShell->GetScale(), 1.0f);
    EXPECT_EQ(gGxGuiShell->Scaled(7), 7);
    EXPECT_EQ(gGxGuiShell->Scaled(TRect(1, 2, 3, 4)), TRect(1, 2, 3, 4));
    gGxGuiShell->EnableScaling();
}

TEST_F(GxAppWindowTest, HiddenOrEmptyButtonsLoseTheirTooltips) {
    auto* bar = new TLayout(form);
    bar->SetBounds(0, 0, 300, 32);
    form->AddObject(bar);
    gGxGuiShell->BuildToolBar(u"Main", bar);
    // Tooltip areas follow the buttons when the overlay layout is updated. After a button is
    // hidden, resized or moved, the call is needed again before the areas are checked.
    gGxGuiShell->UpdateOverlayLayout();
    UnicodeString tip;
    // The buttons are taken by their place in the bar: 2 is save, 4 is undo and 5 is redo. A
    // change to the order of the main toolbar must be carried over here.
    auto* save = static_cast<TControl*>(bar->Controls(2));
    auto* undo = static_cast<TControl*>(bar->Controls(4));
    ASSERT_TRUE(MoToolTipAt(form, save->LocalToAbsolute({5, 5}), tip));
    // Two ways for a button to vanish: save is hidden, while undo stays visible but has no width.
    save->SetVisible(false);
    undo->SetWidth(0);
    gGxGuiShell->UpdateOverlayLayout();
    EXPECT_FALSE(MoToolTipAt(form, save->LocalToAbsolute({5, 5}), tip));
    // The point is at x 0, the button's left edge, because with a width of 0 there is nothing
    // further in to point at.
    EXPECT_FALSE(MoToolTipAt(form, undo->LocalToAbsolute({0, 5}), tip));
    // A button moved to another window takes its tooltip along.
    TForm floating(nullptr);
    auto* redo = static_cast<TControl*>(bar->Controls(5));
    redo->SetParent(&floating);
    redo->Position()->SetPoint({0, 0});
    gGxGuiShell->UpdateOverlayLayout();
    ASSERT_TRUE(MoToolTipAt(&floating, {5, 5}, tip));
    EXPECT_EQ(tip, u"Redo (Ctrl+Shift+Z)");
    // With buttons 32 wide, x = 165 lies in the slot of index 5, where redo stood. The old window
    // must not keep the tooltip there.
    EXPECT_FALSE(MoToolTipAt(form, {5 + 5 * 32, 5}, tip));
    // The floating form is a local that is destroyed when the test ends, so redo goes back to the
    // bar first and is not its child by then.
    redo->SetParent(bar);
}

// Points the desktop's data folder at a temporary one, so the tests neither read nor change the
// recently-used list of the user who runs them.
class GxRecentDocumentsTest : public GxShellTest {
public:
    void SetUp() override {
        GxShellTest::SetUp();
        // The process id keeps test processes that run at the same time apart. A folder left
        // behind by an earlier process with the same id is removed before use.
        dataHome = fs::path(testing::TempDir()) / ("gx-data-home-" + std::to_string(getpid()));
        fs::remove_all(dataHome);
        fs::create_directories(dataHome);
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        list = dataHome / "recently-used.xbel";
    }
    void TearDown() override {
        unsetenv("XDG_DATA_HOME");
        fs::remove_all(dataHome);
        GxShellTest::TearDown();
    }
    // Reads the bytes as they are, so a test can tell whether the file was touched at all.
    std::string read() {
        std::ifstream in(list, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dataHome, list;
};

TEST_F(GxRecentDocumentsTest, AddsOneEntryAndKeepsTheOthers) {
    // The stream is a temporary and is closed at the end of the statement, so the list is complete
    // on disk before the shell opens it. Its one entry belongs to another program and must
    // survive.
    std::ofstream(list) << R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0" xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks" xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info">
  <bookmark href="file:///home/u/notes.txt" added="2024-01-01T00:00:00Z" modified="2024-01-01T00:00:00Z" visited="2024-01-01T00:00:00Z">
    <info><metadata owner="http://freedesktop.org"><mime:mime-type type="text/plain"/>
      <bookmark:applications><bookmark:application name="editor" exec="'editor %u'" modified="2024-01-01T00:00:00Z" count="3"/></bookmark:applications>
    </metadata></info>
  </bookmark>
</xbel>
)";
    // Added twice on purpose, with a space in the path. That makes one new entry with a use count
    // of 2, so together with the old one the list holds two bookmarks.
    gGxGuiShell->AddRecentDocument(u"/projects/my hero/hero.mopj");
    gGxGuiShell->AddRecentDocument(u"/projects/my hero/hero.mopj");
    pugi::xml_document document;
    ASSERT_TRUE(document.load_file(list.c_str())) << "a valid file";
    const pugi::xml_node root = document.child("xbel");
    ASSERT_EQ(std::distance(root.children("bookmark").begin(), root.children("bookmark").end()), 2);
    const pugi::xml_node kept = root.find_child_by_attribute("bookmark", "href", "file:///home/u/notes.txt");
    ASSERT_TRUE(kept);
    // The other program's entry keeps its own time; adding a project does not mark it as changed.
    EXPECT_STREQ(kept.attribute("modified").value(), "2024-01-01T00:00:00Z");
    // The path is stored as a file URI, where the space becomes %20. Looking for the plain path
    // would find nothing.
    const pugi::xml_node added =
        root.find_child_by_attribute("bookmark", "href", "file:///projects/my%20hero/hero.mopj");
    ASSERT_TRUE(added) << read();
    const pugi::xml_node app = added.child("info").child("metadata").child("bookmark:applications").child(
        "bookmark:application");
    EXPECT_STREQ(app.attribute("name").value(), "Motiloom");
    EXPECT_EQ(app.attribute("count").as_int(), 2) << "the same project twice is one entry";
    EXPECT_STREQ(added.child("info").child("metadata").child("mime:mime-type").attribute("type").value(),
                 "application/x-motiloom-project");
    // The folder held nothing but the list at the start, so any other name found here was left by
    // the shell.
    for (const auto& entry : fs::directory_iterator(dataHome))
        EXPECT_EQ(entry.path().filename(), "recently-used.xbel") << "no temporary file is left";
}

TEST_F(GxRecentDocumentsTest, AListThatDoesNotReadIsLeftAlone) {
    // The text breaks off inside an attribute, so it cannot be parsed. It must stay byte for byte
    // the same, since writing a new list over it would lose the user's entries.
    const std::string broken = "<xbel version=\"1.0\"><bookmark href=";
    std::ofstream(list) << broken;
    gGxGuiShell->AddRecentDocument(u"/projects/hero.mopj");
    EXPECT_EQ(read(), broken);
    // Once the unreadable list is gone, the same call makes a new one, so a missing list is
    // treated differently from a broken one.
    fs::remove(list);
    gGxGuiShell->AddRecentDocument(u"/projects/hero.mopj");
    pugi::xml_document document;
    ASSERT_TRUE(document.load_file(list.c_str())) << "a new list is made";
    EXPECT_TRUE(document.child("xbel").child("bookmark"));
    // Compares all permission bits, so the new list must be readable and writable by its owner and
    // closed to everybody else.
    EXPECT_EQ(fs::status(list).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

// A list that is a pipe (or a folder) is one that does not read: it is
// left alone at once, and the opening goes on.
TEST_F(GxRecentDocumentsTest, AListThatIsNoRegularFileIsLeftAloneAtOnce) {
    // Both kinds use the same path, one after the other.
    for (const bool pipe : {true, false}) {
        if (pipe) ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0);
        else fs::create_directory(list);
        // Opening a pipe for reading normally waits for a writer, and here there is none. The call
        // must therefore come back without such a wait.
        EXPECT_TRUE(MoReturnsWithoutWaiting([] { gGxGuiShell->AddRecentDocument(u"/projects/hero.mopj"); },
                                            {list.string()}));
        // The type is checked afterwards, since replacing the pipe or folder with a regular list
        // would count as touching it.
        EXPECT_EQ(fs::status(list).type(), pipe ? fs::file_type::fifo : fs::file_type::directory);
        // Clears the path for the next round; this also works for the folder, as long as nothing
        // was put into it.
        fs::remove(list);
    }
}

}  // namespace
