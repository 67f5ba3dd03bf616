#pragma once
// Hands a web address or a file to the desktop's default handler.

#include <functional>
#include <string>

// Runs the desktop opener ("xdg-open") directly, with the target as its one
// argument and no shell in between, and reaps it in the background. True
// when the opener was started. Empty targets and targets that begin with
// "-" (they would read as options) are refused. Goes through the opener
// installed with moSetDefaultHandlerOpener when there is one.
bool moOpenWithDefaultHandler(const std::string& target);

// Replaces what moOpenWithDefaultHandler runs (tests record the targets);
// an empty function restores the desktop opener. Returns the previous one.
using MoDefaultHandlerOpener = std::function<bool(const std::string& target)>;
MoDefaultHandlerOpener moSetDefaultHandlerOpener(MoDefaultHandlerOpener opener);
