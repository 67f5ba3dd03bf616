#include "app/compat/MoProjectTools.h"

#include "app/compat/MoDeprecatedFeaturesConverter.h"
#include "app/compat/MoOldVersionExporter.h"
#include "app/editing/MoController.h"
#include "app/editing/MoEditOperations.h"
#include "app/export/MoProjectOptimizerImport.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoPath.h"
#include "app/model/MoBgImage.h"
#include "app/model/MoSignal.h"
#include "app/project/MoProject.h"
#include "app/undo/MoUndoRecording.h"

#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

namespace {

MoProjectTools* gInstalled = nullptr;

// The loaded project is current only for the code that reads and rewrites
// it: no view hears of it, and the open project with its signal settings
// (which loading a project replaces) is back afterwards, unsaved edits and
// all.
class MoRunOnProject {
public:
    explicit MoRunOnProject(MoProject* project)
        : previous_(gController.getProject()), loading_(gController.isProjectLoading()),
          signal_(std::exchange(gSignal, nullptr)), signalPath_(gSignalFilePath) {
        gController.SetCurrentProject(project, true);
    }
    ~MoRunOnProject() {
        gController.SetCurrentProject(previous_, true);
        gController.projectLoading_ = loading_;
        MoSignal::destroy();
        gSignal = signal_;
        gSignalFilePath = signalPath_;
    }
    MoRunOnProject(const MoRunOnProject&) = delete;
    MoRunOnProject& operator=(const MoRunOnProject&) = delete;

private:
    MoProject* previous_;
    bool loading_;
    MoSignal* signal_;
    UnicodeString signalPath_;
};

std::filesystem::path folderOf(const UnicodeString& file) {
    const std::filesystem::path plain =
        std::filesystem::path(MoPath::normalizeSeparators(MoPath::getDirectory(file)).ToUtf8()).lexically_normal();
    std::error_code error;
    const std::filesystem::path real = std::filesystem::weakly_canonical(plain, error);
    return error ? plain : real;
}

}  // namespace

bool MoProjectTools::optimizeProject(const UnicodeString& inputPath, const UnicodeString& outputPath,
                                     const MoProjectOptimizer::Option& option) {
    // The output's base folders would be the input's: its documents would
    // replace the originals.
    if (folderOf(inputPath) == folderOf(outputPath)) {
        MoLogId_(MoLogLevel::error, u"ErrorFileCreateFailed", {MoPath::toMessagePath(outputPath)});
        return false;
    }
    MoProjectOptimizer optimizer;
    optimizer.option = option;
    const UnicodeString output = MoPath::normalizeSeparators(outputPath);
    const UnicodeString name = MoPath::getFilenameWithoutExtension(output);
    const UnicodeString folder = MoPath::getDirectory(output);

    MoUndoRecordingGuard recording;
    auto project = std::make_unique<MoProject>(inputPath);
    MoRunOnProject current(project.get());
    bool loaded = false;
    {
        // Bitmaps only, as their files hold them; and the input keeps every
        // file and folder as it was.
        MoBgImage::LoadOptionSetObject bitmapsOnly(1);
        MoDocumentIoOptions readOnly(false);
        readOnly.readOnly = true;
        loaded = project->loadFromFile(inputPath, readOnly);
    }
    if (!loaded) return false;
    project->changeDirAndName(folder, name);
    project->path = output;
    if (!ImportMOPJ(*project, optimizer.option)) return false;
    project->setCurrentCellMap(nullptr);
    project->setCurrentCell(nullptr);
    // Every document is written by now, each below the output folder: the
    // project file alone remains.
    project->setSaveAllModifiedFilesWhenSaveProject(false);
    return project->saveFile(false);
}

void MoProjectTools::convertDeprecatedFeaturesInProject(MoProject* project,
                                                        MoDeprecatedFeaturesConverterSettings& settings) {
    MoConvertDeprecatedFeaturesInProject(project, settings);
}

void MoProjectTools::convertDeprecatedFeaturesInProjectFile(const UnicodeString& path,
                                                            MoDeprecatedFeaturesConverterSettings& settings) {
    MoConvertDeprecatedFeaturesInProjectFile(path, settings);
}

void MoProjectTools::exportProjectToOldVersion(MoProject* project, MoOldVersionExporterSettings& settings) {
    MoExportProjectToOldVersion(project, settings);
}

MoProjectTools* MoSetProjectTools(MoProjectTools* tools) { return std::exchange(gInstalled, tools); }

MoProjectTools& MoGetProjectTools() {
    static MoProjectTools builtIn;
    return gInstalled ? *gInstalled : builtIn;
}
