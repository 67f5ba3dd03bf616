// A held key repeats as presses alone, as on the desktops the forms were
// made for. By default the X server sends a release before each repeated
// press, and Qt takes that release for a repeat only when the press behind
// it has already been read, which it seldom has: a form heard the key let go
// and pressed again at every repeat (the canvas's tool pop-up, open while
// Space is held, closed and opened again at the repeat rate, and a click
// meant for it could meet it closed).

#include "platform/ui/XServer.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>

void MoAskForKeyRepeatAsPresses() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display())
        return;
    Bool supported = False;
    XkbSetDetectableAutoRepeat(x11->display(), True, &supported);
}
