#pragma once
// The project-options dialog's placement, kept while the dialog itself is
// not built: the record it opens at and returns to a workspace layout.

#include "app/settings/MoWindowSettings.h"

class TProjectOption {
public:
    static void ProjectOption_GetSettings(MoProjectOptionWindowSettings* settings);
    static void ProjectOption_SetSettings(const MoProjectOptionWindowSettings* settings);
    // Left -1, top -1 (centred when it opens), 717 x 500.
    static void ResetWindowSettings();
};
