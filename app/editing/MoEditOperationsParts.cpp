// Part edits of the edit facade: settings and renames, and creating,
// deleting and moving parts with their first keys and mesh bindings.
#include "app/editing/MoEditOperations.h"

#include "app/editing/MoController.h"
#include "app/editing/MoMeshWeightSetUndo.h"
#include "app/editing/MoPartOperations.h"
#include "app/foundation/MoScopedValue.h"
#include "app/undo/MoUndoCommand.h"
#include "app/foundation/MoAssert.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoModule.h"
#include "app/foundation/MoPath.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoAttributeGroup.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/editing/MoPartEditUndo.h"
#include "app/project/MoProject.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/playback/MoPartIkSolver.h"
#include "app/serialization/MoTreeNode.h"
#include "app/undo/MoUndoGroupSection.h"

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

using Pos = MoTreeInsertPosition;

namespace {

// One part-replace record with a changed copy of the part, on the pack.
template <typename Change>
void modifyPart(MoPart* part, MoProjectItem* pack, Change change) {
    // This guard lets callers pass an unresolved part or pack; nothing is then recorded.
    if (!part || !pack) return;
    // The change is made on a copy, and the live part is altered only by the command. The lambda
    // runs before this function returns, so callers may capture their arguments by reference.
    MoPart copy(*part);
    change(copy);
    MoEditOperations::executeCommand(pack, MoPartEditUndoFactory::createModifyUndo(part, &copy));
}

template <typename Change>
void modifyPartOfCurrentPack(MoPart* part, Change change) {
    // Uses the current pack, not the one that owns the part. Callers that need the owner's pack
    // call modifyPart directly.
    modifyPart(part, MoCurrentAnimePack(), std::move(change));
}

// A weight setting and the weights it changes, as one undo step.
template <typename Change>
void modifyMeshWeightSetting(MoPart* part, Change change) {
    // The setting is changed first because the recalculation has to work from the new value. The
    // group makes one Undo take back both.
    MoUndoGroupSection group;
    modifyPartOfCurrentPack(part, std::move(change));
    if (gController.needsModeRecalcMeshWeights() && gController.needsPartRecalcMeshWeights(part))
        gController.performRecalcMeshWeights();
}

bool typeChangeAllowed(const MoPart& part, MoPartType to) {
    using T = MoPartType;
    // Staying at the same type is allowed for null, normal, mesh and mask. Mesh and mask can only
    // go back to normal, so turning a mesh into null takes two changes, by way of normal. Types
    // not listed cannot be changed.
    bool allowed = false;
    switch (part.type) {
    case T::null: allowed = to == T::null || to == T::normal; break;
    case T::normal: allowed = to == T::null || to == T::normal || to == T::mesh || to == T::mask; break;
    case T::mesh: allowed = to == T::normal || to == T::mesh; break;
    case T::mask: allowed = to == T::normal || to == T::mask; break;
    case T::text:
    case T::movenode:
    case T::transformConstraint:
    case T::camera: allowed = true; break;
    default: allowed = false; break;
    }
    // The root keeps its type whatever the table says.
    return allowed && !part.isRoot();
}

// Keys made while a part is created in a setup animation do not interpolate.
class ForceIpTypeNoneOnCreate : public MoPartAnime::OnCreateKeyHander {
public:
    void operator()(MoPartAnime*, MoAttributeKind, MoKeyframe* key) override {
        if (key) key->ipType = MoInterpolationType::none;
    }
};

ForceIpTypeNoneOnCreate forceIpTypeNoneOnCreate;

// Where CreatePart puts a new part: without a position or a target as the
// first child, and beside the root as its last child.
Pos placement(const MoPart* target, Pos position) {
    // Position -1 is no enumerator but a marker for "not given", hence the comparison as an
    // integer.
    if (static_cast<int>(position) == -1 || !target) return Pos::FirstChild;
    // The root can have no siblings, so a position beside it becomes a place under it.
    if (target->isRoot() && position != Pos::FirstChild && position != Pos::LastChild) return Pos::LastChild;
    return position;
}

// Adds a new part to the model. Position -1 means first child; nothing is
// placed beside the root.
class MoCreatePartUndo : public MoUndoCommand {
public:
    // The part is made in the constructor, so the caller can read the part pointer before the
    // command is executed. A new command may choose selectNewPart until then.
    MoCreatePartUndo(MoModel* model, const UnicodeString& name, MoPartType type, MoPart* target, Pos position,
                     const MoCell* cell)
        : part(new MoPart()) {
        part->type = type;
        // The name comes from the caller, else from the cell, else it is "part"; the model then
        // makes it unique.
        UnicodeString base = name;
        if (base.IsEmpty()) base = cell ? cell->name : UnicodeString(u"part");
        part->name = model->getUniquePartName(base, cell == nullptr);
        // After this the position is a real enumerator, so -1 never reaches the add step.
        position = placement(target, position);
        steps.emplace_back(MoModel::createAddPartUndo(model, target, part, static_cast<int>(position)));
    }
    void onPerform() override {
        for (const auto& step : steps) step->perform();
        if (selectNewPart) requestChangeCurrentPart(part);
    }
    void onRevert() override {
        // Reverted from last to first, so each step finds the state it left behind.
        for (auto it = steps.rbegin(); it != steps.rend(); ++it) (*it)->revert();
    }
    void onUpdate() override { requestUpdateModel(nullptr, 1); }

