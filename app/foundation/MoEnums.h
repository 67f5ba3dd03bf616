#pragma once
// Enumerations stored by XML name. Every one is signed 32-bit and uses -1
// for "not set"; a variable may hold any other value as well (read back from
// an old file, say), so they are enums with a fixed underlying int.

enum class MoClassId : int {
    invalid = -1,
    atom, object, node, part, fileObject, keyframe, attrKeyList, keyAndTimeList,
    curveParamList, partAnime, partAndAnime, animation, animePack, cell, cellMap,
    image, model, option, project, effect, sequence, sequencePack, boneWeightList,
    num
};

enum class MoFileFormat : int {
    invalid = -1,
    moop, mopj, moae, moab, moce, mocb, mow, moax, moa,
    cSource, moba, lua, js, json, cocos2dSpriteSheet, moee, moqe,
    num
};

enum class MoPartType : int {
    invalid = -1,
    null, normal, text, instance, armature, effect, mesh, movenode, constraint,
    mask, joint, bonepoint, transformConstraint, camera,
    num
};

enum class MoBoundsType : int {
    invalid = -1,
    none, quad, aabb, circle, circleSmin, circleSmax,
    num
};

enum class MoInheritType : int { invalid = -1, parent, self, num };

enum class MoTexFilterMode : int { invalid = -1, nearest, linear, num };

enum class MoTexWrapMode : int { invalid = -1, clamp, repeat, mirror, num };

enum class MoBlendType : int {
    invalid = -1,
    mix, mul, add, sub, mulalpha, screen, exclusion, invert,
    num
};

enum class MoColorBlendTarget : int { invalid = -1, whole, vertex, num };

enum class MoInterpolationType : int {
    invalid = -1,
    none, linear, hermite, bezier, acceleration, deceleration,
    num
};

enum class MoSequenceType : int { invalid = -1, last, keep, top, num };

enum class MoLanguage : int { invalid = -1, ja, en, zh, num };

enum class MoCoordUnit : int { invalid = -1, rate, pix, num };

enum class MoSortMode : int { invalid = -1, prio, z, num };

enum class MoMeshDivType : int { invalid = -1, unknown, polyline, boxdiv, num };

enum class IkRotationArrow : int { invalid = -1, arrowfree, clockwise, anticlockwise, num };

// Kinds of resource files a project refers to.
enum class MoResourceType : int {
    invalid = -1,
    option = 0,        // preference document and signal settings
    project = 1,
    animePack = 2,
    cellMap = 3,
    image = 4,         // background image
    effect = 7,
    sequencePack = 8,
};

// The base folders of a project's documents.
enum class MoBaseDirType : int { none = -1, animation, cellMap, image, effect, exportDir, num };
