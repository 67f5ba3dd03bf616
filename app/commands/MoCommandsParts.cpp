// Part commands: creating parts of every kind, deleting, cutting, copying,
// duplicating and pasting them, hiding and locking, and the colour labels
// and name colours.

#include "app/commands/MoCommandContext.h"
#include "app/commands/MoCommandSteps.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoPartCommandRules.h"
#include "app/editing/hosts/MoDialogHost.h"
#include "app/editing/hosts/MoPreviewPlayerHost.h"
#include "app/editing/hosts/MoTimelineHost.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoModule.h"
#include "app/foundation/MoUnicode.h"
#include "app/geometry/MoVector.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoColorLabel.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/model/MoRgba.h"
#include "app/project/MoProject.h"
#include "app/undo/MoUndoGroupSection.h"

#include <algorithm>
#include <cmath>

namespace {

using Pos = MoTreeInsertPosition;

// Every command here that sets the context's masks passes this as the first one. The second mask
// differs: creating a part passes MoStateLog::part, while deleting, copying, pasting, hiding and
// locking pass MoStateLog::selection.
constexpr std::uint32_t kPartTarget = MoStateLog::animePack;

// Describes one kind of part to create. The instances below are namespace-scope constants because
// addPart takes a Creation by reference as a template argument, which needs an object with static
// storage. A null refusal means that a refused check beeps without opening a message.
struct Creation {
    const char16_t* name;
    MoPartType type;
    Pos position;
    // What a refused check says, for the kinds that only some parts take.
    const char16_t* refusal = nullptr;
};

// The part-function check of a creation is made on the part that becomes
// the new one's parent: the current part for a child, its parent for a
// sibling (the root itself, which has none). A joint is checked on the
// current part. A refusal beeps and, for a kind only some parts take, says
// why.
MoPart* createPart(MoCommandContext& context, const Creation& creation, bool checkOnCurrent = false,
                   const MoVector2* position = nullptr) {
    // The current part is the anchor for the placement, so without one there is nothing to create
    // and the caller gets null. Callers must also expect null after a refusal.
    MoPart* current = gController.getPart_();
    if (!context.project || !current) return nullptr;
    MoPart* checked = checkOnCurrent ? current : MoEditOperations::parentOfNewPart(current, creation.position);
    // The command's own name is the function name being checked, so renaming a command in the
    // table also changes what is asked here.
    if (!isEnablePartFunction(checked, toUtf8String(context.name))) {
        MoBeep();
        if (creation.refusal) {
            // The GL lock is let go before the message opens, so it is not held while the box
            // waits for an answer.
            context.releaseGLLock();
            MoShowMessageDirect_(creation.refusal, MoMsgDlgType::Warning, MoMsgDlgBtn::OK, MoMsgDlgBtn::OK,
                                 {gMoNoArgsId});
        }
        return nullptr;
    }
    // Reached only once the check has passed, so a refused creation leaves the context's masks as
    // they were.
    context.setMasks(kPartTarget, MoStateLog::part);
    return gEditOperations->CreatePart(creation.name, creation.type, current, creation.position, nullptr, nullptr,
                                       position);
}

// Turns a Creation constant into a plain function of the context, which is the form a table row
// holds. Kinds that need extra work after the creation have their own function instead.
template <const Creation& creation>
void addPart(MoCommandContext& context) {
    createPart(context, creation);
}

// Pos::After makes the new part a sibling, so createPart checks the current part's parent unless
// told otherwise. For a kind with Pos::FirstChild the current part itself becomes the parent and
// is the one checked.
constexpr Creation kPart{u"", MoPartType::null, Pos::After};
constexpr Creation kEmitter{u"effect", MoPartType::effect, Pos::After};
// Placed as a sibling, yet checked on the current part, because addJointPart passes true for
// checkOnCurrent. Adding this kind through addPart would move the check to the parent.
constexpr Creation kJoint{u"joint", MoPartType::joint, Pos::After};
constexpr Creation kBonePoint{u"bonepoint", MoPartType::bonepoint, Pos::FirstChild,
                              u"Message_WarningBonePointPartNeedsBoneParent"};
constexpr Creation kBone{u"bone", MoPartType::armature, Pos::FirstChild,
                         u"Message_WarningBonePartNeedsJointOrBoneParent"};
constexpr Creation kConstraint{u"constraint", MoPartType::constraint, Pos::FirstChild,
                               u"Message_WarningConstPartNeedsBoneParent"};
constexpr Creation kCamera{u"camera", MoPartType::camera, Pos::FirstChild,
                           u"Message_WarningCameraPartUnderBoneInSetupOnly"};

// The position is passed on only when the setup position could be found; otherwise createPart gets
// null and the new joint is given no position. The pointer refers to a local variable, which lives
// until the call returns.
void addJointPart(MoCommandContext& context) {
    MoVector2 position;
    const bool known = getCurrentPartSetupPosition(position);
    createPart(context, kJoint, true, known ? &position : nullptr);
}

// Clears the listed attributes at frame 0 for one part. It opens no undo group of its own: the
// callers hold one open, so these deletions belong with the creation.
void deleteFrameZeroKeys(MoPart* part, std::initializer_list<MoAttributeKind> kinds) {
    for (MoAttributeKind kind : kinds) gEditOperations->deleteKeyframe(0, kind, part);
}

// Writes both axes as separate keys. The two callers delete the POSX and POSY keys at frame 0
// first, so the values go onto a cleared frame.
void setPosition(MoPart* part, float x, float y) {
    gEditOperations->setKeyValue(MoAttributeKind::POSX, x, true, part, 0, nullptr, nullptr);
    gEditOperations->setKeyValue(MoAttributeKind::POSY, y, true, part, 0, nullptr, nullptr);
}

// The bone point sits at the tip of its parent bone.
void addBonePointPart(MoCommandContext& context) {
    // Opened before the part is created and closed when the function returns, on the early return
    // too, so the creation and the key changes share one group.
    MoUndoGroupSection group;
    MoPart* part = createPart(context, kBonePoint);
    MoPart* parent = part ? part->parentPart() : nullptr;
    // Covers two cases: the creation was refused and part is null, or the part has no parent to
    // take a length from.
    if (!parent) return;
    // Only an armature has a length to use. Under another kind of parent the length is 0 and the
    // point lands on the parent's origin.
    const float length = parent->type == MoPartType::armature ? parent->boneLength : 0.0f;
    // The angle is zero, so the cosine is 1 and the sine 0, and the point lies on the parent's x
    // axis. A bone of length 40 gives x = 40 and y = 0.
    const float angle = 0.0f * 0.0174532924f;
    deleteFrameZeroKeys(part, {MoAttributeKind::POSX, MoAttributeKind::POSY});
    setPosition(part, length * std::cos(angle), length * std::sin(angle));
}

// Removes the position and rotation keys at frame 0 and, unlike the bone point and the constraint,
// writes no new position afterwards. A new bone without a parent keeps the keys it was created
// with.
void addBonePart(MoCommandContext& context) {
    MoUndoGroupSection group;
    MoPart* part = createPart(context, kBone);
    if (!part || !part->parentPart()) return;
    deleteFrameZeroKeys(part, {MoAttributeKind::POSX, MoAttributeKind::POSY, MoAttributeKind::ROTZ});
}

// The constraint starts where the player shows its parent.
void addConstPart(MoCommandContext& context) {
    MoUndoGroupSection group;
    MoPart* part = createPart(context, kConstraint);
    MoPart* parent = part ? part->parentPart() : nullptr;
    if (!parent) return;
    // These zeros are the fallback: without a preview player nothing overwrites them and the
    // constraint is placed at 0, 0.
    float x = 0.0f;
    float y = 0.0f;
    if (const MoPreviewPlayerHost* player = MoGetControllerHosts().player) player->partPosition(parent, x, y);
    // The rotation key goes as well, but only the position is written again, so the constraint has
    // no rotation key at frame 0 when this function ends.
    deleteFrameZeroKeys(part, {MoAttributeKind::POSX, MoAttributeKind::POSY, MoAttributeKind::ROTZ});
    setPosition(part, x, y);
}

// Whether a part the command acts on (the selected ones, else the current
// one), or a part below one, is locked: a lock keeps the part from being
// cut or deleted, with its parent too.
bool locksAny(const std::vector<MoPart*>& selected) {
    // A copy, so that adding the current part for an empty selection does not change the caller's
    // list. With neither a selection nor a current part the loop does not run and the answer is
    // false.
    std::vector<MoPart*> parts = selected;
    if (parts.empty())
        if (MoPart* current = gController.getPart_()) parts.push_back(current);
    for (MoPart* part : parts) {
        // Declared inside the loop so that each part starts with an empty list. The cast further
        // down relies on the nodes collected below a part being parts themselves.
        std::vector<MoTreeNode*> subtree;
        part->collectNodes(&subtree);
        if (std::any_of(subtree.begin(), subtree.end(),
                        [](MoTreeNode* node) { return static_cast<MoPart*>(node)->locked; }))
            return true;
    }
    return false;
}

// A function that is not enabled for the current part ends the command silently, while a lock
// beeps. DeleteParts is given no list, so the lock test has to look at the same parts the
// operation will act on: the selection, else the current part.
void deletePart(MoCommandContext& context) {
    if (!isEnablePartFunction(gController.getPart_(), "DeletePart")) return;
    context.setMasks(kPartTarget, MoStateLog::selection);
    if (locksAny(context.parts)) {
        MoBeep();
        return;
    }
    gEditOperations->DeleteParts(nullptr, nullptr);
}

void copyOrCutPart(MoCommandContext& context) {
    if (!context.project) return;
    context.setMasks(kPartTarget, MoStateLog::selection);
    // Both commands need parts that can be duplicated, but the lock matters to a cut alone, since
    // copying removes nothing. A selection with a locked child can therefore be copied but not
    // cut.
    if (!canDuplicateAllParts(context.parts) || (context.is(u"CutPart") && locksAny(context.parts))) {
        MoBeep();
        return;
    }
    gEditOperations->CopyParts(context.is(u"CutPart"), true, true);
}

// Makes the same test as copying and ignores locks, because the originals stay in place. The
// timeline's rows are rebuilt after the operation, so that they are built from the tree that
// already holds the duplicates.
void duplicatePart(MoCommandContext& context) {
    if (!context.project) return;
    context.setMasks(kPartTarget, MoStateLog::selection);
    if (!canDuplicateAllParts(context.parts)) {
        MoBeep();
        return;
    }
    gEditOperations->DuplicateParts(true);
    if (MoTimelineHost* timeline = MoGetControllerHosts().timeline) timeline->rebuildRows(true, true, true);
}

// The setup animation keeps only frame 0 keys.
void pastePart(MoCommandContext& context) {
    if (!context.project) return;
    context.setMasks(kPartTarget, MoStateLog::selection);
    gEditOperations->PasteParts(nullptr, nullptr, nullptr, static_cast<Pos>(-1), true);
    // From here on the work applies to a setup animation only. For another animation, or when the
    // chain to its model is broken, the pasted keys stay as they are.
    MoAnime* anime = gController.getAnimation_();
    if (!anime || !anime->isSetup || !anime->animePack || !anime->animePack->model) return;
    // Goes through the model's whole part list rather than the pasted parts alone. The range
    // starts at 1 to spare frame 0 and ends one past the last key, so with a last key at 30 it
    // runs from 1 to 31 and takes that key in. Parts without data in this animation are skipped.
    for (MoPart* part : anime->animePack->model->getPartList())
        if (MoPartAnime* partAnime = anime->anime(part))
            partAnime->removeKeyframesInRange(1, partAnime->lastKeyTime() + 1);
}

// One body serves both commands: true locks and false hides. The flag is fixed at compile time, so
// each instance runs just one of the two tests in the loop.
template <bool lock>
void hideOrLockPart(MoCommandContext& context) {
    if (!context.project || !gController.getPart_() || context.parts.empty()) return;
    context.setMasks(kPartTarget, MoStateLog::selection);
    MoUndoGroupSection group;
    // A part that already has the wanted state is passed over, so no change is made for it. The
    // lock or hide is applied to the selected parts themselves; nothing here walks down to their
    // children.
    for (MoPart* part : context.parts) {
        if (lock && !part->locked) gEditOperations->ChangePartLock(part, true);
        if (!lock && part->show) gEditOperations->ChangePartShow(part, false);
    }
}

// Follows the current animation to its pack, its model and the root part, and gives null as soon
// as one link is missing.
MoPart* currentRootPart() {
    MoAnime* anime = gController.getAnimation_();
    return anime && anime->animePack && anime->animePack->model ? anime->animePack->model->getRootPart() : nullptr;
}

// Works from the root down, so it affects hidden parts anywhere in the tree, whatever is selected.
// This makes it broader than HidePart, which changes the selected parts.
void showHiddenParts(MoCommandContext& context) {
    if (!context.project || !gController.getAnimation_()) return;
    context.setMasks(kPartTarget, MoStateLog::selection);
    MoUndoGroupSection group;
    if (MoPart* root = currentRootPart()) setPartShownInSubtree(root, true);
}

// The counterpart of LockPart for the whole tree: the walk starts at the root and clears the lock
// flag without regard to the selection.
void unlockAllParts(MoCommandContext& context) {
    if (!context.project || !gController.getAnimation_()) return;
    context.setMasks(kPartTarget, MoStateLog::selection);
    MoUndoGroupSection group;
    if (MoPart* root = currentRootPart()) setPartLockedInSubtree(root, false);
}

// SubString counts from 1, hence the + 1. For SetPartColorLabelRed the prefix has 17 characters,
// so 3 are taken from position 18 and the result is Red. The prefix is not compared with the name,
// so callers must pass one that the name really begins with.
UnicodeString withoutPrefix(const UnicodeString& name, const char16_t* prefix) {
    const UnicodeString text(prefix);
    return name.SubString(text.Length() + 1, name.Length() - text.Length());
}

// The label is read from the end of the command's name and passed on as text, so the names in the
// table must end in words that the controller knows as labels.
void setColorLabel(MoCommandContext& context) {
    if (!context.project || context.parts.empty()) return;
    gController.SetPartColorLabel(context.parts, withoutPrefix(context.name, u"SetPartColorLabel"));
}

// Takes the bytes apart by shifting and cutting to 8 bits, then moves alpha from the highest byte
// to the last argument. For example 0xFF8040C0 becomes 0x80, 0x40, 0xC0 with alpha 0xFF.
MoRgba<unsigned char> fromArgb(std::uint32_t argb) {
    return MoRgba<unsigned char>(static_cast<unsigned char>(argb >> 16), static_cast<unsigned char>(argb >> 8),
                                 static_cast<unsigned char>(argb), static_cast<unsigned char>(argb >> 24));
}

void setCustomColorLabel(MoCommandContext& context) {
    if (!context.project || context.parts.empty()) return;
    MoRgba<unsigned char> color;
    if (const MoPart* current = gController.getPart_()) color = fromArgb(current->colorLabel);
    // A stored label may have any alpha, so it is forced to opaque before the picker opens. A
    // label value of 0 would thus be offered as opaque black.
    color.a = 255;
    MoDialogHost* dialogs = MoGetControllerHosts().dialogs;
    // The picker changes the colour in place. When it returns false, or there is no dialog host,
    // the labels stay untouched.
    if (!dialogs || !dialogs->pickColor(color)) return;
    gController.SetPartColorLabel(context.parts, color);
}

// Compares the stored label values for equality, so parts with a custom colour match only if it
// equals the value of the named label. When nothing matches, SelectParts is still called, with an
// empty list.
void selectColorLabel(MoCommandContext& context) {
    if (!context.project) return;
    const std::uint32_t value = MoLabelColorValueFromName(withoutPrefix(context.name, u"SelectPartColorLabel"));
    MoAnime* anime = gController.getAnimation_();
    std::vector<MoPart*> parts;
    if (anime && anime->animePack && anime->animePack->model)
        for (MoPart* part : anime->animePack->model->getPartList())
            if (part->colorLabel == value) parts.push_back(part);
    gController.SelectParts(parts);
}

void setNameColor(MoCommandContext& context) {
    if (!context.project || context.parts.empty()) return;
    // White is the starting colour when there is no current part. It is also what clearNameColor
    // writes, so white stands for a name without a colour of its own.
    MoRgba<unsigned char> color(255, 255, 255, 255);
    if (const MoPart* current = gController.getPart_()) color = current->partNameColor;
    color.a = 255;
    MoDialogHost* dialogs = MoGetControllerHosts().dialogs;
    if (!dialogs || !dialogs->pickColor(color)) return;
    gController.SetPartNameColor(context.parts, color);
}

// Clearing stores opaque white instead of removing a value, and needs no dialog.
void clearNameColor(MoCommandContext& context) {
    if (!context.project || context.parts.empty()) return;
    gController.SetPartNameColor(context.parts, MoRgba<unsigned char>(255, 255, 255, 255));
}

}  // namespace

