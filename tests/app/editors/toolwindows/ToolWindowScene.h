#pragma once
// The tool windows over the hero project under the GUI shell (see
// HeroShellScene), "walk" ending at its last frame.

#include "app/foundation/MoAttributeKind.h"
#include "tests/app/shell/HeroShellScene.h"

#include <optional>

class MoPart;

class ToolWindowScene : public HeroShellScene {
protected:
    void SetUp() override;

    // The key's value exactly at the frame, none without a key.
    template <typename T>
    std::optional<T> keyAt(MoPart* part, MoAttributeKind kind, int frame) const {
        const MoPartAnime* partAnime = walk->anime(part);
        const MoKeyframe* k = partAnime ? partAnime->keyframe(kind, frame) : nullptr;
        if (!k || !k->value) return std::nullopt;
        return k->value->get<T>();
    }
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
