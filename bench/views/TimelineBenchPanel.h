/*
 * Builds an animation of 200 keyed parts and a timeline panel showing it on the first call of
 * timelineEnvironment, and hands later callers the same object. The constructor's order matters:
 * the application and global options come first, then the GUI shell on its main form, the project
 * with its parts and tracks, and last the panel, rebuilt from the finished animation. What one
 * benchmark changes in the panel or model is still there for the next.
 */
#pragma once
// The timeline panel of the timeline benchmarks, made once per process:
// 1057 x 808 on 200 parts of 1000 frames (20 parts unfolded, three tracks
// each, keys every 10 frames), with the GUI shell for its colours.

#include "app/editing/MoController.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/settings/MoOptions.h"
#include "app/shell/GxGuiShell.h"
#include "app/undo/MoUndoRecording.h"
#include "app/views/timeline/TFrameControlFloating.h"
#include "platform/ui/Menus.h"

#include <cstdlib>
#include <string>

namespace mo_bench {

constexpr int kParts = 200;
constexpr int kFrames = 1000;
constexpr int kUnfolded = 20;

// Keys one track from frame 0 to below kFrames, so step must be above zero: a step of 10 gives 100
// keys, one of 16 gives 63.
inline void addKeys(MoPartAnime* partAnime, MoAttributeKind kind, int step) {
    auto* track = new MoAttribute(kind, partAnime);
    partAnime->attrKeyListDic_[kind] = track;
    for (int frame = 0; frame < kFrames; frame += step) {
        auto* key = new MoKeyframe();
        key->time = frame;
        key->ipType = MoInterpolationType::linear;
        key->value = MoKeyValue::create(kind);
        // With the step of 50 used for HIDE the value flips at each key: false at 0, true at 50,
        // false at 100.
        if (kind == MoAttributeKind::HIDE) key->value->set(frame % 100 == 50);
        track->addKeyframe(key);
    }
}

struct TimelineBench {
    MoOptions options;
    TForm* mainForm = nullptr;
    MoProject* project = nullptr;
    MoAnime* anime = nullptr;
    TFrameControlFloating* panel = nullptr;

    TimelineBench() {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        if (!Application->Initialized()) Application->Initialize();
        gOptions = &options;
        mainForm = new TForm(nullptr);
        GxGuiShell::InitParam param;
        param.mainForm = mainForm;
        param.mainMenu = new TMainMenu(mainForm);
        param.mainMenu->SetParent(mainForm);
        if (!GxGuiShell::Init(param)) std::abort();

        MoUndoRecordingGuard recordingOff;
        project = new MoProject();
        auto* pack = new MoAnimePack();
        pack->name = u"bench";
        project->addAnimePack(pack);
        anime = pack->createAnime(u"long", true, false);
        anime->settings.frameCount = kFrames;
        anime->settings.endFrame = kFrames - 1;
        // Ten groups of twenty parts: a group part and a chain below it.
        MoPart* parent = pack->model->getRootPart();
        for (int i = 0; i < kParts; ++i) {
            auto* part = new MoPart();
            part->name = UnicodeString("part" + std::to_string(i));
            part->type = MoPartType::normal;
            // 200 / 20 makes every tenth part unfolded; kUnfolded must not exceed kParts, or the
            // divisor becomes zero.
            part->expandAttribute = i % (kParts / kUnfolded) == 0;
            // Each part hangs below the one before it, giving chains 20 deep; parts 20, 40 and so
            // on start again at the root.
            if (i % 20 == 0) parent = pack->model->getRootPart();
            pack->model->addPart(parent, part, MoTreeInsertPosition::LastChild);
            parent = part;
            MoPartAnime* partAnime = anime->getOrCreatePartAnime(part, -1);
            addKeys(partAnime, MoAttributeKind::POSX, 10);
            // The spacing runs from 10 to 16 frames, so ROTZ keys of neighbouring parts mostly
            // fall on different frames.
            addKeys(partAnime, MoAttributeKind::ROTZ, 10 + i % 7);
            addKeys(partAnime, MoAttributeKind::HIDE, 50);
        }
        gController.project = project;
        project->setCurrentAnime(anime);
        panel = TFrameControlFloating::CreateInstance(nullptr);
        panel->SetBounds(0, 0, 1057, 808);
        panel->Rebuild(anime);
    }
};

inline TimelineBench& timelineEnvironment() {
    static TimelineBench e;
    return e;
}

}  // namespace mo_bench
