// A form of 300 controls created from its resource, laid out and shown,
// and one full paint of it: the time a user waits for a large dialog.
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UiTest.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

// 300 controls of the kinds dialogs hold, in rows of aligned layouts.
UnicodeString bigForm() {
    UnicodeString t = u"TForm Big {\n ClientWidth = 1000\n ClientHeight = 800\n";
    int made = 0, row = 0;
    while (made < 300) {
        t += u"TLayout Row" + IntToStr(row) + u" { Align = Top  Height = 26  Margins = (4 2 4 2)\n";
        made += 1;
        const char16_t* kinds[] = {u"TLabel", u"TEdit", u"TCheckBox", u"TButton", u"TNumberBox"};
        for (int k = 0; k < 5 && made < 300; ++k, ++made)
            t += UnicodeString(kinds[k]) + u" C" + IntToStr(made) + u" { Align = Left  Width = 150  Margins.Right = 4" +
                 (k == 4 ? u"" : u"  Text = \"Item " + IntToStr(made) + u"\"") + u" }\n";
        t += u"}\n";
        ++row;
    }
    return t + u"}";
}

void BM_CreateAndShow300Controls(benchmark::State& state) {
    UnicodeString text = bigForm();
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
    form.LoadResourceText(bigForm(), u"Big");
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
