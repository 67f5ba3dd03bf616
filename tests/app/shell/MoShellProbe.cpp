// A child for the shell's tests, named "motiloom" as the program is. Each
// mode runs in a process of its own and reports on standard output.
//
//   startup
//     The foremost start-up and the backmost end (each start-up reads HOME
//     once): "mask <masked kinds>" before, after the start-up and after the
//     end; "result <value>"; "box <type> <text id> <text>" per message box.
//     Boxes are answered with the result number in MO_PROBE_ANSWER (Cancel).
//   guard check BLOCK VERSION [OWNER]
//     The start-up check of the instance guard: "allowed" or "refused".
//   guard hold BLOCK VERSION
//     Check and attach: "slot <n>", "refused" or "attach-failed"; then holds
//     the slot until standard input ends, releases it and says "released".
//   crash ui|worker backup|nobackup
//     Crash reporting as the program installs it, with a modified project
//     open, the own message box answered as closed ("box <title>|<text>");
//     then a segmentation fault on the user-interface thread or a worker.
#include "app/editing/MoController.h"
#include "app/foundation/MoException.h"
#include "app/foundation/MoRecordingShellHost.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoPreferences.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/foundation/MoStringTable.h"
#include "app/project/MoProject.h"
#include "app/project/MoProjectDefaults.h"
#include "app/settings/MoOptions.h"
#include "app/settings/MoOptionsSources.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoCrashHandler.h"
#include "app/shell/MoPrevInstanceGuard.h"
#include "app/shell/MoInitForemost.h"
#include "platform/os/MoFloatingPoint.h"
#include "tests/app/shell/MoShellTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

std::string oneLine(const UnicodeString& text) {
    std::string out;
    for (char c : text.ToUtf8()) out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

void say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

int startup() {
    const char* answer = std::getenv("MO_PROBE_ANSWER");
    MoRecordingMessagePresenter presenter(answer ? std::atoi(answer) : MoQueryResult::Cancel);
    // Division by zero unmasked, as a host program might leave it.
    MoSetFloatExceptionMask(kMoAllFloatExceptions & ~moFloatZeroDivide);
    say("mask " + std::to_string(MoGetFloatExceptionMask()));
    const int result = MoInitForemost();
    say("mask " + std::to_string(MoGetFloatExceptionMask()));
    say("result " + std::to_string(result));
    for (const MoMessageRequest& box : presenter.requests())
        say("box " + std::to_string(static_cast<int>(box.type)) + " " + oneLine(box.textId) + " " + oneLine(box.text));
    MoTerminateBackmost();
    say("mask " + std::to_string(MoGetFloatExceptionMask()));
    return 0;
}

int guard(int argc, char** argv) {
    if (argc < 5) return 2;
    const std::string mode = argv[2];
    const std::int64_t owner = argc > 5 ? std::atoll(argv[5]) : static_cast<std::int64_t>(::getuid());
    MoPrevInstanceGuard guard{UnicodeString(argv[3]), UnicodeString(argv[4]), owner};
    if (!guard.Check()) {
        say("refused");
        return 0;
    }
    if (mode == "check") {
        say("allowed");
        return 0;
    }
    if (!guard.SetHandle()) {
        say("attach-failed");
        return 0;
    }
    MoSharedBuffer block;
    MoSbIdxStartupInfo image;
    block.Open(UnicodeString(argv[3]), MoPrevInstanceGuard::kBlockIndex, sizeof image);
    ReadSharedBuffer(block, &image, sizeof image, kMoStartupInfoTag);
    say("slot " + std::to_string(image.SeekId(::getpid())));
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    guard.Release();
    say("released");
    return 0;
}

class PrintingPresenter : public MoMessagePresenter {
public:
    int present(const MoMessageRequest& request, MoMsgDlgHandler*) override {
        say("box " + oneLine(request.title) + "|" + oneLine(request.text));
        return MoQueryResult::Cancel;
    }
};

int crash(int argc, char** argv) {
    if (argc < 4) return 2;
    ensureProductDataFolder(false);
    UnicodeString logResult;
    setupLogFile(&logResult);
    std::string texts;
    MoLoadTextResource(u"locale_texts", texts);
    gTextResourceManager = TextResourceManager::newInstance();
    gTextResourceManager->initWithMemory(texts.data(), static_cast<int>(texts.size()), static_cast<MoLanguage>(1), true);
    MoRecordingShellHost shell;
    gOptions = new MoOptions;
    gOptions->backupSettings.performWhenCrashed = std::strcmp(argv[3], "backup") == 0;
    auto* project = new MoProject(getProductDataFolder(false) + u"/work/hero.mopj");
    project->modified = true;
    gController.SetCurrentProject(project, true);
    PrintingPresenter presenter;
    MoSetMessagePresenter(&presenter);
    MoTestOwnDialog dialog;
    MoInitException(MoSignalHandler, MoExceptionHandler);
    say("crashing");
    if (std::strcmp(argv[2], "worker") == 0)
        std::thread([] { *static_cast<volatile int*>(nullptr) = 1; }).join();
    else
        *static_cast<volatile int*>(nullptr) = 1;
    say("survived");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    // What the program's start-up routine installs of the settings floor.
    MoSetPreferenceSource(&MoOptionsPreferenceSource());
    MoSetProjectDefaultsSource(&MoOptionsProjectDefaults());
    if (mode == "startup") return startup();
    if (mode == "guard") return guard(argc, argv);
    if (mode == "crash") return crash(argc, argv);
    std::fprintf(stderr, "usage: motiloom startup | guard check|hold BLOCK VERSION [OWNER] | crash ui|worker backup|nobackup\n");
    return 2;
}
