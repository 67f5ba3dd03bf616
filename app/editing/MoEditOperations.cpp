#include "app/editing/MoEditOperations.h"

#include "app/editing/MoController.h"
#include "app/foundation/MoAssert.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoProject.h"
#include "app/serialization/MoGlobalUndoBuffer.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/undo/MoUndoCommand.h"

#include <vector>

bool MoEditOperations::sDoActionNow_ = true;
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
    gFacadeBuilt = true;
}

MoEditOperations::~MoEditOperations() = default;

MoProject* MoEditOperations::getProject_() { return gController.getProject(); }

void MoEditOperations::clearResizeAnimationRequests() {
    animationRequests.clear();
    requestedAnimations.clear();
}

void clearEditStatus() {
    MoEditOperations::partCopy_ = {};
    MoEditOperations::setUndoRecording(true);
    if (gEditOperations) gEditOperations->clearResizeAnimationRequests();
    if (gFacadeBuilt) MoEditOperations::installCellMapRequests();
}

bool MoEditOperations::setUndoRecording(bool on) { return MoSetUndoRecording(on); }

bool MoEditOperations::isUndoRecording() { return MoIsUndoRecording(); }

void MoEditOperations::beginUndoGroup() { MoUndoBuffer::setGroupOpen(true); }

void MoEditOperations::endUndoGroup() { MoUndoBuffer::setGroupOpen(false); }

bool MoEditOperations::executeCommand(MoProjectItem* item, MoUndoCommand* command) {
    if (!command) return false;
    if (!item) assertFailed(u"must exist->%s", {u"target", UnicodeString()});
    MoGLContextLock lock;
    if (MoIsUndoRecording()) {
        // A change that no buffer can take back is not made at all.
        if (!item) {
            delete command;
            return false;
        }
        const UnicodeString label = command->name.IsEmpty() ? command->altName : command->name;
        const bool hasBuffer = item->undoBuffer() != nullptr;
        if (item->pushUndo(command, sDoActionNow_) && gUndoBuffer) gUndoBuffer->push(item, label);
        if (!hasBuffer) return false;   // pushUndo reported it and dropped the command
    } else {
        const bool recording = setUndoRecording(false);
        command->perform();
        setUndoRecording(recording);
        delete command;
    }
    if (!item) return false;
    item->setDirty(true);
    return true;
}

MoAnime* MoEditOperations::findAnime(const UnicodeString& packName, const UnicodeString& animeName) {
    const MoProject* project = getProject_();
    if (!project) return nullptr;
    std::vector<MoDocumentBase*> resources;
    project->getResources(resources);
    for (MoDocumentBase* resource : resources) {
        const auto* pack = dynamic_cast<const MoAnimePack*>(resource);
        if (!pack || pack->name != packName) continue;
        const auto it = pack->animes_.find(animeName);
        if (it != pack->animes_.end()) return it->second;
    }
    return nullptr;
}
