/*
 * Plans a whole key paste up front and then plays it forwards or backwards. The constructor
 * matches clipboard rows to parts, and storeKeys turns the entries into change, removal and
 * addition records without touching the animation yet. Performing opens the inserted frames first,
 * then changes existing keys, attaches new part animations and adds keys; reverting takes these
 * groups in the opposite order. Since records point at tracks and keys found while planning, the
 * animation must still be in that state when the command is performed.
 */
#include "app/editing/MoPasteKeysUndo.h"

#include "app/model/MoCanSetAttribute.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoFrameUndo.h"
#include "app/foundation/MoLog.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimeUndo.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoAttributeUndo.h"
#include "app/model/MoDeformAttr.h"
#include "app/clipboard/MoKeyClipboardData.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/model/MoPartAnimeUndo.h"
#include "app/selection/MoFrameControlSelection.h"
#include "app/settings/MoOptions.h"

#include <algorithm>
#include <memory>

namespace {

// Gives the key before a replaced one the end handle its copy came with.
class curveChangeUndo : public MoUndoCommand {
public:
    // Reads the key's curve on construction, so it must be built before the paste changes that
    // key.
    curveChangeUndo(MoAttribute* track_, MoKeyframe* key_, const MoCurve& newCurve_)
        : track(track_), key(key_), newCurve(newCurve_), oldCurve(key_->curve) {}
    void onPerform() override {
        key->curve.endT = newCurve.endT;
        key->curve.endV = newCurve.endV;
    }
    void onRevert() override { key->curve = oldCurve; }
    void onUpdate() override { requestUpdateCurveEditorAttribute(track); }

    MoAttribute* track;
    MoKeyframe* key;
    MoCurve newCurve;
    MoCurve oldCurve;
};

class PasteKeyToSetupHandler : public MoPasteKeysUndo::Handler {
public:
    void onCreateKey(MoKeyframe* key) override { key->ipType = MoInterpolationType::none; }
};

// Holds no state, so one instance serves all setup pastes; the command never deletes its handler.
PasteKeyToSetupHandler pasteKeyToSetupHandler;

void deleteRecords(std::vector<MoUndoCommand*>& records) {
    for (MoUndoCommand* record : records) delete record;
    records.clear();
}

// Asks for the pasted keys to become the timeline's selection after the step.
void requestKeySelection(MoPart* part, const std::set<std::pair<MoPart*, int>>& partKeys,
                         const std::set<std::pair<MoAttributeKind, int>>& attributeKeys) {
    MoFrameControlSelection selection;
    selection.activePart = part;
    for (const auto& [keyPart, frame] : partKeys) selection.selectPartKey(keyPart, frame);
    for (const auto& [kind, frame] : attributeKeys) selection.selectAttributeKey(kind, frame);
    MoUndoCommand::requestChangeFrameControlSelection(selection);
}

} // namespace

MoPasteKeysUndo::Handler* MoPasteKeyToSetupHandler() { return &pasteKeyToSetupHandler; }

MoPasteKeysUndo::MoPasteKeysUndo(const MoKeyClipboardData& payload, MoAnime* animation_, bool insert, MoPart* part,
                                 int frame_, Handler* handler_)
    : insertMode(insert),
      frame(frame_),
      animation(animation_),
      selectionPart(part),
      pastesRows(!payload.keyGroups.empty()),
      copyFoldedKeyframes(gOptions ? gOptions->frameControlViewSettings.copyFoldedKeyframes : true),
      copyNotFoldedKeyframes(gOptions ? gOptions->frameControlViewSettings.copyNotFoldedKeyframes : false),
      handler(handler_) {
    // Without an animation no record is built, and performing only requests a selection without
    // keys.
    if (!animation) return;
    if (!payload.lineKeys.empty()) {
        storeKeys(part, payload.lineKeys);
        destinationParts.push_back(part);
    }
    if (pastesRows && part->ownerModel) {
        // The timeline shows the model's parts in tree order, which is also
        // the depth-first order rows of folded descendants follow.
        const std::vector<MoPart*>& rows = part->ownerModel->getPartList();
        auto at = std::find(rows.begin(), rows.end(), part);
        if (at == rows.end()) {
            if (!rows.empty()) MoLogWarn(u"Destination part is not found in visible parts list.");
        } else {
            size_t index = static_cast<size_t>(at - rows.begin());
            for (size_t row = 0; row < payload.keyGroups.size(); ++row) {
                // Steps add up: with part at row 3, steps 0, 2, 1 reach rows 3, 5 and 6. A missing
                // or negative step counts as 0 and stays on the same row.
                const int step = row < payload.rowSteps.size() ? payload.rowSteps[row] : 0;
                index += static_cast<size_t>(std::max(step, 0));
                if (index >= rows.size()) break;
                storeKeys(rows[index], payload.keyGroups[row]);
                destinationParts.push_back(rows[index]);
            }
        }
    }
    // Comes last because the record is given the finished list of receiving parts.
    if (insertMode)
        insertFramesRecord =
            std::make_unique<MoInsertFramesUndo>(animation, frame, payload.frameLength, destinationParts);
}

