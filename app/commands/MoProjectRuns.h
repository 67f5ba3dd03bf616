#pragma once
// The two runs over many project files: the conversion of deprecated
// features of every project file of a folder, and the optimisation of one
// project file or of every project file of a folder. Each is a job of the
// progress dialog (TLoadProgressDlg::Execute), which calls it once on the
// user-interface thread; the argument is the address of its record.

#include "app/settings/MoOptions.h"

#include <cstdint>
#include <vector>

class MoProjectTools;

struct ConvertThreadParam {
    std::vector<UnicodeString> files;   // in the order they are converted
    MoDeprecatedFeaturesConverterSettings* settings = nullptr;   // its counters receive the outcome
};

struct OptimizeProjectThreadParam {
    bool ok = false;         // every project was optimised
    int succeeded = 0;
    int failed = 0;          // also the projects without a free output folder
    MoProjectTools* optimizer = nullptr;
    MoProjectOptimizer::Option option;
};

void convertProjectFilesJob(std::intptr_t record);
void optimizeProjectJob(std::intptr_t record);
