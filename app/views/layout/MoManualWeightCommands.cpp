/*
 * Forwards the canvas's weight commands to the weight window. The window is looked up for each
 * command and no pointer is kept, so it may be registered or removed between two commands.
 */
#include "app/views/layout/MoManualWeightCommands.h"

#include "app/editing/MoEditOperations.h"

namespace {

// Runs the action at once, before returning, which is why the callers' lambdas may capture their
// parameters by reference.
template <typename Action>
void withWeightWindow(Action action) {
    if (MoManualWeightWindow* window = MoGetManualWeightWindow()) action(*window);
}

} // namespace

void MoManualWeightCommands::ChangeManualWeightModeDirect() { withWeightWindow([](auto& w) { w.ChangeModeDirect(); }); }
void MoManualWeightCommands::ChangeManualWeightModeBrush() { withWeightWindow([](auto& w) { w.ChangeModeBrush(); }); }
void MoManualWeightCommands::CopyManualWeight() { withWeightWindow([](auto& w) { w.Copy(); }); }
void MoManualWeightCommands::PasteManualWeight() { withWeightWindow([](auto& w) { w.Paste(); }); }

void MoManualWeightCommands::SwitchManualWeightPaintAndErase() {
    withWeightWindow([](auto& w) {
        // The else matters: two separate tests would switch to erase and then straight back to
        // paint. If the window reports neither state, nothing changes.
        if (w.IsPaint())
            w.ChangeErase();
        else if (w.IsErase())
            w.ChangePaint();
    });
}

void MoManualWeightCommands::SwitchManualWeightViewFilter() {
    // The new state is the opposite of what the window reports, so no copy of the filter flag is
    // kept here.
    withWeightWindow([](auto& w) { w.SetViewFilter(!w.IsViewFilter()); });
}

void MoManualWeightCommands::SetManualWeightCircleSizeLarge() {
    withWeightWindow([](auto& w) { w.SetWeightCircleSizeLarge(); });
}
void MoManualWeightCommands::SetManualWeightCircleSizeMedium() {
    withWeightWindow([](auto& w) { w.SetWeightCircleSizeMedium(); });
}
void MoManualWeightCommands::SetManualWeightCircleSizeSmall() {
    withWeightWindow([](auto& w) { w.SetWeightCircleSizeSmall(); });
}
void MoManualWeightCommands::EditManualWeightBrush() { withWeightWindow([](auto& w) { w.EditBrush(); }); }
void MoManualWeightCommands::ChangeManualWeightBrush(int brushIndex) {
    withWeightWindow([&](auto& w) { w.ChangeBrush(brushIndex); });
}
void MoManualWeightCommands::ChangeManualWeightBone(int boneIndex) {
    withWeightWindow([&](auto& w) { w.ChangeBone(boneIndex); });
}
