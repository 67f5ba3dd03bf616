#include "app/model/MoCanSetAttribute.h"
#include "app/editing/MoController.h"
#include "app/project/MoProject.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// One row per attribute kind 0..40, one column per part type 0..13:
// 'x' always, 's' in setup mode only, 'a' outside setup mode only, '.' never.
//   columns: null normal text instance armature effect mesh movenode
//            constraint mask joint bonepoint transformConstraint camera
const std::array<const char*, 41> kTable = {
    ".x....s..x....",   // CELL
    "xxxxaxxxxxxxxx",   // POSX
    "xxxxaxxxxxxxxx",   // POSY
    "xxxxaxxxxxxxxx",   // POSZ
    "xx.x.xx..xx..x",   // ROTX
    "xx.x.xx..xx..x",   // ROTY
    "xxxxaxxxxxxxxx",   // ROTZ
    "xxxxaxxxxxxxxx",   // SCLX
    "xxxxaxxxxxxxxx",   // SCLY
    "xx.x.x...xx..x",   // LSCX
    "xx.x.x...xx..x",   // LSCY
    "xxxxxxxxxxxxxx",   // ALPH
    "xx.x.xx.......",   // LALP
    "xxxxxxxxxxxxxx",   // PRIO
    ".x....x..x....",   // IFLH
    ".x....x..x....",   // IFLV
    "xx.x.xx.......",   // FLPH
    "xx.x.xx.......",   // FLPV
    "xxxxxxxxxxxxxx",   // HIDE
    ".x....x.......",   // PCOL
    ".x....x.......",   // VCOL
    ".x....x.......",   // SHDR
    ".x.......x....",   // VERT
    ".x.......x....",   // PVTX
    ".x.......x....",   // PVTY
    "xx.x.xx.......",   // ANCX
    "xx.x.xx.......",   // ANCY
    ".x....x..x....",   // SIZX
    ".x....x..x....",   // SIZY
    ".x....x..x....",   // UVTX
    ".x....x..x....",   // UVTY
    ".x....x..x....",   // UVRZ
    ".x....x..x....",   // UVSX
    ".x....x..x....",   // UVSY
    "xxxxxxxxxxxxxx",   // BNDR
    ".........x....",   // MASK
    "xxxxxxxxxxxxxx",   // USER
    "xxxxxxxxxxxxxx",   // SIGN
    "...x..........",   // IPRM
    ".....x........",   // EFCT
    "......x.......",   // DEFM
};

TEST(MoCanSetAttributeTest, EveryKindAndPartTypeInAndOutsideSetupMode) {
    gController.project = new MoProject();
    for (bool setup : {true, false}) {
        gController.project->setupMode_ = setup;
        for (int kind = 0; kind < 41; ++kind) {
            for (int type = 0; type < 14; ++type) {
                const char cell = kTable[kind][type];
                const bool expected = cell == 'x' || (cell == 's' && setup) || (cell == 'a' && !setup);
                EXPECT_EQ(MoCanSetAttribute(static_cast<MoPartType>(type), static_cast<MoAttributeKind>(kind)), expected)
                    << "kind " << kind << " type " << type << (setup ? " setup" : " animation");
            }
        }
    }
    delete gController.project;
    gController.project = nullptr;
}

TEST(MoCanSetAttributeTest, KindsAndTypesOutsideTheTableAreRefused) {
    EXPECT_FALSE(MoCanSetAttribute(MoPartType::normal, MoAttributeKind::invalid));
    EXPECT_FALSE(MoCanSetAttribute(MoPartType::normal, static_cast<MoAttributeKind>(41)));
    EXPECT_FALSE(MoCanSetAttribute(MoPartType::invalid, MoAttributeKind::ALPH));
    EXPECT_FALSE(MoCanSetAttribute(MoPartType::num, MoAttributeKind::ALPH));
}

} // namespace
