// The operation record of a run: uses of each command, setup switches by
// trigger and whole minutes per active view.
#include "app/stats/MoLogSender.h"
#include "app/stats/MoUsageRecords.h"
#include "app/stats/MoViewUsageSource.h"

// Builds the record from its arguments alone. Command names become keys at the top level, with the
// other figures grouped under _etc.
MoStatsRecord MoOperationRecord(const std::map<UnicodeString, std::int32_t>& commands,
                                const std::map<UnicodeString, std::int32_t>& setupTriggers,
                                const std::map<UnicodeString, std::uint32_t>& viewTicks) {
    MoStatsRecord record;
    for (const auto& [command, count] : commands) setStringInteger(record, command, count);
    MoStatsRecord etc;
    std::map<UnicodeString, std::uint32_t> minutes;
    // Integer division drops the rest: 59 ticks give 0 and 125 give 2. A view with under 60 ticks
    // keeps its entry, at 0.
    for (const auto& [view, ticks] : viewTicks) minutes[view] = ticks / 60;
    addMapKeyAndValues(etc, u"viewActiveTime", minutes);
    addMapKeyAndValues(etc, u"toggleSetupTriggerCount", setupTriggers);
    record["_etc"] = picojson::value(etc);
    return record;
}

// Runs from MoLogsenderExit, so the view-usage source must still be installed then; without one
// the empty map stands in and no view times are reported.
void makeOperationInfoJson() {
    static const std::map<UnicodeString, std::uint32_t> none;
    const MoViewUsageSource* views = MoGetViewUsageSource();
    LogSendCore("operation", MoOperationRecord(MoLogSender_commandMap(), MoLogSender_toggleSetupTriggerMap(),
                                               views ? views->viewActiveTicks() : none));
}
