#pragma once
// Sub-command registry of the developer tool. A command file defines
//   static const MoToolCommand reg("name", "ARGS", "what it does", &run);
// where run(args) gets the arguments after the command name and returns the
// process exit code.

#include <string>
#include <vector>

using MoToolArgs = std::vector<std::string>;
using MoToolRun = int (*)(const MoToolArgs& args);

struct MoToolCommand {
    MoToolCommand(const char* name, const char* usage, const char* summary, MoToolRun run);
};

// Marks the end of a phase of the command: with MOTOOL_PHASES set to the
// CLOCK_MONOTONIC nanoseconds at which the caller started the process,
// writes "motool phase NAME MS" (milliseconds since then) to standard error;
// without it, nothing. Benchmarks split a command's time with it.
void MoToolPhase(const char* name);
