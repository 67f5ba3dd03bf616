// The program: its message boxes are Qt's until its own dialog form exists.

#include "app/mainwindow/MoProgramEntry.h"
#include "app/program/MoQtMessagePresenter.h"
#include "app/startup/MoStartup.h"

int main() {
    MoQtMessagePresenter presenter;
    MoServiceOptions options;
    options.messagePresenter = &presenter;
    MoServices services(options);
    return _FMXmain();
}
