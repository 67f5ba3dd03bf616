// Parts dropped on the canvas at the configured tree position, and bones
// drawn out in the bone-create mode.

#include "app/editing/MoController.h"
#include "app/editing/MoEditOperations.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCell.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/playback/MoPartState.h"
#include "app/project/MoProject.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/views/layout/LayoutCore.h"
#include "tests/app/views/layout/LayoutCanvasScene.h"

#include <cmath>

namespace {

using K = MoAttributeKind;
using T = MoPartType;

class LayoutAddPartTest : public LayoutCanvasScene {
protected:
    void SetUp() override {
        arm = addPart(u"arm", T::null);
        hand = addPart(u"hand", T::null, arm);
        shoulder = addPart(u"shoulder", T::joint);
        key(arm, K::POSX, 0, 50);
        key(arm, K::POSY, 0, 20);
        {
            MoUndoRecordingGuard recordingOff;
            run = pack->createAnime(u"run", true, false);
            auto* villain = new MoAnimePack();
            villain->name = u"villain";
            villain->path = u"villain.moae";
            project->addAnimePack(villain);
            jump = villain->createAnime(u"jump", true, false);
        }
        cell.name = u"sleeve";
        cell.size = MoIntPoint{16, 16};
        meshCell.name = u"cloth";
        meshCell.ismesh = true;
        open();
        viewSize(800, 600);
        evaluate();
        // The command of the GUI shell: a bone as the current part's first
        // child, as the part command makes it.
        shell.onCommand(u"AddBonePart", [] {
            gEditOperations->CreatePart(u"bone", T::armature, gController.getPart_(), MoTreeInsertPosition::FirstChild,
                                        nullptr, nullptr, nullptr);
        });
    }
    void current(MoPart* part) { gController.SetCurrentPart(part, MoAttributeKind::invalid, false); }
    void where(const char16_t* value) { options.setValue(u"layout.treePosWherePartsAdd", UnicodeString(value)); }
    std::vector<UnicodeString> children(const MoPart* parent) const {
        std::vector<UnicodeString> names;
        for (const MoTreeNode* node = parent->firstChild; node; node = node->next) names.push_back(node->name);
        return names;
    }

