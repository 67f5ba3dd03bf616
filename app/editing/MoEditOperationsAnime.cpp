// Adding, deleting and duplicating animations, their settings, labels,
// guidelines and the hide key of the timeline.

#include "app/editing/MoAnimationUndo.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoFileUsageQueries.h"
#include "app/editing/MoPartOperations.h"
#include "app/editing/hosts/MoCellListHost.h"
#include "app/editing/hosts/MoPreviewHost.h"
#include "app/foundation/MoAssert.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAnimeUndo.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoAttributeUndo.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/undo/MoUndoGroupSection.h"

#include <memory>

namespace {

// The current animation of an existing project, else null.
MoAnime* settingsTarget() { return MoEditOperations::requireProject_() ? gController.getAnimation_() : nullptr; }

// Plain overload for vectors, compared component by component. Overload resolution prefers it to
// the template below on an exact match, so changeSetting picks it for the pivot and the template
// for ints, enums and the canvas size.
bool sameValue(const MoVector2& a, const MoVector2& b) { return a.x == b.x && a.y == b.y; }
template <typename T>
bool sameValue(const T& a, const T& b) {
    return a == b;
}

// One settings-replace record on the pack of the current animation; true
// when the value differed and the record ran.
template <typename T>
bool changeSetting(T MoAnimationSettings::*field, const T& value) {
    // Null without a project or a current animation; nothing is recorded then. An equal value also
    // ends here, so setting fps to 30 when it is already 30 adds no undo step.
    MoAnime* anime = settingsTarget();
    if (!anime || sameValue(anime->settings.*field, value)) return false;
    // The record takes a whole settings struct, so the current one is copied and a single field
    // replaced. Every other setting goes into the record with its present value.
    MoAnimationSettings changed = anime->settings;
    changed.*field = value;
    MoEditOperations::executeCommand(anime->animePack, MoAnime::createModifyUndo(anime, &anime->settings, changed));
    return true;
}

// Compares each field with exact equality, floats included. A field added to MoBgImageSettings has
// to be added here too, or a change to that field alone would count as no change and be dropped by
// changeBgImage.
bool sameBgImage(const MoBgImageSettings& a, const MoBgImageSettings& b) {
    return a.imagePath == b.imagePath && a.imageDisp == b.imageDisp && a.imageOffset.x == b.imageOffset.x &&
           a.imageOffset.y == b.imageOffset.y && a.imageCanvas.x == b.imageCanvas.x &&
           a.imageCanvas.y == b.imageCanvas.y && a.imagePivot.x == b.imagePivot.x &&
           a.imagePivot.y == b.imagePivot.y;
}

// Works like changeSetting, but for one slot of bgSettings, with a record that targets just that
// slot. The index is not range checked; the two callers pass 0 for the front image and 1 for the
// back image.
void changeBgImage(int index, const MoBgImageSettings& settings) {
    MoAnime* anime = settingsTarget();
    if (!anime || sameBgImage(anime->settings.bgSettings[index], settings)) return;
    MoEditOperations::executeCommand(anime->animePack,
                                     MoAnime::createChangeBgImage(anime, &anime->settings.bgSettings[index], settings));
}

// Label commands go to the pack of the current animation, whichever
// animation they change.
void runLabelCommand(MoUndoCommand* command) {
    MoEditOperations::executeCommand(MoCurrentAnimePack(), command);
}

// An animation passed in wins and null falls back to the current one. The result is still null
// when there is no current animation, which is why the callers test it again.
MoAnime* labelTarget(MoAnime* anime) { return anime ? anime : gController.getAnimation_(); }

// Only -1 stands for the current time. With the time at 12, -1 gives 12, while 0 stays frame 0.
int frameOrCurrent(int frame) { return frame == -1 ? gController.getTime_() : frame; }

// Deletes the labels at the frames first..last in one undo step.
void deleteLabelsIn(MoAnime* anime, int first, int last) {
    // Opened before the loop so that the separate delete records form one step. Both ends are
    // included, and a range with last below first, such as 0 to -1, runs no command.
    MoUndoGroupSection group;
    for (int frame = first; frame <= last; ++frame)
        if (anime->hasLabelAt(frame)) runLabelCommand(MoAnime::createDeleteLabelUndo(anime, frame));
}

} // namespace

// ---- animations ----

void MoEditOperations::AddAnimation(const UnicodeString& name) {
    MoAnimePack* pack = MoCurrentAnimePack();
    if (!pack) return;
    executeCommand(pack, new MoAddAnimationUndo(pack, name));
}

