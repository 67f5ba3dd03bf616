// motool convert-deprecated DIR [--dry-run]: converts the deprecated features
// of every project file in the folder and its subfolders, as the folder
// command of the Project menu does (its converter settings as a new user
// has them, the counts summed over the files), without its dialogs. The
// converter's warnings and errors go to standard error; with --dry-run
// nothing is written.
#include "app/compat/MoProjectTools.h"
#include "app/foundation/MoLogCapture.h"
#include "app/foundation/MoPath.h"
#include "app/project/MoProject.h"
#include "tools/motool/MoTool.h"
#include "tools/motool/MoToolProject.h"

#include <cstdio>

namespace {

// The lines a user of the folder command would see in its summary.
class StandardErrorLog : public MoLogListener {
public:
    ~StandardErrorLog() override { stopListening(); }
    void OnCatchLog(MoLogLevel level, const UnicodeString& message) override {
        if (level >= MoLogLevel::warning) std::fprintf(stderr, "%s\n", message.ToUtf8().c_str());
    }
};

int run(const MoToolArgs& args) {
    const bool dryRun = args.size() == 2 && args[1] == "--dry-run";
    if (args.empty() || args.size() > 2 || (args.size() == 2 && !dryRun)) {
        std::fprintf(stderr, "usage: motool convert-deprecated DIR [--dry-run]\n");
        return 2;
    }
    const UnicodeString folder = MoPath::makeAbsolute(MoPath::currentDirectory(), UnicodeString(args[0].c_str()));
    if (!MoPath::exists(folder, true)) {
        std::fprintf(stderr, "motool: no folder %s\n", args[0].c_str());
        return 1;
    }
    MoToolConsolePresenter presenter;
    StandardErrorLog log;
    MoDeprecatedFeaturesConverterSettings settings;
    settings.dontPerform = dryRun;
    settings.initResult();
    const auto files = MoPath::listFiles(folder, u"*." + MoProject::defaultExtension(), false, true);
    for (const UnicodeString& file : files) {
        std::printf("%s\n", file.ToUtf8().c_str());
        MoGetProjectTools().convertDeprecatedFeaturesInProjectFile(file, settings);
    }
    std::printf("%d project files: %d succeeded, %d failed%s\n", static_cast<int>(files.size()),
                settings.successCount, settings.failureCount, dryRun ? " (dry run: nothing written)" : "");
    return 0;
}

const MoToolCommand reg("convert-deprecated", "DIR [--dry-run]",
                        "convert the deprecated features of every project file below DIR, as the folder command "
                        "does; --dry-run writes nothing",
                        &run);

} // namespace
