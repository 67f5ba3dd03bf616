// The two drivers of the converter: the open project as one undo step, and
// a project file read into objects of its own and written back.

#include "app/compat/MoDeprecatedFeaturesConverter.h"

#include "app/editing/MoEditOperations.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoLogCapture.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoLocationString.h"
#include "app/project/MoProject.h"
#include "app/undo/MoUndoRecording.h"

#include <map>
#include <memory>
#include <utility>

namespace {

// Warnings and errors; information lines too when successes are logged.
std::uint32_t captureLevels(const MoDeprecatedFeaturesConverterSettings& settings) {
    // The masks differ in the bit 0x2 alone, which is the information level.
    return settings.logFailedOnly ? 0xCu : 0xEu;
}

// What a run points the shared state at, let go on every way out.
class RunScope {
public:
    explicit RunScope(MoProject* project) { MoSetProjectLocationString(project); }
    ~RunScope() {
        // The list holds plain pointers to cell maps owned elsewhere, so it must not outlast a
        // run.
        gConvertCellMapList.clear();
        MoSetProjectLocationString(nullptr);
    }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;
};

} // namespace

void MoConvertDeprecatedFeaturesInProject(MoProject* project, MoDeprecatedFeaturesConverterSettings& settings) {
    if (!project) return;
    // Encloses the undo groups of all packs and the settings change, which makes them a single
    // step.
    MoGlobalUndoGroupSection oneStep;
    settings.initResult();
    gDeprecatedFeaturesConverterRun.load(settings);
    beginLogCapture(captureLevels(settings), 0);
    RunScope scope(project);
    // An empty list makes cellAt use the cell its reference resolves to, which suits packs of an
    // open project.
    gConvertCellMapList.clear();
    for (const auto& [path, pack] : project->animepacks_)
        if (!MoProject::isLoadFailed(pack)) MoConvertDeprecatedFeatures(pack, settings);
    // Filled as a separate copy, so that project->settings_ changes through the undo command, and
    // just when something differs. This follows the pack loop because it reads the unconverted
    // counts.
    MoProjectSettings converted;
    if (changeProjectSettings_(converted, *project, settings))
        MoEditOperations::executeCommand(project, project->createChangeProjectSettingsUndo(converted));
    showCapturedLogSummary(settings.includeInfoInReport, UnicodeString());
    gDeprecatedFeaturesConverterRun.store(settings);
    endLogCapture();
}

void MoConvertDeprecatedFeaturesInProjectFile(const UnicodeString& path,
                                              MoDeprecatedFeaturesConverterSettings& settings) {
    MoDeprecatedFeaturesConverterRun& run = gDeprecatedFeaturesConverterRun;
    run.load(settings);
    const auto project = std::make_unique<MoProject>(path);
    // Declared after project and therefore destroyed before it, so the location string is reset
    // while the project still exists.
    RunScope scope(project.get());
    MoProject::SerializerCache cache;
    if (!project->loadFromFileIndependently(path, &cache)) {
        MoLogId_(MoLogLevel::error, u"ErrorFileLoadFailed", {path});
        ++run.failureCount;
        run.store(settings);
        return;
    }
    // The packs edited below are destroyed at the end of their loop pass, so undo commands kept
    // for them would refer to dead objects.
    MoUndoRecordingGuard notRecorded;
    // The packs' cells are found through the run's cell maps, not while they load.
    const bool validating = std::exchange(gIgnoreCellmapValidationInCellAnimeLoader, true);

    // Read only: cell maps are never written back.
    std::map<UnicodeString, std::unique_ptr<MoCellMap>> cellMaps;
    for (const UnicodeString& name : cache.cellmapNames) {
        const UnicodeString file = project->resolveResourcePath(name, MoBaseDirType::cellMap);
        auto cellMap = std::make_unique<MoCellMap>();
        if (!cellMap->loadFromFileIndependently(file)) {
            MoLogId_(MoLogLevel::error, u"ErrorFileLoadFailed", {file});
            continue;
        }
        cellMaps[name] = std::move(cellMap);
    }

    for (const UnicodeString& name : cache.animepackNames) {
        const UnicodeString file = project->resolveResourcePath(name, MoBaseDirType::animation);
        const auto pack = std::make_unique<MoAnimePack>();
        MoAnimePack::loadFromFileIndependentlyResult references;
        if (!pack->loadFromFileIndependently(file, &references)) {
            MoLogId_(MoLogLevel::error, u"ErrorFileLoadFailed", {file});
            continue;
        }
        // Each map at the index the pack's references keep.
        gConvertCellMapList.clear();
        for (const UnicodeString& cellMapName : references.cellmapNames) {
            const auto it = cellMaps.find(cellMapName);
            if (it == cellMaps.end())
                writeLog(MoLogLevel::error, u"Cellmap not found in the cellmap list in the project. %s in %s",
                         {file, path});
            // A missing map still takes its place as null, or later indices would shift. With A,
            // B, C referenced and B missing, the list is A, null, C, and mapId 2 still finds C.
            gConvertCellMapList.push_back(it == cellMaps.end() ? nullptr : it->second.get());
        }
        MoConvertDeprecatedFeatures(pack.get(), settings);
        // With dontPerform the conversion still runs in memory, so log and counts are produced and
        // just the writing is left out. Passing the same cell map names keeps the order that the
        // mapIds refer to.
        if (!settings.dontPerform) pack->saveToFileIndependently(file, &references.cellmapNames);
    }
    gConvertCellMapList.clear();

    // Here the project's own settings are changed in place, without a command, since the project
    // lives no longer than this call.
    changeProjectSettings_(project->settings_, *project, settings);
    project->updatePlayerSupport();
    if (!settings.dontPerform) project->saveToFileIndependently(path, &cache);
    run.store(settings);
    gIgnoreCellmapValidationInCellAnimeLoader = validating;
}
