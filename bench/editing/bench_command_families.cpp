// "DeleteFrame", "ScaleAnimationLength" and
// "ToggleSelectedPartsVisibilityWithChildren" through the dispatcher on a
// generated 1000-part animation, each beside the edit operations it runs
// called directly (the floor). Every edit is undone outside the timing.

#include "app/commands/MoCommandContext.h"
#include "app/commands/MoCommandDispatcher.h"
#include "app/commands/MoCommandSteps.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoFrameUndo.h"
#include "app/editing/hosts/MoDialogHost.h"
#include "app/startup/MoServices.h"
#include "app/undo/MoUndoGroupSection.h"

#include "bench/editing/MoBenchScene.h"

#include <benchmark/benchmark.h>

namespace {

const MoServices services{MoEditorServiceOptions()};

constexpr int kParts = 1000;

// Confirms the length scaler with half the length for the animations given.
class MoBenchDialogs : public MoDialogHost {
public:
    bool scaleAnimationLength(MoProject*, std::vector<MoProjectItem*>& objects,
                              MoAnimationLengthScalerParams& params) override {
        objects = chosen;
        // The factor must equal the one in BM_ScaleAnimationLengthDirect, or the two times no
        // longer compare.
        params.scaleFactor = 50.0f;
        return true;
    }
    std::vector<MoProjectItem*> chosen;
};

// Runs the edit, then undoes it with the timing paused.
template <typename Edit>
void measure(benchmark::State& state, Edit edit) {
    for (auto _ : state) {
        edit();
        state.PauseTiming();
        // A single undo has to put the scene back for the next iteration, so an edit must leave
        // exactly one undo step.
        gUndoBuffer->undo();
        state.ResumeTiming();
    }
}

void BM_DeleteFrameDirect(benchmark::State& state) {
    MoBenchScene scene(kParts);
    // Keys lie on every tenth frame, so frame 50 has one in each of a part's three tracks and the
    // deletion has real keys to remove.
    scene.timeline.partKeys = scene.column(50);
    measure(state, [] {
        // Joins the deletion and the label shift into one undo step. The group closes at the end
        // of the lambda, before measure calls undo.
        MoGlobalUndoGroupSection group;
        gEditOperations->DeleteFrames(50, 1);
        gEditOperations->shiftLabels(nullptr, 50, -1);
    });
}
BENCHMARK(BM_DeleteFrameDirect)->Unit(benchmark::kMillisecond);

void BM_DispatchDeleteFrame(benchmark::State& state) {
    MoBenchScene scene(kParts);
    scene.timeline.partKeys = scene.column(50);
    MoCommandDispatcher dispatcher;
    measure(state, [&] { dispatcher.dispatchCommand(u"DeleteFrame"); });
}
BENCHMARK(BM_DispatchDeleteFrame)->Unit(benchmark::kMillisecond);

void BM_ScaleAnimationLengthDirect(benchmark::State& state) {
    MoBenchScene scene(kParts);
    measure(state, [&] {
        MoAnimationLengthScalerParams params;
        params.scaleFactor = 50.0f;
        gEditOperations->ScaleAnimationLength({scene.walk}, params);
    });
}
BENCHMARK(BM_ScaleAnimationLengthDirect)->Unit(benchmark::kMillisecond);

void BM_DispatchScaleAnimationLength(benchmark::State& state) {
    MoBenchScene scene(kParts);
    MoBenchDialogs dialogs;
    // The dialog hands this list back as the objects to scale: the same single animation that the
    // direct benchmark passes.
    dialogs.chosen = {scene.walk};
    MoGetControllerHosts().dialogs = &dialogs;
    MoCommandDispatcher dispatcher;
    measure(state, [&] { dispatcher.dispatchCommand(u"ScaleAnimationLength"); });
    // The local dialogs object is destroyed before the scene, whose destructor would reset the
    // hosts too late, so the pointer is cleared here.
    MoGetControllerHosts().dialogs = nullptr;
}
BENCHMARK(BM_DispatchScaleAnimationLength)->Unit(benchmark::kMillisecond);

// The top parts of the chains: with their children, every part.
std::vector<MoPart*> chainHeads(const MoBenchScene& scene) {
    std::vector<MoPart*> heads;
    // A head may have no parent at all or the model's root as its parent, so both are accepted.
    // For 1000 parts in chains of ten this gives 100 heads: part0, part10 and so on up to part990.
    for (MoPart* part : scene.parts)
        if (!part->parentPart() || part->parentPart() == scene.pack->model->getRootPart()) heads.push_back(part);
    return heads;
}

void BM_HideSubtreesDirect(benchmark::State& state) {
    MoBenchScene scene(kParts);
    const std::vector<MoPart*> heads = chainHeads(scene);
    measure(state, [&] {
        // One group around the calls for all heads makes them a single undo step.
        MoUndoGroupSection group;
        for (MoPart* part : heads) setPartShownInSubtree(part, false);
    });
}
BENCHMARK(BM_HideSubtreesDirect)->Unit(benchmark::kMillisecond);

void BM_DispatchToggleSelectedPartsVisibilityWithChildren(benchmark::State& state) {
    MoBenchScene scene(kParts);
    // The timeline's selected-row test answers from these rows, so the heads alone count as
    // selected and the command has to reach their children itself.
    scene.timeline.rows = chainHeads(scene);
    MoCommandDispatcher dispatcher;
    measure(state, [&] { dispatcher.dispatchCommand(u"ToggleSelectedPartsVisibilityWithChildren"); });
}
BENCHMARK(BM_DispatchToggleSelectedPartsVisibilityWithChildren)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
