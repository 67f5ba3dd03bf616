// What the shell's application-wide event filter adds to the events of a
// form of 300 controls: mouse moves over it and a key press that no key
// binding takes (it goes on to the form), each with the filter installed
// beside the same without it. Offscreen unless QT_QPA_PLATFORM says
// otherwise.
#include "app/shell/GxImpl.h"
#include "bench/shell/BenchShellScene.h"
#include "bench/ui/BenchBigForm.h"
#include "platform/ui/Keys.h"
#include "platform/ui/UiTest.h"

namespace {

// The shell started on the big form, its window registered; with the filter
// in place or taken out again.
struct Scene : MoBenchShellScene {
    explicit Scene(bool filter) : MoBenchShellScene(MoBenchBigForm()) {
        GxGuiShell::Init(param);
        GxGuiShell::AttachMainForm(form.get());
        if (!filter) GxImpl::instance().RemoveMethodHooks();
        form->Show();
        form->Activate();
        MoUiTest::ProcessEvents();
    }
    ~Scene() { GxGuiShell::ReleaseInstanceSlot(); }
};

void mouseMoves(benchmark::State& state, bool filter) {
    Scene scene(filter);
    int i = 0;
    for (auto _ : state) {
        // Across the rows, so the control under the pointer changes.
        MoUiTest::MouseMoveTo(scene.form.get(), TPointF(float(i % 997), float((i * 7) % 790)));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}

void keyPresses(benchmark::State& state, bool filter) {
    Scene scene(filter);
    for (auto _ : state) MoUiTest::KeyPress(scene.form.get(), vkF1 + 8);  // F9: no binding
    state.SetItemsProcessed(state.iterations());
}

void BM_MouseMove_WithFilter(benchmark::State& state) { mouseMoves(state, true); }
void BM_MouseMove_WithoutFilter(benchmark::State& state) { mouseMoves(state, false); }
void BM_KeyPress_WithFilter(benchmark::State& state) { keyPresses(state, true); }
void BM_KeyPress_WithoutFilter(benchmark::State& state) { keyPresses(state, false); }
BENCHMARK(BM_MouseMove_WithFilter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MouseMove_WithoutFilter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyPress_WithFilter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyPress_WithoutFilter)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return MoBenchShellMain(argc, argv); }
