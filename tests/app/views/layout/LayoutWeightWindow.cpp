/*
 * Writes the mode, brush, bone and paint operations as text into calls, in the order they arrive,
 * while the two brush adjustments only sum their deltas in radius and power. No operation changes
 * an answer field, so after ChangeBone(5) the window still reports the bone the test set.
 */
#include "tests/app/views/layout/LayoutWeightWindow.h"

// Registering returns the window that was registered before, which is kept for the destructor to
// put back. Nested windows therefore have to go in reverse order of their creation.
LayoutWeightWindow::LayoutWeightWindow() : previous_(MoSetManualWeightWindow(this)) {}

LayoutWeightWindow::~LayoutWeightWindow() { MoSetManualWeightWindow(previous_); }

void LayoutWeightWindow::ChangeModeDirect() { calls.push_back("ChangeModeDirect"); }
void LayoutWeightWindow::ChangeModeBrush() { calls.push_back("ChangeModeBrush"); }
void LayoutWeightWindow::Copy() { calls.push_back("Copy"); }
void LayoutWeightWindow::Paste() { calls.push_back("Paste"); }
void LayoutWeightWindow::ChangePaint() { calls.push_back("ChangePaint"); }
void LayoutWeightWindow::ChangeErase() { calls.push_back("ChangeErase"); }
void LayoutWeightWindow::SetViewFilter(bool on) { calls.push_back(on ? "SetViewFilter(1)" : "SetViewFilter(0)"); }
void LayoutWeightWindow::SetWeightCircleSizeLarge() { calls.push_back("Large"); }
void LayoutWeightWindow::SetWeightCircleSizeMedium() { calls.push_back("Medium"); }
void LayoutWeightWindow::SetWeightCircleSizeSmall() { calls.push_back("Small"); }
void LayoutWeightWindow::EditBrush() { calls.push_back("EditBrush"); }
void LayoutWeightWindow::ChangeBrush(int index) { calls.push_back("ChangeBrush(" + std::to_string(index) + ")"); }
void LayoutWeightWindow::ChangeBone(int index) { calls.push_back("ChangeBone(" + std::to_string(index) + ")"); }

// The zoom is left unnamed and goes unrecorded; the point is kept apart from the text so it can be
// compared as numbers.
void LayoutWeightWindow::OnWeightPaint(int vertexIndex, const MoVector2& layoutPoint, float) {
    calls.push_back("OnWeightPaint(" + std::to_string(vertexIndex) + ")");
    paintedAt = layoutPoint;
}

void LayoutWeightWindow::OnWeightPaintCommit(int vertexIndex, const MoVector2& layoutPoint, float) {
    calls.push_back("OnWeightPaintCommit(" + std::to_string(vertexIndex) + ")");
    paintedAt = layoutPoint;
}

void LayoutWeightWindow::AddCurrentBrushRadius(float delta, bool) { radius += delta; }
void LayoutWeightWindow::AddCurrentBrushPower(float delta, bool) { power += delta; }
void LayoutWeightWindow::Open(bool flag) { calls.push_back(flag ? "Open(1)" : "Open(0)"); }
void LayoutWeightWindow::Close() { calls.push_back("Close"); }
