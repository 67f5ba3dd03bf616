/*
 * Checks which part commands and which drops are allowed, by comparing strings of 0 and 1 built
 * from the rule functions with tables written out by hand. The fixture puts its own model,
 * animation and project behind the global gController, since the rule functions are handed just a
 * part and a name or type. Each case then changes the child's type, the setup flag, the feature
 * set or the sequence flag and asks again. A deliberate rule change therefore needs the matching
 * digit changed here too.
 */
#include "app/editing/MoPartCommandRules.h"

#include "app/editing/MoController.h"
#include "app/model/MoAnime.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/project/MoProject.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// The fourteen part commands in the column order of the tables below.
const std::array<const char*, 14> kCommands = {
    "AddPart",   "AddMesh",      "AddMask",   "AddInstancePart", "AddEmitterPart",   "AddJointPart",
    "AddBonePart", "AddCameraPart", "DeletePart", "DuplicatePart", "PastePart", "AddConstPart",
    "AddBonePointPart", "JumpToSourceAnime",
};

// One row per part type 0..13 (null normal text instance armature effect
// mesh movenode constraint mask joint bonepoint transformConstraint camera).
const std::array<const char*, 14> kSetupRules = {
    "11111101111000", "11111101111000", "00000000000000", "11111101111001", "11111111111110",
    "11111101111000", "11111101111000", "00000000000000", "00000000111000", "11111101111000",
    "11111111111000", "00000000111000", "00000000000000", "11111101111000",
};
// Differs from the setup table in two ways: AddJointPart, the sixth column, is 0 in every row, and
// armature, joint and bonepoint keep just DeletePart, DuplicatePart and PastePart. Row 4 shows it,
// going from 11111111111110 to 00000000111000.
const std::array<const char*, 14> kAnimationRules = {
    "11111001111000", "11111001111000", "00000000000000", "11111001111001", "00000000111000",
    "11111001111000", "11111001111000", "00000000000000", "00000000111000", "11111001111000",
    "00000000111000", "00000000111000", "00000000000000", "11111001111000",
};

// Drop rules: one row per type to add 0..13, one column per target type 0..13.
const std::array<const char*, 14> kSetupDrops = {
    "11011110011001", "11011110011001", "00000000000000", "11011110011001", "00001000001000",
    "11011110011001", "11011110011001", "00000000000000", "00001000000000", "11011110011001",
    "11011110011001", "00001000000000", "00000000000000", "11011110011001",
};
// Columns 4 and 10, armature and joint, are 0 throughout, so nothing can be dropped on a skeleton
// outside setup mode. Adding a null part, row 0, goes from 11011110011001 to 11010110010001.
const std::array<const char*, 14> kAnimationDrops = {
    "11010110010001", "11010110010001", "00000000000000", "11010110010001", "00000000000000",
    "11010110010001", "11010110010001", "00000000000000", "00000000000000", "11010110010001",
    "00000000000000", "00000000000000", "00000000000000", "11010110010001",
};

// Turns the command map into one table row. A name missing from the map prints 0 just like a
// disabled one, so the size check is what exposes a missing or extra command.
std::string flagsOf(MoPart* part) {
    const auto map = enablePartFunction(part);
    EXPECT_EQ(map.size(), kCommands.size());
    std::string out;
    for (const char* name : kCommands) out += map.count(name) && map.at(name) ? '1' : '0';
    return out;
}

// A model with a root and one child part whose type each case sets.
class MoPartCommandRulesTest : public ::testing::Test {
protected:
    MoPartCommandRulesTest() {
        child = new MoPart();
        child->name = u"child";
        // The null parent hangs the child under the model's root, which stays at the front of the
        // part list. The fixture keeps the pointer to change the type later and does not delete
        // the part itself.
        model.addPart(nullptr, child, 3);
        anime.model = &model;
        project.currentAnime_ = &anime;
        gController.project = &project;
    }
    // The destructor body runs before the members are destroyed, so the global controller lets go
    // of the project while it still exists.
    ~MoPartCommandRulesTest() override { gController.project = nullptr; }

    void setMode(bool setup) { project.setupMode_ = setup; }

    MoModel model;
    MoAnime anime;
    MoProject project;
    MoPart* child = nullptr;
};

TEST_F(MoPartCommandRulesTest, CommandsPerPartTypeInBothModes) {
    for (bool setup : {true, false}) {
        setMode(setup);
        const auto& table = setup ? kSetupRules : kAnimationRules;
        for (int t = 0; t < 14; ++t) {
            child->type = static_cast<MoPartType>(t);
            EXPECT_EQ(flagsOf(child), table[t]) << (setup ? "setup" : "animation") << " type " << t;
        }
    }
}

