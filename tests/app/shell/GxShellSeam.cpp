/*
 * Both functions act on the shared GxImpl instance, so their effect outlasts the call.
 */
#include "tests/app/shell/GxShellSeam.h"

#include "app/shell/GxImpl.h"

void gxDispatchCommandsTo(TEvent<void(const UnicodeString&)> dispatch) {
    GxImpl::instance().onDispatchCommand = std::move(dispatch);
}

void gxWatchMouseEvents() { GxImpl::instance().InitOSXWorkaroundForMouseEvent(); }