    MoPart* arm = nullptr;
    MoPart* hand = nullptr;
    MoPart* shoulder = nullptr;   // bones go below joints and bones
    MoAnime* run = nullptr;    // of the hero pack, whose walk is shown
    MoAnime* jump = nullptr;   // of another pack
    MoCell cell;
    MoCell meshCell;
};

TEST_F(LayoutAddPartTest, TheInsertPlanFollowsTheOption) {
    struct Case {
        const char* what;
        const char16_t* option;
        MoPart* current;
        MoPart* target;
        MoTreeInsertPosition position;
    } cases[] = {
        {"next to a part: before it", u"nextToCurrent", hand, hand, MoTreeInsertPosition::Before},
        {"next to the root: its last child", u"nextToCurrent", nullptr, nullptr, MoTreeInsertPosition::LastChild},
        {"an unknown value", u"somewhereElse", hand, hand, MoTreeInsertPosition::Before},
        {"top child", u"topChild", arm, arm, MoTreeInsertPosition::LastChild},
        {"bottom child", u"bottomChild", arm, arm, MoTreeInsertPosition::FirstChild},
        {"top sibling", u"topSibling", hand, arm, MoTreeInsertPosition::LastChild},
        {"top sibling of the root", u"topSibling", nullptr, nullptr, MoTreeInsertPosition::LastChild},
        {"bottom sibling", u"bottomSibling", hand, arm, MoTreeInsertPosition::FirstChild},
    };
    for (const Case& c : cases) {
        where(c.option);
        current(c.current);
        const MoPartInsertPlan plan = getPartInsertPlan();
        EXPECT_EQ(plan.target, c.target ? c.target : root) << c.what;
        EXPECT_EQ(plan.position, c.position) << c.what;
    }
    where(u"bottomSibling");
    current(root);
    EXPECT_EQ(getPartInsertPlan().target, nullptr);
    const int before = static_cast<int>(pack->model->getPartList().size());
    EXPECT_FALSE(core.dropAddPart(&cell, nullptr, MoVector2(400, 300), false)) << "no target: refused";
    EXPECT_FALSE(core.dropAddPart(&cell, nullptr, MoVector2(400, 300), true));
    EXPECT_EQ(static_cast<int>(pack->model->getPartList().size()), before);
}

TEST_F(LayoutAddPartTest, DroppedCellsAndAnimationsBecomeParts) {
    where(u"topChild");
    current(arm);
    // The drop point becomes the position in the parent (arm at 50, 20).
    ASSERT_TRUE(core.dropAddPart(&cell, nullptr, MoVector2(400 + 60, 300 - 25), true));
    EXPECT_EQ(children(arm), (std::vector<UnicodeString>{u"hand", u"sleeve"}));
    MoPart* sleeve = gController.getPart_();
    ASSERT_EQ(sleeve->name, u"sleeve");
    EXPECT_EQ(sleeve->type, T::normal);
    EXPECT_FLOAT_EQ(keyValue(sleeve, K::POSX, 0), 10);
    EXPECT_FLOAT_EQ(keyValue(sleeve, K::POSY, 0), 5);

    current(arm);
    ASSERT_TRUE(core.dropAddPart(nullptr, jump, MoVector2(400, 300), true));
    // A part made without a cell always takes a number (the part creation's
    // naming rule).
    MoPart* instance = gController.getPart_();
    EXPECT_EQ(instance->name, u"villain_jump_1");
    EXPECT_EQ(instance->type, T::instance);
    EXPECT_EQ(instance->getRefAnime_(), jump);
    EXPECT_EQ(children(arm).back(), u"villain_jump_1") << "at the end of the child list";
    // An animation of the shown pack would make it show itself.
    current(arm);
    const std::size_t parts = children(arm).size();
    EXPECT_FALSE(core.dropAddPart(nullptr, run, MoVector2(400, 300), false));
    EXPECT_FALSE(core.dropAddPart(nullptr, run, MoVector2(400, 300), true));
    EXPECT_EQ(children(arm).size(), parts);

    // A mesh cell asks for the mesh command.
    current(arm);
    EXPECT_TRUE(core.dropAddPart(&meshCell, nullptr, MoVector2(400, 300), false));
    project->settings_.availableFeatures.erase(u"mesh");
    const std::size_t count = children(arm).size();
    EXPECT_FALSE(core.dropAddPart(&meshCell, nullptr, MoVector2(400, 300), false));
    EXPECT_FALSE(core.dropAddPart(&meshCell, nullptr, MoVector2(400, 300), true));
    EXPECT_EQ(children(arm).size(), count);
    EXPECT_TRUE(core.dropAddPart(&cell, nullptr, MoVector2(400, 300), false)) << "an image part still may";
    project->settings_.availableFeatures.insert(u"mesh");
    ASSERT_TRUE(core.dropAddPart(&meshCell, nullptr, MoVector2(400, 300), true));
    EXPECT_EQ(gController.getPart_()->type, T::mesh);
    EXPECT_EQ(gController.getPart_()->name, u"cloth");
    EXPECT_FALSE(core.dropAddPart(nullptr, nullptr, MoVector2(400, 300), false)) << "neither cell nor animation";
}

// A drop is asked of the part the new one goes below, as the part commands
// ask it: beside a part below a joint, the joint's rule (no part added below
// a joint outside setup mode); beside a joint below the root, the root's.
TEST_F(LayoutAddPartTest, ADropIsAskedOfThePartItGoesBelow) {
    MoPart* strap = addPart(u"strap", T::normal, shoulder);
    struct Case {
        const char* what;
        const char16_t* option;
        MoPart* current;
        bool setup;
        MoPart* parent;   // null: refused
    } cases[] = {
        {"beside a part below a joint, in setup", u"nextToCurrent", strap, true, shoulder},
        {"beside a part below a joint, animating", u"nextToCurrent", strap, false, nullptr},
        {"beside a joint below the root, animating", u"nextToCurrent", shoulder, false, root},
        {"below a joint, animating", u"topChild", shoulder, false, nullptr},
    };
    for (const Case& c : cases) {
        gController.ChangeSetupMode(c.setup);
        where(c.option);
        current(c.current);
        EXPECT_EQ(core.dropAddPart(&cell, nullptr, MoVector2(400, 300), false), c.parent != nullptr) << c.what;
        const std::size_t parts = pack->model->getPartList().size();
        EXPECT_EQ(core.dropAddPart(&cell, nullptr, MoVector2(400, 300), true), c.parent != nullptr) << c.what;
        ASSERT_EQ(pack->model->getPartList().size(), parts + (c.parent ? 1 : 0)) << c.what;
        if (c.parent) {
            EXPECT_EQ(gController.getPart_()->parentPart(), c.parent) << c.what;
        }
    }
}

// Drawn below a part that has children already (the root holds arm and
// shoulder): the new bone is the child the command added.
TEST_F(LayoutAddPartTest, BonesPointAtThePointer) {
    gController.ChangeSetupMode(true);
    evaluate();
    current(root);
    MoPart* bone = core.addBone(LayoutCore::currentDecoder(), state(root), MoVector2(10, 10));
    ASSERT_NE(bone, nullptr);
    EXPECT_EQ(bone->type, T::armature);
    EXPECT_EQ(bone->parentPart(), root);
    EXPECT_NEAR(bone->boneRotation, 45, 1e-4);
    EXPECT_NEAR(bone->bonePosition.x, 10, 1e-4);
    EXPECT_EQ(bone->boneLength, 0);

    // Without a new child the command made nothing.
    shell.onCommand(u"AddBonePart", [] {});
    EXPECT_EQ(core.addBone(LayoutCore::currentDecoder(), state(root), MoVector2(10, 10)), nullptr);
}

TEST_F(LayoutAddPartTest, APressOnEmptySpaceDrawsABoneAsOneUndoStep) {
    gController.ChangeSetupMode(true);
    options.layoutViewSettings.boneCreateMode = true;
    evaluate();
    select({shoulder}, shoulder);
    const int before = undoSteps();
    press(100, 100);
    ASSERT_EQ(core.mouseOperation, OP_BONE_TIP);
    MoPart* bone = core.currentPart;
    ASSERT_EQ(bone->parentPart(), shoulder);
    moveTo(106, 106);
    moveTo(130, 140);
    release(130, 140);
    EXPECT_NEAR(bone->boneLength, 50, 0.1f);
    EXPECT_NEAR(bone->boneRotation, std::atan2(40.0f, 30.0f) * 57.29578f, 0.1f);
    EXPECT_NEAR(bone->bonePosition.x, 100, 1e-3) << "the press point in the joint's frame";
    EXPECT_NEAR(bone->bonePosition.y, 100, 1e-3);
    EXPECT_EQ(undoSteps(), before + 1);
    ASSERT_TRUE(gUndoBuffer->undo());
    EXPECT_EQ(shoulder->firstChild, nullptr);
}

// A bone the command refuses leaves no undo group open, on a press on empty
// space (which goes on as a selection) or a drag from a joint: the next edits
// are steps of their own, each shown as it is made.
TEST_F(LayoutAddPartTest, ARefusedBoneLeavesNoUndoGroupOpen) {
    gController.ChangeSetupMode(true);
    options.layoutViewSettings.boneCreateMode = true;
    evaluate();
    shell.onCommand(u"AddBonePart", [] {});
    struct Case {
        const char* what;
        std::function<void()> gesture;
    } cases[] = {
        {"a press on empty space", [&] {
             press(100, 100);
             EXPECT_FALSE(MoUndoBuffer::isGrouping()) << "already at the press";
             release(100, 100);
         }},
        {"a drag from the joint", [&] { drag(0, 0, 40, 40); }},
    };
    for (const Case& c : cases) {
        select({shoulder}, shoulder);
        c.gesture();
        EXPECT_EQ(shoulder->firstChild, nullptr) << c.what;
        EXPECT_FALSE(MoUndoBuffer::isGrouping()) << c.what;
        const int before = undoSteps();
        for (int i = 0; i < 2; ++i)
            gEditOperations->CreatePart(u"joint", T::joint, root, MoTreeInsertPosition::LastChild, nullptr, nullptr,
                                        nullptr);
        EXPECT_EQ(undoSteps(), before + 2) << c.what;
    }
}

} // namespace
