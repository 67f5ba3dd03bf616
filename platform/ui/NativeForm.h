#pragma once
// A form's native window for layers that place native views over its
// controls (GL views). Qt stays out: the widget is only handed on.

class QWidget;
class TCommonCustomForm;

// The top-level widget that shows the form.
QWidget* MoFormNativeWidget(TCommonCustomForm* form);
// Where the client area begins inside that widget (below the menu bar).
float MoFormClientTop(const TCommonCustomForm* form);
// Full screen of the form's window; keeps the form's window state.
bool MoIsFormFullScreen(const TCommonCustomForm* form);
void MoSetFormFullScreen(TCommonCustomForm* form, bool fullScreen);
