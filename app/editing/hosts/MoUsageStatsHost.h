#pragma once

#include "app/editing/hosts/MoHostOperations.h"
#include "app/update/MoUpdateCheck.h"
#include "platform/rtl/UnicodeString.h"

class MoProject;

// Hands the closed project to the usage statistics.
class MoUsageStatsHost {
public:
    virtual ~MoUsageStatsHost() = default;

    virtual void projectInfo(MoProject* project) {}
    // Counts one use of a command text.
    virtual void sendCommandLog(const UnicodeString& command) {}
    // Counts one setup-mode toggle under the trigger text.
    virtual void addToggleSetupTrigger(const UnicodeString& trigger) {}
    // Runs the update check behind a progress window.
    virtual MoUpdateCheckParams runUpdateCheckWithProgress() { return MoUpdateCheckParams(); }
};

// The operations above, for MoHostOperations.
#define MO_USAGE_STATS_HOST_OPERATIONS(X)                                                   \
    X(projectInfo) X(sendCommandLog) X(addToggleSetupTrigger) X(runUpdateCheckWithProgress)
MO_HOST_OPERATIONS(MoUsageStatsHost, MO_USAGE_STATS_HOST_OPERATIONS);
