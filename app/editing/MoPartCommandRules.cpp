/*
 * Answers which part commands are allowed by starting with every flag false and refining the map
 * in steps. A sequence animation ends the work at once; otherwise the row for the part's type
 * group is copied from the setup or animation table. Exceptions for instance and root parts
 * follow, and missing project features then switch flags off. The order counts, because each step
 * overwrites the one before it. The two yes/no questions below are lookups in that map.
 */
#include "app/editing/MoPartCommandRules.h"

#include "app/editing/MoController.h"
#include "app/model/MoAnime.h"
#include "app/model/MoPart.h"
#include "app/project/MoProject.h"

#include <array>

namespace {

// Column order of a rule row; "PastePart" has no column and follows
// "DuplicatePart".
constexpr std::array<const char*, 13> kRuleColumns = {
    "AddPart",      "AddMesh",       "AddMask",      "AddInstancePart",  "AddEmitterPart",
    "AddJointPart", "AddBonePart",   "AddCameraPart", "DeletePart",      "DuplicatePart",
    "AddConstPart", "AddBonePointPart", "JumpToSourceAnime",
};

// The flags are matched to kRuleColumns by position alone, so a new or moved column means changing
// every row of both tables.
struct RuleRow {
    MoPartType type;
    std::array<bool, 13> flags;
};

constexpr bool Y = true;
constexpr bool N = false;

// Read a row against the columns: the seventh flag is "AddBonePart", on for joint and armature and
// off for normal and mesh. The last column is off in every row, as enablePartFunction sets it
// separately.
constexpr std::array<RuleRow, 6> kSetupRules = {{
    {MoPartType::normal, {Y, Y, Y, Y, Y, Y, N, Y, Y, Y, N, N, N}},
    {MoPartType::mesh, {Y, Y, Y, Y, Y, Y, N, Y, Y, Y, N, N, N}},
    {MoPartType::joint, {Y, Y, Y, Y, Y, Y, Y, Y, Y, Y, N, N, N}},
    {MoPartType::armature, {Y, Y, Y, Y, Y, Y, Y, Y, Y, Y, Y, Y, N}},
    {MoPartType::constraint, {N, N, N, N, N, N, N, N, Y, Y, N, N, N}},
    {MoPartType::bonepoint, {N, N, N, N, N, N, N, N, Y, Y, N, N, N}},
}};

// Compared with setup mode, normal and mesh lose "AddJointPart", while joint and armature keep
// only delete and duplicate.
constexpr std::array<RuleRow, 6> kAnimationRules = {{
    {MoPartType::normal, {Y, Y, Y, Y, Y, N, N, Y, Y, Y, N, N, N}},
    {MoPartType::mesh, {Y, Y, Y, Y, Y, N, N, Y, Y, Y, N, N, N}},
    {MoPartType::joint, {N, N, N, N, N, N, N, N, Y, Y, N, N, N}},
    {MoPartType::armature, {N, N, N, N, N, N, N, N, Y, Y, N, N, N}},
    {MoPartType::constraint, {N, N, N, N, N, N, N, N, Y, Y, N, N, N}},
    {MoPartType::bonepoint, {N, N, N, N, N, N, N, N, Y, Y, N, N, N}},
}};

// Types without a row of their own share the normal one; text, movenode,
// transform constraint and unknown values match no row.
MoPartType ruleGroupOf(MoPartType type) {
    switch (type) {
    case MoPartType::null:
    case MoPartType::normal:
    case MoPartType::instance:
    case MoPartType::effect:
    case MoPartType::mask:
    case MoPartType::camera:
        return MoPartType::normal;
    default:
        return type;
    }
}

// The names returned have to match kRuleColumns letter for letter, since the drop test looks them
// up in the map.
const char* addCommandOf(MoPartType type) {
    switch (type) {
    case MoPartType::null:
    case MoPartType::normal:
        return "AddPart";
    case MoPartType::instance:
        return "AddInstancePart";
    case MoPartType::armature:
        return "AddBonePart";
    case MoPartType::effect:
        return "AddEmitterPart";
    case MoPartType::mesh:
        return "AddMesh";
    case MoPartType::constraint:
        return "AddConstPart";
    case MoPartType::mask:
        return "AddMask";
    case MoPartType::joint:
        return "AddJointPart";
    case MoPartType::bonepoint:
        return "AddBonePointPart";
    case MoPartType::camera:
        return "AddCameraPart";
    default:
        return "";
    }
}

} // namespace

std::map<std::string, bool> enablePartFunction(MoPart* part) {
    std::map<std::string, bool> result;
    // Filling in every name first keeps all keys present even when the function returns early or
    // no row matches.
    for (const char* name : kRuleColumns) result[name] = false;
    result["PastePart"] = false;

    const MoProject* project = gController.getProject();
    const MoAnime* anime = gController.getAnimation_();
    if (anime && anime->isSequenceAnime) return result;

    const auto& rules = gController.IsModeSetup() ? kSetupRules : kAnimationRules;
    const MoPartType group = ruleGroupOf(part->type);
    for (const RuleRow& row : rules) {
        if (row.type != group) continue;
        for (std::size_t i = 0; i < kRuleColumns.size(); ++i) result[kRuleColumns[i]] = row.flags[i];
        // Copied before the root exception below, so forcing "DuplicatePart" on for a root does
        // not change "PastePart".
        result["PastePart"] = result["DuplicatePart"];
        break;
    }
    if (part->type == MoPartType::instance) result["JumpToSourceAnime"] = true;
    // A root can never be deleted but may be duplicated, whatever its row says.
    if (part->isRoot()) {
        result["DeletePart"] = false;
        result["DuplicatePart"] = true;
    }
    // Without a project no feature counts as supported, so the bone, mesh and emitter commands are
    // all off.
    const auto supports = [project](const char* feature) { return project && project->supportsFeature(feature); };
    if (!supports("bone")) {
        for (const char* name : {"AddBonePart", "AddJointPart", "AddConstPart", "AddBonePointPart"})
            result[name] = false;
    }
    if (!supports("mesh")) result["AddMesh"] = false;
    if (!supports("effect")) result["AddEmitterPart"] = false;
    return result;
}

// Uses find on the finished map, so an unknown name gives false and is not inserted.
bool isEnablePartFunction(MoPart* part, std::string command) {
    if (!part) return false;
    const std::map<std::string, bool> map = enablePartFunction(part);
    const auto found = map.find(command);
    return found != map.end() && found->second;
}

// Dropping is judged as adding: a mesh onto a joint in animation mode asks for "AddMesh", which
// the joint row denies.
bool isEnablePartDropFunction(MoPart* part, MoPartType type) { return isEnablePartFunction(part, addCommandOf(type)); }
