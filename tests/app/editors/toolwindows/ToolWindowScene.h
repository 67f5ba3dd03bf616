#pragma once
// The tool windows over the hero project under the GUI shell (see
// HeroShellScene), "walk" ending at its last frame.

#include "tests/app/shell/HeroShellScene.h"

class ToolWindowScene : public HeroShellScene {
protected:
    void SetUp() override;

    // Tells the window the project, "walk", the part and the frame, as the
    // main window does, and shows it.
    template <typename Window>
    void showOn(Window& window, MoPart* part, int frame) {
        window.onChangeProject(project);
        window.onChangeAnimation(walk);
        window.onChangePart(part);
        window.onChangeTime(frame);
        window.Show();
    }
};
