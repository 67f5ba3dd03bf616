#pragma once

#include "app/editing/hosts/MoHostOperations.h"
#include "app/update/MoUpdateCheck.h"
#include "platform/rtl/UnicodeString.h"

class MoProject;

// The operations of MoUsageStatsHost, a row each (MoHostOperations.h).
#define MO_USAGE_STATS_HOST_OPERATIONS(OP)                                                                            \
    OP(void, projectInfo, (MoProject* project), {})                                                                   \
    /* Counts one use of a command text. */                                                                           \
    OP(void, sendCommandLog, (const UnicodeString& command), {})                                                      \
    /* Counts one setup-mode toggle under the trigger text. */                                                        \
    OP(void, addToggleSetupTrigger, (const UnicodeString& trigger), {})                                               \
    /* Runs the update check behind a progress window. */                                                             \
    OP(MoUpdateCheckParams, runUpdateCheckWithProgress, (), { return MoUpdateCheckParams(); })

// Hands the closed project to the usage statistics.
class MoUsageStatsHost {
public:
    virtual ~MoUsageStatsHost() = default;

    MO_USAGE_STATS_HOST_OPERATIONS(MO_HOST_DECLARE_OPERATION)
};

MO_HOST_OPERATIONS(MoUsageStatsHost, MO_USAGE_STATS_HOST_OPERATIONS);