// Adds the rows after those already in the table. A row holds a number, the command names, the
// handler, a list of host operations that is empty here, and the context rule. Names that share a
// row share a handler, which tells them apart through the context: CopyPart and CutPart with
// context.is, the colour labels by the end of the name.
void MoAddPartCommands(MoCommandTable& table) {
    table.insert(table.end(), {
        {110, {u"AddPart"}, addPart<kPart>, {}, MoContextRule::offOnSequence},
        {111, {u"AddEmitterPart"}, addPart<kEmitter>, {}, MoContextRule::offOnSequence},
        {112, {u"AddJointPart"}, addJointPart, {}, MoContextRule::offOnSequence},
        {113, {u"AddBonePointPart"}, addBonePointPart, {}, MoContextRule::editable},
        {114, {u"AddBonePart"}, addBonePart, {}, MoContextRule::offOnSequence},
        {115, {u"AddConstPart"}, addConstPart, {}, MoContextRule::editable},
        {116, {u"AddCameraPart"}, addPart<kCamera>, {}, MoContextRule::offOnSequence},
        {117, {u"DeletePart"}, deletePart, {}, MoContextRule::editable},
        {118, {u"CopyPart", u"CutPart"}, copyOrCutPart, {}, MoContextRule::editable},
        {119, {u"DuplicatePart"}, duplicatePart, {}, MoContextRule::editable},
        {120, {u"PastePart"}, pastePart, {}, MoContextRule::editable},
        {121, {u"HidePart"}, hideOrLockPart<false>, {}, MoContextRule::editable},
        {122, {u"LockPart"}, hideOrLockPart<true>, {}, MoContextRule::editable},
        {123, {u"ShowHiddenParts"}, showHiddenParts, {}, MoContextRule::editable},
        {124, {u"UnlockAllParts"}, unlockAllParts, {}, MoContextRule::editable},
        {125,
         {u"SetPartColorLabelNone", u"SetPartColorLabelRed", u"SetPartColorLabelOrange", u"SetPartColorLabelYellow",
          u"SetPartColorLabelGreen", u"SetPartColorLabelBlue", u"SetPartColorLabelViolet", u"SetPartColorLabelGray"},
         setColorLabel, {}, MoContextRule::editable},
        {126, {u"SetPartColorLabelCustom"}, setCustomColorLabel, {}, MoContextRule::editable},
        {127,
         {u"SelectPartColorLabelNone", u"SelectPartColorLabelRed", u"SelectPartColorLabelOrange",
          u"SelectPartColorLabelYellow", u"SelectPartColorLabelGreen", u"SelectPartColorLabelBlue",
          u"SelectPartColorLabelViolet", u"SelectPartColorLabelGray"},
         selectColorLabel, {}, MoContextRule::editable},
        {128, {u"SetPartNameColor"}, setNameColor, {}, MoContextRule::editable},
        {129, {u"ClearPartNameColor"}, clearNameColor, {}, MoContextRule::editable},
    });
}
