/*
 * Shortens the animation from the shell scene's set-up to frames 0 to 19, hands one selection to
 * both the project and the timeline fake, and writes form pictures below the artifact directory.
 */
#include "tests/app/editors/curve/toolwindows/ToolWindowScene.h"

#include "app/project/MoProject.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UiTest.h"

#include <filesystem>

void ToolWindowScene::SetUp() {
    HeroShellScene::SetUp();
    // walk is dereferenced next, so a failed base set-up has to stop here.
    if (HasFatalFailure()) return;
    walk->settings.endFrame = 19;
}

void ToolWindowScene::select(std::vector<MoPart*> parts, MoPart* current, int frame) {
    project->currentPart_ = current;
    timeline.rows = std::move(parts);
    timeline.active = current;
    timeline.frame = frame;
}

void ToolWindowScene::grab(TCommonCustomForm* form, const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(MO_ARTIFACT_DIR) / "forms";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(MoUiTest::GrabToPng(form, UnicodeString((dir / (name + ".png")).string().c_str())));
}
