// The child of bench_startup, named "motiloom" as the program is (the
// instance guard refuses any other name). Modes: "program" runs the
// program's entry and reports once its main window is shown; "floor" shows
// a bare form of the same size through the user-interface layer and reports
// the same way; "glfloor" also lays a GL view over the whole form and swaps
// one cleared frame into it before it reports (what any window with a GL
// canvas pays for the GL driver); "drawn" runs the program's entry and
// reports once its first window has been drawn, with the page faults and the
// peak memory so far (BenchStartupReport.h), then closes the main window once
// it is shown; "foremost" runs the foremost start-up alone and reports its
// own duration in nanoseconds. Reports go to descriptor 3.
#include "app/mainwindow/MoProgramEntry.h"
#include "app/mainwindow/TMainForm.h"
#include "app/shell/MoInitForemost.h"
#include "app/shell/MoNativeDialogs.h"
#include "app/startup/MoServices.h"
#include "platform/gl/MoGLPlatform.h"
#include "platform/ui/Forms.h"
#include "platform/ui/NativeForm.h"
#include "platform/ui/Timer.h"

#include "BenchStartupReport.h"

#include <GL/gl.h>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// The child reports on this descriptor.
constexpr int kReportFd = 3;

void report(const void* data, std::size_t size) {
    if (::write(kReportFd, data, size) != static_cast<ssize_t>(size)) std::_Exit(3);
}

// The glfloor's view; released before the application goes.
std::unique_ptr<MoGLNativeView> gFloorView;

// A GL view over the whole form with one cleared frame swapped in.
bool showGLView(TCommonCustomForm* form, std::unique_ptr<MoGLNativeView>& view) {
    if (!MoGLPlatform::Initialize()) return false;
    view = MoGLPlatform::NewView();
    if (!view->CreateContext(MoGLPixelFormat{}, nullptr) ||
        !view->CreateView(MoFormNativeWidget(form), 0, 0, int(form->ClientWidth()), int(form->ClientHeight())))
        return false;
    view->ShowView(true);
    if (!view->Activate()) return false;
    glClearColor(0.3f, 0.3f, 0.3f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    view->Swap();
    view->Deactivate();
    return true;
}

// Reports once the form is on screen (and, when asked, its GL view has
// shown a frame), then closes it, which ends the loop.
void reportWhenShown(TCommonCustomForm* (*form)(), bool withGLView = false) {
    auto* timer = new TTimer(nullptr);
    timer->SetInterval(1);
    timer->OnTimer = [timer, form, withGLView](TObject*) {
        TCommonCustomForm* shown = form();
        if (!shown || !shown->Visible()) return;
        timer->SetEnabled(false);
        if (withGLView && !showGLView(shown, gFloorView)) std::_Exit(4);
        report("x", 1);
        shown->Close();
    };
}

// Reports as soon as the first shown window has painted itself, as the
// bare Qt window does (the window may be painted inside the main window's
// creation, which goes on before the event loop runs again), and closes the
// main window once it is shown.
class FirstDrawnWindow : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (reported_ || event->type() != QEvent::Paint) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget != widget->window() || !widget->isVisible()) return false;
        reported_ = true;
        // The paint is delivered here, so that the report follows it.
        static_cast<QObject*>(widget)->event(event);
        if (!MoBenchReportDrawn()) std::_Exit(3);
        QTimer::singleShot(0, qApp, [] { closeWhenShown(); });
        return true;
    }

private:
    static void closeWhenShown() {
        auto* timer = new TTimer(nullptr);
        timer->SetInterval(1);
        timer->OnTimer = [timer](TObject*) {
            if (!MainForm || !MainForm->Visible()) return;
            timer->SetEnabled(false);
            MainForm->Close();
        };
    }

    bool reported_ = false;
};

int childMain(const std::string& mode) {
    if (mode == "foremost") {
        const auto start = std::chrono::steady_clock::now();
        const int result = MoInitForemost();
        const std::int64_t ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
        report(&ns, sizeof ns);
        MoTerminateBackmost();
        return result;
    }
    Application->Initialize();
    MoServiceOptions options = MoEditorServiceOptions();
    options.glOnScreen = MoGLQtOnScreen();
    if (mode == "program" || mode == "drawn") options.filePanel = MoOpenFileDialogOSX;
    MoServices services(options);
    if (mode == "program") {
        reportWhenShown([]() -> TCommonCustomForm* { return MainForm; });
        return _FMXmain();
    }
    if (mode == "drawn") {
        FirstDrawnWindow watch;
        qApp->installEventFilter(&watch);
        const int result = _FMXmain();
        if (qApp) qApp->removeEventFilter(&watch);
        return result;
    }
    static TForm* form = nullptr;
    form = new TForm(nullptr);
    form->SetClientWidth(1280);
    form->SetClientHeight(800);
    Application->SetMainForm(form);
    reportWhenShown([]() -> TCommonCustomForm* { return form; }, mode == "glfloor");
    Application->Run();
    gFloorView.reset();
    delete form;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return argc > 1 ? childMain(argv[1]) : 2;
}
