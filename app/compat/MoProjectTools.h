#pragma once
// The converter of deprecated features, the export for older editor
// versions and the project optimiser, as the project tool commands and their
// runs call them. The built-in tools convert with the converter of
// deprecated features, export with the export for older versions and
// optimise with the project optimiser. Tests install recorders in their place.

#include "app/settings/MoOptions.h"

class MoProject;

class MoProjectTools {
public:
    virtual ~MoProjectTools() = default;

    // Each conversion adds its outcome to the counters of the settings.
    virtual void convertDeprecatedFeaturesInProject(MoProject* project,
                                                    MoDeprecatedFeaturesConverterSettings& settings);
    virtual void convertDeprecatedFeaturesInProjectFile(const UnicodeString& path,
                                                        MoDeprecatedFeaturesConverterSettings& settings);
    // The counts of the run end in the settings.
    virtual void exportProjectToOldVersion(MoProject* project, MoOldVersionExporterSettings& settings);
    // Loads the input project, repacks its cell maps as the option says and
    // writes the output project; false when any of it fails. The input is
    // only read, and nothing is written outside the output project's folder,
    // which must not be the input's. Undo recording and the current project
    // are as before afterwards.
    virtual bool optimizeProject(const UnicodeString& inputPath, const UnicodeString& outputPath,
                                 const MoProjectOptimizer::Option& option);
};

// Installs the tools (not owned; null restores the built-in ones) and
// returns the previous ones.
MoProjectTools* MoSetProjectTools(MoProjectTools* tools);
MoProjectTools& MoGetProjectTools();
