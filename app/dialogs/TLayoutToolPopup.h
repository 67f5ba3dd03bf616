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

    // The pop-up shows the window's buttons without taking its keys: they go
    // on to the window that had the keyboard when it opened (the release of
    // the key that opened it closes it there). Escape closes it.
    void KeyDown(Word& key, char16_t& keyChar, TShiftState shift) override;
    void KeyUp(Word& key, char16_t& keyChar, TShiftState shift) override;

private:
    TCommonCustomForm* keyReceiver() const;
    TPointF openedAt_;
    TComponentRef<TCommonCustomForm> keyOwner_;
};