// Returns true only when the animation was deleted. A missing pack, an animation the pack does not
// hold and a refused question all return false before any command has run.
bool MoEditOperations::DeleteAnimation(MoAnime* anime) {
    MoAnimePack* pack = MoCurrentAnimePack();
    if (!pack || !anime) return false;
    // Taking out an animation the pack does not hold would enter it there.
    if (pack->anime(anime->name) != anime) {
        assertFailed(u"must exist->%s", {u"anime in animePack", UnicodeString()});
        return false;
    }
    // Collects the packs whose instance parts refer to this animation. The user is asked only if
    // there are some, and before the undo group opens, so a refusal leaves the history untouched.
    std::vector<MoAnimePack*> users;
    EnumerateAnimePacksHavingInstancePartsReferTo(users, anime);
    if (!users.empty() && !MoQueryDeleteAnimePackUsedByInstances(users)) return false;
    // Deleting the animation and dropping the instance references to it are two records. The group
    // joins them, so one undo brings back both.
    MoUndoGroupSection group;
    executeCommand(pack, new MoDeleteAnimationUndo(pack, anime));
    executeCommand(pack, new MoRemoveReferrenceToInstanceUndo(anime));
    return true;
}

// Works on the current pack and does nothing without a pack or an animation. Unlike
// DeleteAnimation it does not check that the pack holds the animation.
void MoEditOperations::DuplicateAnimation(MoAnime* anime) {
    MoAnimePack* pack = MoCurrentAnimePack();
    if (!pack || !anime) return;
    executeCommand(pack, new MoDuplicateAnimationUndo(pack, anime));
}

// ---- settings ----

void MoEditOperations::ChangeCanvasSize(const MoIntPoint& size) {
    // Leaves when the size is unchanged or there is no animation to change, so the player and the
    // preview are told only after a record has run.
    if (!changeSetting(&MoAnimationSettings::canvasSize, size)) return;
    // Told once here; undo and redo reach the views through the record.
    MoAnimePlayer::instance()->setOffset(size);
    // The preview host is optional, and the size change stands without one.
    if (MoPreviewHost* preview = MoGetControllerHosts().preview) preview->onChangeAnimationCanvasSize(size);
}

// The helper's result is dropped here and in the setters below, since they have no view to notify.
// An unchanged value is already filtered out by the helper.
void MoEditOperations::ChangeAnimationPivot(const MoVector2& pivot) {
    changeSetting(&MoAnimationSettings::pivot, pivot);
}

void MoEditOperations::ChangeAnimationIKLink(int depth) { changeSetting(&MoAnimationSettings::ik_depth, depth); }

void MoEditOperations::ChangeAnimationFps(int fps) { changeSetting(&MoAnimationSettings::fps, fps); }

void MoEditOperations::ChangeAnimationSortMode(MoSortMode mode) { changeSetting(&MoAnimationSettings::sortMode, mode); }

// Slot 0 of bgSettings is the front image and slot 1, used by the next method, the back image.
void MoEditOperations::ChangeAnimationBGImageFront(MoBgImageSettings settings) { changeBgImage(0, settings); }

void MoEditOperations::ChangeAnimationBGImageBack(MoBgImageSettings settings) { changeBgImage(1, settings); }

// ---- labels and guidelines ----

void MoEditOperations::addLabel(MoAnime* anime, const UnicodeString& name, int frame) {
    anime = labelTarget(anime);
    if (!anime) return;
    // A frame of -1 puts the label at the current time.
    runLabelCommand(MoAnime::createAddLabelUndo(anime, name, frameOrCurrent(frame)));
}

void MoEditOperations::deleteLabel(MoAnime* anime, MoLabel* label) {
    anime = labelTarget(anime);
    // The animation can fall back to the current one but the label cannot. A caller that passes
    // null for the animation must therefore hand in a label of the current animation.
    if (!anime || !label) return;
    runLabelCommand(MoAnime::createDeleteLabelUndo(anime, label));
}

void MoEditOperations::renameLabel(MoAnime* anime, MoLabel* label, const UnicodeString& name) {
    anime = labelTarget(anime);
    if (!anime || !label) return;
    runLabelCommand(MoAnime::createRenameLabelUndo(anime, label, name));
}

