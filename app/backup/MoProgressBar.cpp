/*
 * Keeps one shared progress display, made on first use, and passes each setter on to the control
 * it concerns. The setters test their pointer first, so calls made before init has bound the
 * controls fall through without effect.
 */
#include "app/backup/MoProgressBar.h"

#include "app/foundation/MoAssert.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

MoProgressBar* gProgressBar = nullptr;

MoProgressBar* MoProgressBar::instance() {
    if (!gProgressBar) gProgressBar = new MoProgressBar;
    return gProgressBar;
}

// Clearing the pointer lets a later instance() build a new, unbound display; pointers fetched
// earlier dangle from here on.
void MoProgressBar::destroy() {
    delete gProgressBar;
    gProgressBar = nullptr;
}

void MoProgressBar::init(TLayout* aLayout, TProgressBar* aBar, TText* aText) {
    if (!aLayout) assertFailed(u"must exist->%s", {UnicodeString(u"aLayout"), UnicodeString()});
    if (!aBar) assertFailed(u"must exist->%s", {UnicodeString(u"aBar"), UnicodeString()});
    if (!aText) assertFailed(u"must exist->%s", {UnicodeString(u"aText"), UnicodeString()});
    layout = aLayout;
    bar = aBar;
    text = aText;
}

void MoProgressBar::setVisible(bool visible) {
    if (layout) layout->SetVisible(visible);
}

void MoProgressBar::setText(const UnicodeString& value) {
    if (text) text->SetText(value);
}

void MoProgressBar::setRange(float minimum, float maximum) {
    if (!bar) return;
    bar->SetMin(minimum);
    bar->SetMax(maximum);
}

void MoProgressBar::update(float value) {
    if (bar) bar->SetValue(value);
}

// Event handlers may run inside this call, so the caller's state must be consistent beforehand.
void MoProgressBar::pump() {
    if (Application) Application->ProcessMessages();
}
