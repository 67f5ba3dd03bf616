#pragma once
// The usage statistics as the controller's windows reach them
// (MoUsageStatsHost): commands and setup-mode switches are counted and the
// closed project's record is handed on; and, for the statistics below, the
// view-usage timer and its counts (MoViewUsageSource). The main window
// holds one; it registers in both places while it lives.

#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoUsageStatsHost.h"
#include "app/stats/MoViewUsageSource.h"

class MoMainFormUsageStats final : public MoUsageStatsHost, public MoViewUsageSource {
public:
    MoMainFormUsageStats();
    ~MoMainFormUsageStats() override;
    MoMainFormUsageStats(const MoMainFormUsageStats&) = delete;
    MoMainFormUsageStats& operator=(const MoMainFormUsageStats&) = delete;

    void projectInfo(MoProject* project) override;
    void sendCommandLog(const UnicodeString& command) override;
    void addToggleSetupTrigger(const UnicodeString& trigger) override;
    MoUpdateCheckParams runUpdateCheckWithProgress() override;

    const std::map<UnicodeString, std::uint32_t>& viewActiveTicks() const override;
    void enableTimer(bool enabled) override;

private:
    MoViewUsageSource* previous_ = nullptr;
    MoHostRegistration<&MoControllerHosts::usageStats> hostRegistration_;
};
