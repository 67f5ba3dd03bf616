/*
 * Forwards project conversions to the deprecated-features converter and keeps one replaceable
 * tools object.
 */
#include "app/editing/MoProjectTools.h"

#include "app/editing/compat/MoDeprecatedFeaturesConverter.h"

#include <utility>

namespace {

MoProjectTools* gInstalled = nullptr;

}  // namespace

void MoProjectTools::convertDeprecatedFeaturesInProject(MoProject* project,
                                                        MoDeprecatedFeaturesConverterSettings& settings) {
    MoConvertDeprecatedFeaturesInProject(project, settings);
}

void MoProjectTools::convertDeprecatedFeaturesInProjectFile(const UnicodeString& path,
                                                            MoDeprecatedFeaturesConverterSettings& settings) {
    MoConvertDeprecatedFeaturesInProjectFile(path, settings);
}

// The object is neither copied nor freed here, so it must outlive its installation.
MoProjectTools* MoSetProjectTools(MoProjectTools* tools) { return std::exchange(gInstalled, tools); }

MoProjectTools& MoGetProjectTools() {
    // Built on the first call; it answers while nothing is installed.
    static MoProjectTools builtIn;
    return gInstalled ? *gInstalled : builtIn;
}
