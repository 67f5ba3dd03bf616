// Key, curve, interpolation and label commands: pasting curve parameters on
// the timeline, duplicating, flipping and optimising keys, selecting key
// columns, the interpolation types and the labels of the frame slider.

#include "app/commands/MoCommandContext.h"
#include "app/commands/MoCommandSteps.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/hosts/MoAttributePanelHost.h"
#include "app/editing/hosts/MoDialogHost.h"
#include "app/editing/hosts/MoTimelineHost.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoAttributeTraits.h"
#include "app/model/MoAttributeUndo.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/undo/MoUndoGroupSection.h"

namespace {

// Edits keys, curves, interpolation types and labels by turning the current selection into calls
// on gEditOperations, the controller or a host window. The key handlers that work frame by frame
// look for selected part keys first, and several then try selected attribute keys before falling
// back to the current frame. Loops over several keys run inside a MoUndoGroupSection, which spans
// the whole loop. Many handlers also set the context's masks, and do so before their checks, so
// the masks are set even when nothing is edited. MoAddKeyLabelCommands binds the handlers to their
// rows.
MoAnime* currentAnime() { return gController.getAnimation_(); }

// Pastes the copied curve onto tracks that have a key at the target frame. Selected part keys
// reach the tracks of their parts, selected attribute keys reach their own kind on the current
// part, and with neither the current attribute at the current time is used. Frames without a key
// are skipped; no key is added here.
void pasteChartCurveParam(MoCommandContext& context) {
    MoAnime* anime = currentAnime();
    MoPart* current = gController.getPart_();
    const MoAttributeKind currentKind = gController.getAttribute_();
    // The current attribute is a condition for all three branches, although only the last one
    // pastes onto it.
    if (!context.project || !current || !anime || currentKind == MoAttributeKind::invalid) return;
    // Asked only after the invalid kind has been turned away, so the traits table is never queried
    // for it. The test covers the current kind and not the kinds met in the loops below.
    if (!MoAttributeTraitsTable::get(currentKind).interpolatable) return;
    const bool flip = context.is(u"FcChAtPasteCurveFlipParam");
    if (context.hasPartKeys()) {
        MoUndoGroupSection group;
        // Counts pastes, not selected keys: entry++ runs only when a track has a key at the frame.
        // If the first part has two such tracks and the second has one, the calls get 0, 1 and 2.
        // Moving the increment out to the loops would leave gaps in that sequence.
        int entry = 0;
        for (const auto& [part, frame] : context.partKeys)
            if (MoPartAnime* partAnime = anime->anime(part))
                for (const auto& [kind, track] : partAnime->attrKeyListDic_)
                    if (track && track->findKeyframe(frame))
                        gEditOperations->PasteCurveParam(kind, track, frame, flip, entry++, 1);
    } else if (context.hasAttributeKeys()) {
        MoUndoGroupSection group;
        int entry = 0;
        // Attribute keys carry a kind and a frame but no part, so the tracks are all taken from
        // the current part. Its part animation may be missing, which the loop treats as having no
        // track.
        MoPartAnime* partAnime = anime->anime(current);
        for (const auto& [kind, frame] : context.attributeKeys) {
            MoAttribute* track = partAnime ? partAnime->getAttribute(kind) : nullptr;
            if (track && track->findKeyframe(frame)) gEditOperations->PasteCurveParam(kind, track, frame, flip, entry++, 1);
        }
    } else if (MoPartAnime* partAnime = anime->anime(current)) {
        // A single paste needs no undo group. It passes 0 and -1 where the loops pass the running
        // entry and 1.
        const int frame = gController.getTime_();
        MoAttribute* track = partAnime->getAttribute(currentKind);
        if (track && track->findKeyframe(frame)) gEditOperations->PasteCurveParam(currentKind, track, frame, flip, 0, -1);
    }
}

// Shared by the handlers that duplicate, flip and optimise selected keys, so their target mask
// stays the same.
constexpr std::uint32_t kKeyLabelTarget = MoStateLog::animePack;

// Makes one call per selected key, or a single call at the current time when no keys are selected.
void duplicatePreviousKeyframe(MoCommandContext& context) {
    context.setMasks(kKeyLabelTarget, MoStateLog::selection);
    if (!context.project) return;
    if (context.hasPartKeys()) {
        MoUndoGroupSection group;
        // A part key names the part and leaves the kind invalid. An attribute key does the
        // reverse, giving its kind and a null part.
        for (const auto& [part, frame] : context.partKeys)
            gEditOperations->DuplicatePreviousKeyframe(frame, MoAttributeKind::invalid, part);
    } else if (context.hasAttributeKeys()) {
        MoUndoGroupSection group;
        for (const auto& [kind, frame] : context.attributeKeys)
            gEditOperations->DuplicatePreviousKeyframe(frame, kind, nullptr);
    } else {
        // With nothing selected, both the kind and the part are left open and only the frame is
        // given.
        gEditOperations->DuplicatePreviousKeyframe(gController.getTime_(), MoAttributeKind::invalid, nullptr);
    }
}

void flipKeyframeSelected(MoCommandContext& context) {
    context.setMasks(kKeyLabelTarget, MoStateLog::selection);
    // Unlike duplicating, flipping has no fallback to the current frame: without selected keys the
    // command ends here. The operation gets no arguments, so the selection does not pass through
    // this call.
    if (!context.project || !(context.hasPartKeys() || context.hasAttributeKeys())) return;
    gEditOperations->FlipKeyframeSelected();
}

// Adds setup attribute keys and bone parameter keys together, for the selected part keys or else
// for the current part at the current time. Selected attribute keys are not looked at.
void setupAttributeAddKeyframe(MoCommandContext& context) {
    const MoAnime* anime = currentAnime();
    // The setup animation is refused here, in addition to the rule on the table row.
    if (!context.project || (anime && anime->isSetup)) return;
    // Opened before the branches so that both calls for a part fall into the same group. Three
    // selected part keys make six calls in one group.
    MoUndoGroupSection group;
    if (context.hasPartKeys()) {
        for (const auto& [part, frame] : context.partKeys) {
            gEditOperations->SetupAttributeAddKeyframe(frame, part, nullptr);
            gEditOperations->BoneParamAddKeyframe(frame, part, nullptr);
        }
    } else if (MoPart* part = gController.getPart_()) {
        gEditOperations->SetupAttributeAddKeyframe(gController.getTime_(), part, nullptr);
        gEditOperations->BoneParamAddKeyframe(gController.getTime_(), part, nullptr);
    }
}

void optimizeKeyInSelection(MoCommandContext& context) {
    context.setMasks(kKeyLabelTarget, MoStateLog::selection);
    MoAnime* anime = currentAnime();
    if (!context.project || !anime) return;
    MoUndoGroupSection group;
    // One call covers the whole selection, so there is no loop here. Without selected keys the
    // group opened above closes with nothing in it.
    if (context.hasPartKeys() || context.hasAttributeKeys()) gEditOperations->OptimizeKeyInSelection(anime);
}

// Every part of the model gets keys selected at the play range's frames
// (the current frame without one); the rows stay selected.
void selectColumn(MoCommandContext& context) {
    context.setMasks(0x1, MoStateLog::selection);
    MoAnime* anime = currentAnime();
    if (!context.project || !anime) return;
    // A reference, not a copy: the steps below change the context's own selection, which is handed
    // to the controller at the end.
    MoFrameControlSelection& selection = context.selection;
    // The snapshot's key containers are the dispatch's copies: empty them.
    selection.Clear(false, true);
    context.partKeys.clear();
    context.attributeKeys.clear();
    std::vector<std::int32_t> frames;
    selection.getPlayRangeFrames(frames, false);
    // Guarantees at least one frame, so the loops below also work when no play range is set.
    if (frames.empty()) frames.push_back(gController.getTime_());
    // The selection refers to its part keys through a pointer that may be null. It must point at
    // the emptied container before the loops begin to add keys.
    if (!selection.partKeys) selection.partKeys = &context.partKeys;
    // Each part is combined with each frame: three parts and a range that yields five frames make
    // fifteen selected keys. If the animation has no pack or no model, the loops are skipped and
    // the selection goes on without keys.
    if (anime->animePack && anime->animePack->model)
        for (MoPart* part : anime->animePack->model->getPartList())
            for (std::int32_t frame : frames) selection.selectPartKey(part, frame);
    gController.SetFrameControlSelection(selection);
}

// Optimises whole rows instead of single keys. Selected part rows win; attribute rows are
// considered only when the selection has no part list.
void optimizeKeyInParts(MoCommandContext& context) {
    context.setMasks(MoStateLog::anime, MoStateLog::selection);
    MoAnime* anime = currentAnime();
    if (!context.project || !anime) return;
    MoUndoGroupSection group;
    MoKeyOptimizerParams params;
    // The pointers in the selection tell which sort of row is selected, while the rows themselves
    // are read from the context's containers.
    if (context.selection.parts) {
        for (MoPart* part : context.parts) gEditOperations->OptimizeKeyInPart(anime, part, params);
    } else if (context.selection.attributeKinds) {
        // Only this branch limits the kinds; the part branch passes the parameters as constructed.
        // Going through a set drops duplicates, so a kind listed twice is given once.
        params.kinds = std::set<MoAttributeKind>(context.attributeKinds.begin(), context.attributeKinds.end());
        gEditOperations->OptimizeKeyInPart(anime, context.selection.activePart, params);
    }
}

// Labels act on the current animation; without one there is nothing to do.
constexpr std::uint32_t kLabelTarget = MoStateLog::anime;

// Gives the label the frame slider reports, or null when there is no timeline. Renaming and
// deleting depend on it and must test the result.
MoLabel* sliderLabel() {
    const MoTimelineHost* timeline = MoGetControllerHosts().timeline;
    return timeline ? timeline->sliderLabel() : nullptr;
}

// A missing dialog host gives false, the same as a refused dialog, so callers need a single test.
// Adding uses mode 0 with an empty initial name, renaming uses mode 1 with the label's present
// name.
bool openLabelDialog(UnicodeString& name, int mode, const UnicodeString& initial) {
    MoDialogHost* dialogs = MoGetControllerHosts().dialogs;
    return dialogs && dialogs->createLabel(name, mode, initial);
}

void addLabel(MoCommandContext& context) {
    context.setMasks(kLabelTarget, MoStateLog::time);
    MoAnime* anime = currentAnime();
    if (!context.project || !anime) return;
    UnicodeString name;
    // The name is asked for before any edit, so giving up in the dialog leaves the animation as it
    // was.
    if (!openLabelDialog(name, 0, UnicodeString())) return;
    gEditOperations->addLabel(anime, name, -1);
}

void renameLabel(MoCommandContext& context) {
    context.setMasks(kLabelTarget, MoStateLog::time);
    MoAnime* anime = currentAnime();
    MoLabel* label = sliderLabel();
    // The label is tested here because its name is read for the dialog just below.
    if (!context.project || !anime || !label) return;
    UnicodeString name;
    if (!openLabelDialog(name, 1, label->name)) return;
    // The label was fetched before the dialog opened, so it must still exist when the dialog
    // returns.
    gEditOperations->renameLabel(anime, label, name);
}

void deleteLabel(MoCommandContext& context) {
    context.setMasks(kLabelTarget, MoStateLog::time);
    MoAnime* anime = currentAnime();
    MoLabel* label = sliderLabel();
    if (!context.project || !anime || !label) return;
    gEditOperations->deleteLabel(anime, label);
}

void deleteLabelsInPlaybackRange(MoCommandContext& context) {
    context.setMasks(kLabelTarget, MoStateLog::time);
    // Needs no slider label, only the animation; which labels fall in the range is left to the
    // operation.
    if (MoAnime* anime = currentAnime(); context.project && anime) gEditOperations->deleteLabelsInPlaybackRange(anime);
}

void deleteAllLabels(MoCommandContext& context) {
    context.setMasks(kLabelTarget, MoStateLog::time);
    if (MoAnime* anime = currentAnime(); context.project && anime) gEditOperations->deleteAllLabels(anime);
}

// Sets the masks and touches no label.
void moveLabel(MoCommandContext& context) { context.setMasks(kLabelTarget, MoStateLog::time); }

void clearPlayArea(MoCommandContext&) { gController.ClearPlayRange(); }

template <int type>
void changeInterpolationType(MoCommandContext&) {
    // The type is passed on as a plain number. Rows 251 to 256 use 0 to 5 in the order none,
    // linear, Hermite, Bezier, acceleration, deceleration.
    changeInterpolationTypeOfSelection(type);
}

// Takes the same numbers as changeInterpolationType but goes to the attribute panel instead of the
// selected keys. The number is cast to MoInterpolationType, so reordering that enum would silently
// change what rows 257 to 262 do.
template <int type>
void curveInterpolationType(MoCommandContext&) {
    if (MoAttributePanelHost* panel = MoGetControllerHosts().attributePanel)
        panel->setCurveInterpolationType(static_cast<MoInterpolationType>(type));
}

// The chooser opens after the dispatch has returned.
void changeIpType(MoCommandContext& context) {
    if (!context.project) return;
    // The lambda captures nothing, which matters because it runs later: a captured context could
    // be gone by then. The project test above holds for the moment of posting, not for the moment
    // the chooser opens.
    MoPostTimerProc([] { return MoEditOperations::ChangeIpTypeCallback(nullptr); }, true, 1);
}

void changeInterpolationTypeWithChooser(MoCommandContext& context) {
    const MoPart* part = gController.getPart_();
    // A locked part is refused along with a missing project, animation or part. The type passed on
    // below comes from the project's settings, not from a selected key.
    if (!context.project || !currentAnime() || !part || part->locked) return;
    gController.ChangeInterpolationType(nullptr, context.project->settings_.interpolationType, true);
}

}  // namespace

