// Program entry. Start-up grows here as the subsystems arrive.

#include "app/program/MoQtMessagePresenter.h"
#include "app/shell/MoInitForemost.h"
#include "app/startup/MoStartup.h"

int main() {
    MoQtMessagePresenter presenter;
    MoServiceOptions options;
    options.messagePresenter = &presenter;
    MoServices services(options);
    int result = MoInitForemost() == 0 ? 0 : 1;
    MoTerminateBackmost();
    return result;
}