// The root's rows match the child rows with DeletePart off. Text is the exception: a text child
// allows nothing, while a text root still allows DuplicatePart, the tenth column.
TEST_F(MoPartCommandRulesTest, RootKeepsItselfButMayBeDuplicated) {
    MoPart* root = model.getPartList().front();
    ASSERT_TRUE(root->isRoot());
    setMode(true);
    const std::pair<MoPartType, const char*> cases[] = {
        {MoPartType::null, "11111101011000"},
        {MoPartType::normal, "11111101011000"},
        {MoPartType::text, "00000000010000"},
    };
    for (const auto& [type, expected] : cases) {
        root->type = type;
        EXPECT_EQ(flagsOf(root), expected) << "type " << static_cast<int>(type);
    }
    EXPECT_FALSE(isEnablePartFunction(root, "DeletePart"));
    EXPECT_TRUE(isEnablePartFunction(root, "DuplicatePart"));
}

// An armature in setup mode allows every command but JumpToSourceAnime, which makes each loss
// visible. Without "bone" the joint, bone, constraint and bone point columns fall to 0, without
// "mesh" just AddMesh does, and without "effect" just AddEmitterPart.
TEST_F(MoPartCommandRulesTest, MissingPlayerFeaturesSwitchTheirCommandsOff) {
    setMode(true);
    child->type = MoPartType::armature;
    auto& features = project.settings_.availableFeatures;
    features = {u"effect", u"mask", u"mesh"};
    EXPECT_EQ(flagsOf(child), "11111001111000");
    features = {u"bone", u"effect", u"mask"};
    EXPECT_EQ(flagsOf(child), "10111111111110");
    features = {u"bone", u"mask", u"mesh"};
    EXPECT_EQ(flagsOf(child), "11110111111110");
}

TEST_F(MoPartCommandRulesTest, SequencePlayAnimationAllowsNothing) {
    anime.isSequenceAnime = true;
    for (bool setup : {true, false}) {
        setMode(setup);
        for (MoPart* part : {model.getPartList().front(), child}) {
            // An instance allows eleven commands in setup mode, JumpToSourceAnime among them, so a
            // row of zeros can come from the sequence flag alone.
            child->type = MoPartType::instance;
            EXPECT_EQ(flagsOf(part), "00000000000000");
            EXPECT_FALSE(isEnablePartDropFunction(part, MoPartType::normal));
        }
    }
}

TEST_F(MoPartCommandRulesTest, QueriesRefuseNullPartsAndUnknownNames) {
    gController.project = nullptr;   // a null part never reaches the project
    EXPECT_FALSE(isEnablePartFunction(nullptr, "AddPart"));
    EXPECT_FALSE(isEnablePartDropFunction(nullptr, MoPartType::normal));
    // The project has to be back before a real part is asked about, and the AddPart check shows
    // that the refusals after it come from the name or type.
    gController.project = &project;
    child->type = MoPartType::normal;
    EXPECT_TRUE(isEnablePartFunction(child, "AddPart"));
    EXPECT_FALSE(isEnablePartFunction(child, "Copy"));
    EXPECT_FALSE(isEnablePartFunction(child, ""));
    EXPECT_FALSE(isEnablePartDropFunction(child, MoPartType::invalid));
    EXPECT_FALSE(isEnablePartDropFunction(child, static_cast<MoPartType>(99)));
}

TEST_F(MoPartCommandRulesTest, DropRulesPerTargetTypeAndTypeToAdd) {
    for (bool setup : {true, false}) {
        setMode(setup);
        const auto& table = setup ? kSetupDrops : kAnimationDrops;
        for (int add = 0; add < 14; ++add) {
            std::string row;
            for (int target = 0; target < 14; ++target) {
                // The target varies inside the row and the type to add picks the row, the reverse
                // of reading the table by target.
                child->type = static_cast<MoPartType>(target);
                row += isEnablePartDropFunction(child, static_cast<MoPartType>(add)) ? '1' : '0';
            }
            EXPECT_EQ(row, table[add]) << (setup ? "setup" : "animation") << " adding type " << add;
        }
    }
}

TEST_F(MoPartCommandRulesTest, AddingAJointNeedsSetupModeAndTheBoneFeature) {
    child->type = MoPartType::normal;
    setMode(true);
    EXPECT_TRUE(isEnablePartDropFunction(child, MoPartType::joint));
    project.settings_.availableFeatures.erase(u"bone");
    EXPECT_FALSE(isEnablePartDropFunction(child, MoPartType::joint));
    // Puts the feature back so that the last refusal can come from animation mode alone.
    project.settings_.availableFeatures.insert(u"bone");
    setMode(false);
    EXPECT_FALSE(isEnablePartDropFunction(child, MoPartType::joint));
}

} // namespace
