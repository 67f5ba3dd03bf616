// What the canvas may draw and what it may let the user change: pure tests
// of the part type, the edit mode, the selection, set-up mode and the view
// options.

#include "app/views/layout/MoLayoutCore.h"

#include "app/editing/MoController.h"
#include "app/editing/MoPartCommandRules.h"
#include "app/model/MoAnime.h"
#include "app/model/MoCell.h"
#include "app/model/MoPart.h"
#include "app/project/MoProject.h"
#include "app/playback/MoPartIkSolver.h"
#include "app/playback/MoPartState.h"
#include "app/settings/MoOptions.h"
#include "app/views/layout/LayoutCore.h"

#include <initializer_list>

namespace {

using T = MoPartType;

// The match is exact and an empty list gives false, so a type missing from a caller's list is
// refused there, except in isDispTypeNULLPart, which negates the answer.
bool oneOf(MoPartType type, std::initializer_list<MoPartType> types) {
    for (MoPartType t : types)
        if (t == type) return true;
    return false;
}

} // namespace

// The handles of drawEditHandles need EDITMODE_NONE, so the gizmo and those handles never show
// together.
bool MoLayoutCore::isAllowDispGizmo() const { return editMode != EDITMODE_NONE && editMode != EDITMODE_VERTEX; }

bool MoLayoutCore::isAllowDrawOutLine(MoPartType type) const {
    return oneOf(type, {T::null, T::normal, T::instance, T::effect, T::mesh, T::mask, T::camera});
}

bool MoLayoutCore::isAllowDrawEditGrip(MoPartType type) const {
    if (type == T::mesh && (isDeformEditMode() || isManualWeightMode())) return false;
    return oneOf(type, {T::null, T::normal, T::instance, T::effect, T::mesh, T::constraint, T::mask, T::joint,
                        T::bonepoint, T::camera});
}

// hitTestEditHandles asks this before it tries the rotation, bone, pivot and scale handles; a
// refused part can still be moved by its frame.
bool MoLayoutCore::isAllowPartAttributeChange(MoPartType type) const {
    if (type == T::mesh && (isDeformEditMode() || isManualWeightMode())) return false;
    if (isBoneCreateModeLock()) return false;
    return oneOf(type, {T::null, T::normal, T::instance, T::armature, T::effect, T::mesh, T::constraint, T::mask,
                        T::joint, T::bonepoint, T::camera});
}

// Needs a non-null part. A world scale of 0 on either axis refuses, so (0, 5) fails while a
// mirrored (-1, 1) passes.
bool MoLayoutCore::isAllowPartScaleAttributeChange(const MoPart* p) const {
    if (p->type == T::mesh && (isDeformEditMode() || isManualWeightMode())) return false;
    const MoVector2 scale = MoPart_GetWorldScale(p);
    if (scale.x == 0.0f || scale.y == 0.0f) return false;
    if (!isAllowPartAttributeChange(p->type)) return false;
    return !(p->type == T::armature && isSetupModeNow());
}

// A type that is in neither this list nor the one in isPartShapePoint gets true here and false
// there, so a new part type needs a decision in both.
bool MoLayoutCore::isDispTypeNULLPart(MoPartType type) const {
    return !oneOf(type, {T::normal, T::instance, T::armature, T::mesh, T::mask});
}

bool MoLayoutCore::isPartShapePoint(const MoPart* p) const {
    return oneOf(p->type, {T::null, T::effect, T::constraint, T::joint, T::bonepoint, T::camera});
}

// Requires set-up mode to be off, while isManualWeightingNow requires it on, so at most one of the
// two is true for a state. A null state gives false.
bool MoLayoutCore::isDeformEditingNow(const MoPartState* state) const {
    return !isSetupModeNow() && state && state->IsMeshInitOK() && isDeformEditMode();
}

bool MoLayoutCore::isManualWeightingNow(const MoPartState* state) const {
    return isSetupModeNow() && state && state->IsMeshInitOK() && isManualWeightMode();
}

bool MoLayoutCore::isAllowBoneAdd(MoPart* p) const {
    return p && isEnablePartDropFunction(p, T::armature) && isBoneCreateMode();
}

bool MoLayoutCore::isAllowRotationHandleDisp() const {
    return !(isSetupModeNow() && partsSelecter.isIncludedBone());
}

// One operation target with a cell that is not a mesh is enough, even if the others have none.
// Without options no lock applies.
bool MoLayoutCore::isAllowPivotHandleDisp() const {
    const MoLayoutViewSettings* settings = gOptions ? &gOptions->layoutViewSettings : nullptr;
    if (settings && (settings->transLock || settings->pivotLock || settings->normalPartsLock)) return false;
    for (const MoPart* part : partsSelecter.getOperationTargets(OP_PIVOT)) {
        const MoPartState* state = LayoutCore::getPartState(part);
        if (state && state->cell.getCell() && part->type != T::mesh) return true;
    }
    return false;
}

bool MoLayoutCore::isAllowBoneHandleDisp(const MoPart* p) const {
    if (p->type == T::mesh && (isDeformEditMode() || isManualWeightMode())) return false;
    return p->type == T::armature && partsSelecter.selectedParts.size() == 1 && isSetupModeNow();
}

// A running key operation blocks the mouse, but isAllowKeyEvent does not test for it, so that
// operation still receives its keys.
bool MoLayoutCore::isAllowMouseEvent() const {
    const MoProject* project = gController.getProject();
    return project && !keyOperationActive && gController.getAnimation_();
}

bool MoLayoutCore::isAllowKeyEvent() const { return gController.getProject() && gController.getAnimation_(); }
