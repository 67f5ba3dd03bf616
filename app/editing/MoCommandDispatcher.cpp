/*
 * Holds the time of the last finished command and names the active window, "MainWindow" or an
 * empty text.
 */
#include "app/editing/MoCommandDispatcher.h"

#include "platform/ui/Forms.h"

std::uint32_t MoCommandDispatcher::lastProcessedTime = 0;

UnicodeString MoCommandDispatcher::GetActiveTarget() {
    const TCommonCustomForm* active = Screen ? Screen->ActiveForm() : nullptr;
    if (active && Application && active == Application->MainForm()) return u"MainWindow";
    return UnicodeString();
}
