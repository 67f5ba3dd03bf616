// Parts made on the canvas: a cell or an animation of the object list
// dropped on it, and a bone drawn out in the bone-create mode.

#include "app/views/layout/MoLayoutCore.h"

#include "app/editing/MoController.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoPartCommandRules.h"
#include "app/foundation/MoShellHost.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCell.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoPartState.h"
#include "app/settings/MoOptions.h"

#include <cmath>
#include <set>

MoPartType getCellType(const MoCell* cell) {
    if (!cell) return MoPartType::instance;
    return cell->ismesh ? MoPartType::mesh : MoPartType::normal;
}

MoPartInsertPlan getPartInsertPlan() {
    MoPartInsertPlan plan;
    plan.target = gController.getPart_();
    if (!plan.target) {
        const MoAnime* anime = gController.getAnimation_();
        plan.target = anime && anime->model ? anime->model->getRootPart() : nullptr;
    }
    const UnicodeString where = gOptions ? gOptions->strValue(u"layout.treePosWherePartsAdd") : UnicodeString();
    // "top" is the end of a child list, "bottom" its start.
    if (where == u"topChild") {
        plan.position = MoTreeInsertPosition::LastChild;
    } else if (where == u"bottomChild") {
        plan.position = MoTreeInsertPosition::FirstChild;
    } else if (where == u"topSibling") {
        if (plan.target && plan.target->parentPart()) plan.target = plan.target->parentPart();
        plan.position = MoTreeInsertPosition::LastChild;
    } else if (where == u"bottomSibling") {
        plan.target = plan.target ? plan.target->parentPart() : nullptr;
        plan.position = MoTreeInsertPosition::FirstChild;
    } else {
        // "nextToCurrent", and any value the option does not know.
        plan.position = plan.target && !plan.target->isRoot() ? MoTreeInsertPosition::Before
                                                              : MoTreeInsertPosition::LastChild;
    }
    return plan;
}

bool MoLayoutCore::dropAddPart(MoCell* cell, MoAnime* dragged, const MoVector2& position, bool add) {
    // An item with neither a cell nor an animation has nothing to become.
    if (!cell && !dragged) return false;
    const MoPartInsertPlan plan = getPartInsertPlan();
    const MoPartType type = getCellType(cell);
    UnicodeString name;
    std::string command = "AddPart";
    if (type == MoPartType::instance) {
        // The list shows animations the current pack may not show.
        if (!MoEditOperations::IsReferableAnimation(dragged)) return false;
        name = (dragged->animePack ? dragged->animePack->name : UnicodeString()) + u"_" + dragged->name;
    } else {
        name = cell->name;
        if (type == MoPartType::mesh) command = "AddMesh";
    }
    // Asked of the part the new one goes below, as the part commands ask it.
    if (!isEnablePartFunction(MoEditOperations::parentOfNewPart(plan.target, plan.position), command)) return false;
    if (!add) return true;

    MoPart* part = gEditOperations->CreatePart(name, type, plan.target, plan.position, cell, &position, nullptr);
    if (part) {
        gController.SetCurrentPart(nullptr, MoAttributeKind::invalid, false);
        gController.SetCurrentPart(part, MoAttributeKind::invalid, false);
        gController.FrameControlTreeExpandActivePartAttributeLinesOnly();
        if (type == MoPartType::instance) MoEditOperations::SetNewInstanceRefAnime(part, dragged);
    }
    return true;
}

MoPart* MoLayoutCore::addBone(MoAnimeDecoder* decoder, MoPartState* state, const MoVector2& point) {
    if (!state || !state->part) return nullptr;
    MoPart* parent = state->part;
    // What the bone needs of its parent's state, taken before the command:
    // adding the part rebuilds the decoder's states.
    float rotations = state->rotation.z;
    if (decoder)
        for (MoPart* up = parent->parentPart(); up; up = up->parentPart())
            if (const MoPartState* upState = decoder->getPartState(up)) rotations += upState->rotation.z;
    MoTransformMatrix m = state->worldMatrix;
    const MoVector2 scale = state->accumulatedScale;
    state = nullptr;

    // The new bone is the child the command added, wherever among the
    // parent's children it put it; a child that was there before is no new
    // bone.
    std::set<const MoTreeNode*> before;
    for (const MoTreeNode* child = parent->firstChild; child; child = child->next) before.insert(child);
    if (MoShellHost* shell = MoGetShellHost()) shell->ExecuteCommand(u"AddBonePart");
    MoPart* bone = nullptr;
    for (MoTreeNode* child = parent->firstChild; child && !bone; child = child->next)
        if (!before.count(child)) bone = static_cast<MoPart*>(child);
    if (!bone) return nullptr;

    MoPart copy(*bone);
    const float length = parent->type == MoPartType::armature ? parent->boneLength : 0.0f;
    MoVector3 tip;
    m.transformPoint(MoVector3(length, 0.0f, 0.0f), tip);
    MoVector2 fromTip(point.x - tip.x, point.y - tip.y);
    const MoVector3 fromOrigin(point.x - m.m[12], point.y - m.m[13], 0.0f);
    m.m[12] = m.m[13] = m.m[14] = 0.0f;
    MoVector3 local = fromOrigin;
    if (m.invert()) m.transformPoint(fromOrigin, local);
    fromTip.x /= scale.x;
    fromTip.y /= scale.y;
    const double angle = std::atan2(double(fromTip.y), double(fromTip.x));
    copy.boneLength = 0.0f;
    copy.bonePosition = MoVector2(local.x, local.y);
    copy.boneRotation = static_cast<float>(angle * 57.29577951308232) - rotations;
    gEditOperations->ChangePartInfo(bone, &copy);
    return bone;
}
