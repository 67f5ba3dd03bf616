/*
 * Runs the hero shell's set-up and, unless that failed fatally, ends "walk" at frame 19.
 */
#include "tests/app/editors/toolwindows/ToolWindowScene.h"

#include "app/project/MoProject.h"

void ToolWindowScene::SetUp() {
    HeroShellScene::SetUp();
    if (HasFatalFailure()) return;
    walk->settings.endFrame = 19;
}
