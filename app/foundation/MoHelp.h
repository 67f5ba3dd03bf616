#pragma once
// Help pages: the Help buttons of dialogs and panels open the page of their
// help key, found in the help index "MoHelpIndex.dat" among the resources.

#include "platform/rtl/UnicodeString.h"

// Opens the page of the key with the system's default handler, or tells
// the user that there is none. Keys compare exactly, case included.
void showHelpPage(const UnicodeString& helpKey);
