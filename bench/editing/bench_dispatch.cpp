// The whole frame of a command (busy check, GL lock, parameter split, usage
// count, target window, selection snapshot, table look-up, end step) for a
// command that does nothing and for the table's last name, beside a floor of
// the table look-up alone; and "CopyKeyframe" / "PasteKeyframe" on a
// 100-part animation beside the same edit operations called directly.

#include "app/commands/MoCommandContext.h"
#include "app/commands/MoCommandDispatcher.h"
#include "app/editing/MoEditOperations.h"
#include "app/startup/MoServices.h"
#include "app/undo/MoUndoGroupSection.h"

#include "bench/editing/MoBenchScene.h"

#include <benchmark/benchmark.h>

namespace {

const MoServices services{MoEditorServiceOptions()};

constexpr int kParts = 100;

UnicodeString lastName() {
    const MoCommandTest& last = MoCommandTests().back();
    return last.names.back().text;
}

void BM_TableLookUpFloor(benchmark::State& state) {
    const UnicodeString name = lastName();
    for (auto _ : state) benchmark::DoNotOptimize(MoFindCommandTest(name));
}
BENCHMARK(BM_TableLookUpFloor);

void BM_DispatchExport(benchmark::State& state) {
    MoBenchScene scene(kParts);
    MoCommandDispatcher dispatcher;
    const UnicodeString command = u"Export";
    for (auto _ : state) dispatcher.dispatchCommand(command);
}
BENCHMARK(BM_DispatchExport);

void BM_DispatchLastName(benchmark::State& state) {
    MoBenchScene scene(kParts);
    MoCommandDispatcher dispatcher;
    const UnicodeString command = lastName();
    state.SetLabel(command.ToUtf8());
    for (auto _ : state) dispatcher.dispatchCommand(command);
}
BENCHMARK(BM_DispatchLastName);

void BM_CopyKeyframeDirect(benchmark::State& state) {
    MoBenchScene scene(kParts);
    scene.timeline.partKeys = scene.column(10);
    for (auto _ : state) gEditOperations->CopyKeyframe(false, false, nullptr);
}
BENCHMARK(BM_CopyKeyframeDirect)->Unit(benchmark::kMicrosecond);

void BM_DispatchCopyKeyframe(benchmark::State& state) {
    MoBenchScene scene(kParts);
    scene.timeline.partKeys = scene.column(10);
    MoCommandDispatcher dispatcher;
    for (auto _ : state) dispatcher.dispatchCommand(u"CopyKeyframe");
}
BENCHMARK(BM_DispatchCopyKeyframe)->Unit(benchmark::kMicrosecond);

// Pastes one copied frame of every part at frame 5 of every part, then
// undoes it outside the timing.
template <bool viaDispatcher>
void pasteKeyframe(benchmark::State& state) {
    MoBenchScene scene(kParts);
    scene.timeline.partKeys = scene.column(10);
    gEditOperations->CopyKeyframe(false, false, nullptr);
    scene.timeline.partKeys = scene.column(5);
    MoCommandDispatcher dispatcher;
    for (auto _ : state) {
        if (viaDispatcher) {
            dispatcher.dispatchCommand(u"PasteKeyframe");
        } else {
            MoUndoGroupSection group;
            for (const auto& [part, frame] : scene.timeline.partKeys) gEditOperations->PasteKeyframe(false, part, frame);
        }
        state.PauseTiming();
        gUndoBuffer->undo();
        state.ResumeTiming();
    }
}
void BM_PasteKeyframeDirect(benchmark::State& state) { pasteKeyframe<false>(state); }
void BM_DispatchPasteKeyframe(benchmark::State& state) { pasteKeyframe<true>(state); }
BENCHMARK(BM_PasteKeyframeDirect)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DispatchPasteKeyframe)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
