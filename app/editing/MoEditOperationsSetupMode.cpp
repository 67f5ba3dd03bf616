// The project's setup mode and the views drawn for it. The controller
// switches the mode through it, so it reads the project, not the controller.
#include "app/editing/MoEditOperations.h"

#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoViewUpdater.h"
#include "app/editing/hosts/MoLayoutHost.h"
#include "app/editing/hosts/MoTimelineHost.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/project/MoProject.h"

void MoEditOperations::ChangeAnimationSetupmode(bool setup) {
    MoProject* project = requireProject_();
    if (!project || project->setupMode_ == setup) return;
    project->setupMode_ = setup;
    MoControllerHosts& hosts = MoGetControllerHosts();
    if (hosts.layout) hosts.layout->rebuild(project->currentAnime_);
    if (MoCellMap* cellMap = project->currentCellMap_)
        for (MoCell* cell : cellMap->cellList)
            if (cell->ismesh) MoViewUpdater::UpdateCell(cell, true);
    if (hosts.timeline) hosts.timeline->rebuild(project->currentAnime_);
}