    MoPart* part;   // owned by the add step
    std::vector<std::unique_ptr<MoUndoCommand>> steps;
    bool selectNewPart = true;
};

// Renames an animation and marks the packs whose instance parts show it.
class MoRenameAnimationUndo : public MoUndoCommand {
public:
    // oldName is taken in the initializer list, before anything can rename the animation.
    MoRenameAnimationUndo(MoAnimePack* pack, MoAnime* anime, const UnicodeString& name)
        : animePack(pack), animation(anime), oldName(anime->name) {
        MoUndoRecordingGuard off;
        // Worked out once and stored, so a redo gives the same name again even if other names have
        // changed by then. Invalid characters are dealt with first, so uniqueness is checked on
        // the final text.
        newName = pack->getUniqueAnimeName(MoPath::replaceInvalidChars(name, UnicodeString(), UnicodeString()), false);
        std::vector<MoAnimePack*> users;
        MoEditOperations::EnumerateAnimePacksHavingInstancePartsReferTo(users, anime);
        // One mark for each pack found at construction; undo and redo therefore touch the same
        // packs.
        for (MoAnimePack* user : users) dirtyMarks.emplace_back(MoProjectItem::createSetDirtyUndo(user));
    }
    void onPerform() override {
        // This command is itself the record, so recording is off while the rename and the marks
        // run inside it.
        MoUndoRecordingGuard off;
        animePack->renameAnime(animation, newName, nullptr);
        for (const auto& mark : dirtyMarks) mark->perform();
    }
    void onRevert() override {
        MoUndoRecordingGuard off;
        animePack->renameAnime(animation, oldName, nullptr);
        for (const auto& mark : dirtyMarks) mark->revert();
    }
    void onUpdate() override { requestUpdateProjectItem(animation); }

    MoAnimePack* animePack;
    MoAnime* animation;
    UnicodeString newName;
    UnicodeString oldName;
    std::vector<std::unique_ptr<MoUndoCommand>> dirtyMarks;
};

// The kind must be one whose value is a float, because the value is set as float. The holder is
// freed on return.
void addValueKey(MoPartAnime* partAnime, MoAttributeKind kind, int time, float value) {
    std::unique_ptr<MoKeyValue> holder(MoKeyValue::create(kind));
    holder->set<float>(value);
    partAnime->addKeyframe(kind, time, holder.get());
}

// The parts with all their descendants, each once, in tree order; never a root.
std::vector<MoPart*> wholeSubtreesInTreeOrder(const std::vector<MoPart*>& parts) {
    // Kept as base-class pointers so that the walk up through parent nodes can look them up
    // directly.
    const std::set<const MoTreeNode*> chosen(parts.begin(), parts.end());
    std::vector<MoModel*> models;
    // Models are kept in the order in which the parts first name them. A part without an owner
    // model contributes none, so it drops out of the result.
    for (const MoPart* part : parts)
        if (part->ownerModel && std::find(models.begin(), models.end(), part->ownerModel) == models.end())
            models.push_back(part->ownerModel);
    std::vector<MoPart*> out;
    for (MoModel* model : models) {
        for (MoPart* part : model->getPartList()) {
            if (part->isRoot()) continue;
            bool inside = false;
            // Walks from the part itself up to the root and stops at the first chosen node. If an
            // arm is chosen, its hand and finger are found through it; if the hand is chosen too,
            // it still appears once. Choosing the root yields all its descendants but not the
            // root.
            for (const MoTreeNode* node = part; node && !inside; node = node->parent) inside = chosen.count(node) != 0;
            if (inside) out.push_back(part);
        }
    }
    return out;
}

} // namespace

