#pragma once
// The small progress display of the main window, for work that runs on the
// user-interface thread without a progress dialog (the automatic backup).
// It keeps the display's state; the main window shows it in its controls.

#include "platform/rtl/UnicodeString.h"

class MoProgressBar {
public:
    static MoProgressBar* instance();
    static void destroy();
    virtual ~MoProgressBar() = default;

    void setVisible(bool visible) { this->visible = visible; }
    void setText(const UnicodeString& text) { this->text = text; }
    void setRange(float minimum, float maximum) {
        this->minimum = minimum;
        this->maximum = maximum;
    }
    void update(float value) { position = value; }
    // Lets pending user-interface events run once, so the display repaints.
    void pump();

    bool visible = false;
    UnicodeString text;
    float minimum = 0;
    float maximum = 100;
    float position = 0;
};

extern MoProgressBar* gProgressBar;
