#include "app/mainwindow/MoProgramEntry.h"

#include "app/mainwindow/TMainForm.h"
#include "app/shell/MoInitForemost.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/MoSystemFontService.h"

#include <thread>

namespace {

// The system's font list is the dearest part of the main window's first
// text: it is read on a thread of its own while the main form is built, and
// the first text drawn waits for it. The thread has ended once the form's
// creation is over, whatever its outcome.
class StartUpPreload {
public:
    StartUpPreload() : fonts_([] { MoSystemFontService::PrepareFontList(); }) {}

private:
    std::jthread fonts_;
};

}  // namespace

int _FMXmain() {
    const int foremost = MoInitForemost();
    if (foremost < 0) return foremost;
    try {
        Application->Initialize();
        {
            StartUpPreload preload;
            MainForm = new TMainForm(Application);
        }
        Application->SetMainForm(MainForm);
        Application->Run();
    } catch (const Exception& e) {
        Application->ShowException(e);
    } catch (...) {
        Application->ShowException(Exception(u"Unknown Exception"));
    }
    return MoTerminateBackmost();
}
