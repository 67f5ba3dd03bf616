// motool export-old IN.mopj VERSION OUTDIR [--dry-run]: writes the project
// for an older editor version, as "Save Project for Older Version" does
// (the other settings as a new user has them; no folder is opened). VERSION
// is a version's stored name (v5_8, v6_0, v6_2, v6_4, v6_5); OUTDIR, when
// relative, is taken from the project file's folder as the setting is.
// Results go to standard error; with --dry-run nothing is written below
// OUTDIR. Exits 1 when the export logged an error.
#include "app/compat/MoProjectTools.h"
#include "app/foundation/MoLogCapture.h"
#include "app/project/MoProject.h"
#include "tools/motool/MoTool.h"
#include "tools/motool/MoToolProject.h"

#include <atomic>
#include <cstdio>

namespace {

class StandardErrorLog : public MoLogListener {
public:
    ~StandardErrorLog() override { stopListening(); }
    void OnCatchLog(MoLogLevel level, const UnicodeString& message) override {
        if (level < MoLogLevel::warning) return;
        if (level == MoLogLevel::error) errors = true;
        std::fprintf(stderr, "%s\n", message.ToUtf8().c_str());
    }
    std::atomic<bool> errors{false};
};

int run(const MoToolArgs& args) {
    const bool dryRun = args.size() == 4 && args[3] == "--dry-run";
    if (args.size() < 3 || args.size() > 4 || (args.size() == 4 && !dryRun)) {
        std::fprintf(stderr, "usage: motool export-old IN.mopj VERSION OUTDIR [--dry-run]\n");
        return 2;
    }
    MoOldVersionExporterSettings settings;
    nameToEnum(&settings.destVersion, UnicodeString(args[1].c_str()));
    if (settings.destVersion == MoEditorVersionId::invalid) {
        std::fprintf(stderr, "motool export-old: unknown version %s (v5_8, v6_0, v6_2, v6_4 or v6_5)\n",
                     args[1].c_str());
        return 2;
    }
    settings.outputFolder = UnicodeString::FromUtf8(args[2]);
    settings.dontPerform = dryRun;
    settings.openOutputFolder = false;
    MoToolConsolePresenter presenter;
    MoToolProjectPtr project = MoToolOpenProject(args[0]);
    if (!project) return 1;
    StandardErrorLog log;
    MoGetProjectTools().exportProjectToOldVersion(project.get(), settings);
    std::printf("%d warnings, %d information results%s\n", settings.warningCount, settings.infoCount,
                dryRun ? " (dry run: nothing written)" : "");
    return log.errors ? 1 : 0;
}

const MoToolCommand reg("export-old", "IN.mopj VERSION OUTDIR [--dry-run]",
                        "write the project for an older editor version (v5_8 ... v6_5) into OUTDIR (relative: "
                        "from the project's folder), as the Project menu does; --dry-run writes nothing",
                        &run);

} // namespace
