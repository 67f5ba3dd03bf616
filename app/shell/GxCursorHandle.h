#pragma once
// A platform cursor made from a cursor definition of the GUI XML; whoever
// got it from GxGuiShell::FindCursor owns it and gives it back with
// GxGuiShell::ReleaseCursor. Light, for the views that keep cursors.
struct GxCursorHandleRecord;
using GxCursorHandle = GxCursorHandleRecord*;
