/*
 * Turns the editor's live state into plain values that key edits can work with. MoReadKeySelection
 * copies the controller's timeline selection into a MoKeySelection, whose methods then tell which
 * parts and frames it addresses without asking the controller again. The getters of the current
 * time, part, animation and attribute read gController at the moment of the call, so two calls
 * around an edit can differ. MoObtainPartAnime is the one function here that may change the model.
 */
#include "app/editing/MoKeyEditSupport.h"

#include "app/editing/MoController.h"
#include "app/model/MoAnime.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/selection/MoFrameControlSelection.h"
#include "app/undo/MoUndoRecording.h"

#include <algorithm>

std::vector<MoPart*> MoKeySelection::partsOfSelectedKeys() const {
    std::vector<MoPart*> owners;
    for (const auto& [part, frame] : partKeys)
        if (std::find(owners.begin(), owners.end(), part) == owners.end()) owners.push_back(part);
    // Row order is the model's part-list order.
    auto rowOf = [](MoPart* part) {
        // A part without a model sorts as row 0, and one missing from its model's list sorts
        // behind all the listed rows.
        if (!part->ownerModel) return 0;
        const auto& list = part->ownerModel->getPartList();
        return static_cast<int>(std::find(list.begin(), list.end(), part) - list.begin());
    };
    // partKeys is a set ordered by pointer value, so the owners arrive in no meaningful order
    // until they are sorted here.
    std::stable_sort(owners.begin(), owners.end(), [&](MoPart* a, MoPart* b) { return rowOf(a) < rowOf(b); });
    return owners;
}

std::vector<int> MoKeySelection::framesOfPart(const MoPart* part) const {
    std::vector<int> frames;
    for (const auto& [owner, frame] : partKeys)
        if (owner == part) frames.push_back(frame);
    std::sort(frames.begin(), frames.end());
    return frames;
}

// The result is already ascending, because the set orders its pairs by kind and then by frame.
std::vector<int> MoKeySelection::framesOfAttribute(MoAttributeKind kind) const {
    std::vector<int> frames;
    for (const auto& [k, frame] : attributeKeys)
        if (k == kind) frames.push_back(frame);
    return frames;
}

bool MoKeySelection::frameSpan(int* first, int* last) const {
    bool any = false;
    // The any flag makes the first frame set both ends, so the caller's values are not read before
    // they are written; with nothing selected they stay untouched.
    auto widen = [&](int frame) {
        if (!any || frame < *first) *first = frame;
        if (!any || frame > *last) *last = frame;
        any = true;
    };
    if (!partKeys.empty()) {
        for (const auto& key : partKeys) widen(key.second);
    } else {
        for (const auto& key : attributeKeys) widen(key.second);
    }
    return any;
}

MoKeySelection MoReadKeySelection() {
    MoFrameControlSelection live;
    gController.GetFrameControlSelection(&live);
    MoKeySelection selection;
    // A null container in the live selection leaves the matching member empty.
    if (live.parts) selection.parts = *live.parts;
    if (live.attributeKinds) selection.attributeLines = *live.attributeKinds;
    if (live.partKeys) selection.partKeys.insert(live.partKeys->begin(), live.partKeys->end());
    if (live.attributeKeys) selection.attributeKeys.insert(live.attributeKeys->begin(), live.attributeKeys->end());
    return selection;
}

MoFrameControlSelection* MoShiftedKeySelection(int delta, int lastFrame) {
    MoFrameControlSelection live;
    gController.GetFrameControlSelection(&live);
    MoFrameControlSelection* shifted = live.Duplicate();
    shifted->shiftFrames(delta, lastFrame);
    return shifted;
}

int MoCurrentKeyTime() { return gController.getTime_(); }

std::vector<int> MoPlayRangeFrames() {
    std::vector<int> frames;
    int first = 0, last = 0;
    if (gController.GetPlayRange(&first, &last) == 0) return frames;
    // With 60 frames, a play range of 50 to 80 yields 50 to 59.
    if (const MoAnime* anime = MoCurrentKeyAnime()) last = std::min(last, anime->settings.frameCount - 1);
    for (int frame = first; frame <= last; ++frame) frames.push_back(frame);
    return frames;
}

MoPart* MoCurrentKeyPart() { return gController.getPart_(); }

MoAnime* MoCurrentKeyAnime() { return gController.getAnimation_(); }

MoAttributeKind MoCurrentKeyAttribute() { return gController.getAttribute_(); }

bool MoIsSetupAnime(const MoAnime* anime) { return anime && anime->isSetup; }

MoPartAnime* MoObtainPartAnime(MoAnime* anime, MoPart* part) {
    // Registered at once: undoing a key made in it leaves it in place.
    MoPartAnime* partAnime;
    {
        MoUndoRecordingGuard notRecorded;
        partAnime = anime->getOrCreatePartAnime(part, -1);
    }
    if (!partAnime->animation) partAnime->animation = anime;
    if (!partAnime->part) partAnime->part = part;
    return partAnime;
}
