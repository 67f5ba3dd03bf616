// The view updates that go through the controller: a part's views beyond the
// timeline only for the current part, a project shown again with its context
// re-applied through the setters, the canvas selection taken from the
// timeline's. Only code above the controller calls them.
#include "app/editing/MoViewUpdater.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoAttributePanelHost.h"
#include "app/editing/hosts/MoCellListHost.h"
#include "app/editing/hosts/MoCurveEditorHost.h"
#include "app/editing/hosts/MoLayoutHost.h"
#include "app/editing/hosts/MoSourceListHost.h"
#include "app/editing/hosts/MoTimelineHost.h"
#include "app/project/MoProject.h"

#include <vector>

void MoViewUpdater::UpdatePart(MoPart* part) {
    if (!part) return;
    MoControllerHosts& hosts = MoGetControllerHosts();
    if (MoTimelineHost* timeline = hosts.timeline) {
        timeline->updatePart(part);
        timeline->redrawPartTreeRow(part);
        timeline->redrawPartChartRow(part);
        timeline->repaintTree();
        timeline->repaintChart();
    }
    if (part != gController.getPart_()) return;
    if (hosts.attributePanel) hosts.attributePanel->changePart(part);
    if (hosts.curveEditor) hosts.curveEditor->updatePart(part);
    if (hosts.layout) hosts.layout->onPartUpdate(part);
}

void MoViewUpdater::UpdateProject(MoProject* project) {
    MoControllerHosts& hosts = MoGetControllerHosts();
    if (hosts.attributePanel) hosts.attributePanel->rebuild(project);
    if (hosts.sourceList) hosts.sourceList->rebuild(project, false);
    if (hosts.cellList) hosts.cellList->rebuild(project ? project->currentCellMap_ : nullptr);
    if (hosts.curveEditor) hosts.curveEditor->rebuild(project);
    if (project) {
        gController.SetCurrentAnime(project->currentAnime_);
        gController.SetCurrentPart(project->currentPart_, MoAttributeKind::invalid, false);
        gController.SetCurrentAttribute(project->currentAttribute_, false, true);
    }
    gController.SetCurrentTime(gController.getTime_());
    UpdateVer4Display(project);
    UpdateProjectModified(project);
}

void MoViewUpdater::UpdateLayuotSelection() {
    MoLayoutHost* layout = MoGetControllerHosts().layout;
    if (!layout) return;
    std::vector<MoPart*> parts;
    gController.GetSelectedParts(parts, false);
    layout->selectParts(parts);
}
