// Platform services of the layer: the clipboard, window levels and states,
// what the operating-system layer asks of the window system, and the media
// a player takes.
#include "platform/os/MoCoreLib.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormImpl.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Media.h"
#include "platform/ui/Platform.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "tests/platform/rtl/MoTestFolder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace {

TEST(Platform, ClipboardKeepsTextAndTypedData) {
    MoClipboardSetText(u"Ebene \u00fc 1");
    EXPECT_TRUE(MoClipboardHasText());
    EXPECT_EQ(MoClipboardGetText(), u"Ebene \u00fc 1");
    const std::string bytes("\0\x01part\xff", 7);
    MoClipboardSetData("application/x-motiloom-test", bytes);
    std::string back;
    ASSERT_TRUE(MoClipboardGetData("application/x-motiloom-test", back));
    EXPECT_EQ(back, bytes);
    EXPECT_FALSE(MoClipboardGetData("application/x-other", back));
    MoClipboardClear();
    EXPECT_FALSE(MoClipboardHasText());
}

TEST(Platform, AWindowLevelBelongsToItsFormAlone) {
    auto form = std::make_unique<TForm>(nullptr);
    EXPECT_EQ(MoGetWindowLevel(form.get()), TMoWindowLevel::Normal);
    MoSetWindowLevel(form.get(), TMoWindowLevel::Floating);
    EXPECT_EQ(MoGetWindowLevel(form.get()), TMoWindowLevel::Floating);
    TForm other(nullptr);
    EXPECT_EQ(MoGetWindowLevel(&other), TMoWindowLevel::Normal);
    // A form made where a floating one was starts at the normal level.
    form.reset();
    form = std::make_unique<TForm>(nullptr);
    EXPECT_EQ(MoGetWindowLevel(form.get()), TMoWindowLevel::Normal);
    EXPECT_EQ(MoGetWindowLevel(nullptr), TMoWindowLevel::Normal);
}

// Floating panels stay on top; a modal form must not lie under one while
// it holds the program, and is an ordinary window again once it ends.
TEST(Platform, AModalFormStaysOnTopOfTheFloatingPanelsWhileItRuns) {
    TForm panel(nullptr);
    MoSetWindowLevel(&panel, TMoWindowLevel::Floating);
    panel.Show();
    TForm dialog(nullptr);
    QWidget* window = dialog.impl().widget.get();
    const auto onTop = [window] { return bool(window->windowFlags() & Qt::WindowStaysOnTopHint); };
    bool onTopWhileModal = false;
    MoUiTest::Later([&] {
        onTopWhileModal = onTop() && window->isVisible();
        dialog.SetModalResult(mrOk);
    });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_TRUE(onTopWhileModal);
    EXPECT_FALSE(onTop());
    EXPECT_FALSE(window->isVisible());
}

// The window system takes the activation from a window while it hides it,
// and a form that sets its level or its hiding when it is deactivated (as
// the editors and tool windows do) must not show itself again from there:
// the window, hidden and shown again inside its own hiding, would never
// show again. Each way a form hides, modal and modeless, twice.
TEST(Platform, AFormThatSetsItsLevelWhenDeactivatedShowsAgainAfterHiding) {
    struct Case {
        const char* what;
        std::function<void(TCommonCustomForm*)> onDeactivate;
    };
    const Case cases[] = {
        {"floating level", [](TCommonCustomForm* f) { MoSetWindowLevel(f, TMoWindowLevel::Floating); }},
        {"normal level", [](TCommonCustomForm* f) { MoSetWindowLevel(f, TMoWindowLevel::Normal); }},
        {"hides on deactivate", [](TCommonCustomForm* f) { MoSetHidesOnDeactivate(f, true); }},
        {"a level that changes", [](TCommonCustomForm* f) {
             MoSetWindowLevel(f, MoGetWindowLevel(f) == TMoWindowLevel::Normal ? TMoWindowLevel::Floating
                                                                                : TMoWindowLevel::Normal);
         }},
    };
    for (const Case& c : cases) {
        TForm form(nullptr);
        form.OnDeactivate = [&](TObject*) { c.onDeactivate(&form); };
        for (int opening = 1; opening <= 2; ++opening) {
            form.Show();
            EXPECT_TRUE(form.Visible()) << c.what << ", modeless opening " << opening;
            EXPECT_TRUE(MoUiTest::ActivateWindow(&form)) << c.what << ", modeless opening " << opening;
            form.Close();
            EXPECT_FALSE(form.Visible()) << c.what << ", modeless opening " << opening;
        }
        for (int opening = 1; opening <= 2; ++opening) {
            bool shown = false;
            MoUiTest::Later([&] {
                shown = form.Visible();
                MoUiTest::ActivateWindow(&form);
                form.SetModalResult(mrCancel);
            });
            form.ShowModal();
            EXPECT_TRUE(shown) << c.what << ", modal opening " << opening;
            EXPECT_FALSE(form.Visible()) << c.what << ", modal opening " << opening;
        }
    }
}

