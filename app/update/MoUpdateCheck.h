#pragma once
// The update check: the version document and the news feed named by the
// update-source file of the installation, fetched over the HTTP client.
// Failures are one log line each, never a message; the caller reads the
// outcome from its record.

#include "platform/rtl/UnicodeString.h"

#include <functional>
#include <map>
#include <string>

// The result record of one update check. A check only writes fields, so a
// field it does not reach keeps its value.
struct MoUpdateCheckParams {
    // The version document was read and compared.
    bool checked = false;
    bool updateAvailable = false;
    // major.minor.build of the running program.
    UnicodeString currentVersion;
    UnicodeString latestVersion;
    // The news feed's bytes and its lastBuildDate; empty when not read.
    std::string feedText;
    UnicodeString feedDate;
    // The message texts of the update-source file, by element name.
    std::map<UnicodeString, UnicodeString> messages;
};

// Loads "qdupdate.<language>.xml" of the resources (ten tries).
void MoUpdaterXMLFileInit();
// Drops the loaded document; a check still running keeps its own hold.
void MoUpdaterXMLFileExit();
// Runs one check, blocking; any thread.
void checkForUpdate(MoUpdateCheckParams& params);
// The same for the given bundle version text ("6.3.2").
void checkForUpdateOfVersion(MoUpdateCheckParams& params, const UnicodeString& bundleVersion);
// checkForUpdate as the job of the modal progress dialog.
void checkForUpdateWithProgress(MoUpdateCheckParams& params);
// "macos_<a>_<b>_<c>" of the running system's version numbers.
const char* MoGetOsVersionTag();

using MoUpdateChecker = std::function<void(MoUpdateCheckParams&)>;
// Tests put a checker in place of the query (an empty one restores it) and
// get the previous one back.
MoUpdateChecker MoSetUpdateChecker(MoUpdateChecker checker);

