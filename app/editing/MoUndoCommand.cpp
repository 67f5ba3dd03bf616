/*
 * Collects what commands want refreshed into one record shared by all of them. Repeated requests
 * merge in different ways: the sets absorb duplicates, the animation view flags add up, and single
 * values such as the model or the current part keep the last request.
 */
#include "app/editing/MoUndoCommand.h"

MoViewUpdateRequests& MoUndoCommand::pendingRequests() {
    static MoViewUpdateRequests requests;
    return requests;
}

void MoUndoCommand::requestUpdateModel(MoModel* model, unsigned int flags) {
    MoViewUpdateRequests& r = pendingRequests();
    r.updateModel = true;
    // Model and flags are replaced together, so the flags kept belong to the model kept.
    r.model = model;
    r.modelFlags = flags;
}

void MoUndoCommand::requestUpdateAnimationViews(unsigned int flags) {
    MoViewUpdateRequests& r = pendingRequests();
    r.updateAnimationViews = true;
    // Flags accumulate: requests with 1 and then 4 leave 5.
    r.animationViewFlags |= flags;
}

void MoUndoCommand::requestUpdatePartViews(MoPart* part) { pendingRequests().partViews.insert(part); }

void MoUndoCommand::requestUpdatePart(MoPart* part) { pendingRequests().parts.insert(part); }

void MoUndoCommand::requestChangeCurrentPart(MoPart* part) {
    MoViewUpdateRequests& r = pendingRequests();
    // The separate flag tells a request for no current part from no request at all.
    r.changeCurrentPart = true;
    r.currentPart = part;
}

void MoUndoCommand::requestChangeFrameControlSelection(const MoFrameControlSelection& selection) {
    MoViewUpdateRequests& r = pendingRequests();
    r.changeSelection = true;
    r.selection.part = selection.part;
    r.selection.parts = selection.parts;
}

void MoUndoCommand::requestUpdateCurveEditorAttribute(MoAttribute* track) {
    MoViewUpdateRequests& r = pendingRequests();
    // The set is ordered by address and forgets which track came last, so that one is also kept by
    // itself.
    r.curveEditorAttributes.insert(track);
    r.lastCurveEditorAttribute = track;
}

void MoUndoCommand::requestUpdateCurveEditorKeys(MoAttribute* track) { pendingRequests().curveEditorKeys.insert(track); }

void MoUndoCommand::requestChangeCurveEditorKeyList(MoAttribute* track) {
    pendingRequests().curveEditorKeyList = track;
}

void MoUndoCommand::requestChangeCurrentAttribute(MoAttributeKind kind, unsigned int flags) {
    MoViewUpdateRequests& r = pendingRequests();
    r.changeCurrentAttribute = true;
    r.currentAttribute = kind;
    r.currentAttributeFlags = flags;
}

void MoUndoCommand::requestUpdateCurveEditorPartAnime(MoPartAnime* partAnime) {
    pendingRequests().curveEditorPartAnimes.insert(partAnime);
}
