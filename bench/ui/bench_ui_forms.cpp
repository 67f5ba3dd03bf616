// A form of 300 controls created from its resource, laid out and shown,
// and one full paint of it: the time a user waits for a large dialog.
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "bench/ui/BenchBigForm.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UiTest.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

void BM_CreateAndShow300Controls(benchmark::State& state) {
    UnicodeString text = MoBenchBigForm();
    for (auto _ : state) {
        auto form = std::make_unique<TForm>(nullptr);
        form->LoadResourceText(text, u"Big");
        form->Show();
        MoUiTest::ProcessEvents();
        benchmark::DoNotOptimize(form->ChildrenCount());
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateAndShow300Controls)->Unit(benchmark::kMillisecond);

void BM_Paint300Controls(benchmark::State& state) {
    TForm form(nullptr);
    form.LoadResourceText(MoBenchBigForm(), u"Big");
    for (auto _ : state) {
        std::unique_ptr<TBitmap> shot(form.MakeScreenshot());
        benchmark::DoNotOptimize(shot.get());
    }
}
BENCHMARK(BM_Paint300Controls)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application->Initialize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
