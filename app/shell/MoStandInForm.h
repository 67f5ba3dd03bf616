#pragma once
// The least form of a window whose own subsystem is not built yet: a hidden
// form with the pane containers (EntireLayout > BaseLayout > ContentLayout),
// its name written in the middle, and the placement members the main window
// uses. A stand-in does nothing else.

#include "app/model/MoRect.h"
#include "app/settings/MoWindowSettings.h"
#include "platform/ui/Forms.h"

class TLayout;
class TText;

class MoStandInForm : public TForm {
    MO_DECLARE_CLASS(MoStandInForm)
public:
    // name: what the window shows and its caption.
    MoStandInForm(TComponent* owner, const UnicodeString& name);

    void onFloatingChanged(bool floating) {}
    // Also puts the window back where it was made.
    void ResetWindowSettings();
    // Its placement in a workspace layout: bounds and full-screen state.
    void GetWindowSettings(MoWindowSettings* settings) const;
    void SetWindowSettings(const MoWindowSettings* settings);
    // Adds a layout at the top or bottom of the content, for a tool bar.
    TLayout* AddToolBarContainer(const UnicodeString& name, bool top);

    TLayout* EntireLayout = nullptr;
    TLayout* BaseLayout = nullptr;
    TLayout* ContentLayout = nullptr;
    TText* NameText = nullptr;
    // Left, top, width and height as a floating window; all 0 when never saved.
    MoRectOf<int> floatingBounds;

private:
    MoRectOf<int> madeBounds_;
};
