#pragma once
// The small progress display of the main window, for work that runs on the
// user-interface thread without a progress dialog (the automatic backup): a
// layout holding a progress bar and a line of text. The main window binds
// its three controls; until then the setters change nothing.

#include "platform/rtl/UnicodeString.h"

class TLayout;
class TProgressBar;
class TText;

class MoProgressBar {
public:
    // The one instance, made unbound on the first call.
    static MoProgressBar* instance();
    static void destroy();
    virtual ~MoProgressBar() = default;

    // Binds the controls (not owned); each missing one is reported.
    void init(TLayout* aLayout, TProgressBar* aBar, TText* aText);
    void setVisible(bool visible);
    void setText(const UnicodeString& text);
    // The minimum first, then the maximum.
    void setRange(float minimum, float maximum);
    void update(float value);
    // Lets pending user-interface events run once, so the display repaints.
    void pump();

    TLayout* layout = nullptr;
    TProgressBar* bar = nullptr;
    TText* text = nullptr;
};

extern MoProgressBar* gProgressBar;