// Optional conversion used by CreatePart; while it is empty, the view position is taken as it
// stands.
MoEditOperations::ViewToLayout MoEditOperations::viewToLayoutPos;

// ---- settings ----

void MoEditOperations::ChangePartType(MoPart* part, MoPartType type) {
    // A refused change leaves no undo entry.
    if (!part || !typeChangeAllowed(*part, type)) return;
    modifyPartOfCurrentPack(part, [type](MoPart& p) { p.type = type; });
}

// Like the other plain setters here, this does not compare with the present value: setting the
// same value again still executes a command.
void MoEditOperations::ChangePartBoundsType(MoPart* part, MoBoundsType type) {
    modifyPartOfCurrentPack(part, [type](MoPart& p) { p.boundsType = type; });
}

void MoEditOperations::ChangePartInheritType(MoPart* part, MoInheritType type) {
    modifyPartOfCurrentPack(part, [type](MoPart& p) { p.inheritType = type; });
}

void MoEditOperations::ChangePartInheritRate(MoPart* part, MoAttributeKind kind, float rate) {
    const int index = static_cast<int>(kind);
    // The kind is used directly as an index into inheritRates, so kinds beyond the array have no
    // rate and are ignored.
    if (index < 0 || index >= MoPart::kInheritRateCount) return;
    modifyPartOfCurrentPack(part, [index, rate](MoPart& p) { p.inheritRates[index] = rate; });
}

void MoEditOperations::InitializePartInheritSettings(MoPart* part) {
    // The record goes to the pack that owns the part, which need not be the current one. A part
    // without a model gives null, and modifyPart then does nothing.
    MoAnimePack* owner = part && part->ownerModel ? part->ownerModel->ownerPack : nullptr;
    // A root's own default is self, as a new model's root has it.
    const bool root = part && !part->parentPart();
    modifyPart(part, owner, [root](MoPart& p) {
        // A default-constructed part supplies the defaults, so they are defined in one place. Only
        // the inherit type and the rates are reset.
        const MoPart fresh;
        p.inheritType = root ? MoInheritType::self : fresh.inheritType;
        std::copy(std::begin(fresh.inheritRates), std::end(fresh.inheritRates), std::begin(p.inheritRates));
    });
}

void MoEditOperations::ChangePartAlphaBlendType(MoPart* part, MoBlendType type) {
    modifyPartOfCurrentPack(part, [type](MoPart& p) { p.alphaBlendType = type; });
}

void MoEditOperations::ChangePartWrapMode(MoPart* part, MoTexWrapMode mode) {
    modifyPartOfCurrentPack(part, [mode](MoPart& p) { p.wrapMode = mode; });
}

void MoEditOperations::ChangePartFilterMode(MoPart* part, MoTexFilterMode mode) {
    modifyPartOfCurrentPack(part, [mode](MoPart& p) { p.filterMode = mode; });
}

void MoEditOperations::ChangePartRefEffectName(MoPart* part, const UnicodeString& effectName) {
    modifyPartOfCurrentPack(part, [&effectName](MoPart& p) { p.refEffectName = effectName; });
}

void MoEditOperations::ChangePartRefAnimeName(MoPart* part, const UnicodeString& packName,
                                              const UnicodeString& animeName) {
    // Resolved before the change, so the names and the pointer are stored, undone and redone
    // together.
    MoAnime* resolved = findAnime(packName, animeName);
    modifyPartOfCurrentPack(part, [&](MoPart& p) {
        p.refAnimePack = packName;
        p.refAnime = animeName;
        p.referencedAnime = resolved;
    });
}

// Together with the strength setter below, the only setters here that may also recompute weights.
void MoEditOperations::ChangePartMeshWeightCalcSetting(MoPart* part, int type) {
    modifyMeshWeightSetting(part, [type](MoPart& p) { p.meshWeightType = type; });
}

void MoEditOperations::ChangePartMeshWeightSetStrong(MoPart* part, int strength) {
    modifyMeshWeightSetting(part, [strength](MoPart& p) { p.meshWeightStrong = strength; });
}

