// The program: its message boxes are Qt's until its own dialog form exists.

#include "app/shell/MoQtMessagePresenter.h"
#include "app/shell/MoStartup.h"

int main() {
    MoQtMessagePresenter presenter;
    MoSetMessagePresenter(&presenter);
    const int result = _FMXmain();
    MoSetMessagePresenter(nullptr);
    return result;
}