TEST(Platform, AComponentReferenceReadsNullOnceTheComponentIsGone) {
    TForm form(nullptr);
    auto* button = new TButton(&form);
    TComponentRef<TButton> ref(button);
    EXPECT_EQ(ref.Get(), button);
    TComponentRef<TButton> copy = ref;
    delete button;
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(copy.Get(), nullptr);
    EXPECT_EQ(TComponentRef<TButton>().Get(), nullptr);
    // Children destroyed with their form go too.
    auto owner = std::make_unique<TForm>(nullptr);
    auto* child = new TButton(owner.get());
    child->SetParent(owner.get());
    TComponentRef<TButton> childRef(child);
    owner.reset();
    EXPECT_EQ(childRef.Get(), nullptr);
}

TEST(Platform, ToolTipRectanglesAnswerByPointNewestFirstUntilRemoved) {
    TForm form(nullptr);
    const int a = MoAddToolTipRect(&form, {0, 0, 30, 30}, u"Undo (Ctrl+Z)");
    const int b = MoAddToolTipRect(&form, {20, 0, 50, 30}, u"Redo");
    EXPECT_NE(a, 0);
    EXPECT_NE(a, b);
    UnicodeString text;
    EXPECT_TRUE(MoToolTipAt(&form, {5, 5}, text));
    EXPECT_EQ(text, u"Undo (Ctrl+Z)");
    EXPECT_TRUE(MoToolTipAt(&form, {25, 5}, text));
    EXPECT_EQ(text, u"Redo") << "the newer rectangle lies on top";
    EXPECT_FALSE(MoToolTipAt(&form, {50, 5}, text)) << "the right edge is outside";
    MoRemoveToolTip(&form, b);
    MoRemoveToolTip(&form, b);
    EXPECT_TRUE(MoToolTipAt(&form, {25, 5}, text));
    EXPECT_EQ(text, u"Undo (Ctrl+Z)");
    TForm other(nullptr);
    EXPECT_FALSE(MoToolTipAt(&other, {5, 5}, text));
}

TEST(Platform, MinimisedStateIsReadableFromAnotherThread) {
    TForm form(nullptr);
    form.Show();
    auto minimisedSeenElsewhere = [&] {
        bool seen = false;
        std::thread([&] { seen = MoIsFormMinimized(&form); }).join();
        return seen;
    };
    EXPECT_FALSE(minimisedSeenElsewhere());
    form.SetWindowState(TWindowState::wsMinimized);
    MoUiTest::ProcessEvents();
    EXPECT_TRUE(minimisedSeenElsewhere());
    form.SetWindowState(TWindowState::wsNormal);
    MoUiTest::ProcessEvents();
    EXPECT_FALSE(minimisedSeenElsewhere());
}

// Un-maximising a full-screen window (as applying a saved layout does) must
// not drop it out of full screen.
TEST(Platform, WindowStateChangesKeepTheFullScreenFlag) {
    TForm form(nullptr);
    form.SetBounds(100, 100, 400, 300);
    form.Show();
    form.SetFullScreen(true);
    MoUiTest::ProcessEvents();
    struct Case { const char* what; TWindowState state; };
    for (const Case& c : {Case{"normal", TWindowState::wsNormal}, Case{"maximised", TWindowState::wsMaximized}}) {
        form.SetWindowState(c.state);
        MoUiTest::ProcessEvents();
        EXPECT_TRUE(form.FullScreen()) << c.what;
        EXPECT_EQ(form.WindowState(), c.state) << c.what;
    }
    form.SetFullScreen(false);
    EXPECT_FALSE(form.FullScreen());
    EXPECT_EQ(form.WindowState(), TWindowState::wsMaximized) << "leaving full screen keeps the other state";
}

// A window manager may size a window before it tells of the state it sized
// it for, or not size it at all: a window whose inside already fills the
// screen goes full screen and back without a resize. The form's size
// handler, which reads the state (the main window names its full-screen
// command by it), hears each change all the same.
TEST(Platform, TheSizeHandlerHearsAChangeToAndFromFullScreen) {
    TForm form(nullptr);
    form.Show();
    form.impl().widget->setGeometry(QGuiApplication::primaryScreen()->geometry());
    MoUiTest::ProcessEvents();
    std::optional<bool> seen;
    form.OnResize = [&](TObject*) { seen = form.FullScreen(); };
    for (const bool fullScreen : {true, false}) {
        seen.reset();
        form.SetFullScreen(fullScreen);
        MoUiTest::ProcessEvents();
        EXPECT_EQ(seen, std::optional<bool>(fullScreen)) << (fullScreen ? "entered" : "left");
    }
}

