/*
 * Implements the steps commands share: numbering, capturing and restoring the user's context,
 * running a group as one step, and queueing view requests. Commands do not touch the views through
 * the request functions; these only write to one queue, which MoUndoBuffer hands to the view sink
 * after a step and then clears. How repeated requests combine depends on the field: inserted
 * objects accumulate, some flags are merged, and plain values keep the last request. Objects are
 * mostly queued as bare pointers, so they must still exist when the passes run.
 */
#include "app/undo/MoUndoCommand.h"

#include "app/undo/MoViewSink.h"

#include <atomic>

namespace {

// Starting at 1 keeps 0 free for the undo buffer's mark of an unreachable saved state; the atomic
// counter gives commands built on different threads distinct serials.
std::atomic<std::uint64_t> gNextSerial{1};

} // namespace

// Serial and context are taken when the command is built, not when it is pushed; the selection
// follows later, when the buffer calls storeSelection.
MoUndoCommand::MoUndoCommand() : serial(gNextSerial++) { context.initWithCurrent(); }

void MoUndoCommand::storeSelection() {
    if (const MoViewSink* sink = MoGetViewSink()) sink->captureSelection(context);
}

// The last pushed goes first.
MoUndoGroupCommand::~MoUndoGroupCommand() {
    while (!commands.empty()) commands.pop_back();
}

void MoUndoGroupCommand::undo() {
    // Later commands may build on earlier ones, so A, B, C are reverted as C, B, A. The members
    // get revert and not undo, and the context request is made once for the whole group.
    for (auto it = commands.rbegin(); it != commands.rend(); ++it) (*it)->revert();
    requestRestoreContext_();
}

void MoUndoGroupCommand::redo() {
    // The context comes back before the first member is performed, the reverse of undo, where it
    // is requested after the last revert.
    restoreContext_();
    for (const std::unique_ptr<MoUndoCommand>& command : commands) command->perform();
}

void MoUndoContext::initWithCurrent() {
    // Without a sink the context keeps the values it was constructed with.
    if (const MoViewSink* sink = MoGetViewSink()) sink->captureContext(*this);
}

void MoUndoContext::restoreToCurrent() const {
    if (MoViewSink* sink = MoGetViewSink()) sink->restoreContext(*this);
}

// Queues the stored context instead of applying it at once, so it takes effect in the buffer's
// passes after the step.
void MoUndoContext::requestRestoreToCurrent() const {
    MoUndoCommand::requestChangeProjectItem(projectItem);
    MoUndoCommand::requestChangeCurrentCellMap(cellMap);
    MoUndoCommand::requestChangeCurrentCell(cell);
    MoUndoCommand::requestChangeCurrentAnimation(animation);
    MoUndoCommand::requestChangeCurrentPart(part);
    MoUndoCommand::requestChangeCurrentAttribute(attribute, 2);
    MoUndoCommand::requestChangeCurrentTime(time);
    MoUndoCommand::requestChangeCurveEditorKeyList(curveEditorAttribute);
    // The two selections are optional; one that was not captured leaves the present selection
    // alone.
    if (frameControlSelection) MoUndoCommand::requestChangeFrameControlSelection(*frameControlSelection);
    if (cellSelection) MoUndoCommand::requestChangeCellListSelection(*cellSelection);
    // A fresh capture shows what is in force now, and the two modes are requested only where they
    // differ: stored setup mode true against a current false queues true, while equal values queue
    // nothing.
    MoUndoContext current;
    current.initWithCurrent();
    if (current.setupMode != setupMode) MoUndoCommand::requestChangeSetupMode(setupMode);
    if (current.autoWeight != autoWeight) MoUndoCommand::requestChangeAutoWeight(autoWeight);
}

MoViewUpdateRequests& MoUndoCommand::pendingRequests() {
    // One queue serves the whole process, built on first use; the function itself takes no lock
    // around later access.
    static MoViewUpdateRequests requests;
    return requests;
}

void MoUndoCommand::requestUpdateModel(MoModel* model, unsigned int flags) {
    MoViewUpdateRequests& r = pendingRequests();
    r.updateModel = true;
    r.model = model;
    // The flags are replaced along with the model: requests with 1 and then 4 leave 4.
    r.modelFlags = flags;
}

void MoUndoCommand::requestUpdateAnimationViews(unsigned int flags) {
    MoViewUpdateRequests& r = pendingRequests();
    r.updateAnimationViews = true;
    // Merged, unlike the model's flags: requests with 1 and then 4 leave 5, so neither caller's
    // update is lost.
    r.animationViewFlags |= flags;
}

void MoUndoCommand::requestUpdateLayoutInfo(unsigned int flags) {
    MoViewUpdateRequests& r = pendingRequests();
    r.updateLayoutInfo = true;
    r.layoutInfoFlags |= flags;
}

void MoUndoCommand::requestUpdatePartViews(MoPart* part) { pendingRequests().partViews.insert(part); }

void MoUndoCommand::requestUpdatePart(MoPart* part) { pendingRequests().parts.insert(part); }

void MoUndoCommand::requestUpdateCell(MoCell* cell) { pendingRequests().cells.insert(cell); }

void MoUndoCommand::requestRecalcMeshWeights() { pendingRequests().recalcMeshWeights = true; }

void MoUndoCommand::requestChangeCurrentPart(MoPart* part) {
    MoViewUpdateRequests& r = pendingRequests();
    r.changeCurrentPart = true;
    r.currentPart = part;
}

