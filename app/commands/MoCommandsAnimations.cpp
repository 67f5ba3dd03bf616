// Animation and sequence commands: adding, duplicating and deleting
// animations, the animation-wide operations that run through a dialog, the
// current animation as setup keys, and adding, duplicating, editing and
// deleting sequences.

#include "app/commands/MoCommandContext.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoFrameUndo.h"
#include "app/editing/hosts/MoDialogHost.h"
#include "app/editing/hosts/MoPreviewPlayerHost.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoModule.h"
#include "app/geometry/MoVector.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAnimeRewriteUndo.h"
#include "app/model/MoAttributeUndo.h"
#include "app/model/MoCellMap.h"
#include "app/project/MoProject.h"
#include "app/project/MoSequence.h"

#include <memory>
#include <vector>

namespace {

// Mask bits for the sequence commands, passed to setMasks where the animation commands pass
// MoStateLog constants.
constexpr std::uint32_t kSequenceTarget = 0x2000;
constexpr std::uint32_t kSequenceObject = 0x4000;

// The dialogs start from the source-list selection.
std::vector<MoProjectItem*> objectList() {
    // Gives one entry at most, and an empty list when nothing is selected; the dialogs are opened
    // even then. Each handler reads the same vector again after its dialog, so the operation works
    // on the list as the dialog left it.
    UnicodeString kind;
    MoProjectItem* item = gController.GetSourceListSelection(kind, nullptr);
    return item ? std::vector<MoProjectItem*>{item} : std::vector<MoProjectItem*>();
}

// Keeps the order and drops null and items of other classes. classId is tested first because
// static_cast checks nothing. A list holding just a cell map gives an empty result, and the
// operation is then called with no animations.
std::vector<MoAnime*> animationsAmong(const std::vector<MoProjectItem*>& objects) {
    std::vector<MoAnime*> animations;
    for (MoProjectItem* object : objects)
        if (object && object->classId == MoClassId::animation) animations.push_back(static_cast<MoAnime*>(object));
    return animations;
}

// The handlers that use the current animation without a null test of their own rely on this check.
bool hasAnimation(const MoCommandContext& context) { return context.project && gController.getAnimation_(); }

// As in the other handlers here, setMasks is called only when the command is sure to go on and
// before the operation runs, so a refused or cancelled command leaves the masks as they came.
// Adding has no existing animation to report and passes 0 as the second mask.
void addAnimation(MoCommandContext& context) {
    if (!hasAnimation(context)) return;
    context.setMasks(MoStateLog::animePack, 0);
    gEditOperations->AddAnimation(UnicodeString());
}

void duplicateAnimation(MoCommandContext& context) {
    if (!hasAnimation(context)) return;
    context.setMasks(MoStateLog::animePack, MoStateLog::anime);
    gEditOperations->DuplicateAnimation(gController.getAnimation_());
}

void deleteAnimation(MoCommandContext& context) {
    if (!hasAnimation(context)) return;
    MoAnime* anime = gController.getAnimation_();
    // The setup animation can't be deleted by this command; the beep tells the user, and nothing
    // is recorded.
    if (anime->isSetup) {
        MoBeep();
        return;
    }
    context.setMasks(MoStateLog::animePack, MoStateLog::anime);
    gEditOperations->DeleteAnimation(anime);
}

// The records of the dialogs live for the program's run, so that each opens
// with the values of its last use.
void resizeAnimation(MoCommandContext& context) {
    // Starts at 1 on each axis, which leaves sizes unchanged. Being static, the value also carries
    // over from one project to the next.
    static MoVector3 scale(1.0f, 1.0f, 1.0f);
    MoDialogHost* host = MoGetControllerHosts().dialogs;
    if (!hasAnimation(context) || !host) return;
    std::vector<MoProjectItem*> objects = objectList();
    if (!host->resizeAnimation(context.project, objects, scale)) return;
    context.setMasks(MoStateLog::animePack, MoStateLog::anime);
    gEditOperations->ResizeAnimationAndBoneParts(context.project, objects, scale, true);
}

void optimizeKey(MoCommandContext& context) {
    static MoKeyOptimizerParams params;
    MoDialogHost* host = MoGetControllerHosts().dialogs;
    if (!hasAnimation(context) || !host) return;
    std::vector<MoProjectItem*> objects = objectList();
    if (!host->optimizeKeys(context.project, objects, params)) return;
    context.setMasks(MoStateLog::animePack, MoStateLog::anime);
    // The animations are picked out only after the dialog has closed, from the list it was given.
    gEditOperations->OptimizeKey(animationsAmong(objects), params);
}

void changeCellmapReference(MoCommandContext& context) {
    MoDialogHost* host = MoGetControllerHosts().dialogs;
    if (!hasAnimation(context) || !host) return;
    MoCellmapReferenceChange change;
    // The map starts with each cell map standing for itself, so entries that the dialog leaves
    // alone change nothing: with A, B and C in the project and B set to C, it holds A to A, B to C
    // and C to C. It is local, unlike the static records of the other dialogs, because its
    // pointers belong to the open project.
    for (const auto& [path, cellMap] : context.project->cellmaps_) change.replaceMap[cellMap] = cellMap;
    std::vector<MoProjectItem*> objects = objectList();
    std::vector<MoAnime*> chosen;
    // One handler serves two commands, told apart by name. The "Selected" one passes a null list
    // in place of the source-list selection. In both cases the operation works on chosen, not on
    // objects.
    const bool selectedOnly = context.is(u"ChangeCellmapReferenceSelected");
    if (!host->changeCellmapReference(context.project, selectedOnly ? nullptr : &objects, change, chosen)) return;
    context.setMasks(MoStateLog::animePack, MoStateLog::anime);
    gEditOperations->ChangeCellmapReference(chosen, change);
}

// Setup animations are never scaled; the notice names those left out.
void scaleAnimationLength(MoCommandContext& context) {
    static MoAnimationLengthScalerParams params;
    MoDialogHost* host = MoGetControllerHosts().dialogs;
    if (!hasAnimation(context) || !host) return;
    std::vector<MoProjectItem*> objects = objectList();
    if (!host->scaleAnimationLength(context.project, objects, params)) return;
    context.setMasks(MoStateLog::animePack, MoStateLog::anime);
    // Playback and the play range refer to frames that scaling is about to move, so both are ended
    // before any length changes.
    if (MoPreviewPlayerHost* player = MoGetControllerHosts().player; player && player->isPlaying()) player->stop();
    gController.ClearPlayRange();
    std::vector<MoAnime*> animations;
    UnicodeString ignored;
    // Splits the list in two: with "walk" and the setup animation "setup" of the pack "hero",
    // animations holds walk and ignored becomes "hero: setup". Each further name goes on a line of
    // its own.
    for (MoAnime* anime : animationsAmong(objects)) {
        if (!anime->isSetup) {
            animations.push_back(anime);
            continue;
        }
        if (!ignored.IsEmpty()) ignored += u"\n";
        ignored += (anime->animePack ? anime->animePack->name : UnicodeString()) + u": " + anime->name;
    }
    gEditOperations->ScaleAnimationLength(animations, params);
    // Shown after the scaling, so the other animations are done before the user answers.
    if (!ignored.IsEmpty())
        MoShowMessageDirect_(u"Message_NotifyIgnoredScaleKeyPosAnimes", MoMsgDlgType::Information, MoMsgDlgBtn::OK,
                             MoMsgDlgBtn::OK, {ignored});
}

void animationToSetupKey(MoCommandContext& context) {
    const MoAnime* anime = gController.getAnimation_();
    // The setup animation can't be the source of its own keys.
    if (!context.project || !anime || anime->isSetup) return;
    context.setMasks(MoStateLog::animePack, MoStateLog::anime);
    gEditOperations->AnimationToSetupKey();
}

void addSequence(MoCommandContext& context) {
    // Needs a current sequence pack but no current sequence, so the first sequence of a pack can
    // be added too.
    if (!context.project || !context.project->currentSequencePack_) return;
    context.setMasks(kSequenceTarget, 0);
    gEditOperations->AddSequence(UnicodeString());
}

// Folds the project test and the lookup into one pointer, so the handlers below have a single null
// test to make.
MoSequence* currentSequence(const MoCommandContext& context) {
    return context.project ? gController.getSequence_() : nullptr;
}

void duplicateSequence(MoCommandContext& context) {
    if (MoSequence* sequence = currentSequence(context)) {
        context.setMasks(kSequenceTarget, kSequenceObject);
        gEditOperations->DuplicateSequence(sequence);
    }
}

void editSequence(MoCommandContext& context) {
    MoSequence* sequence = currentSequence(context);
    MoDialogHost* host = MoGetControllerHosts().dialogs;
    if (!sequence || !host) return;
    // The dialog writes into a copy. Cancelling just drops it, and UpdateSequence gets the
    // sequence with its old values beside the new ones.
    MoSequence edited(*sequence);
    if (!host->editSequence(*sequence, edited)) return;
    context.setMasks(kSequenceTarget, kSequenceObject);
    gEditOperations->UpdateSequence(sequence, edited);
}

void deleteSequence(MoCommandContext& context) {
    if (MoSequence* sequence = currentSequence(context)) {
        context.setMasks(kSequenceTarget, kSequenceObject);
        gEditOperations->DeleteSequence(sequence);
    }
}

}  // namespace

