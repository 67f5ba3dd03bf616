#include "app/mainwindow/MoProgramEntry.h"

#include "app/mainwindow/TMainForm.h"
#include "app/foundation/MoLog.h"
#include "app/shell/MoInitForemost.h"
#include "platform/gl/MoGLPlatform.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/MoSystemFontService.h"

#include <thread>

namespace {

// The system's font list and the GL driver are the dearest parts of the
// main window's first text and first view: they load on threads of their
// own while the main form is built, and whoever needs them first waits for
// them. Both threads have ended once the form's creation is over, whatever
// its outcome, so that no driver is still loading when the program ends.
class StartUpPreload {
public:
    StartUpPreload()
        : fonts_([] { MoSystemFontService::PrepareFontList(); }),
          gl_([] { MoGLPlatform::PreloadDriver(); }) {}

    ~StartUpPreload() {
        fonts_.join();
        gl_.join();
    }

private:
    std::jthread fonts_;
    std::jthread gl_;
};

}  // namespace

int _FMXmain() {
    const int foremost = MoInitForemost();
    if (foremost < 0) return foremost;
    // A main form whose creation fails has taken down what it made before
    // the message shows, so the message's event loop runs nothing of it.
    bool failed = false;
    try {
        Application->Initialize();
        {
            StartUpPreload preload;
            new TMainForm(Application);
        }
        Application->SetMainForm(MainForm);
        Application->Run();
    } catch (const std::exception& e) {
        failed = true;
        writeLog(MoLogLevel::error, u"Ended by an exception: %s",
                 {dynamic_cast<const Exception*>(&e) ? static_cast<const Exception&>(e).Message()
                                                     : UnicodeString(e.what())});
        Application->ShowException(e);
    } catch (...) {
        failed = true;
        Application->ShowException(Exception(u"Unknown Exception"));
    }
    const int result = MoTerminateBackmost();
    if (!failed) return result;
    // The text table stays for the message; a main form that closed has
    // freed it already.
    MoTerminateApplicationServices();
    return 1;
}
