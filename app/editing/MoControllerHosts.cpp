#include "app/editing/MoControllerHosts.h"

#include <utility>

MoControllerHosts& MoGetControllerHosts() {
    static MoControllerHosts hosts;
    return hosts;
}

void MoPostTimerProc(std::function<bool()> callback, bool keep, int interval) {
    if (MoMainWindowHost* mainWindow = MoGetControllerHosts().mainWindow)
        mainWindow->postTimerProc(std::move(callback), keep, interval);
}