MoPasteKeysUndo::~MoPasteKeysUndo() {
    deleteRecords(keyChangeRecords);
    deleteRecords(keyAddRecords);
    deleteRecords(partAnimeRecords);
}

bool MoPasteKeysUndo::storeKeys(MoPart* part, const std::vector<MoKeyframeEntry>& entries) {
    MoPartAnime* partAnime = animation->anime(part);
    std::unique_ptr<MoPartAnime> created;
    if (!partAnime) {
        // Held here until a key is sure to go into it; otherwise it is freed on return.
        created = std::make_unique<MoPartAnime>(animation, part);
        partAnime = created.get();
    }
    bool received = false;
    std::set<int> framesToClear;
    for (const MoKeyframeEntry& entry : entries) {
        // Entry frames are relative to the paste frame: entry 3 pasted at 10 lands on 13, which is
        // dropped when frameCount is 13 or less, unless frames are inserted.
        const int target = entry.frame + frame;
        if (!insertMode && target >= animation->settings.frameCount) continue;
        if (entry.kind == MoAttributeKind::invalid) {
            if (!insertMode) framesToClear.insert(target);
        } else {
            if (!MoCanSetAttribute(part->type, entry.kind) || part->locked) continue;
            // Duplicating leaves the clipboard's key intact for the next paste. An entry without a
            // key stands for an empty place and, outside insert mode, removes the key found there.
            std::unique_ptr<MoKeyframe> copy(entry.key ? entry.key->duplicate() : nullptr);
            if (entry.kind == MoAttributeKind::DEFM) {
                // A deformation fits just the mesh it was made for, so the key is dropped when the
                // part has no setup mesh or a different one.
                const MoCell* mesh = animation->getSetupMesh(part, 0);
                if (!mesh || (copy && copy->value->get<MoDeformAttr>().getMesh() != mesh)) continue;
            }
            MoAttribute* track = partAnime->getAttribute(entry.kind);
            MoKeyframe* existing = !insertMode && track ? track->findKeyframe(target) : nullptr;
            if (existing) {
                if (!copy) {
                    keyChangeRecords.push_back(MoPartAnime::createRemoveKeyframesUndo(partAnime, entry.kind, target, -1));
                } else {
                    copy->time = existing->time;
                    MoKeyframe* previous = track->findPrevKeyframe(target);
                    // The handle arriving at this key is stored in the curve of the key before it,
                    // so that key has to change too.
                    if (copy->curve.savedPrevEnd && previous) {
                        MoCurve curve = previous->curve;
                        curve.endT = copy->curve.savedPrevEndT;
                        curve.endV = copy->curve.savedPrevEndV;
                        keyChangeRecords.push_back(new curveChangeUndo(track, previous, curve));
                    }
                    // The end handle belongs to the next key's side, so with a later key present
                    // the old handle stays.
                    if (track->findNextKeyframe(target)) {
                        copy->curve.endT = existing->curve.endT;
                        copy->curve.endV = existing->curve.endV;
                    }
                    // Called before the record is built, so what the handler changes is part of
                    // the step.
                    if (handler) handler->onCreateKey(copy.get());
                    keyChangeRecords.push_back(MoKeyframe::createChangeUndo(track, existing, copy.get()));
                }
            } else if (copy) {
                copy->time = target;
                if (handler) handler->onCreateKey(copy.get());
                keyAddRecords.push_back(MoPartAnime::createAddKeyframeUndo(partAnime, entry.kind, copy.release()));
                received = true;
            }
        }
        // Entries skipped above never get here, so dropped keys are not selected.
        if (pastesRows) selectedPartKeys.emplace(part, target);
        else selectedAttributeKeys.emplace(entry.kind, target);
    }
    if (!created) {
        for (int clear : framesToClear)
            keyChangeRecords.push_back(MoPartAnime::createRemoveKeyframesInRangeUndo(partAnime, clear, -1));
        return true;
    }
    // Each addition sets received, so no addition record points into the part animation freed
    // here.
    if (!received) return false;
    partAnimeRecords.push_back(MoAnime::createAddPartAnimeUndo(animation, part, created.release()));
    return true;
}

void MoPasteKeysUndo::onPerform() {
    if (insertFramesRecord) insertFramesRecord->perform();
    // A new part animation is attached before the keys meant for it are added.
    for (auto* list : {&keyChangeRecords, &partAnimeRecords, &keyAddRecords})
        for (MoUndoCommand* record : *list) record->perform();
    requestKeySelection(selectionPart, selectedPartKeys, selectedAttributeKeys);
}

void MoPasteKeysUndo::onRevert() {
    // Keys are taken out before the part animations that hold them, and the opened frames close
    // last.
    for (auto* list : {&keyAddRecords, &partAnimeRecords, &keyChangeRecords})
        for (MoUndoCommand* record : *list) record->revert();
    if (insertFramesRecord) insertFramesRecord->revert();
}

void MoPasteKeysUndo::onUpdate() { requestUpdateAnimationViews(1); }
