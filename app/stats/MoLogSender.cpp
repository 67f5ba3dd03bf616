#include "app/stats/MoLogSender.h"

namespace {
std::map<UnicodeString, std::int32_t> command_map;
}

void MoSendCommandLog(const UnicodeString& command) { ++command_map[command]; }

const std::map<UnicodeString, std::int32_t>& MoLogSender_commandMap() { return command_map; }
