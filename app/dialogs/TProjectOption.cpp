#include "app/dialogs/TProjectOption.h"

namespace {

MoRectOf<int> defaultPlacement() { return MoRectOf<int>(-1, -1, 717, 500); }

MoRectOf<int>& placement() {
    static MoRectOf<int> kept = defaultPlacement();
    return kept;
}

}  // namespace

void TProjectOption::ProjectOption_GetSettings(MoProjectOptionWindowSettings* settings) {
    if (settings) settings->size = placement();
}

void TProjectOption::ProjectOption_SetSettings(const MoProjectOptionWindowSettings* settings) {
    if (settings) placement() = settings->size;
}

void TProjectOption::ResetWindowSettings() { placement() = defaultPlacement(); }
