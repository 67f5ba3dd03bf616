// The source list rebuilt for 50 anime packs of 20 animations each, and one
// scroll step of the cell list over 1000 cells beside the floor of drawing
// the visible rows' cached pictures alone.

#include "app/editing/MoController.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoBgImage.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellMapTexture.h"
#include "app/project/MoProject.h"
#include "app/settings/MoOptions.h"
#include "app/views/source/TObjectListFloating.h"
#include "app/views/source/TSourceListFloating.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct Environment {
    MoOptions options;
    MoProject* project = nullptr;
    MoCellMap* map = nullptr;
    Environment() {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        if (!Application->Initialized()) Application->Initialize();
        gOptions = &options;
        project = new MoProject();
        project->projectDirectory = u"/bench/project";
        gController.project = project;
        for (int p = 0; p < 50; ++p) {
            auto* pack = new MoAnimePack();
            pack->path = UnicodeString(u"packs/pack") + UnicodeString(std::to_string(p)) + u".moae";
            for (int a = 0; a < 20; ++a)
                pack->createAnime(UnicodeString(u"anime") + UnicodeString(std::to_string(a)), true, a == 0);
            project->addAnimePack(pack);
        }
        // A sheet of 1000 cells of 32 x 32.
        const std::filesystem::path sheetPath = std::filesystem::temp_directory_path() / "bench_source_sheet.png";
        TBitmap sheet(1024, 1024);
        sheet.Clear(0xFF406080u);
        sheet.SaveToFile(UnicodeString(sheetPath.string()));
        auto* image = new MoCellMapTexture();
        image->path = UnicodeString(sheetPath.string());
        project->addImage(image);
        {
            MoBgImage::LoadOptionSetObject pictureOnly(1);
            image->load();
        }
        map = new MoCellMap();
        map->path = u"cells.moce";
        map->imagePath = u"sheet.png";
        project->addCellMap(map);
        map->setTexture(image, {}, true);
        for (int i = 0; i < 1000; ++i) {
            auto* cell = new MoCell();
            cell->name = UnicodeString(u"cell") + UnicodeString(std::to_string(i));
            cell->pos = {(i % 32) * 32, (i / 32) * 32};
            cell->size = {32, 32};
            map->addCell(cell, nullptr);
        }
        project->currentCellMap_ = map;
    }
};

Environment& environment() {
    static Environment e;
    return e;
}

void BM_SourceListRebuild50x20(benchmark::State& state) {
    Environment& env = environment();
    static TSourceListFloating* panel = new TSourceListFloating(nullptr);
    for (auto _ : state) {
        panel->Rebuild(env.project, false);
        // The old trees go on the next tick, as in the program.
        MoUiTest::ProcessEvents(0);
    }
    state.counters["items"] = panel->CategoryTree() ? panel->CategoryTree()->GlobalCount() : 0;
}
BENCHMARK(BM_SourceListRebuild50x20)->Unit(benchmark::kMillisecond);

TObjectListFloating* cellList() {
    static TObjectListFloating* list = [] {
        Environment& env = environment();
        auto* l = new TObjectListFloating(nullptr);
        l->SetBounds(0, 0, 321, 586);
        l->Show();
        l->Rebuild(env.map);
        MoUiTest::ProcessEvents(5);
        return l;
    }();
    return list;
}

// One wheel-sized scroll step, down and back up: the exposed band only.
void BM_CellListScrollStep1000(benchmark::State& state) {
    TObjectListFloating* list = cellList();
    const float step = static_cast<float>(list->ItemHeight());
    bool down = true;
    for (auto _ : state) {
        list->ListVSB->SetValue(list->ListVSB->Value() + (down ? step : -step));
        down = !down;
    }
}
BENCHMARK(BM_CellListScrollStep1000)->Unit(benchmark::kMicrosecond);

// The floor: the visible rows' cached pictures drawn onto a buffer of the
// list's size, nothing else.
void BM_CellListVisiblePicturesFloor(benchmark::State& state) {
    TObjectListFloating* list = cellList();
    const int w = static_cast<int>(list->ListBox->Width()), h = static_cast<int>(list->ListBox->Height());
    TBitmap target(w, h);
    const int rows = h / list->ItemHeight() + 2;
    for (auto _ : state) {
        TCanvas* canvas = target.Canvas();
        canvas->BeginScene();
        for (int i = 0; i < rows && i < static_cast<int>(list->Items().size()); ++i) {
            const ObjectListItem& item = list->Items()[static_cast<std::size_t>(i)];
            if (!item.cache) continue;
            const float top = static_cast<float>(i * list->ItemHeight());
            canvas->DrawBitmap(item.cache.get(), item.cache->BoundsF(),
                               TRectF(0, top, static_cast<float>(w), top + static_cast<float>(list->ItemHeight())),
                               1.0f, true);
        }
        canvas->EndScene();
    }
}
BENCHMARK(BM_CellListVisiblePicturesFloor)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
