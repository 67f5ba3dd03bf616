/*
 * Connects the recording fakes to the controller's shared table of hosts and gives their
 * destructors a single home. Constructing a MoRecordingHosts points each listed host at a fake
 * inside that object, and destroying it replaces the table with an empty one.
 */
#include "tests/app/editing/MoRecordingHosts.h"

#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoAttributePanelHost.h"
#include "app/editing/hosts/MoCellListHost.h"
#include "app/editing/hosts/MoCurveEditorHost.h"
#include "app/editing/hosts/MoDialogHost.h"
#include "app/editing/hosts/MoLayoutHost.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/editing/hosts/MoMeshEditorHost.h"
#include "app/editing/hosts/MoParticleEditorHost.h"
#include "app/editing/hosts/MoPreviewHost.h"
#include "app/editing/hosts/MoPreviewPlayerHost.h"
#include "app/editing/hosts/MoSourceListHost.h"
#include "app/editing/hosts/MoSourceObjectHost.h"
#include "app/editing/hosts/MoTimelineHost.h"
#include "app/editing/hosts/MoToolDialogHost.h"
#include "app/editing/hosts/MoToolWindowHost.h"
#include "app/editing/hosts/MoUsageStatsHost.h"
#include "app/editing/hosts/MoWeightPaintHost.h"

// Each class declares its destructor in the header and defines it here, which ties its virtual
// table to this source instead of repeating it in each test that includes the header.
MoFakeTimeline::~MoFakeTimeline() = default;
MoFakeAttributePanel::~MoFakeAttributePanel() = default;
MoFakeLayout::~MoFakeLayout() = default;
MoFakeSourceList::~MoFakeSourceList() = default;
MoFakeSourceObject::~MoFakeSourceObject() = default;
MoFakeCellList::~MoFakeCellList() = default;
MoFakeCurveEditor::~MoFakeCurveEditor() = default;
MoFakeToolWindow::~MoFakeToolWindow() = default;
MoFakeWeightPaint::~MoFakeWeightPaint() = default;
MoFakeMainWindow::~MoFakeMainWindow() = default;
MoFakePlayer::~MoFakePlayer() = default;
MoFakeParticleEditor::~MoFakeParticleEditor() = default;
MoFakeMeshEditor::~MoFakeMeshEditor() = default;
MoFakeUsageStats::~MoFakeUsageStats() = default;
MoFakeDialogs::~MoFakeDialogs() = default;
MoFakeToolDialogs::~MoFakeToolDialogs() = default;

MoRecordingHosts::MoRecordingHosts() {
    // Must be a reference: a copy would take the pointers and leave the shared table unchanged.
    MoControllerHosts& hosts = MoGetControllerHosts();
    hosts.timeline = &timeline;
    hosts.attributePanel = &attributePanel;
    hosts.layout = &layout;
    hosts.sourceList = &sourceList;
    hosts.sourceObject = &sourceObject;
    hosts.cellList = &cellList;
    hosts.curveEditor = &curveEditor;
    hosts.userDataEditor = &userData;
    hosts.signalEditor = &signal;
    hosts.shaderEditor = &shader;
    hosts.weightPaint = &weightPaint;
    hosts.preview = &preview;
    hosts.particleEditor = &particleEditor;
    hosts.mainWindow = &mainWindow;
    hosts.player = &player;
    hosts.usageStats = &usageStats;
    hosts.dialogs = &dialogs;
    hosts.meshEditor = &meshEditor;
    hosts.toolDialogs = &toolDialogs;
}

// Runs before the member fakes are destroyed, so the table holds no pointer to a dead fake. It
// does not bring back hosts set earlier, so two of these objects should not overlap.
MoRecordingHosts::~MoRecordingHosts() { MoGetControllerHosts() = MoControllerHosts(); }
