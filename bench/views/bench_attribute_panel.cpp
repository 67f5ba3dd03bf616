// The attribute panel following the editor: ChangePart with its Update when
// the selection moves between two parts that key every supported kind
// (aim < 8 ms), and ChangeTime per played frame (aim < 1 ms); beside them
// the floor of painting the unchanged panel once.

#include "app/editing/MoController.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoAttributeTraits.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/settings/MoOptions.h"
#include "app/startup/MoServices.h"
#include "app/views/attribute/TAttributeFloating.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/UiTest.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

// Constructed before main runs and so before the Scene, which scene() makes on first use; being
// older, it is also destroyed after the Scene.
const MoServices services{MoEditorServiceOptions()};

// A project of one pack: "walk" of 60 frames, two normal parts each keying
// every supported kind at frames 0, 30 and 59.
struct Scene {
    MoRecordingMessagePresenter messages{MoQueryResult::OK};
    MoOptions options;
    MoProject* project = nullptr;
    MoAnime* walk = nullptr;
    MoPart* parts[2] = {};
    // Declared last, so it is destroyed first, while the options that gOptions points to still
    // exist.
    std::unique_ptr<TAttributeFloating> panel;

    Scene() {
        // Has to come before Initialize, as Qt picks its platform when the application starts; the
        // 0 keeps a value already set in the environment.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        if (!Application->Initialized()) Application->Initialize();
        gOptions = &options;
        project = new MoProject();
        gController.project = project;
        auto* pack = new MoAnimePack();
        pack->name = u"hero";
        pack->path = u"hero.moae";
        project->addAnimePack(pack);
        pack->createAnime(u"Setup", true, true);
        walk = pack->createAnime(u"walk", true, false);
        walk->settings.frameCount = 60;
        project->currentAnime_ = walk;
        for (int p = 0; p < 2; ++p) {
            auto* part = new MoPart();
            part->name = p ? u"arm" : u"body";
            part->type = MoPartType::normal;
            pack->model->addPart(pack->model->getRootPart(), part, MoTreeInsertPosition::LastChild);
            parts[p] = part;
            MoPartAnime* partAnime = walk->getOrCreatePartAnime(part, -1);
            // The list of supported kinds has no count; an entry of -1 ends it.
            for (int i = 0; static_cast<int>(project->supportedAttributes[i]) != -1; ++i) {
                const MoAttributeKind kind = project->supportedAttributes[i];
                auto* track = new MoAttribute(kind, partAnime);
                partAnime->attrKeyListDic_[kind] = track;
                // First, middle and last of the 60 frames. The keys keep the value that create
                // gives their kind.
                for (int frame : {0, 30, 59}) {
                    auto* key = new MoKeyframe();
                    key->time = frame;
                    key->ipType = MoInterpolationType::linear;
                    key->value = MoKeyValue::create(kind);
                    track->addKeyframe(key);
                }
            }
        }
        project->currentPart_ = parts[0];
        panel = std::make_unique<TAttributeFloating>(nullptr);
        panel->Show();
        // The first fill of the panel and the events it raises are dealt with here, so their cost
        // stays out of the timed loops.
        panel->ChangePart(parts[0]);
        MoUiTest::ProcessEvents();
    }
};

// Shared by the three benchmarks, which call it ahead of their loops so that building the scene is
// not timed.
Scene& scene() {
    static Scene s;
    return s;
}

void BM_ChangePartOnSelectionChange(benchmark::State& state) {
    Scene& s = scene();
    int turn = 0;
    for (auto _ : state) {
        // Successive iterations get different parts: turn 1 takes parts[1], turn 2 parts[0]. A
        // repeated part would not be a selection change.
        MoPart* part = s.parts[++turn % 2];
        // The project's current part is moved before the panel is told, as in the Scene
        // constructor, so the two agree during the call.
        s.project->currentPart_ = part;
        s.panel->ChangePart(part);
    }
    state.counters["rows"] = s.panel->rowCount();
}
BENCHMARK(BM_ChangePartOnSelectionChange)->Unit(benchmark::kMillisecond);

void BM_ChangeTimePerPlayedFrame(benchmark::State& state) {
    Scene& s = scene();
    // The selection benchmark can end on either part, so this one puts the panel back on parts[0]
    // before timing.
    s.project->currentPart_ = s.parts[0];
    s.panel->ChangePart(s.parts[0]);
    int frame = 0;
    // Runs 1, 2 up to 59, then 0, staying inside the 60 frames; 57 of them lie between keys and 3
    // on a key.
    for (auto _ : state) s.panel->ChangeTime(++frame % 60);
}
BENCHMARK(BM_ChangeTimePerPlayedFrame)->Unit(benchmark::kMillisecond);

// The floor: the unchanged panel painted once into a bitmap.
void BM_PaintUnchangedPanelFloor(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        // MakeScreenshot hands over a new bitmap, so allocating and freeing it counts towards the
        // floor.
        std::unique_ptr<TBitmap> picture(s.panel->BackgroundRect->MakeScreenshot());
        benchmark::DoNotOptimize(picture.get());
    }
}
BENCHMARK(BM_PaintUnchangedPanelFloor)->Unit(benchmark::kMillisecond);

}  // namespace

// The stock main does not start the application; the Scene constructor does so on the first call
// of scene().
BENCHMARK_MAIN();
