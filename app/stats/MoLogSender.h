#pragma once
// The program's side of usage logging. So far: the counts of command uses
// during the run, which the statistics records read.

#include "platform/rtl/UnicodeString.h"

#include <cstdint>
#include <map>

// Counts one use of the command name (exact, case-sensitive; any name).
void MoSendCommandLog(const UnicodeString& command);
// The uses counted in this run, by name.
const std::map<UnicodeString, std::int32_t>& MoLogSender_commandMap();
