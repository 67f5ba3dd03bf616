#pragma once
// The three usage-statistics records: the working environment (at the
// first start of a day), the run's operations (at exit) and each project
// as it is closed. Each builder reads only what it is given and what the
// record names; the make... functions hand the record to LogSendCore,
// which decides whether it leaves the program.

#include "app/stats/MoStatsRecord.h"
#include "platform/rtl/UnicodeString.h"

#include <cstdint>
#include <map>

class MoProject;

// ---- Environment: program version, system, graphics driver, language and
// two preferences.
MoStatsRecord MoEnvironmentRecord();
void makeEnvironmentInfo();
// The record of the first start of a calendar day.
void MoSendEnvironmentLog();

// ---- Operations: uses of each command, setup switches by trigger and
// whole minutes per active view.
MoStatsRecord MoOperationRecord(const std::map<UnicodeString, std::int32_t>& commands,
                                const std::map<UnicodeString, std::int32_t>& setupTriggers,
                                const std::map<UnicodeString, std::uint32_t>& viewTicks);
// From the counts of this run.
void makeOperationInfoJson();

// ---- Project: documents, cell-map, mesh and effect figures, the
// animation-pack statistics and a few settings. Reading it changes nothing
// but each effect's node list, which is rebuilt.
MoStatsRecord MoProjectRecord(MoProject& project);
// Nothing for a null project.
void makeProjectInfoJson(MoProject* project);
void makeMoeeInfoJson(MoStatsRecord& record, MoProject& project);
void makeMoceInfoJson(MoStatsRecord& record, const MoProject& project);
void makeMoaeInfoJson(MoStatsRecord& record, const MoProject& project);
