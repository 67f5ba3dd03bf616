/*
 * Holds the run's usage counters and checks the user's choice before a record reaches the log
 * client. MoLogsenderInit starts the client, marks logging as running and applies the choice.
 * LogSendCore then brings the client up to date if the choice has changed, and hands over a record
 * only while sending is on. MoLogsenderExit sends the operation record, repeats the choice and
 * releases the client, in that order.
 */
#include "app/stats/MoLogSender.h"

#include "app/foundation/MoPath.h"
#include "app/settings/MoOptions.h"
#include "app/stats/MoLogClient.h"
#include "app/stats/MoUsageRecords.h"
#include "app/stats/MoViewUsageSource.h"
#include "platform/ipc/MoIpcFolder.h"

#include <filesystem>
#include <optional>
#include <unistd.h>

#ifndef MO_USAGE_STATS_HOST
#define MO_USAGE_STATS_HOST ""
#endif

namespace {

std::map<UnicodeString, std::int32_t> command_map;
std::map<UnicodeString, std::int32_t> toggle_setup_trigger_map;
MoViewUsageSource* gViewUsage = nullptr;

bool gNoticeShown = false;
// True from MoLogsenderInit to MoLogsenderExit; outside that span LogSendCore drops records
// without touching the client.
bool gRunning = false;
// What the library was last told; none before the first time.
std::optional<bool> gAppliedSending;

// The library and its sender follow the choice before anything is handed
// to them, however the choice changed meanwhile.
void applyWhenChanged() {
    // An empty optional differs from both true and false, so the first check always applies the
    // choice.
    if (gAppliedSending != MoLogsenderSending()) MoLogsenderSettingUpdate();
}

}  // namespace

MoViewUsageSource* MoGetViewUsageSource() { return gViewUsage; }

MoViewUsageSource* MoSetViewUsageSource(MoViewUsageSource* source) {
    MoViewUsageSource* previous = gViewUsage;
    gViewUsage = source;
    return previous;
}

MoLogsenderEndpoint MoLogsenderInstalledEndpoint() {
    MoLogsenderEndpoint endpoint;
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // The error-code overloads keep a failed lookup from throwing; the sender path then stays
    // empty. The same holds for a sender that is not a regular file or that this process may not
    // execute.
    if (!error) {
        const std::filesystem::path sender = program.parent_path() / "qdlogsend";
        if (std::filesystem::is_regular_file(sender, error) && ::access(sender.c_str(), X_OK) == 0)
            endpoint.senderPath = sender.string();
    }
    endpoint.host = MO_USAGE_STATS_HOST;
    return endpoint;
}

void MoLogsenderInit() { MoLogsenderInit(MoLogsenderInstalledEndpoint()); }

void MoLogsenderInit(const MoLogsenderEndpoint& endpoint) {
    const std::string build = std::to_string(1133);
    MoGetLogClient().init2(endpoint.senderPath.c_str(), APP_NAME(), endpoint.host.c_str(), endpoint.port, "mo6",
                           build.c_str(), 0);
    gRunning = true;
    MoLogsenderSettingUpdate();
    MoSendActionLog(u"BootApp");
    const UnicodeString folder = getLogSavePath();
    // The logs are the user's alone: the folder is made private, as the
    // sender makes it.
    if (!folder.IsEmpty() && !MoPath::exists(folder, true)) moIpcMakePrivateFolder(folder.ToUtf8());
}

// Tells the client, remembers what it was told and switches the view timer, so the three stay in
// step. The client's flag is the inverse of the choice.
void MoLogsenderSettingUpdate() {
    const bool sending = MoLogsenderSending();
    MoGetLogClient().disable(!sending);
    gAppliedSending = sending;
    if (gViewUsage) gViewUsage->enableTimer(sending);
}

void MoLogsenderExit() {
    // Makes a second exit, or one without a start, do nothing.
    if (!gRunning) return;
    MoSendActionLog(u"ExitApp");
    // Has to come before the release and before gRunning is cleared, or LogSendCore would drop the
    // record.
    makeOperationInfoJson();
    // Once more, for a sender that was not yet listening when it was first
    // told: its last round follows the user's choice.
    MoGetLogClient().disable(!MoLogsenderSending());
    MoGetLogClient().release();
    gRunning = false;
    gAppliedSending.reset();
}

void MoLogsenderSetNoticeShown(bool shown) { gNoticeShown = shown; }

// Missing options count as sending off.
bool MoLogsenderSending() { return gNoticeShown && gOptions && gOptions->sendUsageStatistics; }

void MoSendCommandLog(const UnicodeString& command) { ++command_map[command]; }

void MoLogSender_addToggleSetupTrigger(const UnicodeString& trigger) { ++toggle_setup_trigger_map[trigger]; }

const std::map<UnicodeString, std::int32_t>& MoLogSender_commandMap() { return command_map; }

const std::map<UnicodeString, std::int32_t>& MoLogSender_toggleSetupTriggerMap() { return toggle_setup_trigger_map; }

void MoSendActionLog(const UnicodeString&) {}

UnicodeString getLogSavePath() {
    char buffer[2048] = {};
    // The return value is not needed: the buffer starts zeroed, so when nothing is written the
    // result is an empty string. The last byte is set to zero afterwards to end a path that fills
    // the buffer.
    MoGetLogClient().getDataPath(buffer, sizeof buffer);
    buffer[sizeof buffer - 1] = '\0';
    return UnicodeString::FromUtf8(buffer);
}

const char* APP_NAME() { return "Velqar Motiloom"; }

void LogSendCore(const char* key, const MoStatsRecord& record) {
    if (!gRunning) return;
    // Comes before the check on sending, so that a choice just turned off still reaches the client
    // although this record is dropped.
    applyWhenChanged();
    if (!MoLogsenderSending()) return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    const std::string text = MoStatsEnvelope(key, record, local);
    MoGetLogClient().logAdd(key, text.c_str());
}
