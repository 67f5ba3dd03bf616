#include "platform/ui/FormImpl.h"
#include "platform/ui/XServer.h"

#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <memory>

MO_DEFINE_CLASS(TApplication, TComponent)
MO_DEFINE_CLASS(TScreen, TComponent)

void MoInstallUiDisplayServices();
void MoInstallUiThreadQueue();

namespace {
// Created by Initialize; lives to the end of the process.
QApplication* gQtApplication = nullptr;

// A turn of the event loop: set by Initialize, null before. Reached only
// through it, the loop is linked only where an application is made: motool
// loads no Qt.
void (*gProcessEvents)() = nullptr;

void processEvents() {
    if (!QCoreApplication::instance())
        return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
}  // namespace

// The screen is defined first so that it outlives the forms the
// application object deletes.
static TScreen gScreen;
TScreen* Screen = &gScreen;

// The screen is defined first so that it outlives the forms the
// application object deletes.
TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() {
    // The application object goes during static destruction, after the
    // window system's own globals: what it still owns is left to the
    // operating system. The program frees its forms before main returns.
    while (ComponentCount() > 0) RemoveComponent(Components(ComponentCount() - 1));
}

void TApplication::Initialize(int argc, char** argv) {
    gProcessEvents = processEvents;
    MoInstallUiThreadQueue();
    if (QCoreApplication::instance())
        return;
    // The UI and render threads both make GL contexts current under one lock.
    // No Qt-wide share context: the GL views share with the main view's
    // context themselves, and a context made here would cost every start a
    // configuration search and a context nothing draws with.
    QCoreApplication::setAttribute(Qt::AA_DontCheckOpenGLContextThreadAffinity);
    // Menu bars are drawn in their windows on every desktop. Asking for the
    // desktop's own menu bar first connects to the session bus, and where
    // there is none the bus library forks a launcher from this threaded
    // process and waits for it without a time limit: a start could hang.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    // Qt's GStreamer media back end crashes when GStreamer's base plugins
    // are missing; the FFmpeg one needs only the libraries Qt comes with.
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    static int sArgc = 1;
    static char sName[] = "motiloom";
    static char* sArgv[] = {sName, nullptr};
    if (argc <= 0 || !argv) {
        argc = commandLineCount_;
        argv = commandLine_;
    }
    if (argc > 0 && argv) {
        sArgc = argc;
        gQtApplication = new QApplication(sArgc, argv);
    } else {
        gQtApplication = new QApplication(sArgc, sArgv);
    }
    QApplication::setQuitOnLastWindowClosed(false);
    MoFollowFocusOnServer();
    MoAskForKeyRepeatAsPresses();
    MoWatchPopupChoices();
    MoInstallUiDisplayServices();
    MoWatchDisplayConnection();
}

void TApplication::SetCommandLine(int argc, char** argv) {
    commandLineCount_ = argc;
    commandLine_ = argv;
}

bool TApplication::Initialized() const { return QCoreApplication::instance() != nullptr; }

void TApplication::ProcessMessages() {
    if (gProcessEvents)
        gProcessEvents();
}

void TApplication::Run() {
    Initialize();
    // An end requested while the main form was made shows nothing.
    if (terminated_)
        return;
    if (mainForm_)
        mainForm_->Show();
    if (!terminated_)
        QApplication::exec();
}

void TApplication::Terminate() {
    terminated_ = true;
    if (QCoreApplication::instance())
        QCoreApplication::exit(0);
}

void TApplication::ResumeAfterTerminateForTest() {
    terminated_ = false;
    // After an exit every event loop ends at once until the application's
    // own loop has run again; one turn of it, ended by itself, clears that.
    if (QCoreApplication::instance()) {
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        QCoreApplication::exec();
    }
}

void TApplication::HandleException(TObject* sender, const std::exception& e) {
    if (dynamic_cast<const EAbort*>(&e))
        return;
    if (OnException) {
        OnException(sender, e);
        return;
    }
    ShowException(e);
}

void TApplication::ShowException(const std::exception& e) {
    if (dynamic_cast<const EAbort*>(&e))
        return;
    UnicodeString text = dynamic_cast<const Exception*>(&e) ? static_cast<const Exception&>(e).Message()
                                                             : UnicodeString(e.what());
    MessageDlg(text, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK}, 0);
}

void TApplication::Guard(TObject* sender, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        HandleException(sender, e);
    }
}

static TApplication gApplication;
TApplication* Application = &gApplication;

// --- Screen ---

TScreen::TScreen() : TComponent(nullptr) {}

int TScreen::FormCount() const { return int(forms_.size()); }
TCommonCustomForm* TScreen::Forms(int index) const { return forms_.at(index); }
TCommonCustomForm* TScreen::ActiveForm() const { return active_; }

void TScreen::SetActiveForm(TCommonCustomForm* form) { active_ = form; }

void TScreen::AddForm(TCommonCustomForm* form) { forms_.push_back(form); }

void TScreen::RemoveForm(TCommonCustomForm* form) {
    std::erase(forms_, form);
    if (active_ == form)
        active_ = nullptr;
}

static TDisplay displayOf(QScreen* s, int index) {
    TDisplay d;
    d.Index = index;
    d.Primary = s == QGuiApplication::primaryScreen();
    QRect g = s->geometry(), a = s->availableGeometry();
    d.Bounds = TRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
    d.WorkArea = TRect(a.left(), a.top(), a.left() + a.width(), a.top() + a.height());
    d.Scale = float(s->devicePixelRatio());
    return d;
}

TSizeF TScreen::Size() const {
    QScreen* s = QCoreApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
    if (!s)
        return {1920, 1080};
    return {float(s->geometry().width()), float(s->geometry().height())};
}

int TScreen::DisplayCount() const {
    return QCoreApplication::instance() ? int(QGuiApplication::screens().size()) : 0;
}

TDisplay TScreen::Displays(int index) const {
    auto screens = QGuiApplication::screens();
    if (index < 0 || index >= screens.size())
        return {};
    return displayOf(screens[index], index);
}

TDisplay TScreen::DisplayFromPoint(TPointF p) const {
    auto screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i)
        if (screens[i]->geometry().contains(QPoint(int(p.X), int(p.Y))))
            return displayOf(screens[i], i);
    return Displays(0);
}

TDisplay TScreen::DisplayFromForm(const TCommonCustomForm* form) const {
    if (!form)
        return Displays(0);
    QScreen* s = const_cast<TCommonCustomForm*>(form)->impl().widget->screen();
    auto screens = QGuiApplication::screens();
    int index = int(screens.indexOf(s));
    return index >= 0 ? displayOf(s, index) : Displays(0);
}

TPointF TScreen::MousePos() const {
    QPoint p = QCursor::pos();
    return {float(p.x()), float(p.y())};
}

