/*
 * Reaches through a form's implementation to its Qt widget, answering null, zero or false when
 * there is no form or widget.
 */
#include "platform/ui/NativeForm.h"

#include "platform/ui/FormImpl.h"

QWidget* MoFormNativeWidget(TCommonCustomForm* form) { return form ? form->impl().widget.get() : nullptr; }

float MoFormClientTop(const TCommonCustomForm* form) {
    if (!form) return 0;
    // The const_cast is there only to reach impl(); the form is just read.
    auto* widget = const_cast<TCommonCustomForm*>(form)->impl().widget.get();
    return widget ? float(widget->menuHeight()) : 0.0f;
}

bool MoIsFormFullScreen(const TCommonCustomForm* form) {
    if (!form) return false;
    auto* widget = const_cast<TCommonCustomForm*>(form)->impl().widget.get();
    return widget && widget->isFullScreen();
}

void MoSetFormFullScreen(TCommonCustomForm* form, bool fullScreen) {
    if (!form) return;
    QWidget* widget = form->impl().widget.get();
    // Returning when the state already matches spares the window a needless state change.
    if (!widget || widget->isFullScreen() == fullScreen) return;
    // Only the full-screen bit is flipped, so a maximized window is still maximized after leaving
    // full screen.
    widget->setWindowState(fullScreen ? (widget->windowState() | Qt::WindowFullScreen)
                                      : (widget->windowState() & ~Qt::WindowFullScreen));
}