// The position of a mouse event in the widget it goes to, y down.
TEST(Platform, EventLocationInViewIsTheEventsPlaceInTheWidget) {
    TForm form(nullptr);
    form.SetBounds(200, 100, 400, 300);
    form.Show();
    MoUiTest::ProcessEvents();
    QWidget* view = form.impl().widget.get();
    const QPointF global = view->mapToGlobal(QPointF(30, 40));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(30, 40), global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    const MoEventPoint at = MoEventLocationInView(&press, view);
    EXPECT_FLOAT_EQ(at.x, 30);
    EXPECT_FLOAT_EQ(at.y, 40);
    QEvent notMouse(QEvent::Show);
    const MoEventPoint none = MoEventLocationInView(&notMouse, view);
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.y, 0);
}

}  // namespace

// What Qt draws itself inside the dark program, the file panel and the
// system message box, is dark too: their window, and the panel's file
// list, in the forms' theme.
TEST(Platform, TheFilePanelAndTheMessageBoxAreDrawnInTheProgramsTheme) {
    const TMoFilePresenter previousFiles = MoSetFilePresenter(nullptr);
    const TMoMessagePresenter previousMessages = MoSetMessagePresenter(nullptr);
    const struct {
        const char* what;
        const char* file;
        std::function<void()> open;
    } cases[] = {
        {"the open-file panel", "FilePanel", [] { TOpenDialog(nullptr).Execute(); }},
        {"the message box", "SystemMessageBox",
         [] { MessageDlg(u"A message of the system's box.", TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK}, 0,
                         TMsgDlgBtn::mbOK); }},
    };
    QDir().mkpath(QString(MO_ARTIFACT_DIR) + "/forms");
    for (const auto& c : cases) {
        int window = -1, list = -1;
        MoUiTest::Later(
            [&] {
                auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (!shown) return;
                const QImage picture = shown->grab().toImage();
                picture.save(QString(MO_ARTIFACT_DIR) + "/forms/" + c.file + ".png");
                window = qGray(picture.pixel(4, 4));
                if (auto* files = shown->findChild<QAbstractItemView*>())
                    list = qGray(files->grab().toImage().pixel(files->width() / 2, files->height() - 4));
                shown->reject();
            },
            300);
        c.open();
        EXPECT_GE(window, 0) << c.what << " never showed";
        EXPECT_LT(window, 96) << c.what << "'s window";
        if (std::string(c.file) == "FilePanel") {
            EXPECT_LT(list, 96) << "the panel's file list";
        }
    }
    MoSetMessagePresenter(previousMessages);
    MoSetFilePresenter(previousFiles);
}

// The save panel asks before it chooses an existing file only when its
// dialog says so (ofOverwritePrompt): a caller that asks itself leaves the
// option off, and the user is asked once.
TEST(Platform, TheSavePanelAsksAboutAnExistingFileOnlyWithTheOverwritePrompt) {
    const TMoFilePresenter previousFiles = MoSetFilePresenter(nullptr);
    const MoTestFolder folder;
    std::FILE* f = std::fopen(folder.file("taken.moae").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    const struct {
        const char* what;
        TOpenOptions options;
        bool asks;
    } cases[] = {
        {"without the option", 0, false},
        {"with the overwrite prompt", ofOverwritePrompt, true},
    };
    for (const auto& c : cases) {
        TSaveDialog panel(nullptr);
        panel.InitialDir = UnicodeString(folder.folder().string());
        panel.FileName = u"taken.moae";
        panel.Options = c.options;
        bool asked = false;
        MoUiTest::Later(
            [&] {
                auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(shown, nullptr) << c.what << ": no panel";
                MoUiTest::Later(
                    [&, shown] {
                        // The panel's own question, over the panel: No, and
                        // the panel cancelled.
                        if (auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                            asked = true;
                            question->reject();
                            MoUiTest::Later([shown] { shown->reject(); }, 50);
                        }
                    },
                    200);
                QMetaObject::invokeMethod(shown, "accept");
            },
            300);
        EXPECT_EQ(panel.Execute(), !c.asks) << c.what;
        EXPECT_EQ(asked, c.asks) << c.what;
        if (!c.asks) EXPECT_EQ(panel.FileName, folder.path("taken.moae")) << c.what;
    }
    MoSetFilePresenter(previousFiles);
}

// A player takes as media only a file that the read guard lets it read: a
// folder, a pipe (whose reader would wait for a writer) and a missing file
// are none, and nothing plays.
TEST(Platform, MediaIsOnlyAFileTheReadGuardLetsPass) {
    const MoTestFolder folder;
    std::filesystem::create_directory(folder.file("folder.mp4"));
    ASSERT_EQ(::mkfifo(folder.file("pipe.mp4").c_str(), 0600), 0);
    for (const char* name : {"folder.mp4", "pipe.mp4", "missing.mp4"}) {
        SCOPED_TRACE(name);
        TMediaPlayer player(nullptr);
        player.SetFileName(folder.path(name));
        EXPECT_FALSE(player.HasMedia());
        EXPECT_EQ(player.State(), TMediaState::Unavailable);
    }
}
