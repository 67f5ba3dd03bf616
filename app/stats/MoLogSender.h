#pragma once
// The program's side of usage logging, from start-up to exit: starts the
// usage-log client library with the program's identity and the statistics
// endpoint, applies the user's choice, counts command uses and setup-mode
// switches, and hands the finished records on. All on the user-interface
// thread.
//
// Nothing leaves the machine unless the user has been shown the
// usage-statistics notice (MoLogsenderSetNoticeShown) and the preference
// sendUsageStatistics is on; the library and the sender are told the
// choice before any record is handed to them.

#include "app/stats/MoStatsRecord.h"
#include "platform/rtl/UnicodeString.h"

#include <cstdint>
#include <map>
#include <string>

// Where the records go: the sender program and the statistics server.
struct MoLogsenderEndpoint {
    std::string senderPath;  // empty: no sender is started
    std::string host;        // empty: the sender never connects
    std::uint32_t port = 16412;
};

// The installation's endpoint: the sender "qdlogsend" beside the program
// (empty when it is not there) and the statistics host the build was
// configured with, empty unless the build names one.
MoLogsenderEndpoint MoLogsenderInstalledEndpoint();

// Starts usage logging towards the installation's endpoint (or the given
// one): the library starts its sender whatever the choice, the choice is
// applied, and the library's data folder is made when missing.
void MoLogsenderInit();
void MoLogsenderInit(const MoLogsenderEndpoint& endpoint);
// Applies the choice to the library (and so to a running sender) and to
// the view-usage timer. Called whenever the choice may have changed.
void MoLogsenderSettingUpdate();
// Hands on the operation record and releases the library.
void MoLogsenderExit();

// Whether the usage-statistics notice has been shown to the user; false
// until the main window says so. Takes effect at the next
// MoLogsenderSettingUpdate or hand-off.
void MoLogsenderSetNoticeShown(bool shown);
// Whether records are handed on now: the notice shown and sending on.
bool MoLogsenderSending();

// Counts one use of the command name (exact, case-sensitive; any name),
// whether or not sending is on.
void MoSendCommandLog(const UnicodeString& command);
// Counts one setup-mode switch under the trigger name.
void MoLogSender_addToggleSetupTrigger(const UnicodeString& trigger);
// The counts of this run, by name.
const std::map<UnicodeString, std::int32_t>& MoLogSender_commandMap();
const std::map<UnicodeString, std::int32_t>& MoLogSender_toggleSetupTriggerMap();
// Does nothing: start and end of the run are not recorded.
void MoSendActionLog(const UnicodeString& action);

// The library's data folder; empty when it cannot tell one.
UnicodeString getLogSavePath();
// "Velqar Motiloom".
const char* APP_NAME();

// Wraps the record with the local time and hands it to the library under
// the key; drops it while records are not handed on (or logging is not
// running).
void LogSendCore(const char* key, const MoStatsRecord& record);
