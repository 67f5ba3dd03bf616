// What the shell's application-wide event filter adds to the events of a
// form of 300 controls: mouse moves over it and a key press that no key
// binding takes (it goes on to the form), each with the filter installed
// beside the same without it. Offscreen unless QT_QPA_PLATFORM says
// otherwise.
#include "app/foundation/MoFile.h"
#include "app/foundation/MoStringTable.h"
#include "app/settings/MoOptions.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/GxImpl.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Menus.h"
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

// The shell started on the big form, its window registered; with the filter
// in place or taken out again.
struct Scene {
    explicit Scene(bool filter) {
        std::string bytes;
        MoLoadTextResource(u"locale_texts", bytes);
        texts.reset(TextResourceManager::newInstance());
        texts->initWithMemory(bytes.data(), int(bytes.size()), MoLanguage::en, true);
        gTextResourceManager = texts.get();
        gOptions = &options;
        form = std::make_unique<TForm>(nullptr);
        form->LoadResourceText(bigForm(), u"Big");
        menu = new TMainMenu(form.get());
        menu->SetParent(form.get());
        GxGuiShell::InitParam param;
        param.mainForm = form.get();
        param.mainMenu = menu;
        GxGuiShell::Init(param);
        GxGuiShell::AttachMainForm(form.get());
        if (!filter) GxImpl::instance().RemoveMethodHooks();
        form->Show();
        form->Activate();
        MoUiTest::ProcessEvents();
    }
    ~Scene() {
        GxGuiShell::ReleaseInstanceSlot();
        GxGuiShell::Destroy();
        GxGuiShell::ResetForTest();
        form.reset();
        gOptions = nullptr;
        gTextResourceManager = nullptr;
    }
    std::unique_ptr<TextResourceManager> texts;
    MoOptions options;
    std::unique_ptr<TForm> form;
    TMainMenu* menu = nullptr;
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

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application->Initialize();
    ensureProductDataFolder(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