void MoEditOperations::ChangePartShow(MoPart* part, bool show) {
    modifyPartOfCurrentPack(part, [show](MoPart& p) { p.show = show; });
}

void MoEditOperations::ChangePartLock(MoPart* part, bool locked) {
    // The setter does not look at the present lock, otherwise a locked part could never be
    // unlocked.
    modifyPartOfCurrentPack(part, [locked](MoPart& p) { p.locked = locked; });
}

void MoEditOperations::ChangePartMaskEnable(MoPart* part, bool enable) {
    modifyPartOfCurrentPack(part, [enable](MoPart& p) { p.maskInfluence = enable; });
}

// Takes all settings from the source in one record. Unlike RenamePart, it does not make the name
// unique.
void MoEditOperations::ChangePartInfo(MoPart* part, const MoPart* source) {
    MoAnimePack* pack = MoCurrentAnimePack();
    if (!part || !source || !pack) return;
    executeCommand(pack, MoPartEditUndoFactory::createModifyUndo(part, source));
}

bool MoEditOperations::RenamePart(const UnicodeString& name, MoPart* part) {
    // A current animation is required even when the part is passed in.
    if (!gController.getAnimation_()) return false;
    if (!part) part = gController.getPart_();
    if (!part) return false;
    // The pack is reached through the part's model, so the record lands with the part's owner and
    // not with whichever pack is current.
    MoModel* model = part->ownerModel;
    MoAnimePack* pack = model ? model->ownerPack : nullptr;
    if (!pack) {
        writeLog(MoLogLevel::error, u"Failed to change part's name. part must be belonged to model and animePack. %s",
                 {part->name});
        return false;
    }
    MoPart copy(*part);
    // Uniqueness is settled on the copy, so the final name may differ from the one asked for.
    copy.name = model->getUniquePartName(name, false);
    executeCommand(pack, MoPartEditUndoFactory::createModifyUndo(part, &copy));
    return true;
}

// Renames the current animation only. True means that the command was executed; the name may have
// been adjusted on the way.
bool MoEditOperations::RenameAnimation(const UnicodeString& name) {
    MoAnime* anime = gController.getAnimation_();
    if (!anime || !anime->animePack) return false;
    executeCommand(anime->animePack, new MoRenameAnimationUndo(anime->animePack, anime, name));
    return true;
}

// ---- creating, deleting and moving ----

MoPart* MoEditOperations::parentOfNewPart(MoPart* target, Pos position) {
    // Tells in advance where CreatePart would put a part, using the same placement rule as its
    // command. A position beside an ordinary part gives that part's parent; beside the root it
    // gives the root. Null means that no target was given.
    if (!target) return nullptr;
    const Pos placed = placement(target, position);
    return placed == Pos::FirstChild || placed == Pos::LastChild ? target : target->parentPart();
}

// Packs the arguments for the overload below. The two positions stay pointers to the caller's
// values, which are read only during the call.
MoPart* MoEditOperations::CreatePart(const UnicodeString& name, MoPartType type, MoPart* target, Pos position,
                                     MoCell* cell, const MoVector2* viewPos, const MoVector2* localPos) {
    MoCreatePartParams params;
    params.name = name;
    params.type = type;
    params.target = target;
    params.position = position;
    params.cell = cell;
    params.viewPos = viewPos;
    params.localPos = localPos;
    return CreatePart(params);
}