// Row 138 carries two names for one handler, which tells them apart by asking the context for the
// flip name. Rows 138, 243, 263 and 301 give no context rule, so the checks within their handlers
// matter more; do not drop those as duplicates of a rule.
void MoAddKeyLabelCommands(MoCommandTable& table) {
    table.insert(table.end(), {
        {138, {u"FcChAtPasteCurveParam", u"FcChAtPasteCurveFlipParam"}, pasteChartCurveParam},
        {139, {u"DuplicatePreviousKeyframe"}, duplicatePreviousKeyframe, {}, MoContextRule::editable},
        {140, {u"FlipKeyframeSelected"}, flipKeyframeSelected, {}, MoContextRule::editable},
        {141, {u"SetupAttributeAddKeyframe"}, setupAttributeAddKeyframe, {}, MoContextRule::animationEditable},
        {142, {u"OptimizeKeyInSelection"}, optimizeKeyInSelection, {}, MoContextRule::editable},
        {198, {u"SelectColumn"}, selectColumn, {}, MoContextRule::editable},
        {213, {u"OptimizeKeyInParts"}, optimizeKeyInParts, {}, MoContextRule::editable},
        {238, {u"AddLabel"}, addLabel, {MO_HOST_OPERATION(dialogs, createLabel)}, MoContextRule::editable},
        {239, {u"RenameLabel"}, renameLabel, {MO_HOST_OPERATION(dialogs, createLabel)}, MoContextRule::editable},
        {240, {u"DeleteLabel"}, deleteLabel, {}, MoContextRule::editable},
        {241, {u"DeleteLabelsInPlaybackRange"}, deleteLabelsInPlaybackRange, {}, MoContextRule::editable},
        {242, {u"DeleteAllLabels"}, deleteAllLabels, {}, MoContextRule::editable},
        {243, {u"MoveLabel"}, moveLabel},
        {244, {u"ClearPlayArea"}, clearPlayArea, {}, MoContextRule::editable},
        {251, {u"ChangeInterpolationTypeNone"}, changeInterpolationType<0>, {}, MoContextRule::animationEditable},
        {252, {u"ChangeInterpolationTypeLinear"}, changeInterpolationType<1>, {}, MoContextRule::animationEditable},
        {253, {u"ChangeInterpolationTypeHermite"}, changeInterpolationType<2>, {}, MoContextRule::animationEditable},
        {254, {u"ChangeInterpolationTypeBezier"}, changeInterpolationType<3>, {}, MoContextRule::animationEditable},
        {255, {u"ChangeInterpolationTypeAcceleration"}, changeInterpolationType<4>, {},
         MoContextRule::animationEditable},
        {256, {u"ChangeInterpolationTypeDeceleration"}, changeInterpolationType<5>, {},
         MoContextRule::animationEditable},
        {257, {u"CurveInterpolationTypeNone"}, curveInterpolationType<0>, {}, MoContextRule::editable},
        {258, {u"CurveInterpolationTypeLinear"}, curveInterpolationType<1>, {}, MoContextRule::editable},
        {259, {u"CurveInterpolationTypeHermite"}, curveInterpolationType<2>, {}, MoContextRule::editable},
        {260, {u"CurveInterpolationTypeBezier"}, curveInterpolationType<3>, {}, MoContextRule::editable},
        {261, {u"CurveInterpolationTypeAcceleration"}, curveInterpolationType<4>, {}, MoContextRule::editable},
        {262, {u"CurveInterpolationTypeDeceleration"}, curveInterpolationType<5>, {}, MoContextRule::editable},
        {263, {u"ChangeIpType"}, changeIpType},
        {301, {u"ChangeInterpolationType"}, changeInterpolationTypeWithChooser},
    });
}
