#pragma once
// The update check in its least form: there is no update server, so every
// check reports failure. Tests put a checker of their own in place of the
// query.

#include "platform/rtl/UnicodeString.h"

#include <functional>

// The result record of one update check.
struct MoUpdateCheckParams {
    bool succeeded = false;
    bool newVersionAvailable = false;
    UnicodeString latestVersion;
    // The news feed's build date; empty when the feed was not read.
    UnicodeString rssBuildDate;
};

// Fills the record; any thread. Without a checker: failure.
void checkForUpdate(MoUpdateCheckParams& params);
using MoUpdateChecker = std::function<void(MoUpdateCheckParams&)>;
// Replaces the query (an empty checker restores the default) and returns
// the previous one.
MoUpdateChecker MoSetUpdateChecker(MoUpdateChecker checker);

// The local update-source document.
void MoUpdaterXMLFileInit();
void MoUpdaterXMLFileExit();