// Adds the part first, then its weights, then its first keys, since both later stages need the
// part in the model. Null is returned only before anything has changed.
MoPart* MoEditOperations::CreatePart(const MoCreatePartParams& params) {
    MoAnime* anime = gController.getAnimation_();
    MoAnimePack* pack = anime ? anime->animePack : nullptr;
    MoProject* project = getProject_();
    if (!pack || !pack->model || !project) return nullptr;

    // Gathers the new part, the recalculated weights and whatever the later calls record into one
    // undo step.
    MoUndoGroupSection group;
    auto* command = new MoCreatePartUndo(pack->model, params.name, params.type, params.target, params.position,
                                         params.cell);
    command->selectNewPart = params.selectNewPart;
    // Read before the command is handed over; from then on only the part pointer is used.
    MoPart* newPart = command->part;
    executeCommand(pack, command);
    if (gController.needsModeRecalcMeshWeights() && gController.needsPartRecalcMeshWeights(newPart))
        gController.performRecalcMeshWeights();
    if (params.cell && !params.cell->tags.empty()) newPart->refCellTag = *params.cell->tags.begin();

    std::deque<MoAttributeKind> kinds;
    MoOmitUnavailableAttrs(project, newPart->type, &kinds);
    // Without a cell, a view position or default kinds, the part gets no animation data. A
    // localPos by itself does not prevent this return.
    if (!params.cell && !params.viewPos && kinds.empty()) return newPart;

    // Stays active to the end of the function, so it also covers the default keys and the keys
    // made for other animations. Outside the setup animation it sets the hook to null, which keeps
    // an outer hook from acting on these keys.
    MoScopedValue<MoPartAnime::OnCreateKeyHander*> hook(&MoPartAnime::onCreateKey,
                                                        anime->isSetup ? &forceIpTypeNoneOnCreate : nullptr);
    // The part is new, so the animation cannot hold data for it yet; the object is handed straight
    // to the animation.
    auto* partAnime = new MoPartAnime(anime, newPart);
    anime->addPartAnime(newPart, partAnime);
    // The first keys go to frame 0 unless Ctrl is held, in which case they go to the current time.
    const int time = MoContainsCtrl(getModifierKeys(), false) ? gController.getTime_() : 0;
    if (params.cell) {
        std::unique_ptr<MoKeyValue> value(MoKeyValue::create(MoAttributeKind::CELL));
        value->set<MoCellRef>(MoCellRef(params.cell));
        partAnime->addKeyframe(MoAttributeKind::CELL, time, value.get());
    }
    // Positions pass through the project's value restriction before they become keys, just as the
    // rest of the project's settings demand.
    const auto kept = [&](MoAttributeKind kind, float v) {
        return static_cast<float>(project->settings_.restrictedValue(kind, v));
    };
    if (params.viewPos) {
        MoPart* base = params.target ? params.target : pack->model->getRootPart();
        // Must agree with placement(): the first or last child, or no position, puts the part
        // under base.
        const bool intoBase = params.position == Pos::FirstChild || params.position == Pos::LastChild ||
                              static_cast<int>(params.position) == -1;
        // A position beside base means base's parent, or base itself when it is the root.
        // Converting against the wrong parent would put the part away from the point that was
        // given.
        MoPart* parent = intoBase || !base->parentPart() ? base : base->parentPart();
        MoAnimeDecoder* decoder = MoAnimePlayer::instance()->decoder;
        const MoPartState* parentState = decoder ? decoder->getPartState(parent) : nullptr;
        if (!decoder) assertFailed(u"must exist->%s", {u"animeState", UnicodeString()});
        else if (!parentState) assertFailed(u"must exist->%s", {u"partState", UnicodeString()});
        MoVector2 p;
        // Two conversions in a row: view to layout when a converter is set, then layout to the
        // parent's local space.
        worldToPartLocal(parent, viewToLayoutPos ? viewToLayoutPos(*params.viewPos) : *params.viewPos, p);
        addValueKey(partAnime, MoAttributeKind::POSX, time, kept(MoAttributeKind::POSX, p.x));
        addValueKey(partAnime, MoAttributeKind::POSY, time, kept(MoAttributeKind::POSY, p.y));
    } else if (params.localPos) {
        const float x = kept(MoAttributeKind::POSX, params.localPos->x);
        const float y = kept(MoAttributeKind::POSY, params.localPos->y);
        // Zero needs no key here: a localPos of (12, 0) makes a POSX key only, provided the
        // restriction leaves 12 alone. The test comes after the restriction, so a value reduced to
        // 0 makes no key either. The viewPos branch writes both keys in every case.
        if (x != 0.0f) addValueKey(partAnime, MoAttributeKind::POSX, time, x);
        if (y != 0.0f) addValueKey(partAnime, MoAttributeKind::POSY, time, y);
    }
    if (!kinds.empty()) partAnime->setDefaultKeys(time, newPart->type);
    // Only a part made outside the setup animation is spread to the other animations, and only
    // when the option asks for it.
    if (!anime->isSetup && MoDefaultKeysForOtherAnimesWhenAddingPart())
        MoAddPartAnimesToOtherAnimes(pack, newPart, params.cell, params.viewPos != nullptr, kinds);
    MoUndoCommand::requestChangeCurrentAttribute(MoAttributeKind::invalid, 2);
    return newPart;
}

