/*
 * Converts or optimises project files one after another, as jobs that get the address of the
 * caller's record as an integer and leave the outcome in it. Each file handed to the tools goes
 * through runGuarded, which turns an exception into a log entry and a failure, so one bad file
 * does not end the run. For a folder, the optimisation first counts the projects in each
 * subfolder, because those counts decide where the outputs go. The record must stay alive until
 * the job returns.
 */
#include "app/commands/MoProjectRuns.h"

#include "app/compat/MoProjectTools.h"
#include "app/foundation/MoCommandHelpers.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoLogCapture.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoStringTable.h"
#include "app/progress/TLoadProgressDlg.h"
#include "app/project/MoProject.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/undo/MoUndoGroupSection.h"

#include <exception>
#include <map>

namespace {

UnicodeString convertingCaption() { return formatStringTableText(u"ProgressDialogProcessConverting") + u"... "; }

// An input the tools cannot take (unreadable, foreign, broken) fails on its
// own; the run goes on with the next one.
template <typename Work>
bool runGuarded(const UnicodeString& path, Work work) {
    // The work's own false and a thrown exception look the same to the caller; only the exception
    // is logged here. The second handler catches what does not derive from std::exception and so
    // has no text to add.
    try {
        return work();
    } catch (const std::exception& error) {
        writeLog(MoLogLevel::error, u"Failed to process %s: %s", {path, UnicodeString(error.what())});
    } catch (...) {
        writeLog(MoLogLevel::error, u"Failed to process %s", {path});
    }
    return false;
}

// Where the project of a folder with other projects goes: a folder of its
// own named after it, numbered when that name is another folder of
// projects. False when base_0 to base_999 are all taken.
bool ownFolderOf(std::map<UnicodeString, int>& projectsPerFolder, const UnicodeString& folder,
                 const UnicodeString& base, UnicodeString& chosen) {
    // Projects lying directly in the input folder have an empty folder, and their candidate is
    // then the bare name.
    const auto candidate = [&](const UnicodeString& name) { return folder.IsEmpty() ? name : MoPath::combine(folder, name); };
    chosen = candidate(base);
    // For project x in folder a the names tried are a/x, then a/x_0, a/x_1 and so on. Looking up
    // an unknown name in the map adds it with a count of 0, which makes it acceptable.
    int tried = 0;
    while (projectsPerFolder[chosen] > 1 && tried < 1000) chosen = candidate(base + u"_" + IntToMoString(tried++));
    // Tested again because the loop also ends when the tries run out.
    return projectsPerFolder[chosen] <= 1;
}

// Clears ok on failure but does not set it on success, so callers must set it to true beforehand.
void optimizeOne(OptimizeProjectThreadParam& run, const UnicodeString& input, const UnicodeString& output) {
    if (runGuarded(input, [&] { return run.optimizer->optimizeProject(input, output, run.option); })) {
        ++run.succeeded;
        return;
    }
    ++run.failed;
    run.ok = false;
}

void optimizeFolder(OptimizeProjectThreadParam& run) {
    const MoProjectOptimizer::Option& option = run.option;
    const UnicodeStringDynArray listed = MoPath::listFiles(option.inputPath, u"*." + MoProject::defaultExtension(),
                                                           false, option.procSubFolders);
    std::vector<UnicodeString> files;
    // From here on paths are relative to the input folder, so the same path can be joined to the
    // input folder and to the output folder.
    for (const UnicodeString& path : listed)
        files.push_back(MoPath::isAbsolute(path) ? MoPath::makeRelative(option.inputPath, path) : path);
    // The counts must be complete before the first output is chosen, since the choice depends on
    // how many projects share a folder.
    std::map<UnicodeString, int> projectsPerFolder;
    for (const UnicodeString& path : files) ++projectsPerFolder[MoPath::getDirectory(path)];
    const int count = static_cast<int>(files.size());
    // A folder without projects leaves ok true and both counters at 0.
    run.ok = true;
    for (int i = 0; i < count; ++i) {
        const UnicodeString& path = files[i];
        TLoadProgressDlg::SetCaption(convertingCaption() + IntToMoString(i + 1) + u"/" + IntToMoString(count) + u" " +
                                     MoPath::getFilename(path));
        const UnicodeString folder = MoPath::getDirectory(path);
        UnicodeString output;
        // A project alone in folder a keeps its relative path, a/x under the output folder. If a
        // also holds y, x goes to a/x/x, so the two outputs do not share a folder.
        if (projectsPerFolder[folder] <= 1) {
            output = MoPath::combine(option.outputPath, path);
        } else {
            const UnicodeString base = MoPath::getFilenameWithoutExtension(path);
            UnicodeString own;
            // Without a free folder the project is counted as failed and skipped, and the loop
            // goes on with the next one.
            if (!ownFolderOf(projectsPerFolder, folder, base, own)) {
                MoLogId_(MoLogLevel::error, u"ProjectOptimizeErrorRepath", {base});
                ++run.failed;
                run.ok = false;
                continue;
            }
            output = MoPath::combine(MoPath::combine(option.outputPath, own), MoPath::getFilename(path));
        }
        optimizeOne(run, MoPath::combine(option.inputPath, path), output);
    }
}

}  // namespace

void convertProjectFilesJob(std::intptr_t record) {
    auto& run = *reinterpret_cast<ConvertThreadParam*>(record);
    const int count = static_cast<int>(run.files.size());
    TLoadProgressDlg::SetProgressValue(0.0f);
    TLoadProgressDlg::Pump();
    // The range is the number of files and the value becomes i + 1 after each, failed ones
    // included, so the bar is full after the last file.
    TLoadProgressDlg::SetProgressRange(0.0f, static_cast<float>(count));
    MoProgressDlgShowSection window(true);
    MoProgressBarShowSection bar(true);
    TLoadProgressDlg::Pump();
    {
        // Holds the view updates for the whole loop; the block ends before the undo requests are
        // cleared.
        MoViewUpdatesHeld views;
        run.settings->initResult();
        MoProjectTools& converter = MoGetProjectTools();
        for (int i = 0; i < count; ++i) {
            const UnicodeString& path = run.files[i];
            TLoadProgressDlg::SetCaption(convertingCaption() + IntToMoString(i) + u"/" + IntToMoString(count) +
                                         u" " + MoPath::getFilename(path));
            TLoadProgressDlg::SetMessage(path);
            {
                // Covers only the conversion of one file and ends before the progress value is set
                // and messages are pumped.
                MoProgressDlgDetachSection detached;
                const bool done = runGuarded(path, [&] {
                    // The work returns true whenever the converter returns, so the failure added
                    // below stands for a file that threw.
                    converter.convertDeprecatedFeaturesInProjectFile(path, *run.settings);
                    return true;
                });
                if (!done) ++run.settings->failureCount;
            }
            TLoadProgressDlg::SetProgressValue(static_cast<float>(i + 1));
            TLoadProgressDlg::Pump();
        }
    }
    MoUndoBuffer_clearAllRequests();
}

void optimizeProjectJob(std::intptr_t record) {
    auto& run = *reinterpret_cast<OptimizeProjectThreadParam*>(record);
    // Opened before either branch, so the summary at the end covers a single file as well as a
    // folder.
    MoLogCaptureSection capture(14, 32, false);
    if (!run.option.inputIsFolder) {
        TLoadProgressDlg::SetCaption(convertingCaption() + MoPath::getFilename(run.option.inputPath));
        run.ok = true;
        optimizeOne(run, run.option.inputPath, run.option.outputPath);
    } else {
        optimizeFolder(run);
    }
    showCapturedLogSummary(true, UnicodeString());
}
