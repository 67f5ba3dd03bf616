#pragma once
// What the layer tells whoever drives its forms in place of a user (the
// test harness, platform/ui/UiTest.h): the window system's pointer taken
// from every form (a modal run, a pop-up shown), so that the buttons held
// then count as released where it went; each pop-up menu it shows, and an
// answer in place of the user's choice. The program installs none.

#include "platform/ui/Types.h"

#include <vector>

class TMenuItem;

class MoUiDriver {
public:
    virtual void pointerTaken() = 0;
    virtual void popupMenuShownAt(TPointF screenPoint) = 0;
    // True when it answers the menu, chosen then its item (null: dismissed).
    virtual bool choosePopupItem(const std::vector<TMenuItem*>& items, TMenuItem*& chosen) = 0;

protected:
    ~MoUiDriver() = default;
};

// Installs the driver (null: none) and returns the one before.
MoUiDriver* MoSetUiDriver(MoUiDriver* driver);
MoUiDriver* MoGetUiDriver();
