#pragma once
// What the tests on a window manager's screen read of the X server: where
// a form's window stands with its frame, and waits on the event loop.
#include "platform/ui/Forms.h"

#include <gtest/gtest.h>

#include <QRect>
#include <QSize>

#include <functional>
#include <ostream>

// Failures print rectangles and sizes as such.
void PrintTo(const QRect& r, std::ostream* out);
void PrintTo(const QSize& s, std::ostream* out);

// The window manager's frame window around the form's window, as the X
// server has it: what the user sees of the window.
QRect serverFrame(TCommonCustomForm& form);
// Whether the window manager has let go of the form's hidden window.
bool released(TCommonCustomForm& form);
// Whether the form's window shows on the server (not minimised nor hidden).
bool viewable(TCommonCustomForm& form);
// Runs the event loop until the condition holds (or half a minute passed).
bool waitFor(const std::function<bool()>& condition);
// Until the form has had its frame and the server shows it as the form says;
// else a failure that says how far it came.
testing::AssertionResult settled(TCommonCustomForm& form);
// Asks the window manager to bring the form's window forward, as a task bar
// or pager does (it restores a minimised window).
void activateAsPager(TCommonCustomForm& form);
