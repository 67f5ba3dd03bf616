#pragma once
// The weight window's commands on the layout canvas, answered by the canvas
// core (the layout panel's commands of these names call the core's): each
// passes the command to the registered weight window, and does nothing
// while none is registered.

class MoManualWeightCommands {
public:
    void ChangeManualWeightModeDirect();
    void ChangeManualWeightModeBrush();
    void CopyManualWeight();
    void PasteManualWeight();
    // Erase while painting, paint while erasing.
    void SwitchManualWeightPaintAndErase();
    void SwitchManualWeightViewFilter();
    void SetManualWeightCircleSizeLarge();
    void SetManualWeightCircleSizeMedium();
    void SetManualWeightCircleSizeSmall();
    void EditManualWeightBrush();
    void ChangeManualWeightBrush(int brushIndex);
    void ChangeManualWeightBone(int boneIndex);

protected:
    ~MoManualWeightCommands() = default;
};
