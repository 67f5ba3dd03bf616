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

// Told of an open that failed: the opener could not be started, refused the
// target, or ended without opening it (no program for it, no desktop). Called
// on whichever thread learns it, the caller's or the one that reaps the
// opener; an empty function removes it. Returns the previous one.
using MoOpenFailureListener = std::function<void(const std::string& target)>;
MoOpenFailureListener moSetOpenFailureListener(MoOpenFailureListener listener);
