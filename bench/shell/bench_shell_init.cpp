// The GUI shell's start: Init with the built-in command texts, GUI XML and
// key bindings, beside its floor (reading and parsing the same two tables,
// which Init cannot avoid); and one SetCommandEnabled of a command bound to
// a button and two menu items (one in the window's menu bar), beside the
// same three control changes made directly. Offscreen unless QT_QPA_PLATFORM
// says otherwise.
#include "app/foundation/MoCsvReader.h"
#include "app/foundation/MoStringTable.h"
#include "app/shell/GxImpl.h"
#include "bench/shell/BenchShellScene.h"
#include "platform/ui/StdCtrls.h"

#include <pugixml.hpp>

namespace {

void BM_ShellInit(benchmark::State& state) {
    MoBenchShellScene scene;
    for (auto _ : state) {
        const bool started = GxGuiShell::Init(scene.param);
        benchmark::DoNotOptimize(started);
        state.PauseTiming();
        GxGuiShell::Destroy();
        GxGuiShell::ResetForTest();
        scene.menu->DeleteChildren();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShellInit)->Unit(benchmark::kMillisecond);

// Floor: the two built-in tables read and parsed, nothing built.
void BM_ReadAndParseBuiltInTables(benchmark::State& state) {
    for (auto _ : state) {
        std::string commands, gui;
        MoLoadTextResource(u"locale_commands", commands);
        CsvLoader reader;
        CsvLoaderParams params;
        params.separator = u"\t";
        reader.loadFromMemory(commands.data(), int(commands.size()), params);
        MoLoadTextResource(u"GUIXML_Common", gui);
        pugi::xml_document document;
        document.load_buffer(gui.data(), gui.size());
        benchmark::DoNotOptimize(reader.lineCount());
        benchmark::DoNotOptimize(document.first_child());
    }
}
BENCHMARK(BM_ReadAndParseBuiltInTables)->Unit(benchmark::kMillisecond);

// "Save": one tool-bar button and two menu items, one of them in the
// window's menu bar.
void BM_SetCommandEnabled(benchmark::State& state) {
    MoBenchShellScene scene;
    GxGuiShell::Init(scene.param);
    auto* button = new TSpeedButton(scene.form.get());
    button->SetParent(scene.form.get());
    gGxGuiShell->RegisterCommand(u"Save", 0, button, nullptr);
    bool enabled = true;
    for (auto _ : state) {
        enabled = !enabled;
        gGxGuiShell->SetCommandEnabled(u"Save", enabled, false);
    }
}
BENCHMARK(BM_SetCommandEnabled)->Unit(benchmark::kMicrosecond);

// Floor: the same three controls changed directly.
void BM_EnableThreeControlsDirectly(benchmark::State& state) {
    MoBenchShellScene scene;
    GxGuiShell::Init(scene.param);
    auto* button = new TSpeedButton(scene.form.get());
    button->SetParent(scene.form.get());
    const auto& bound = GxImpl::instance().command(u"Save").menuItems;
    TMenuItem* items[2] = {bound[0].Get(), bound[1].Get()};
    bool enabled = true;
    for (auto _ : state) {
        enabled = !enabled;
        button->SetEnabled(enabled);
        button->SetOpacity(enabled ? 1.0f : 0.4f);
        for (TMenuItem* item : items) item->SetEnabled(enabled);
    }
}
BENCHMARK(BM_EnableThreeControlsDirectly)->Unit(benchmark::kMicrosecond);

// A refresh of command states as the main window makes it: fifty commands
// of the main menu switched, then the event loop turns once (the window's
// menu bar is rebuilt once for all of them).
void BM_FiftyCommandStatesAndOneTurn(benchmark::State& state) {
    MoBenchShellScene scene;
    GxGuiShell::Init(scene.param);
    std::vector<UnicodeString> names;
    for (const auto& [name, info] : GxImpl::instance().commands)
        if (names.size() < 50 && info.menuItems.size() == 2) names.push_back(name);
    bool enabled = true;
    for (auto _ : state) {
        enabled = !enabled;
        for (const UnicodeString& name : names) gGxGuiShell->SetCommandEnabled(name, enabled, false);
        Application->ProcessMessages();
    }
}
BENCHMARK(BM_FiftyCommandStatesAndOneTurn)->Unit(benchmark::kMicrosecond);

// Floor: the one rebuild of the menu bar and the turn of the event loop.
void BM_OneMenuBarRebuildAndOneTurn(benchmark::State& state) {
    MoBenchShellScene scene;
    GxGuiShell::Init(scene.param);
    for (auto _ : state) {
        scene.menu->RecreateOSMenuLater();
        Application->ProcessMessages();
    }
}
BENCHMARK(BM_OneMenuBarRebuildAndOneTurn)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return MoBenchShellMain(argc, argv); }
