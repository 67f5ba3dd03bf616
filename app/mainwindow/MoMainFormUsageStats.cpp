/*
 * Forwards the controller's usage statistics calls to the logging functions and exposes the
 * view-usage timer and its counts, which are globals owned elsewhere.
 */
#include "app/mainwindow/MoMainFormUsageStats.h"

#include "app/editing/MoControllerHosts.h"
#include "app/shell/MoInitForemost.h"
#include "app/stats/MoLogSender.h"
#include "app/stats/MoUsageRecords.h"
#include "platform/ui/Timer.h"

MoMainFormUsageStats::MoMainFormUsageStats() {
    hostRegistration_.Register(this);
    // Kept so that the destructor can put the earlier source back.
    previous_ = MoSetViewUsageSource(this);
}

MoMainFormUsageStats::~MoMainFormUsageStats() {
    // Restores only if this object is still the source; a later one is left in place.
    if (MoGetViewUsageSource() == this) MoSetViewUsageSource(previous_);
}

void MoMainFormUsageStats::projectInfo(MoProject* project) { makeProjectInfoJson(project); }

void MoMainFormUsageStats::sendCommandLog(const UnicodeString& command) { MoSendCommandLog(command); }

void MoMainFormUsageStats::addToggleSetupTrigger(const UnicodeString& trigger) {
    MoLogSender_addToggleSetupTrigger(trigger);
}

MoUpdateCheckParams MoMainFormUsageStats::runUpdateCheckWithProgress() {
    MoUpdateCheckParams params;
    checkForUpdateWithProgress(params);
    return params;
}

const std::map<UnicodeString, std::uint32_t>& MoMainFormUsageStats::viewActiveTicks() const {
    return gViewActiveTimes;
}

void MoMainFormUsageStats::enableTimer(bool enabled) {
    // Without the timer the request is dropped, not remembered.
    if (gViewActiveTimesCheckerTimer) gViewActiveTimesCheckerTimer->SetEnabled(enabled);
}
