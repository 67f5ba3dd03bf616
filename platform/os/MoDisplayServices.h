#pragma once
// What the program asks of the display and the input devices: screens,
// pointer, key and modifier state, system clipboard text, the alert sound
// and raising a window. The user-interface layer installs its own services
// when it starts; until then (and in headless runs) a default without a
// display answers: no screens, pointer at the origin, nothing held.

#include "platform/rtl/Classes.h"
#include "platform/rtl/UnicodeString.h"

#include <string>
#include <vector>

struct MoScreenFrame {
    // Global coordinates, origin at the top left of the main screen, y down.
    double x = 0, y = 0, width = 0, height = 0;
};

class MoDisplayServices {
public:
    virtual ~MoDisplayServices() = default;
    virtual std::vector<MoScreenFrame> screens() { return {}; }
    virtual void pointerPosition(double& x, double& y) { x = y = 0; }
    virtual void warpPointer(int x, int y) {}
    virtual bool isSpaceKeyDown() { return false; }
    virtual TShiftState modifierKeys() { return {}; }
    // False when the system offers no clipboard.
    virtual bool setClipboardText(const UnicodeString& text) { return false; }
    virtual void beep() {}
    // Brings a native window above every other window and activates it.
    virtual void raiseWindow(void* nativeWindow) {}
    // Makes the application's main window the active one when no window is
    // active (a message box then comes up in front of it).
    virtual void activateMainWindowWhenNoneIsActive() {}
    // Whether a modal window (dialog, message box, file chooser) is up.
    virtual bool isModalWindowShown() { return false; }
    // Runs the folder chooser modally (texts UTF-8); true with the chosen
    // folder. Without a display nothing can be chosen.
    virtual bool browseFolder(const std::string& title, const std::string& startFolder, std::string& chosen) {
        return false;
    }
    // The position of a mouse event in a view, y down; false when unknown.
    virtual bool eventLocationInView(void* event, void* view, float& x, float& y) { return false; }
};

// The services in use; never null.
MoDisplayServices& moDisplayServices();
// Installs services (not owned; null restores the default) and returns the
// previous ones.
MoDisplayServices* setMoDisplayServices(MoDisplayServices* services);
