// The panel grabbed headless for review: a normal part with values, key
// marks and interpolation pictures; a bone in setup mode.

#include "tests/app/views/attribute/AttributeScene.h"

#include "app/model/MoCellRef.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPart.h"
#include "app/project/MoProject.h"
#include "platform/ui/UiTest.h"

#include <filesystem>

namespace {

using AttributeForms = AttributeScene;

std::string artifact(const char* name) {
    const std::filesystem::path folder = std::filesystem::path(MO_ARTIFACT_DIR) / "forms";
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

TEST_F(AttributeForms, NormalPart) {
    MoPart* body = addPart(u"body", MoPartType::normal);
    key(body, MoAttributeKind::POSX, 0, 12.5f);
    key(body, MoAttributeKind::POSX, 10, 40.0f);
    key(body, MoAttributeKind::POSY, 0, -8.0f);
    key(body, MoAttributeKind::ROTZ, 0, 30.0f);
    key(body, MoAttributeKind::SCLX, 0, 1.5f);
    key(body, MoAttributeKind::ALPH, 0, 0.75f);
    key(body, MoAttributeKind::PRIO, 0, 3);
    key(body, MoAttributeKind::HIDE, 0, false);
    show(body, 0);
    MoUiTest::ProcessEvents();
    EXPECT_TRUE(MoUiTest::GrabToPng(panel.get(), UnicodeString(artifact("AttributeFloating.png"))));
}

TEST_F(AttributeForms, BoneInSetupMode) {
    MoPart* bone = addPart(u"upper_arm", MoPartType::armature);
    bone->boneLength = 80;
    bone->bonePosition = MoVector2(12, -4);
    bone->boneRotation = 45;
    project->setupMode_ = true;
    show(bone, 0);
    MoUiTest::ProcessEvents();
    EXPECT_TRUE(MoUiTest::GrabToPng(panel.get(), UnicodeString(artifact("AttributeFloating-bone.png"))));
    project->setupMode_ = false;
}

}  // namespace
