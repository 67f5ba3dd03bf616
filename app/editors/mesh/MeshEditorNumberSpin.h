#pragma once
// The fineness spin of the mesh editor's automatic page: a framed number box
// with an up and a down button that repeat while held. Each value change and
// each button press reports to the change handler. Its controls belong to
// the layout it is built in.

#include "platform/ui/Events.h"

class MoNumberBox;
class TControl;
class TLayout;
class TPanel;
class TSpeedButton;

class MeshEditorNumberSpin {
public:
    explicit MeshEditorNumberSpin(TControl* parent);

    void ValueChanged(TObject* sender);
    // The box takes the focus and steps by 1 within its range; the handler
    // is told even when the value stays.
    void OnSpinEditButtonClick(TObject* sender);

    TPanel* base = nullptr;
    TLayout* buttons = nullptr;
    MoNumberBox* numberBox = nullptr;
    TSpeedButton* upButton = nullptr;
    TSpeedButton* downButton = nullptr;
    TNotifyEvent OnChange;

private:
    bool stepping_ = false;
};
