// Canvas edits over 100 selected parts: one pointer move of a move drag and
// of a rotate drag (the working values and their preview on every part
// state), and the commit of a move as one undo step; beside the floor of
// writing the same key values straight into the parts' tracks.

#include "app/editing/MoController.h"
#include "app/editing/MoEditOperations.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/project/MoProject.h"
#include "app/settings/MoOptions.h"
#include "app/startup/MoServices.h"
#include "app/views/layout/MoLayoutCore.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

using K = MoAttributeKind;

// Every process-wide service, as the program has them.
const MoServices services{MoEditorServiceOptions()};

constexpr int kParts = 100;

void key(MoAnime* anime, MoPart* part, K kind, float value) {
    MoPartAnime* partAnime = anime->getOrCreatePartAnime(part, -1);
    MoAttribute*& track = partAnime->attrKeyListDic_[kind];
    if (!track) track = new MoAttribute(kind, partAnime);
    auto* k = new MoKeyframe();
    k->time = 0;
    k->value = MoKeyValue::create(kind);
    k->value->set<float>(value);
    track->addKeyframe(k);
}

// 100 parts of 20 x 20 in rows, all selected, the first current; the
// canvas of an 800 x 600 view at zoom 1.
struct Scene {
    Scene() {
        gOptions = &options;
        MoUndoRecordingGuard recordingOff;
        project = new MoProject();
        pack = new MoAnimePack();
        pack->name = u"bench";
        pack->path = u"bench.moae";
        project->addAnimePack(pack);
        MoAnime* setup = pack->createAnime(u"Setup", true, true);
        walk = pack->createAnime(u"walk", true, false);
        for (int i = 0; i < kParts; ++i) {
            auto* part = new MoPart();
            part->name = u"p" + IntToStr(i);
            part->type = MoPartType::normal;
            pack->model->addPart(pack->model->getRootPart(), part, MoTreeInsertPosition::LastChild);
            auto* hide = new MoKeyframe();
            hide->value = MoKeyValue::create(K::HIDE);
            hide->value->set<bool>(false);
            MoPartAnime* partAnime = setup->getOrCreatePartAnime(part, -1);
            (partAnime->attrKeyListDic_[K::HIDE] = new MoAttribute(K::HIDE, partAnime))->addKeyframe(hide);
            key(walk, part, K::POSX, float(i % 10 * 30 - 150));
            key(walk, part, K::POSY, float(i / 10 * 30 - 150));
            key(walk, part, K::SIZX, 20);
            key(walk, part, K::SIZY, 20);
            key(walk, part, K::ROTZ, 0);
            parts.push_back(part);
        }
        project->currentAnime_ = walk;
        gController.project = project;
        holder = std::make_unique<MoLayoutCoreHolder>();
        MoAnimePlayer::instance()->change(walk);
        MoAnimePlayer::instance()->update();
        core().Rebuild(walk);
        core().camera.setParentWindowsSize(800, 600);
        core().partsSelecter.selectedParts = parts;
        core().currentPart = parts.front();
        core().updateGroupHandle();
    }
    MoLayoutCore& core() { return *holder->core(); }
    // The parts as their keys place them, all selected, as before a drag.
    void reset() {
        MoAnimePlayer::instance()->update();
        core().partsSelecter.selectedParts = parts;
        core().currentPart = parts.front();
        core().updateGroupHandle();
    }
    // Layout point to view pixels.
    static float vx(float x) { return 400 + x; }
    static float vy(float y) { return 300 - y; }

    MoOptions options;
    MoGlobalUndoBuffer undoOrder{100};
    MoProject* project = nullptr;
    MoAnimePack* pack = nullptr;
    MoAnime* walk = nullptr;
    std::vector<MoPart*> parts;
    std::unique_ptr<MoLayoutCoreHolder> holder;
};

Scene& scene() {
    static auto* s = new Scene;   // kept to the end: the player refers to it
    return *s;
}

// A press that starts a drag and its first step past the threshold.
void startDrag(MoLayoutCore& core, float x, float y) {
    core.recvMouseDownEvent(MoLayoutCore::MOUSE_LEFT, Scene::vx(x), Scene::vy(y), 0);
    core.recvMouseMoveEvent(Scene::vx(x + 6), Scene::vy(y), 0);
}

// One pointer step: the working values, then their preview on every part
// as the next drawn frame does it.
void pointerSteps(benchmark::State& state, float pressX, float pressY, float radius) {
    Scene& s = scene();
    MoLayoutCore& core = s.core();
    MoGLContextLock lock;
    s.reset();
    startDrag(core, pressX, pressY);
    if (core.mouseOperation == OP_NONE || core.mouseOperation == OP_AREA_SELECT)
        return state.SkipWithError("the press began no edit");
    float t = 0;
    for (auto _ : state) {
        t += 0.01f;
        core.recvMouseMoveEvent(Scene::vx(pressX + radius * std::cos(t)), Scene::vy(pressY + radius * std::sin(t)), 0);
        core.drawBack();
    }
    core.cancelOperation();
    core.recvMouseUpEvent(MoLayoutCore::MOUSE_LEFT, 0, 0, 0);
}

// Inside the first part: a move of the whole selection.
void BM_MoveDragStep(benchmark::State& state) { pointerSteps(state, -150, -150, 20); }

void BM_RotateDragStep(benchmark::State& state) {
    Scene& s = scene();
    // The group's rotation knob, 68 pixels right of the group box's centre.
    s.reset();
    const MoVector2 centre = s.core().groupHandleCenter;
    pointerSteps(state, centre.x + 68, centre.y, 30);
}

void BM_MoveCommit(benchmark::State& state) {
    Scene& s = scene();
    MoLayoutCore& core = s.core();
    MoGLContextLock lock;
    float to = 10;
    for (auto _ : state) {
        state.PauseTiming();
        s.reset();
        startDrag(core, -150, -150);
        to = -to;
        core.recvMouseMoveEvent(Scene::vx(-150 + to), Scene::vy(-150), 0);
        state.ResumeTiming();
        core.recvMouseUpEvent(MoLayoutCore::MOUSE_LEFT, Scene::vx(-150 + to), Scene::vy(-150), 0);
    }
}

// The floor: the two values a move writes per part, straight into the
// parts' keys (one step right, then back: the parts stay about put).
void BM_FloorDirectKeyWrite(benchmark::State& state) {
    Scene& s = scene();
    float step = 1;
    for (auto _ : state) {
        step = -step;
        for (MoPart* part : s.parts) {
            MoPartAnime* partAnime = s.walk->anime(part);
            float& x = partAnime->getAttribute(K::POSX)->keyframeDic_.at(0)->value->get<float>();
            float& y = partAnime->getAttribute(K::POSY)->keyframeDic_.at(0)->value->get<float>();
            partAnime->getAttribute(K::POSX)->keyframeDic_.at(0)->value->set<float>(x + step);
            partAnime->getAttribute(K::POSY)->keyframeDic_.at(0)->value->set<float>(y);
        }
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(BM_FloorDirectKeyWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveDragStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RotateDragStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveCommit)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
