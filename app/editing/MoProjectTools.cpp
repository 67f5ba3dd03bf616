#include "app/editing/MoProjectTools.h"

#include "app/editing/MoEditOperations.h"
#include "app/project/MoProject.h"

#include <utility>

namespace {

MoProjectTools* gInstalled = nullptr;

}  // namespace

// Without the real converter the open project only loses its mark, as one
// undoable step.
void MoProjectTools::convertDeprecatedFeaturesInProject(MoProject* project,
                                                        MoDeprecatedFeaturesConverterSettings& settings) {
    if (!project || !project->settings_.deprecatedFeaturesFound) return;
    MoProjectSettings converted = project->settings_;
    converted.deprecatedFeaturesFound = false;
    if (MoEditOperations::executeCommand(project, project->createChangeProjectSettingsUndo(converted)))
        ++settings.successCount;
    else
        ++settings.failureCount;
}

MoProjectTools* MoSetProjectTools(MoProjectTools* tools) { return std::exchange(gInstalled, tools); }

MoProjectTools& MoGetProjectTools() {
    static MoProjectTools builtIn;
    return gInstalled ? *gInstalled : builtIn;
}
