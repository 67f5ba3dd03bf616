#include "app/mainwindow/MoProgramEntry.h"

#include "app/mainwindow/TMainForm.h"
#include "app/shell/MoInitForemost.h"
#include "platform/rtl/Exceptions.h"

int _FMXmain() {
    const int foremost = MoInitForemost();
    if (foremost < 0) return foremost;
    try {
        Application->Initialize();
        MainForm = new TMainForm(Application);
        Application->SetMainForm(MainForm);
        Application->Run();
    } catch (const Exception& e) {
        Application->ShowException(e);
    } catch (...) {
        Application->ShowException(Exception(u"Unknown Exception"));
    }
    return MoTerminateBackmost();
}
