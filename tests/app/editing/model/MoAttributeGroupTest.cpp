/*
 * Checks which attribute kinds are grouped together, which kinds a part type may carry, and which
 * part types the normal-parts lock covers. The results depend on process-wide state as well as
 * arguments: the group table, gController.project and gOptions. Tests therefore point those
 * globals at local objects and set them back to null before the objects die.
 */
#include "app/editing/MoController.h"
#include "app/model/MoAttributeGroup.h"
#include "app/project/MoProject.h"
#include "app/settings/MoOptions.h"

#include "tests/app/model/MoModelTestUtil.h"

#include <deque>
#include <vector>

using K = MoAttributeKind;
using P = MoPartType;

namespace {

// Both ends are included, and the walk follows the numeric order of the enumerators, so inserting
// or reordering kinds changes the expected lists below.
std::vector<K> kindsFrom(K first, K last) {
    std::vector<K> out;
    for (int k = static_cast<int>(first); k <= static_cast<int>(last); ++k) out.push_back(static_cast<K>(k));
    return out;
}

std::vector<K> available(P type, bool strict) {
    // The ORFY seed shows that the call replaces the vector's contents: an appended result would
    // still start with ORFY.
    std::vector<K> out{K::ORFY};
    MoGetAvailableAttrsForPartType(type, strict, &out);
    return out;
}

// Makes a project current with the setup mode given.
struct CurrentProject {
    explicit CurrentProject(bool setupMode) {
        project.setupMode_ = setupMode;
        gController.project = &project;
    }
    // Runs before the project member is destroyed, so the global does not outlive its target. It
    // sets null rather than the previous project, so these objects must not be nested.
    ~CurrentProject() { gController.project = nullptr; }
    MoProject project;
};

} // namespace

TEST(MoAttributeGroupTest, GroupsAreBuiltOnceOnFirstUse) {
    // Lookup alone does not build the table; getAttributeGroups does. This expectation needs a
    // process in which nothing has built it yet.
    EXPECT_EQ(findAttributeGroup(K::POSY), nullptr);
    EXPECT_EQ(getAttributeGroups().size(), 20u);
    EXPECT_EQ(getAttributeGroups().size(), 20u);
    const MoAttributeGroup* position = findAttributeGroup(K::POSY);
    ASSERT_TRUE(position);
    EXPECT_EQ(position->name, UnicodeString(u"Postion"));
    EXPECT_EQ(position->kinds, (std::vector<K>{K::POSX, K::POSY, K::POSZ}));
    EXPECT_EQ(findAttributeGroup(K::DEFM)->name, UnicodeString(u"Deform"));
    for (K ungrouped : {K::CELL, K::SIGN, K::HIDE, K::USER, K::IMGX, K::ORFY})
        EXPECT_EQ(findAttributeGroup(ungrouped), nullptr) << static_cast<int>(ungrouped);
}

TEST(MoAttributeGroupTest, KindsEachPartTypeMayCarry) {
    std::vector<K> normal = kindsFrom(K::CELL, K::ALPH);
    for (K k : kindsFrom(K::LALP, K::SHDR)) normal.push_back(k);
    for (K k : kindsFrom(K::VERT, K::UVSY)) normal.push_back(k);
    for (K k : {K::BNDR, K::USER, K::SIGN}) normal.push_back(k);
    EXPECT_EQ(available(P::normal, false), normal);

    // Strict mode removes fifteen kinds and keeps the rest in the same order, which the vector
    // comparison also checks.
    std::vector<K> strictNormal;
    for (K k : normal)
        if (k != K::POSZ && k != K::ROTX && k != K::ROTY && k != K::LSCX && k != K::LSCY && k != K::LALP &&
            k != K::PCOL && k != K::SHDR && k != K::ANCX && k != K::ANCY && k != K::UVRZ && k != K::UVSX &&
            k != K::UVSY && k != K::BNDR && k != K::SIGN)
            strictNormal.push_back(k);
    EXPECT_EQ(available(P::normal, true), strictNormal);

    const auto has = [](const std::vector<K>& kinds, K k) { return std::find(kinds.begin(), kinds.end(), k) != kinds.end(); };
    for (bool setupMode : {false, true}) {
        CurrentProject current(setupMode);
        const std::vector<K> mesh = available(P::mesh, false);
        EXPECT_EQ(has(mesh, K::CELL), setupMode);
        for (K never : {K::MASK, K::IPRM, K::EFCT, K::LSCX, K::VERT, K::PVTY}) EXPECT_FALSE(has(mesh, never));
        for (K k : {K::POSX, K::DEFM, K::PCOL, K::ALPH, K::SIZX}) EXPECT_TRUE(has(mesh, k));
        const std::vector<K> armature = available(P::armature, false);
        EXPECT_EQ(has(armature, K::ROTZ), !setupMode);
        EXPECT_TRUE(has(armature, K::HIDE));
        EXPECT_FALSE(has(armature, K::ROTX));
    }
    // The loop's last project is gone here, so these calls run with gController.project null.
    EXPECT_TRUE(has(available(P::mask, false), K::MASK));
    EXPECT_TRUE(has(available(P::instance, false), K::IPRM));
    EXPECT_FALSE(has(available(P::camera, false), K::CELL));
}

TEST(MoAttributeGroupTest, DefaultKindsLeftForAPartType) {
    MoProject project;
    project.settings_.defaultSetAttributes.clear();
    std::deque<K> out{K::HIDE};
    MoOmitUnavailableAttrs(&project, P::normal, &out);
    EXPECT_EQ(out, std::deque<K>{K::HIDE});

    // The result keeps the order of this list, not that of supportedAttributes. MASK goes because
    // a normal part cannot carry it, POSZ because of strict mode, and SIGN because it is not
    // supported, leaving SCLX and POSX.
    project.settings_.defaultSetAttributes = {K::SCLX, K::MASK, K::POSZ, K::POSX, K::SIGN};
    project.supportedAttributes.fill(K::invalid);
    project.supportedAttributes[0] = K::POSX;
    project.supportedAttributes[1] = K::SCLX;
    project.supportedAttributes[2] = K::POSZ;
    project.supportedAttributes[3] = K::MASK;
    project.settings_.strictVer4 = true;
    out.clear();
    MoOmitUnavailableAttrs(&project, P::normal, &out);
    EXPECT_EQ(out, (std::deque<K>{K::SCLX, K::POSX}));
}

TEST(MoAttributeGroupTest, NormalPartsLock) {
    EXPECT_FALSE(MoIsNormalPartsLockType(P::null));
    MoOptions options;
    gOptions = &options;
    // Without options the lock counts as off, and it is also off in default options.
    EXPECT_FALSE(MoIsNormalPartsLockType(P::null));
    options.layoutViewSettings.normalPartsLock = true;
    EXPECT_TRUE(MoIsNormalPartsLockType(P::null));
    EXPECT_TRUE(MoIsNormalPartsLockType(P::mesh));
    for (P free : {P::armature, P::constraint, P::bonepoint, P::transformConstraint})
        EXPECT_FALSE(MoIsNormalPartsLockType(free));
    gOptions = nullptr;
}
