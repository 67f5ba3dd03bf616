/*
 * Sets up the one shared facade object and connects it to the project and undo code. Commands,
 * recording and grouping are passed straight on, so their state lives in the undo code and not in
 * the facade. Resetting the edit state happens both in the constructor and later through
 * clearEditStatus, which makes the order of the definitions here important.
 */
#include "app/editing/MoEditOperations.h"

#include "app/foundation/MoAssert.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/globalundo/MoExecuteCommand.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/model/MoAnimePack.h"
#include "app/project/MoProject.h"
#include "app/serialization/MoCurrentProject.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/undo/MoUndoCommand.h"

#include <vector>

bool& MoEditOperations::sDoActionNow_ = gMoDoActionNow;
// Must be defined above the facade instance, whose constructor already clears it.
MoEditOperations::PartCopyState MoEditOperations::partCopy_;

namespace {

// Built by static initialisation and alive for the whole run.
MoEditOperations gEditOperationsInstance;

} // namespace

MoEditOperations* gEditOperations = &gEditOperationsInstance;

namespace {

// False while static initialisation builds the facade: the cell maps'
// request slots may not exist yet.
bool gFacadeBuilt = false;

} // namespace

MoEditOperations::MoEditOperations() {
    clearEditStatus();
    // Set after the first reset, so that reset skips the cell map hooks and each later one
    // installs them.
    gFacadeBuilt = true;
}

MoEditOperations::~MoEditOperations() = default;

// The controller is the editor state: its project is the current one.
MoProject* MoEditOperations::getProject_() { return MoProject::of(MoCurrentProject()); }

MoProject* MoEditOperations::requireProject_() {
    MoProject* project = getProject_();
    // Only reports the absence; null is still returned, so callers must test the result.
    if (!project) assertFailed(u"must exist->%s", {u"gController.project", UnicodeString()});
    return project;
}

void MoEditOperations::clearResizeAnimationRequests() {
    animationRequests.clear();
    requestedAnimations.clear();
}

void clearEditStatus() {
    MoEditOperations::partCopy_ = {};
    MoEditOperations::setUndoRecording(true);
    // The pointer is a constant address and is already set while the constructor runs. The call is
    // valid even then, because the request containers are built before the constructor's body.
    if (gEditOperations) gEditOperations->clearResizeAnimationRequests();
    if (gFacadeBuilt) MoEditOperations::installCellMapRequests();
}

bool MoEditOperations::setUndoRecording(bool on) { return MoSetUndoRecording(on); }

bool MoEditOperations::isUndoRecording() { return MoIsUndoRecording(); }

void MoEditOperations::beginUndoGroup() { MoUndoBuffer::setGroupOpen(true); }

void MoEditOperations::endUndoGroup() { MoUndoBuffer::setGroupOpen(false); }

bool MoEditOperations::executeCommand(MoProjectItem* item, MoUndoCommand* command) {
    return MoExecuteCommand(item, command);
}

MoAnime* MoEditOperations::findAnime(const UnicodeString& packName, const UnicodeString& animeName) {
    return MoFindAnime(packName, animeName);
}