// The numbers place the rows when the whole table is sorted, so the order here is free. Each name
// must be unique across all command files, because the lookup index reports a second use.
// ChangeCellmapReference and its "Selected" variant share a handler that tells them apart by name,
// so renaming a row means changing the handler too. The rows with a host operation name the dialog
// call that their handler makes.
void MoAddAnimationCommands(MoCommandTable& table) {
    table.insert(table.end(), {
        {97, {u"AddAnimation"}, addAnimation, {}, MoContextRule::editable},
        {98, {u"DuplicateAnimation"}, duplicateAnimation, {}, MoContextRule::editable},
        {99, {u"DeleteAnimation"}, deleteAnimation, {}, MoContextRule::animationEditable},
        {100, {u"ResizeAnimation"}, resizeAnimation, {MO_HOST_OPERATION(dialogs, resizeAnimation)},
         MoContextRule::editable},
        {101, {u"OptimizeKey"}, optimizeKey, {MO_HOST_OPERATION(dialogs, optimizeKeys)},
         MoContextRule::animationEditable},
        {102, {u"ChangeCellmapReference"}, changeCellmapReference, {MO_HOST_OPERATION(dialogs, changeCellmapReference)},
         MoContextRule::editable},
        {103, {u"ChangeCellmapReferenceSelected"}, changeCellmapReference,
         {MO_HOST_OPERATION(dialogs, changeCellmapReference)}, MoContextRule::editable},
        {104, {u"ScaleAnimationLength"}, scaleAnimationLength, {MO_HOST_OPERATION(dialogs, scaleAnimationLength)},
         MoContextRule::animationEditable},
        {105, {u"AnimationToSetupKey"}, animationToSetupKey, {}, MoContextRule::animationEditable},
        {106, {u"AddSequence"}, addSequence},
        {107, {u"DuplicateSequence"}, duplicateSequence},
        {108, {u"EditSequence"}, editSequence, {MO_HOST_OPERATION(dialogs, editSequence)}},
        {109, {u"DeleteSequence"}, deleteSequence},
    });
}
