/*
 * Builds the shared list of attribute kind groups on demand and works out which kinds a part type
 * may carry. getAttributeGroups fills the list on its first call; findAttributeGroup just searches
 * it and does not trigger the build. The availability functions don't use the groups: they filter
 * kinds through the traits table, MoCanSetAttribute and the project's settings.
 */
#include "app/model/MoAttributeGroup.h"

#include "app/foundation/MoPreferences.h"
#include "app/foundation/MoStringTable.h"
#include "app/model/MoAttributeTraits.h"
#include "app/model/MoCanSetAttribute.h"
#include "app/model/MoProjectSettings.h"
#include "app/serialization/MoDocumentOwner.h"

#include <algorithm>
#include <initializer_list>

namespace {

std::vector<MoAttributeGroup> gGroups;

} // namespace

// The name is part of the string table key, so renaming a group also changes which text is looked
// up.
MoAttributeGroup::MoAttributeGroup(const UnicodeString& groupName)
    : name(groupName), displayName(formatStringTableText(u"AttributeGroup" + groupName)) {}

std::vector<MoAttributeGroup>& getAttributeGroups() {
    if (!gGroups.empty()) return gGroups;
    using K = MoAttributeKind;
    const auto add = [](const char16_t* groupName, std::initializer_list<K> kinds) {
        gGroups.emplace_back(groupName);
        gGroups.back().kinds.assign(kinds);
    };
    add(u"Postion", {K::POSX, K::POSY, K::POSZ});
    add(u"Rotation", {K::ROTX, K::ROTY, K::ROTZ});
    add(u"Scale", {K::SCLX, K::SCLY});
    add(u"LocalScale", {K::LSCX, K::LSCY});
    add(u"Alpha", {K::ALPH});
    add(u"LocalAlpha", {K::LALP});
    add(u"Priority", {K::PRIO});
    add(u"PartsColor", {K::PCOL});
    add(u"Color", {K::VCOL});
    add(u"Shader", {K::SHDR});
    add(u"Vertex", {K::VERT});
    add(u"PivotOffset", {K::PVTX, K::PVTY});
    add(u"Anchor", {K::ANCX, K::ANCY});
    add(u"Size", {K::SIZX, K::SIZY});
    add(u"UVTranslation", {K::UVTX, K::UVTY});
    add(u"UVRotation", {K::UVRZ});
    add(u"UVScale", {K::UVSX, K::UVSY});
    add(u"Boundr", {K::BNDR});
    add(u"Mask", {K::MASK});
    add(u"Deform", {K::DEFM});
    return gGroups;
}

// The pointer leads into the shared list, so adding or removing groups can invalidate it. Kinds
// such as CELL, HIDE and USER are in no group and give null even after the build.
const MoAttributeGroup* findAttributeGroup(MoAttributeKind kind) {
    for (const MoAttributeGroup& group : gGroups)
        if (std::find(group.kinds.begin(), group.kinds.end(), kind) != group.kinds.end()) return &group;
    return nullptr;
}

void MoGetAvailableAttrsForPartType(MoPartType type, bool strictVer4, std::vector<MoAttributeKind>* out) {
    out->clear();
    for (int k = 0; k < static_cast<int>(MoAttributeKind::validNum); ++k) {
        const auto kind = static_cast<MoAttributeKind>(k);
        // POSZ, for example, is not marked for strict version 4, so it drops out there even when
        // the part type accepts it.
        if ((!strictVer4 || MoAttributeTraitsTable::get(kind).availableInStrictVer4) && MoCanSetAttribute(type, kind))
            out->push_back(kind);
    }
}

void MoOmitUnavailableAttrs(const MoDocumentOwner* project, MoPartType type, std::deque<MoAttributeKind>* out) {
    std::vector<MoAttributeKind> available;
    MoGetAvailableAttrsForPartType(type, project->projectSettings().strictVer4, &available);
    for (MoAttributeKind kind : project->projectSettings().defaultSetAttributes)
        if (project->supportsAttribute(kind) && std::find(available.begin(), available.end(), kind) != available.end())
            out->push_back(kind);
}

bool MoIsNormalPartsLockType(MoPartType type) {
    if (!MoPreferredNormalPartsLock()) return false;
    // These four types are the exceptions; a part type added later is locked unless it is listed
    // here.
    return type != MoPartType::armature && type != MoPartType::constraint && type != MoPartType::bonepoint &&
           type != MoPartType::transformConstraint;
}
