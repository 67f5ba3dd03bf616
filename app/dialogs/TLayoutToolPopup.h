#pragma once
// The canvas's tool pop-up: a frameless window centred on the mouse with a
// copy of each button of the layout pane's tool bar, so that a tool can be
// picked without moving to the tool bar; the strip on top names the button
// under the mouse. A click on a copy acts as a click on its button and
// leaves the pop-up as it is. The layout pane opens, re-clones and hides it.

#include "platform/ui/Forms.h"

class TControl;
class TFlowLayout;
class TLabel;
class TRectangle;

// The form's centre on the point, kept on the main window's screen.
void ResetPosition(TCommonCustomForm* form, TPointF& point);

class TLayoutToolPopup : public TForm {
    MO_DECLARE_CLASS(TLayoutToolPopup)
public:
    explicit TLayoutToolPopup(TComponent* owner);
    ~TLayoutToolPopup() override;

    // The mouse position becomes the anchor; then Reclone.
    void Open(TControl* toolBar);
    // Fresh copies of the tool bar's clickable children; the window's size
    // follows them (a square of whole cells with the strip above).
    void Reclone(TControl* toolBar);
    int CloneCount() const;
    TPointF OpenedAt() const { return anchorPoint; }

    TPointF anchorPoint;
    int popupWidth = 0;
    int popupHeight = 0;

    // Form resource fields.
    TRectangle* Rectangle1 = nullptr;
    TLabel* Label1 = nullptr;
    TFlowLayout* FlowLayout1 = nullptr;

    void FormCreate(TObject* sender);
    void FormShow(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void OnCloneClick(TObject* sender);
    void OnCloneMouseEnter(TObject* sender);
    void OnCloneMouseLeave(TObject* sender);

    // The pop-up shows the window's buttons without taking its keys: they go
    // on to the window that had the keyboard when it opened (the release of
    // the key that opened it closes it there). Escape closes it.
    void KeyDown(Word& key, char16_t& keyChar, TShiftState shift) override;
    void KeyUp(Word& key, char16_t& keyChar, TShiftState shift) override;

private:
    TCommonCustomForm* keyReceiver() const;
    TComponentRef<TCommonCustomForm> keyOwner_;
};
