// The program: its message boxes are Qt's until its own dialog form exists.

#include "app/mainwindow/MoProgramEntry.h"
#include "app/program/MoQtMessagePresenter.h"
#include "app/shell/MoNativeDialogs.h"
#include "app/startup/MoServices.h"
#include "platform/gl/MoGLPlatform.h"
#include "platform/ui/Forms.h"

int main(int argc, char** argv) {
    // Documents named on the command line open once the main window exists.
    Application->SetCommandLine(argc, argv);
    MoQtMessagePresenter presenter;
    MoServiceOptions options = MoEditorServiceOptions();
    options.messagePresenter = &presenter;
    options.filePanel = MoOpenFileDialogOSX;
    options.glOnScreen = MoGLQtOnScreen();
    MoServices services(options);
    return _FMXmain();
}
