#pragma once
// Hands a web address or a file to the desktop's default handler.

#include <string>

// Runs the desktop opener ("xdg-open") directly, with the target as its one
// argument and no shell in between, and reaps it in the background. True
// when the opener was started. Empty targets and targets that begin with
// "-" (they would read as options) are refused.
bool moOpenWithDefaultHandler(const std::string& target);