void MoUndoCommand::requestChangeFrameControlSelection(const MoFrameControlSelection& selection) {
    MoViewUpdateRequests& r = pendingRequests();
    r.changeSelection = true;
    // The queue keeps its own duplicate, so the caller's selection may change or go away before
    // the pass.
    r.selection.reset(selection.Duplicate());
}

void MoUndoCommand::requestUpdateCurveEditorAttribute(MoAttribute* track) {
    MoViewUpdateRequests& r = pendingRequests();
    r.curveEditorAttributes.insert(track);
    // Requests for A and then B leave both queued, with B remembered as the last.
    r.lastCurveEditorAttribute = track;
}

void MoUndoCommand::requestUpdateCurveEditorKeys(MoAttribute* track) { pendingRequests().curveEditorKeys.insert(track); }

void MoUndoCommand::requestChangeCurveEditorKeyList(MoAttribute* track) {
    MoViewUpdateRequests& r = pendingRequests();
    // The flag is kept beside the pointer so that a request for a null track differs from no
    // request.
    r.changeCurveEditorKeyList = true;
    r.curveEditorKeyList = track;
}

void MoUndoCommand::requestChangeCurrentAnimation(MoAnime* animation) {
    MoViewUpdateRequests& r = pendingRequests();
    r.changeAnimation = true;
    r.animation = animation;
}

void MoUndoCommand::requestChangeCurrentTime(int frame) { pendingRequests().time = frame; }

// Reads the frame that is queued, which may differ from getCurrentTime, the frame the sink reports
// now.
int MoUndoCommand::getRequestedCurrentTime() { return pendingRequests().time; }

int MoUndoCommand::getCurrentTime() {
    const MoViewSink* sink = MoGetViewSink();
    return sink ? sink->currentTime() : 0;
}

void MoUndoCommand::requestChangeSetupMode(bool setupMode) {
    MoViewUpdateRequests& r = pendingRequests();
    r.changeSetupMode = true;
    r.setupMode = setupMode;
}

void MoUndoCommand::requestAddProjectItem(MoProjectItem* parent, MoProjectItem* item) {
    // There is a single slot: a second item added before the passes run replaces the first.
    MoViewUpdateRequests& r = pendingRequests();
    r.addedItemParent = parent;
    r.addedItem = item;
}

// No flag goes with this pointer, so a null item cannot be told from no request.
void MoUndoCommand::requestRemoveProjectItem(MoProjectItem* item) { pendingRequests().removedItem = item; }

void MoUndoCommand::requestChangeCurrentAttribute(MoAttributeKind kind, unsigned int flags) {
    MoViewUpdateRequests& r = pendingRequests();
    r.changeCurrentAttribute = true;
    r.currentAttribute = kind;
    r.currentAttributeFlags = flags;
}

void MoUndoCommand::requestUpdateCurveEditorPartAnime(MoPartAnime* partAnime) {
    pendingRequests().curveEditorPartAnimes.insert(partAnime);
}

void MoUndoCommand::requestUpdateSourceList(const MoDocumentOwner* project) {
    pendingRequests().sourceListProject = project;
}

void MoUndoCommand::requestUpdateProjectItem(MoProjectItem* item) { pendingRequests().updatedProjectItem = item; }

void MoUndoCommand::requestUpdateProjectModified() { pendingRequests().updateProjectModified = true; }

void MoUndoCommand::requestChangeCurrentSequence(MoSequence* sequence) {
    MoViewUpdateRequests& r = pendingRequests();
    r.changeSequence = true;
    r.sequence = sequence;
}

void MoUndoCommand::requestChangeCurrentCellMap(MoCellMap* cellMap) {
    MoViewUpdateRequests& r = pendingRequests();
    r.changeCellMap = true;
    r.cellMap = cellMap;
}

void MoUndoCommand::requestChangeProjectItem(MoProjectItem* item) {
    MoViewUpdateRequests& r = pendingRequests();
    r.changeProjectItem = true;
    r.projectItem = item;
}

void MoUndoCommand::requestUpdateProjectSettings() { pendingRequests().updateProjectSettings = true; }

void MoUndoCommand::requestUpdateCellMap(MoCellMap* cellMap) { pendingRequests().updatedCellMap = cellMap; }

void MoUndoCommand::requestUpdateCellList(MoCellMap* cellMap) { pendingRequests().updatedCellList = cellMap; }

// Only the address is queued, so the vector must stay alive and in place until the request is
// carried out.
void MoUndoCommand::requestUpdateCellTagList(const std::vector<MoTag>* tags) { pendingRequests().cellTagList = tags; }

void MoUndoCommand::requestChangeCurrentCell(MoCell* cell) {
    MoViewUpdateRequests& r = pendingRequests();
    r.changeCell = true;
    r.cell = cell;
}

void MoUndoCommand::requestChangeCellListSelection(const std::vector<MoCell*>& cells) {
    MoViewUpdateRequests& r = pendingRequests();
    r.changeCellSelection = true;
    // The list is copied, so the caller's vector may go; the cells it points to may not.
    r.cellSelection = cells;
}

void MoUndoCommand::requestChangeAutoWeight(bool autoWeight) {
    MoViewUpdateRequests& r = pendingRequests();
    // The flag separates a request to switch automatic weights off from no request at all.
    r.changeAutoWeight = true;
    r.autoWeight = autoWeight;
}