void MoEditOperations::moveLabel(MoAnime* anime, int fromFrame, int toFrame) {
    anime = labelTarget(anime);
    if (!anime) return;
    // Only the source frame accepts -1 for the current time; the target frame is passed on as
    // given.
    runLabelCommand(MoAnime::createMoveLabelUndo(anime, frameOrCurrent(fromFrame), toFrame));
}

void MoEditOperations::shiftLabels(MoAnime* anime, int frame, int delta) {
    anime = labelTarget(anime);
    if (!anime) return;
    runLabelCommand(MoAnime::createLabelEditUndo(anime, frameOrCurrent(frame), delta));
}

// Resolves the play range to its two end frames and leaves the deleting to deleteLabelsIn.
void MoEditOperations::deleteLabelsInPlaybackRange(MoAnime* anime) {
    anime = labelTarget(anime);
    if (!anime) return;
    int first = 0;
    int last = -1;
    // A result of 0 means there is no range to work on. Setting last to first - 1 makes the range
    // empty, whatever the call wrote to first, so no label is deleted.
    if (gController.GetPlayRange(&first, &last) == 0) last = first - 1;
    deleteLabelsIn(anime, first, last);
}

void MoEditOperations::deleteAllLabels(MoAnime* anime) {
    anime = labelTarget(anime);
    if (!anime) return;
    // Frames count from 0, so a frameCount of 60 covers 0 to 59. Labels outside that span are not
    // visited.
    deleteLabelsIn(anime, 0, anime->settings.frameCount - 1);
}

// Takes ownership of the guideline objects, so the caller must not delete or use them after the
// call, whether or not an animation was found.
void MoEditOperations::updateGuideline(MoAnime* anime, std::vector<MoGuidelineParam*> guidelines) {
    anime = labelTarget(anime);
    if (!anime) {
        // No record will take the pointers over on this path, so they are freed here; otherwise
        // they would leak.
        for (MoGuidelineParam* guideline : guidelines) delete guideline;
        return;
    }
    // The pointers move into the record, and the local vector must not be used after this line.
    runLabelCommand(MoAnime::updateAnimeGuidelineUndo(anime, std::move(guidelines)));
}

bool MoEditOperations::hasLabel(MoAnime* anime, int frame) {
    anime = labelTarget(anime);
    return anime && anime->hasLabelAt(frameOrCurrent(frame));
}

bool MoEditOperations::hasLabel(MoAnime* anime, const MoLabel* label) {
    anime = labelTarget(anime);
    if (!anime) return false;
    // Labels are matched by address, not by name or frame, so an equal label of another animation
    // does not count. The pointer passed in is never dereferenced.
    for (const MoLabel* own : anime->labels)
        if (own == label) return true;
    return false;
}

// Unlike hasLabel, the frame is passed on unchanged, so -1 is not turned into the current time
// here. Null is returned when there is no animation.
MoLabel* MoEditOperations::getLabelAt(MoAnime* anime, int frame) {
    anime = labelTarget(anime);
    return anime ? anime->getLabelAt(frame) : nullptr;
}

bool MoEditOperations::hasLabelName(MoAnime* anime, const UnicodeString& name) {
    anime = labelTarget(anime);
    // The lookup gives a frame, with -1 for no match. Testing against -1 rather than 0 lets a
    // label on frame 0 count as found.
    return anime && anime->findLabelTime(name) != -1;
}

// ---- the hide key ----

void MoEditOperations::ToggleHideKey(MoPart* part, int frame) {
    // The project is tested with getProject_ here, not with requireProject_ as for the settings. A
    // missing project, animation, part or part entry ends the call without a change.
    MoAnime* anime = getProject_() ? gController.getAnimation_() : nullptr;
    MoPartAnime* partAnime = anime && part ? anime->anime(part) : nullptr;
    if (!partAnime) return;
    MoAttribute* track = partAnime->getAttribute(MoAttributeKind::HIDE);
    MoKeyframe* key = track ? track->findKeyframe(frame) : nullptr;
    // An existing key with a value is flipped, so true becomes false and the next call makes it
    // true again. A missing track, a missing key or a key without a value goes to the other
    // branch, which adds a HIDE key at the frame with no explicit value.
    if (key && key->value) {
        MoKeyValueOf<bool> flipped(!key->value->get<bool>());
        executeCommand(anime->animePack, MoKeyValue::createChangeUndo(track, key->value, &flipped));
    } else {
        partAnime->addKeyframe(MoAttributeKind::HIDE, frame, nullptr);
    }
}
