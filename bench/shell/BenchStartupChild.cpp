// The child of bench_startup, named "motiloom" as the program is (the
// instance guard refuses any other name). Modes: "program" runs the
// program's entry and reports once its main window is shown; "floor" shows
// a bare form of the same size through the user-interface layer and reports
// the same way; "foremost" runs the foremost start-up alone and reports its
// own duration in nanoseconds. Reports go to descriptor 3.
#include "app/mainwindow/MoProgramEntry.h"
#include "app/mainwindow/TMainForm.h"
#include "app/shell/MoInitForemost.h"
#include "app/shell/MoNativeDialogs.h"
#include "app/startup/MoServices.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Timer.h"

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

// Reports once the form is on screen, then closes it, which ends the loop.
void reportWhenShown(TCommonCustomForm* (*form)()) {
    auto* timer = new TTimer(nullptr);
    timer->SetInterval(1);
    timer->OnTimer = [timer, form](TObject*) {
        TCommonCustomForm* shown = form();
        if (!shown || !shown->Visible()) return;
        timer->SetEnabled(false);
        report("x", 1);
        shown->Close();
    };
}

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
    if (mode == "program") options.filePanel = MoOpenFileDialogOSX;
    MoServices services(options);
    if (mode == "program") {
        reportWhenShown([]() -> TCommonCustomForm* { return MainForm; });
        return _FMXmain();
    }
    static TForm* form = nullptr;
    form = new TForm(nullptr);
    form->SetClientWidth(1280);
    form->SetClientHeight(800);
    Application->SetMainForm(form);
    reportWhenShown([]() -> TCommonCustomForm* { return form; });
    Application->Run();
    delete form;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return argc > 1 ? childMain(argv[1]) : 2;
}