// A null list leaves the choice to MoCollectTopParts; a list that is given is narrowed to the
// parts in it, and other items are ignored. A null anime means the current animation.
void MoEditOperations::DeleteParts(std::vector<MoProjectItem*>* items, MoAnime* anime) {
    std::vector<MoPart*> given;
    if (items) {
        for (MoProjectItem* item : *items)
            if (auto* part = dynamic_cast<MoPart*>(item)) given.push_back(part);
    }
    std::vector<MoPart*> collected;
    MoCollectTopParts(collected, items ? &given : nullptr, true, false);
    // The delete record takes whole subtrees, parents first.
    const std::vector<MoPart*> parts = wholeSubtreesInTreeOrder(collected);
    if (parts.empty()) return;

    if (!gController.IsModeSetup()) {
        // Outside setup mode, a single bone or bone-bound mesh among the parts stops the whole
        // deletion. The test covers descendants too, because the list already holds whole
        // subtrees.
        const bool boneBound = std::any_of(parts.begin(), parts.end(), [](const MoPart* part) {
            return MoIsBonePartType(part->type) || (part->type == MoPartType::mesh && part->meshBind.isBoneBinded());
        });
        if (boneBound) {
            MoShowMessageDirect_(u"Message_WarningJointPartDelete", MoMsgDlgType::Warning, MoMsgDlgBtn::OK,
                                 MoMsgDlgBtn::OK, {});
            return;
        }
    }

    if (!anime) anime = gController.getAnimation_();
    MoAnimePack* pack = anime ? anime->animePack : nullptr;
    if (!pack) return;

    // Meshes bound to a deleted bone lose their binding in the same step.
    std::vector<MoPart*> boundMeshes;
    // Collected before the deletion, while the model still lists every part. Meshes that are being
    // deleted themselves are included.
    if (MoModel* model = pack->model) {
        for (MoPart* mesh : model->getPartList()) {
            if (mesh->type != MoPartType::mesh) continue;
            // Only armature parts are matched, by their bone index; deleting other parts breaks no
            // binding.
            const bool bound = std::any_of(parts.begin(), parts.end(), [mesh](const MoPart* part) {
                return part->type == MoPartType::armature && mesh->meshBind.isBoneBinded(part->boneIndex);
            });
            if (bound) boundMeshes.push_back(mesh);
        }
    }

    // One Undo brings back the parts, then nothing is left half-bound, as the cleared bindings
    // return in the same step.
    MoUndoGroupSection group;
    executeCommand(pack, MoPartEditUndoFactory::createDeletePartsUndo(parts, anime));
    for (MoPart* mesh : boundMeshes) removeBindInfo(pack, mesh);
    gController.performRecalcMeshWeightsInNeededByParts(boundMeshes);
}

void MoEditOperations::MoveParts(MoPart* target, Pos position, const std::vector<MoPart*>& parts) {
    MoAnimePack* pack = MoCurrentAnimePack();
    if (!pack || parts.empty()) return;
    MoUndoGroupSection group;
    executeCommand(pack, MoPartEditUndoFactory::createMovePartsUndo(parts, gController.getAnimation_(), target,
                                                                    static_cast<int>(position)));
    // Runs after the move, so the weights are computed from the new arrangement, and inside the
    // group, so they are undone with it.
    gController.performRecalcMeshWeightsInNeededByParts(parts);
}

// Clearing a binding means replacing it with a default-constructed one, which makes it undoable
// through setMeshBind.
void MoEditOperations::removeBindInfo(MoAnimePack* pack, MoPart* meshPart) {
    if (!meshPart) return;
    MoMeshBind empty;
    setMeshBind(pack, &meshPart->meshBind, &empty);
}

// Both bindings are modified: target becomes the new one through the command, and newBind, though
// only a source, has its edit state reset. A caller must not expect that state to survive.
void MoEditOperations::setMeshBind(MoAnimePack* pack, MoMeshBind* target, MoMeshBind* newBind) {
    if (!target || !newBind) return;
    // A binding belongs to a pack's undo history or to none.
    if (!pack) {
        assertFailed(u"must exist->%s", {u"pack", UnicodeString()});
        return;
    }
    // Both resets come before the command is built, so the before and after bindings it receives
    // carry no edit state.
    newBind->resetEdit();
    target->resetEdit();
    executeCommand(pack, new MoMeshWeightSetUndo(*target, *newBind, target));
}
