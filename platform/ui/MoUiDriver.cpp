/*
 * Keeps one process-wide driver pointer, borrowed and never deleted here, null until one is
 * installed.
 */
#include "platform/ui/MoUiDriver.h"

namespace {

MoUiDriver* gDriver = nullptr;

}  // namespace

MoUiDriver* MoSetUiDriver(MoUiDriver* driver) {
    // Handing back the old pointer lets a caller install its own driver for a while and then
    // restore the earlier one.
    MoUiDriver* const previous = gDriver;
    gDriver = driver;
    return previous;
}

MoUiDriver* MoGetUiDriver() { return gDriver; }
