/*
 * Runs the command named by the first argument and returns its exit code. The table it looks in is
 * filled by MoToolCommand objects as they are constructed, which for namespace-scope ones happens
 * before main. Services and resources are set up just for a known command, so help and an unknown
 * name end with code 2 without them.
 */
#include "tools/motool/MoTool.h"

#include "app/foundation/MoRecordingShellHost.h"
#include "app/foundation/MoShellUtil.h"
#include "app/foundation/MoStringTable.h"
#include "app/model/MoPlayerSettings.h"
#include "app/settings/MoOptions.h"
#include "app/startup/MoServices.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>

namespace {

struct Entry {
    const char* usage;
    const char* summary;
    MoToolRun run;
};

// Made on the first call, so a command registering during static initialisation finds it whatever
// order the source files are initialised in.
std::map<std::string, Entry>& registry() {
    static std::map<std::string, Entry> commands;
    return commands;
}

int usage() {
    std::fprintf(stderr, "usage: motool COMMAND ARGS...\n\ncommands:\n");
    for (const auto& [name, entry] : registry())
        std::fprintf(stderr, "  %s %s\n      %s\n", name.c_str(), entry.usage, entry.summary);
    return 2;
}

// What the program reads before it opens a project, so that the tool says
// and reads what the program would: the UI texts in a new user's language
// (through a shell without windows) and the player profiles.
class ProgramResources {
public:
    ProgramResources() {
        std::string bytes;
        if (MoLoadTextResource(u"locale_texts", bytes)) {
            texts_.reset(TextResourceManager::newInstance());
            texts_->initWithMemory(bytes.data(), static_cast<int>(bytes.size()),
                                   MoLanguageFromCode(MoGetPreferredLanguage()), true);
            gTextResourceManager = texts_.get();
        }
        MoPlayerSettings::loadAll();
    }
    ~ProgramResources() {
        // Runs before texts_ is destroyed, so the global is not left pointing at freed texts; a
        // different manager installed since is left alone.
        if (gTextResourceManager == texts_.get()) gTextResourceManager = nullptr;
    }
    ProgramResources(const ProgramResources&) = delete;
    ProgramResources& operator=(const ProgramResources&) = delete;

private:
    MoRecordingShellHost shell_;
    std::unique_ptr<TextResourceManager> texts_;
};

}  // namespace

MoToolCommand::MoToolCommand(const char* name, const char* usage, const char* summary, MoToolRun run) {
    // The pointers are kept, not the texts, so usage and summary must outlast the registry's use;
    // a repeated name replaces the earlier entry.
    registry()[name] = Entry{usage, summary, run};
}

void MoToolPhase(const char* name) {
    static const char* start = std::getenv("MOTOOL_PHASES");
    if (!start) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // A start of 5000000000 and a clock at 5 s and 250000000 ns give 250.000.
    const double ms = (double(now.tv_sec) * 1e9 + double(now.tv_nsec) - std::strtod(start, nullptr)) / 1e6;
    std::fprintf(stderr, "motool phase %s %.3f\n", name, ms);
}

int main(int argc, char** argv) {
    MoToolPhase("main");
    if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) return usage();
    auto it = registry().find(argv[1]);
    if (it == registry().end()) {
        std::fprintf(stderr, "motool: unknown command '%s'\n", argv[1]);
        return usage();
    }
    int status;
    {
        // resources is destroyed before services, and both before the teardown mark.
        MoServices services{MoEditorServiceOptions()};
        ProgramResources resources;
        MoToolPhase("services");
        status = it->second.run(MoToolArgs(argv + 2, argv + argc));
    }
    MoToolPhase("teardown");
    return status;
}
