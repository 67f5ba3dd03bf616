#pragma once
// The canvas's tool popup, in its least form until its window lands: a
// borderless window at the mouse holding one button per button of a tool
// bar, each click acting like a click of the button it copies.

#include "platform/ui/Forms.h"

class TControl;

class TLayoutToolPopup : public TForm {
    MO_DECLARE_CLASS(TLayoutToolPopup)
public:
    explicit TLayoutToolPopup(TComponent* owner);
    ~TLayoutToolPopup() override;

    // Remembers the mouse position and fills the window from the tool bar.
    void Open(TControl* toolBar);
    // Fresh copies of the tool bar's buttons (their states may have changed).
    void Reclone(TControl* toolBar);
    int CloneCount() const;
    TPointF OpenedAt() const { return openedAt_; }

private:
    TPointF openedAt_;
};
